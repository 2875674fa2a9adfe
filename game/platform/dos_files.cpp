#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "game/platform/dos.h"

namespace {

constexpr uint16_t kOk = 0;
constexpr uint16_t kFileNotFound = 2;
constexpr uint16_t kPathNotFound = 3;
constexpr uint16_t kTooManyOpenFiles = 4;
constexpr uint16_t kAccessDenied = 5;
constexpr uint16_t kInvalidHandle = 6;
constexpr uint16_t kNotSameDevice = 17;
constexpr uint16_t kFileExists = 80;
constexpr uint16_t kDiskReadError = 100;
constexpr uint16_t kDiskWriteError = 101;

constexpr std::string_view kTagLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kTagLength = 6;
constexpr std::string_view kTemporaryEnd = ".new";

// A missing file is error 2 only when its directory exists; otherwise the path is wrong.
uint16_t MissingError(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return kFileNotFound;
  const std::string directory = slash == 0 ? "/" : path.substr(0, slash);
  struct stat info {};
  if (stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return kPathNotFound;
  return kFileNotFound;
}

uint16_t NameError(int error, const std::string& path) {
  switch (error) {
    case ENOENT:
      return MissingError(path);
    case ENOTDIR:
    case ENAMETOOLONG:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EXDEV:
      return kNotSameDevice;
    default:
      return kAccessDenied;  // EACCES, EPERM, EROFS, EISDIR, ETXTBSY, ...
  }
}

// DOS finds names without regard to case: a file installed as CASE.IMA is found as case.ima. The
// name is kept as given when nothing of that name exists in any case, so new files get it.
void FindIgnoringCase(std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0) return;
  const size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, leaf.c_str()) == 0) {
      path = (slash == std::string::npos ? std::string() : directory) + entry->d_name;
      break;
    }
  }
  closedir(dir);
}

// DOS names end at the first NUL; an empty name names no file.
bool ToPath(std::string_view name, std::string& path) {
  path.assign(name.substr(0, name.find('\0')));
  if (path.empty()) return false;
  FindIgnoringCase(path);
  return true;
}

// A file nobody may write stands for the DOS read-only attribute, which refuses writing to every
// user, root included.
bool ReadOnlyAttribute(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0;
}

uint16_t OpenPath(std::string_view name, int flags, DosFile& file) {
  std::string path;
  if (!ToPath(name, path)) return kFileNotFound;
  if ((flags & O_ACCMODE) != O_RDONLY && ReadOnlyAttribute(path)) return kAccessDenied;
  // Non-blocking, so that a FIFO or a device opens at once instead of waiting for a writer; it is
  // then refused below. Regular files ignore the flag, which is cleared again all the same.
  const int fd = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return NameError(errno, path);
  // DOS files are regular files: a directory, a FIFO, a socket or a device is no file to open.
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(fd);
    return kAccessDenied;
  }
  file.fd = fd;
  return kOk;
}

// Six letters or digits that another program saving beside us is unlikely to pick as well; a
// clash only costs another try.
std::string UniqueTag() {
  static uint32_t counter = 0;
  std::array<uint8_t, kTagLength> noise{};
  if (getentropy(noise.data(), noise.size()) != 0) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t mixed = (static_cast<uint64_t>(getpid()) << 40) ^ static_cast<uint64_t>(now.tv_nsec) ^
                     (static_cast<uint64_t>(++counter) << 20);
    for (uint8_t& byte : noise) {
      byte = static_cast<uint8_t>(mixed);
      mixed = mixed * 6364136223846793005ull + 1442695040888963407ull;
    }
  }
  std::string tag;
  for (const uint8_t byte : noise) tag += kTagLetters[byte % kTagLetters.size()];
  return tag;
}

// Renames only while target does not exist; 0 or the errno of the failure (EEXIST when it does).
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // Without the no-replace rename: a second name, which link never puts over an existing one,
  // then the first name goes.
  if (link(from.c_str(), to.c_str()) == 0) {
    unlink(from.c_str());
    return 0;
  }
  if (errno == EEXIST) return errno;
  // A file system without second names either (the browser's says EMLINK): the caller found the
  // name free just before. Any other fault of the link shows again in the rename.
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// A temporary beside a file of stem S is named S-XXXXXX.new, the X letters and digits: only names
// of exactly that shape are ever taken for leftovers.
bool IsTemporaryOf(std::string_view stem, std::string_view name) {
  if (name.size() != stem.size() + 1 + kTagLength + kTemporaryEnd.size()) return false;
  if (name.substr(0, stem.size()) != stem || name[stem.size()] != '-') return false;
  if (name.substr(name.size() - kTemporaryEnd.size()) != kTemporaryEnd) return false;
  const std::string_view tag = name.substr(stem.size() + 1, kTagLength);
  return tag.find_first_not_of(kTagLetters) == std::string_view::npos;
}

