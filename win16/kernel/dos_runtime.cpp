#include "win16/include/dos_runtime.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "win16/include/drive_map.h"
#include "win16/private/file_table.h"
#include "win16/private/module_reset.h"

namespace dos {

int errnoValue = 0;

namespace {

int Fail(int code) {
  errnoValue = code;
  return -1;
}

void CopyPart(char* out, const char* from, size_t length, size_t limit) {
  if (!out) return;
  length = std::min(length, limit - 1);
  std::memcpy(out, from, length);
  out[length] = '\0';
}

// The DOS date and time words of a host time, clamped to what DOS can hold.
void DosStamp(time_t when, unsigned& date, unsigned& time) {
  struct tm local {};
  localtime_r(&when, &local);
  int year = local.tm_year + 1900;
  if (year < 1980) {
    date = (1 << 5) | 1;
    time = 0;
    return;
  }
  if (year > 2107) {
    date = (127u << 9) | (12u << 5) | 31u;
    time = (23u << 11) | (59u << 5) | 29u;
    return;
  }
  date = static_cast<unsigned>((year - 1980) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
  time = static_cast<unsigned>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
}

time_t HostTime(unsigned date, unsigned time) {
  struct tm local {};
  local.tm_year = static_cast<int>((date >> 9) & 0x7F) + 80;
  local.tm_mon = static_cast<int>((date >> 5) & 0x0F) - 1;
  local.tm_mday = static_cast<int>(date & 0x1F);
  local.tm_hour = static_cast<int>((time >> 11) & 0x1F);
  local.tm_min = static_cast<int>((time >> 5) & 0x3F);
  local.tm_sec = static_cast<int>(time & 0x1F) * 2;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

// An empty path names no file: DOS fails it with "file not found" rather than taking it for the
// current directory (which would put an installation on the disk it comes from). "C:" still names
// drive C's current directory.
bool NamesNothing(const char* path) {
  return path == nullptr || path[0] == '\0';
}

bool HostFileIsReadOnly(const std::string& hostPath) {
  struct stat st {};
  return ::stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

uint32_t TemporaryNameBits() {
  static uint64_t state = 0;
  if (state == 0) {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    state = static_cast<uint64_t>(now.tv_nsec) ^ static_cast<uint64_t>(now.tv_sec) << 20 ^
            static_cast<uint64_t>(::getpid()) << 40;
    if (state == 0) state = 1;
  }
  // xorshift: names differ from call to call and, through the seed, from process to process;
  // the exclusive create settles any collision.
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return static_cast<uint32_t>(state >> 16);
}

// Files made by creattemp and not yet renamed or removed. A terminating signal removes them, so
// an installation killed part-way leaves no half-written file; the handler reads only this fixed
// table.
constexpr int kTemporarySlots = 64;
constexpr size_t kTemporaryPathSize = 4096;
char temporaryPaths[kTemporarySlots][kTemporaryPathSize];
volatile sig_atomic_t temporaryUsed[kTemporarySlots];
const int kCleanedSignals[] = {SIGTERM, SIGHUP, SIGINT};

struct sigaction previousActions[std::size(kCleanedSignals)];

// A terminating signal with a temporary on the disk removes it and ends the program; without one,
// the signal is handled as it was before (the host may turn it into a close request).
void RemoveTemporariesAndDie(int signalNumber) {
  const int saved = errno;
  bool removed = false;
  for (int i = 0; i < kTemporarySlots; ++i) {
    if (temporaryUsed[i]) {
      ::unlink(temporaryPaths[i]);
      removed = true;
    }
  }
  errno = saved;
  for (size_t i = 0; i < std::size(kCleanedSignals) && !removed; ++i) {
    const struct sigaction& previous = previousActions[i];
    if (kCleanedSignals[i] != signalNumber || previous.sa_handler == SIG_DFL) continue;
    if (previous.sa_flags & SA_SIGINFO) {
      previous.sa_sigaction(signalNumber, nullptr, nullptr);
    } else if (previous.sa_handler != SIG_IGN) {
      previous.sa_handler(signalNumber);
    }
    return;
  }
  ::signal(signalNumber, SIG_DFL);
  ::raise(signalNumber);
}

void InstallSignalCleanup() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = RemoveTemporariesAndDie;
  sigemptyset(&action.sa_mask);
  for (int s : kCleanedSignals) sigaddset(&action.sa_mask, s);
  for (size_t i = 0; i < std::size(kCleanedSignals); ++i) {
    ::sigaction(kCleanedSignals[i], &action, &previousActions[i]);
  }
}

// A temporary's name is 1 to 8 hex digits, which a user's own file may have as well ("2024"), so
// each one also carries this mark while it is a temporary; it is taken off before the file gets
// its own name. Where the file system keeps no marks, a leftover stays rather than risk a file.
constexpr const char* kTemporaryMark = "user.zorvadek-win16.temporary";

bool IsTemporaryName(const char* name) {
  size_t length = 0;
  for (; name[length] != '\0'; ++length) {
    const char c = name[length];
    if (length == 8 || !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return length > 0;
}

// Removes the marked temporaries a run that is gone left in the folder. Called with the folder's
// exclusive lock held, so no writer is inside it.
void RemoveLeftovers(int folderFd) {
  const int listFd = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
  DIR* dir = listFd < 0 ? nullptr : ::fdopendir(listFd);
  if (dir == nullptr) {
    if (listFd >= 0) ::close(listFd);
    return;
  }
  std::vector<std::string> leftovers;
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    const int fd =
        ::openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    char mark = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        ::fgetxattr(fd, kTemporaryMark, &mark, 1) >= 0) {
      leftovers.emplace_back(entry->d_name);
    }
    ::close(fd);
  }
  ::closedir(dir);
  for (const std::string& name : leftovers) ::unlinkat(folderFd, name.c_str(), 0);
}

// A folder with temporaries of ours in it is held with a shared lock for as long as one is there;
// a run that finds it free of locks knows that every marked temporary in it is a leftover. Each
// folder is cleaned once per machine, the first time a temporary goes into it.
struct HeldFolder {
  std::string hostPath;
  int fd;
  int temporaries;
};
std::vector<HeldFolder> heldFolders;
std::set<std::string> cleanedFolders;

bool HoldFolder(const std::string& hostPath) {
  for (HeldFolder& held : heldFolders) {
    if (held.hostPath == hostPath) {
      ++held.temporaries;
      return true;
    }
  }
  // A folder that cannot be listed is written without its lock: no other run can clean it.
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    heldFolders.push_back({hostPath, -1, 1});
    return true;
  }
  if (cleanedFolders.insert(hostPath).second && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    RemoveLeftovers(fd);
  }
  while (::flock(fd, LOCK_SH) != 0) {
    if (errno != EINTR) {
      ::close(fd);
      return false;
    }
  }
  heldFolders.push_back({hostPath, fd, 1});
  return true;
}

void ReleaseFolder(const std::string& hostPath) {
  for (size_t i = 0; i < heldFolders.size(); ++i) {
    if (heldFolders[i].hostPath != hostPath || --heldFolders[i].temporaries > 0) continue;
    if (heldFolders[i].fd >= 0) ::close(heldFolders[i].fd);
    heldFolders.erase(heldFolders.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

std::string HostFolderOf(const std::string& hostPath) {
  const size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : hostPath.substr(0, slash);
}

// What a rename put in place or took away survives a power cut only once the folder is on the
// disk as well.
void SyncFolder(const std::string& hostPath) {
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The file's data on the disk before a rename puts it in place of another, so that a power cut
// leaves the old file or the new one, never an empty one; a temporary also loses its mark, so that
// the file it becomes is never taken for a leftover.
bool ReadyToRename(const std::string& hostPath) {
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ready = ::fstat(fd, &st) == 0;
  if (ready && S_ISREG(st.st_mode)) {
    ready = ::fsync(fd) == 0;
    if (ready && ::fremovexattr(fd, kTemporaryMark) != 0) {
      ready = errno == ENODATA || errno == ENOTSUP;
    }
  }
  ::close(fd);
  return ready;
}

bool RememberTemporary(const std::string& hostPath) {
  if (hostPath.size() >= kTemporaryPathSize) return false;
  InstallSignalCleanup();
  for (int i = 0; i < kTemporarySlots; ++i) {
    if (temporaryUsed[i]) continue;
    std::memcpy(temporaryPaths[i], hostPath.c_str(), hostPath.size() + 1);
    // The whole path is in place before the handler may see the slot in use.
    std::atomic_signal_fence(std::memory_order_release);
    temporaryUsed[i] = 1;
    return true;
  }
  return false;
}

char* strtokNext = nullptr;

void ForgetTemporary(const std::string& hostPath) {
  for (int i = 0; i < kTemporarySlots; ++i) {
    if (!temporaryUsed[i] || hostPath != temporaryPaths[i]) continue;
    temporaryUsed[i] = 0;
    ReleaseFolder(HostFolderOf(hostPath));
  }
}

}  // namespace

int access(const char* path, int mode) {
  if (NamesNothing(path)) return Fail(kEnoent);
  MappedPath mapped = MapDosPath(path);
  if (mapped.status == PathStatus::Refused) return Fail(kEacces);
  if (mapped.status != PathStatus::Found) return Fail(kEnoent);
  int hostMode = F_OK;
  if (mode & 2) hostMode |= W_OK;
  if (mode & 4) hostMode |= R_OK;
  if (::access(mapped.hostPath.c_str(), hostMode) != 0) return Fail(kEacces);
  if ((mode & 2) && HostFileIsReadOnly(mapped.hostPath)) return Fail(kEacces);
  return 0;
}

int mkdir(const char* path) {
  if (NamesNothing(path)) return Fail(kEnoent);
  MappedPath mapped = MapDosPath(path);
  switch (mapped.status) {
    case PathStatus::Refused:
    case PathStatus::Found:
      return Fail(kEacces);
    case PathStatus::ParentMissing:
    case PathStatus::InvalidName:
      return Fail(kEnoent);
    case PathStatus::Missing:
      break;
  }
  if (::mkdir(mapped.hostPath.c_str(), 0755) != 0) return Fail(errno == ENOENT ? kEnoent : kEacces);
  return 0;
}

int chdir(const char* path) {
  if (NamesNothing(path)) return Fail(kEnoent);
  MappedPath mapped = MapDosPath(path);
  if (mapped.status == PathStatus::Refused) return Fail(kEacces);
  if (mapped.status != PathStatus::Found || !mapped.isDirectory) return Fail(kEnoent);
  std::vector<std::string> components;
  std::string rest = mapped.dosPath.substr(3);
  size_t start = 0;
  while (start < rest.size()) {
    size_t end = rest.find('\\', start);
    if (end == std::string::npos) end = rest.size();
    components.push_back(rest.substr(start, end - start));
    start = end + 1;
  }
  SetCurrentDirectory(mapped.drive, std::move(components));
  return 0;
}

unsigned _dos_getftime(int handle, unsigned* date, unsigned* time) {
  int fd = HostFdOfHandle(handle);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    errnoValue = kEbadf;
    return 6;
  }
  unsigned d = 0, t = 0;
  DosStamp(st.st_mtime, d, t);
  if (date) *date = d;
  if (time) *time = t;
  return 0;
}

unsigned _dos_setftime(int handle, unsigned date, unsigned time) {
  int fd = HostFdOfHandle(handle);
  if (fd < 0) {
    errnoValue = kEbadf;
    return 6;
  }
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = HostTime(date, time);
  times[1].tv_nsec = 0;
  if (::futimens(fd, times) != 0) {
    errnoValue = kEacces;
    return 5;
  }
  return 0;
}

int getftime(int handle, ftime* stamp) {
  unsigned date = 0, time = 0;
  if (!stamp) return Fail(kEinval);
  if (_dos_getftime(handle, &date, &time) != 0) return -1;
  stamp->ft_tsec = time & 0x1F;
  stamp->ft_min = (time >> 5) & 0x3F;
  stamp->ft_hour = (time >> 11) & 0x1F;
  stamp->ft_day = date & 0x1F;
  stamp->ft_month = (date >> 5) & 0x0F;
  stamp->ft_year = (date >> 9) & 0x7F;
  return 0;
}

int setftime(int handle, ftime* stamp) {
  if (!stamp) return Fail(kEinval);
  unsigned date = stamp->ft_year << 9 | stamp->ft_month << 5 | stamp->ft_day;
  unsigned time = stamp->ft_hour << 11 | stamp->ft_min << 5 | stamp->ft_tsec;
  return _dos_setftime(handle, date, time) == 0 ? 0 : -1;
}

int fnsplit(const char* path, char* drive, char* dir, char* name, char* ext) {
  for (char* out : {drive, dir, name, ext}) {
    if (out) out[0] = '\0';
  }
  if (!path) return 0;
  int flags = 0;
  std::string_view rest = path;
  if (rest.find_first_of("*?") != std::string_view::npos) flags |= WILDCARDS;
  if (rest.size() >= 2 && rest[1] == ':') {
    flags |= DRIVE;
    CopyPart(drive, rest.data(), 2, MAXDRIVE);
    rest.remove_prefix(2);
  }
  size_t slash = rest.find_last_of("\\/");
  if (slash != std::string_view::npos) {
    flags |= DIRECTORY;
    CopyPart(dir, rest.data(), slash + 1, MAXDIR);
    rest.remove_prefix(slash + 1);
  }
  size_t dot = rest.find_last_of('.');
  std::string_view base = rest.substr(0, dot);
  if (!base.empty()) {
    flags |= FILENAME;
    CopyPart(name, base.data(), base.size(), MAXFILE);
  }
  if (dot != std::string_view::npos) {
    flags |= EXTENSION;
    CopyPart(ext, rest.data() + dot, rest.size() - dot, MAXEXT);
  }
  return flags;
}

char* strtok(char* text, const char* separators) {
  if (text) strtokNext = text;
  char*& next = strtokNext;
  if (!next || !separators) return nullptr;
  next += std::strspn(next, separators);
  if (*next == '\0') {
    next = nullptr;
    return nullptr;
  }
  char* token = next;
  next += std::strcspn(next, separators);
  if (*next) {
    *next++ = '\0';
  } else {
    next = nullptr;
  }
  return token;
}

int32_t atol(const char* text) {
  if (!text) return 0;
  while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\v' ||
         *text == '\f') {
    ++text;
  }
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  uint32_t value = 0;
  while (*text >= '0' && *text <= '9') value = value * 10u + static_cast<uint32_t>(*text++ - '0');
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

int toupper(int c) {
  return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

int rename(const char* oldPath, const char* newPath) {
  if (!oldPath || !newPath) return Fail(kEnoent);
  MappedPath from = MapDosPath(oldPath);
  MappedPath to = MapDosPath(newPath);
  if (from.status == PathStatus::Refused || to.status == PathStatus::Refused) return Fail(kEacces);
  if (from.status != PathStatus::Found || to.status == PathStatus::ParentMissing) {
    return Fail(kEnoent);
  }
  if (from.drive != to.drive || from.isDirectory || to.isDirectory) return Fail(kEacces);
  // DOS cannot replace a read-only file; one without any write bit is one, for root as well.
  if (to.status == PathStatus::Found && HostFileIsReadOnly(to.hostPath)) return Fail(kEacces);
  if (!ReadyToRename(from.hostPath)) return Fail(errno == ENOENT ? kEnoent : kEacces);
  if (::rename(from.hostPath.c_str(), to.hostPath.c_str()) != 0) {
    return Fail(errno == ENOENT ? kEnoent : kEacces);
  }
  const std::string fromFolder = HostFolderOf(from.hostPath);
  const std::string toFolder = HostFolderOf(to.hostPath);
  SyncFolder(toFolder);
  if (fromFolder != toFolder) SyncFolder(fromFolder);
  ForgetTemporary(from.hostPath);
  return 0;
}

int unlink(const char* path) {
  if (!path) return Fail(kEnoent);
  MappedPath mapped = MapDosPath(path);
  if (mapped.status == PathStatus::Refused) return Fail(kEacces);
  if (mapped.status != PathStatus::Found) return Fail(kEnoent);
  if (mapped.isDirectory) return Fail(kEacces);
  if (::unlink(mapped.hostPath.c_str()) != 0) return Fail(errno == ENOENT ? kEnoent : kEacces);
  ForgetTemporary(mapped.hostPath);
  return 0;
}

int creattemp(char* path, int) {
  if (NamesNothing(path)) return Fail(kEnoent);
  const size_t length = std::strlen(path);
  if (path[length - 1] != '\\' && path[length - 1] != '/') return Fail(kEinval);
  MappedPath directory = MapDosPath(path);
  if (directory.status == PathStatus::Refused) return Fail(kEacces);
  if (directory.status != PathStatus::Found || !directory.isDirectory) return Fail(kEnoent);
  // Eight hex digits where the path has room for them within DOS's 127 characters; fewer where it
  // has not, so that a temporary fits beside any file that fits. A short name has few choices:
  // they are tried in turn from a random one, and the exclusive create skips every one taken.
  constexpr size_t kDosPathLimit = 127;
  if (length >= kDosPathLimit) return Fail(kEinval);
  const int digits = static_cast<int>(std::min<size_t>(8, kDosPathLimit - length));
  const uint64_t choices = uint64_t{1} << (4 * digits);
  const uint64_t first = TemporaryNameBits();
  const int attempts = static_cast<int>(std::min<uint64_t>(64, choices));
  // Held before the file exists, so that no other run takes it for a leftover; the temporary's
  // slot then holds it until the file is renamed or removed.
  const std::string& folder = directory.hostPath;
  if (!HoldFolder(folder)) return Fail(kEacces);
  for (int attempt = 0; attempt < attempts; ++attempt) {
    char name[9];
    const uint64_t value =
        digits == 8 ? TemporaryNameBits() : (first + static_cast<uint64_t>(attempt)) % choices;
    std::snprintf(name, sizeof name, "%0*X", digits, static_cast<unsigned>(value));
    const std::string hostPath = folder + "/" + name;
    // Exclusive and never through a link: a name that exists, whatever it is, is left alone.
    const int fd =
        ::open(hostPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      const int code = errno == ENOENT ? kEnoent : kEacces;
      ReleaseFolder(folder);
      return Fail(code);
    }
    ::fsetxattr(fd, kTemporaryMark, "1", 1, 0);
    if (!RememberTemporary(hostPath)) {
      ::close(fd);
      ::unlink(hostPath.c_str());
      ReleaseFolder(folder);
      return Fail(kEmfile);
    }
    const int handle = AddDosHandle(fd, hostPath);
    if (handle < 0) {
      ::unlink(hostPath.c_str());
      ForgetTemporary(hostPath);
      return Fail(kEmfile);
    }
    std::strcat(path, name);
    return handle;
  }
  ReleaseFolder(folder);
  return Fail(kEacces);
}

}  // namespace dos

void ResetDosRuntime() {
  // A temporary not yet renamed is half-written: it goes with the machine, as with a signal.
  for (int i = 0; i < dos::kTemporarySlots; ++i) {
    if (!dos::temporaryUsed[i]) continue;
    ::unlink(dos::temporaryPaths[i]);
    dos::temporaryUsed[i] = 0;
  }
  for (const dos::HeldFolder& held : dos::heldFolders) {
    if (held.fd >= 0) ::close(held.fd);
  }
  dos::heldFolders.clear();
  dos::cleanedFolders.clear();
  dos::errnoValue = 0;
  dos::strtokNext = nullptr;
}

int FormatWsprintf(char* buffer, const char* format, std::span<const WsprintfArg> args) {
  if (!buffer) return 0;
  if (!format) {
    buffer[0] = '\0';
    return 0;
  }
  constexpr size_t kMax = kWsprintfLimit - 1;
  size_t length = 0;
  size_t next = 0;
  auto put = [&](char c) {
    if (length < kMax) buffer[length++] = c;
  };
  auto take = [&]() { return next < args.size() ? args[next++] : WsprintfArg{}; };
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      put(*p);
      continue;
    }
    const char* start = p++;
    bool left = false, zero = false, alternate = false;
    for (;; ++p) {
      if (*p == '-')
        left = true;
      else if (*p == '0')
        zero = true;
      else if (*p == '#')
        alternate = true;
      else
        break;
    }
    size_t width = 0;
    while (*p >= '0' && *p <= '9')
      width = std::min<size_t>(width * 10 + static_cast<size_t>(*p++ - '0'), kMax);
    bool hasPrecision = false;
    size_t precision = 0;
    if (*p == '.') {
      hasPrecision = true;
      ++p;
      while (*p >= '0' && *p <= '9')
        precision = std::min<size_t>(precision * 10 + static_cast<size_t>(*p++ - '0'), kMax);
    }
    bool isLong = false;
    if (*p == 'l') {
      isLong = true;
      ++p;
    }
    std::string field;
    char conversion = *p;
    switch (conversion) {
      case '%':
        field = "%";
        break;
      case 's': {
        WsprintfArg arg = take();
        const char* text = arg.kind == WsprintfArg::Kind::Text && arg.text ? arg.text : "(null)";
        size_t n = std::strlen(text);
        if (hasPrecision) n = std::min(n, precision);
        field.assign(text, n);
        zero = false;
        break;
      }
      case 'c':
        field.assign(1, static_cast<char>(take().number));
        zero = false;
        break;
      case 'd':
      case 'i':
      case 'u':
      case 'x':
      case 'X': {
        WsprintfArg arg = take();
        uint64_t bits = static_cast<uint64_t>(arg.number) & (isLong ? 0xFFFFFFFFu : 0xFFFFu);
        bool isSigned = conversion == 'd' || conversion == 'i';
        bool negative = false;
        if (isSigned && (bits & (isLong ? 0x80000000u : 0x8000u))) {
          negative = true;
          bits = (isLong ? 0x100000000ull : 0x10000ull) - bits;
        }
        unsigned base = (conversion == 'x' || conversion == 'X') ? 16 : 10;
        const char* digits = conversion == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
        std::string number;
        do {
          number.insert(number.begin(), digits[bits % base]);
          bits /= base;
        } while (bits);
        if (hasPrecision && number.size() < precision)
          number.insert(0, precision - number.size(), '0');
        std::string prefix = negative ? "-" : "";
        if (alternate && base == 16 && arg.number != 0) prefix += conversion == 'X' ? "0X" : "0x";
        if (zero && !left && !hasPrecision && number.size() + prefix.size() < width) {
          number.insert(0, width - number.size() - prefix.size(), '0');
        }
        field = prefix + number;
        break;
      }
      case '\0':
        --p;  // a lone '%' at the end is copied as it stands
        [[fallthrough]];
      default:
        field.assign(start, static_cast<size_t>(p - start + 1));
        width = 0;
        break;
    }
    if (!left) {
      for (size_t i = field.size(); i < width; ++i) put(' ');
    }
    for (char c : field) put(c);
    if (left) {
      for (size_t i = field.size(); i < width; ++i) put(' ');
    }
  }
  buffer[length] = '\0';
  return static_cast<int>(length);
}
