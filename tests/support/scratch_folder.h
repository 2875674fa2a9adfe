// A folder of a test's own under TMPDIR (or /tmp when it is unset), made unique and private, and
// removed with all it holds when the value goes. Tests write only here, so a run leaves nothing.
// A child the test forked leaves the folder to the process that made it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include <stdlib.h>
#include <unistd.h>

class ScratchFolder {
 public:
  explicit ScratchFolder(std::string_view stem = "zorvadek-test") {
    std::string pattern = BaseFolder();
    pattern += '/';
    pattern += stem;
    pattern += "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a scratch folder under " + BaseFolder());
    }
    folderPath = pattern;
  }
  ~ScratchFolder() {
    if (::getpid() != owner) return;
    std::error_code ignored;
    std::filesystem::remove_all(folderPath, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return folderPath; }
  // A name inside the folder.
  std::string Join(std::string_view name) const {
    std::string joined = folderPath;
    joined += '/';
    joined += name;
    return joined;
  }

  static std::string BaseFolder() {
    const char* tmp = std::getenv("TMPDIR");
    if (tmp != nullptr && *tmp != '\0') return tmp;
    return "/tmp";
  }

 private:
  std::string folderPath;
  pid_t owner = ::getpid();
};