// While a game writes a temporary, it holds its folder with a shared lock; a game that can take
// the folder's lock exclusively knows no temporary there is being written, and removes what
// games killed part-way left behind.
void RemoveLeftovers(int folderFd, std::string_view stem) {
  const int listFd = fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
  DIR* dir = listFd < 0 ? nullptr : fdopendir(listFd);
  if (dir == nullptr) {
    if (listFd >= 0) close(listFd);
    return;
  }
  std::vector<std::string> leftovers;
  while (const dirent* entry = readdir(dir)) {
    struct stat info {};
    if (IsTemporaryOf(stem, entry->d_name) &&
        fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode)) {
      leftovers.emplace_back(entry->d_name);
    }
  }
  closedir(dir);
  for (const std::string& name : leftovers) unlinkat(folderFd, name.c_str(), 0);
}

// The temporaries not yet renamed or erased, each with its folder held open and locked.
struct HeldTemporary {
  std::string path;
  int folderFd;
};
std::vector<HeldTemporary> heldTemporaries;

// The folder's descriptor, or -1 for a folder that cannot be listed (which no other game can
// clean either).
int HoldFolder(const std::string& directory, std::string_view stem) {
  const int fd =
      open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) RemoveLeftovers(fd, stem);
  while (flock(fd, LOCK_SH) != 0) {
    if (errno != EINTR) {
      close(fd);
      return -1;
    }
  }
  return fd;
}

