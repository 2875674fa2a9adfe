// ExtractIcon: the icon a host program carries in its ".zorvadek.icon" section, read from the ELF
// file without running it.
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "win16/gdi/private/gdi_internal.h"
#include "win16/include/shellapi.h"

namespace {

constexpr const char* kIconSection = ".zorvadek.icon";
constexpr int kIconSize = 32;
// Bounds that no program of ours comes near; a hostile file reads no more than these.
constexpr uint64_t kMaxSections = 4096;
constexpr uint64_t kMaxNames = 1 << 20;
constexpr uint64_t kMaxIconText = 16 * 1024;

class ProgramFile {
 public:
  explicit ProgramFile(const char* path) {
    // O_NONBLOCK: a FIFO planted under the program's name must not hold the caller.
    descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat st {};
    if (descriptor >= 0 && (::fstat(descriptor, &st) != 0 || !S_ISREG(st.st_mode))) Close();
    if (descriptor >= 0) fileSize = static_cast<uint64_t>(st.st_size);
  }
  ~ProgramFile() { Close(); }
  ProgramFile(const ProgramFile&) = delete;
  ProgramFile& operator=(const ProgramFile&) = delete;

  // Exactly length bytes at offset, inside the file, or false.
  bool Read(uint64_t offset, uint64_t length, void* out) const {
    if (descriptor < 0 || offset > fileSize || length > fileSize - offset) return false;
    auto* bytes = static_cast<char*>(out);
    uint64_t done = 0;
    while (done < length) {
      const ssize_t n =
          ::pread(descriptor, bytes + done, length - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<uint64_t>(n);
    }
    return true;
  }

 private:
  void Close() {
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
  }
  int descriptor = -1;
  uint64_t fileSize = 0;
};

// The icon section's text, or false when the file is no ELF program of this host or has none.
bool ReadIconSection(const ProgramFile& file, std::string& text) {
  Elf64_Ehdr header{};
  if (!file.Read(0, sizeof header, &header)) return false;
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_ident[EI_DATA] !=
          (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB) ||
      header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0 ||
      header.e_shnum > kMaxSections || header.e_shstrndx >= header.e_shnum) {
    return false;
  }
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  if (!file.Read(header.e_shoff, sizeof(Elf64_Shdr) * header.e_shnum, sections.data())) {
    return false;
  }
  const Elf64_Shdr& namesHeader = sections[header.e_shstrndx];
  if (namesHeader.sh_type != SHT_STRTAB || namesHeader.sh_size > kMaxNames) return false;
  std::string names(namesHeader.sh_size, '\0');
  if (!file.Read(namesHeader.sh_offset, names.size(), names.data())) return false;
  for (const Elf64_Shdr& section : sections) {
    if (section.sh_name >= names.size()) continue;
    // c_str(): a table cut without its last NUL still ends a name.
    if (std::string_view(names.c_str() + section.sh_name) != kIconSection) continue;
    if (section.sh_type == SHT_NOBITS || section.sh_size > kMaxIconText) return false;
    text.assign(section.sh_size, '\0');
    return file.Read(section.sh_offset, text.size(), text.data());
  }
  return false;
}

// The picture's rows, each kIconSize digits or '.', one per line; false unless it is exactly that
// square. A trailing NUL (the section holds a C string) and CR line ends are allowed.
bool PictureRows(std::string_view text, std::string& rows) {
  if (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  rows.clear();
  int count = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    if (line.size() != kIconSize || ++count > kIconSize) return false;
    for (char c : line) {
      const bool digit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
      if (!digit && c != '.') return false;
    }
    rows.append(line);
    rows += '\n';
  }
  return count == kIconSize;
}

}  // namespace

HICON ExtractIcon(HINSTANCE /*instance*/, LPCSTR file, UINT index) {
  if (file == nullptr || index != 0) return nullptr;
  const ProgramFile program(file);
  std::string text, rows;
  if (!ReadIconSection(program, text) || !PictureRows(text, rows)) return nullptr;
  return IconFromPicture(rows, kIconSize, kIconSize);
}
