// Helpers for tests whose body must run in a fresh process: the headless host reads its
// environment once, in host::Init.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/host.h"

// Inside a child: a failed check ends it with exit code 1 and says why on stderr.
#define CHILD_CHECK(condition)                                                           \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::fflush(stderr);                                                               \
      std::_Exit(1);                                                                     \
    }                                                                                    \
  } while (0)

// A scratch directory with a headless script in it.
class HeadlessScratch {
 public:
  explicit HeadlessScratch(const std::string& script) {
    char pattern[] = "/tmp/platform_test_XXXXXX";
    directory_ = mkdtemp(pattern);
    std::ofstream(directory_ / "script.txt") << script;
  }
  ~HeadlessScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  const std::filesystem::path& Directory() const { return directory_; }

  // Called in the child: points the host at the script and starts it.
  void StartHost() const {
    setenv("HEADLESS_SCRIPT", (directory_ / "script.txt").c_str(), 1);
    setenv("HEADLESS_OUT", directory_.c_str(), 1);
    host::Init(host::Options{});
  }

  std::string ReadOutput(const std::string& name) const {
    std::ifstream in(directory_ / name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path directory_;
};

// Runs body in a child process; the test passes when the child ends with exit code 0.
#define EXPECT_CHILD_PASSES(body) \
  EXPECT_EXIT(                    \
      {                           \
        body;                     \
        std::_Exit(0);            \
      },                          \
      ::testing::ExitedWithCode(0), "")