// The temporary is done with: its folder goes to the disk (what a rename or an erase changed
// survives a power cut only then) and its lock is let go.
void ReleaseTemporary(const std::string& path, bool sync) {
  for (size_t i = 0; i < heldTemporaries.size(); ++i) {
    if (heldTemporaries[i].path != path) continue;
    if (heldTemporaries[i].folderFd >= 0) {
      if (sync) fsync(heldTemporaries[i].folderFd);
      close(heldTemporaries[i].folderFd);
    }
    heldTemporaries.erase(heldTemporaries.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The new file's data on the disk before a rename puts it in place, so that a power cut leaves the
// old file or the new one, never an empty one. 0 or the errno of the failure.
int SyncFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  const int result = fsync(fd) == 0 ? 0 : errno;
  close(fd);
  return result;
}

void SyncFolder(const std::string& path) {
  const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// After a rename of from to to: both folders on the disk, the temporary's lock let go.
void AfterRename(const std::string& from, const std::string& to) {
  SyncFolder(to);
  if (FolderOf(from) != FolderOf(to)) SyncFolder(from);
  ReleaseTemporary(from, false);
}

// Signals held by every BreaksHeld alive, and the mask to go back to when the last one ends.
int breaksHeld = 0;
sigset_t maskBeforeHold;

}  // namespace

uint16_t DosOpen(std::string_view name, DosAccess access, DosFile& file) {
  return OpenPath(name, access == DosAccess::ReadWrite ? O_RDWR : O_RDONLY, file);
}

uint16_t DosCreate(std::string_view name, DosFile& file) {
  return OpenPath(name, O_RDWR | O_CREAT | O_TRUNC, file);
}

uint16_t DosOpenSoleName(std::string_view name, DosFile& file) {
  DosFile opened;
  const uint16_t code = OpenPath(name, O_RDWR | O_NOFOLLOW, opened);
  // A link as the last part of the name fails the open with ELOOP, which is access denied here.
  if (code != kOk) return code;
  struct stat info {};
  if (fstat(opened.fd, &info) != 0 || info.st_nlink != 1) {
    DosClose(opened);
    return kAccessDenied;
  }
  file = opened;
  return kOk;
}

uint16_t DosFileSize(DosFile& file, uint32_t& size) {
  if (file.fd < 0) return kInvalidHandle;
  struct stat info {};
  if (fstat(file.fd, &info) != 0) return kInvalidHandle;
  size = info.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(info.st_size);
  return kOk;
}

uint16_t DosRead(DosFile& file, void* buffer, uint16_t count) {
  if (file.fd < 0) return kInvalidHandle;
  auto* bytes = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    const ssize_t got = read(file.fd, bytes + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno == EBADF ? kInvalidHandle : kDiskReadError;
    if (got == 0) return kDiskReadError;  // the file ended first
    done += static_cast<size_t>(got);
  }
  return kOk;
}

uint16_t DosWrite(DosFile& file, const void* buffer, uint16_t count) {
  if (file.fd < 0) return kInvalidHandle;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    const ssize_t put = write(file.fd, bytes + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno == EBADF ? kInvalidHandle : kDiskWriteError;
    if (put == 0) return kDiskWriteError;
    done += static_cast<size_t>(put);
  }
  return kOk;
}

uint16_t DosClose(DosFile& file) {
  if (file.fd < 0) return kInvalidHandle;
  const int result = close(file.fd);
  file.fd = -1;
  // The descriptor is gone either way; a failed close means data did not reach the disk.
  if (result != 0 && errno != EINTR) return errno == EBADF ? kInvalidHandle : kDiskWriteError;
  return kOk;
}

uint16_t DosReplace(std::string_view source, std::string_view target) {
  std::string from;
  std::string to;
  if (!ToPath(source, from)) return kFileNotFound;
  if (!ToPath(target, to)) return kPathNotFound;
  if (ReadOnlyAttribute(to)) return kAccessDenied;
  if (const int error = SyncFile(from); error != 0) return NameError(error, from);
  if (std::rename(from.c_str(), to.c_str()) != 0) {
    const int error = errno;
    // Which of the two names is at fault: the source when it is missing, else the target.
    if (error == ENOENT && access(from.c_str(), F_OK) == 0) return MissingError(to);
    return NameError(error, from);
  }
  AfterRename(from, to);
  return kOk;
}

uint16_t DosWriteAt(DosFile& file, uint32_t offset, const void* buffer, uint16_t count) {
  if (file.fd < 0) return kInvalidHandle;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    const ssize_t put =
        pwrite(file.fd, bytes + done, count - done, static_cast<off_t>(offset + done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno == EBADF ? kInvalidHandle : kDiskWriteError;
    if (put == 0) return kDiskWriteError;
    done += static_cast<size_t>(put);
  }
  return kOk;
}

uint16_t DosTruncate(DosFile& file, uint32_t size) {
  if (file.fd < 0) return kInvalidHandle;
  if (ftruncate(file.fd, static_cast<off_t>(size)) != 0) {
    return errno == EBADF ? kInvalidHandle : kDiskWriteError;
  }
  return kOk;
}

uint16_t DosRename(std::string_view source, std::string_view target) {
  std::string from;
  std::string to;
  if (!ToPath(source, from)) return kFileNotFound;
  if (!ToPath(target, to)) return kPathNotFound;
  struct stat info {};
  if (lstat(to.c_str(), &info) == 0) return kFileExists;
  if (const int error = SyncFile(from); error != 0) return NameError(error, from);
  const int error = RenameNoReplace(from, to);
  if (error == 0) {
    AfterRename(from, to);
    return kOk;
  }
  if (error == EEXIST) return kFileExists;
  if (error == ENOENT && access(from.c_str(), F_OK) == 0) return MissingError(to);
  return NameError(error, from);
}

uint16_t DosCreateTemp(std::string_view beside, std::string& name, DosFile& file) {
  std::string path;
  if (!ToPath(beside, path)) return kFileNotFound;
  const size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string stem = leaf.substr(0, leaf.find('.'));
  // A directory nobody may write takes no new file, for root as well, as a read-only file is
  // never written.
  struct stat info {};
  if (stat(directory.empty() ? "." : directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
      (info.st_mode & 0222) == 0) {
    return kAccessDenied;
  }
  // The folder is held before the temporary exists, so that no other game takes it for a
  // leftover while it is written.
  const int folderFd = HoldFolder(directory, stem);
  constexpr int kTries = 100;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    std::string candidate = directory + stem + "-" + UniqueTag() + std::string(kTemporaryEnd);
    const int fd =
        open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      file.fd = fd;
      name = candidate;
      heldTemporaries.push_back({std::move(candidate), folderFd});
      return kOk;
    }
    if (errno != EEXIST) {
      const int error = errno;
      if (folderFd >= 0) close(folderFd);
      return NameError(error, candidate);
    }
  }
  if (folderFd >= 0) close(folderFd);
  return kAccessDenied;
}

BreaksHeld::BreaksHeld() {
  if (breaksHeld++ > 0) return;
  sigset_t breaks;
  sigemptyset(&breaks);
  sigaddset(&breaks, SIGTERM);
  sigaddset(&breaks, SIGHUP);
  sigaddset(&breaks, SIGINT);
  sigprocmask(SIG_BLOCK, &breaks, &maskBeforeHold);
}

BreaksHeld::~BreaksHeld() {
  if (--breaksHeld > 0) return;
  sigprocmask(SIG_SETMASK, &maskBeforeHold, nullptr);
}

uint16_t DosErase(std::string_view name) {
  std::string path;
  if (!ToPath(name, path)) return kFileNotFound;
  if (ReadOnlyAttribute(path)) return kAccessDenied;
  if (unlink(path.c_str()) != 0) return NameError(errno, path);
  ReleaseTemporary(path, true);
  return kOk;
}
