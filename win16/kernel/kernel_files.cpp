/*
 * Carries out the Win16 file, directory and profile calls on POSIX descriptors. OpenFile maps a
 * DOS name to a host path, opens it with OpenRegular and enters the descriptor under a DOS handle;
 * _lread, _lwrite, _llseek and _lclose find it again through the dosHandles table, which owns the
 * descriptors. GetPrivateProfileString goes another way: it gets a parsed index from ProfileOf and
 * leaves the lookup to the profile reader. The table and the one cached profile are plain globals
 * without a lock, and ResetDosHandles empties both.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "win16/include/drive_map.h"
#include "win16/include/kernel.h"
#include "win16/kernel/private/profile_reader.h"
#include "win16/private/file_table.h"
#include "win16/private/module_reset.h"

namespace {

struct DosHandleRecord {
  int hostFd = -1;
  std::string hostPath;
};

std::map<int, DosHandleRecord> dosHandles;

constexpr const char* kWindowsDirectory = "C:\\WINDOWS";
constexpr const char* kSystemDirectory = "C:\\WINDOWS\\SYSTEM";

// Returns the length without the NUL when the name fits, else the size needed with it.
// "C:\WINDOWS" has 10 characters: size 11 copies it and returns 10, size 10 leaves an empty string
// and returns 11.
UINT CopyDirectoryName(const char* name, LPSTR buffer, UINT size) {
  DriveDirectory('C');  // brings the Windows directory into being
  UINT length = static_cast<UINT>(std::strlen(name));
  if (!buffer || size <= length) {
    if (buffer && size > 0) buffer[0] = '\0';
    return length + 1;
  }
  std::memcpy(buffer, name, length + 1);
  return length;
}

// The profile file read last, kept while the file stays the same (same file, size and time), so
// that reading a script key by key reads and parses it once.
struct CachedProfile {
  std::string hostPath;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = -1;
  struct timespec modified {};
  ProfileIndex index;
};
std::unique_ptr<CachedProfile> cachedProfile;

// Device and inode catch a file replaced under the same path even when size and time agree; the
// nanoseconds can tell apart two writes within one second.
bool SameFile(const CachedProfile& cached, const std::string& hostPath, const struct stat& st) {
  return cached.hostPath == hostPath && cached.device == st.st_dev && cached.inode == st.st_ino &&
         cached.size == st.st_size && cached.modified.tv_sec == st.st_mtim.tv_sec &&
         cached.modified.tv_nsec == st.st_mtim.tv_nsec;
}

// Opens a host file as DOS opens one, where every file is a regular file: a FIFO or a device (or
// a directory) is refused with EACCES. The open does not block, so that a FIFO answers at once
// instead of waiting for its other end; the flag is cleared again for what opened.
int OpenRegular(const std::string& hostPath, int flags) {
  const int fd = ::open(hostPath.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    // Set after the close, which may change errno itself; OpenFile reads it to choose its error
    // code.
    errno = EACCES;
    return -1;
  }
  return fd;
}

// The index of a profile file, or null when it cannot be read.
const ProfileIndex* ProfileOf(const std::string& hostPath) {
  int fd = OpenRegular(hostPath, O_RDONLY);
  if (fd < 0) return nullptr;
  struct stat st {};
  // The stamp is taken before reading: if the file changes during the read, the cache keeps the
  // older stamp, and a new size or time shows at the next call.
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return nullptr;
  }
  if (cachedProfile && SameFile(*cachedProfile, hostPath, st)) {
    ::close(fd);
    return &cachedProfile->index;
  }
  std::string text;
  char chunk[65536];
  ssize_t got;
  while ((got = ::read(fd, chunk, sizeof chunk)) != 0) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    text.append(chunk, static_cast<size_t>(got));
  }
  ::close(fd);
  if (got != 0) return nullptr;
  auto cached = std::make_unique<CachedProfile>();
  cached->hostPath = hostPath;
  cached->device = st.st_dev;
  cached->inode = st.st_ino;
  cached->size = st.st_size;
  cached->modified = st.st_mtim;
  // Built inside the heap object, because the index's views point into its own text; moving the
  // unique_ptr below leaves that text where it is.
  BuildProfileIndex(std::move(text), cached->index);
  cachedProfile = std::move(cached);
  return &cachedProfile->index;
}

bool IsBareName(const char* name) {
  return !std::strpbrk(name, ":\\/");
}

// Keeps at most size - 1 characters and the NUL: "ABCDE" into 4 bytes gives "ABC". Size 0 returns
// first, since size - 1 would wrap round to a huge length.
void CopyCut(const std::string& text, char* buffer, size_t size) {
  if (size == 0) return;
  size_t length = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

HFILE FailOpen(OFSTRUCT* info, WORD code) {
  if (info) info->nErrCode = code;
  return HFILE_ERROR;
}

}  // namespace

// Takes over hostFd either way: the table holds it on success, and with no handle free it is
// closed here. The lowest free number is given out, so a closed handle's number comes back into
// use.
int AddDosHandle(int hostFd, std::string hostPath) {
  for (int handle = kFirstDosHandle; handle <= kLastDosHandle; ++handle) {
    if (!dosHandles.count(handle)) {
      dosHandles[handle] = DosHandleRecord{hostFd, std::move(hostPath)};
      return handle;
    }
  }
  ::close(hostFd);
  return -1;
}

int HostFdOfHandle(int handle) {
  auto it = dosHandles.find(handle);
  return it == dosHandles.end() ? -1 : it->second.hostFd;
}

void ResetDosHandles() {
  for (auto& [handle, record] : dosHandles) ::close(record.hostFd);
  dosHandles.clear();
  cachedProfile.reset();
}

bool RemoveDosHandle(int handle) {
  auto it = dosHandles.find(handle);
  if (it == dosHandles.end()) return false;
  ::close(it->second.hostFd);
  dosHandles.erase(it);
  return true;
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR fileName) {
  const ProfileIndex* index = nullptr;
  if (fileName) {
    std::string dosPath = IsBareName(fileName) ? std::string(kWindowsDirectory) + "\\" + fileName
                                               : std::string(fileName);
    MappedPath mapped = MapDosPath(dosPath);
    if (mapped.status == PathStatus::Found && !mapped.isDirectory)
      index = ProfileOf(mapped.hostPath);
  }
  if (index) return ReadIndexedProfileString(*index, section, key, defaultValue, buffer, size);
  // With no readable file the lookup runs over empty text, so the caller gets the default value,
  // or an empty list when section or key is null.
  return ReadProfileString({}, section, key, defaultValue, buffer, size);
}

UINT GetSystemDirectory(LPSTR buffer, UINT size) {
  return CopyDirectoryName(kSystemDirectory, buffer, size);
}

UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
  return CopyDirectoryName(kWindowsDirectory, buffer, size);
}

int GetModuleFileName(HINSTANCE, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  std::string name = ModuleDosPath();
  CopyCut(name, buffer, static_cast<size_t>(size));
  return static_cast<int>(std::strlen(buffer));
}

HFILE OpenFile(LPCSTR fileName, OFSTRUCT* info, UINT style) {
  if (info) *info = OFSTRUCT{};
  if (info) info->cBytes = sizeof(OFSTRUCT);
  if (!fileName) return FailOpen(info, kDosErrorFileNotFound);
  if (style & OF_PARSE) {
    // Only the name is looked at, as DOS would read it; the drive need not exist.
    std::string full;
    if (!FullDosPath(fileName, full)) return FailOpen(info, kDosErrorPathNotFound);
    if (info) CopyCut(full, info->szPathName, sizeof info->szPathName);
    return 0;
  }
  MappedPath mapped = MapDosPath(fileName);
  if (info) {
    CopyCut(mapped.dosPath, info->szPathName, sizeof info->szPathName);
    info->fFixedDisk = (mapped.drive == 'A' || mapped.drive == 'B') ? 0 : 1;
  }
  if (mapped.status == PathStatus::Refused) return FailOpen(info, kDosErrorAccessDenied);
  if (mapped.status == PathStatus::ParentMissing || mapped.status == PathStatus::InvalidName) {
    return FailOpen(info, kDosErrorPathNotFound);
  }
  bool create = (style & OF_CREATE) != 0;
  if (mapped.status == PathStatus::Missing && !create) {
    return FailOpen(info, kDosErrorFileNotFound);
  }
  if (mapped.isDirectory) return FailOpen(info, kDosErrorAccessDenied);

  int flags = 0;
  switch (style & 0x3) {
    case OF_WRITE:
      flags |= O_WRONLY;
      break;
    case OF_READWRITE:
      flags |= O_RDWR;
      break;
    default:
      flags |= O_RDONLY;
      break;
  }
  // Creating overrides the requested mode: the file is opened for reading and writing, made if
  // missing and emptied if present.
  if (create) flags = (flags & ~(O_WRONLY | O_RDONLY)) | O_RDWR | O_CREAT | O_TRUNC;
  // A file without any write bit is read-only, as DOS had it: not even root empties or writes it.
  if ((flags & (O_WRONLY | O_RDWR)) && mapped.status == PathStatus::Found) {
    // Checked before the open, since O_TRUNC would already have emptied the file. Mode 0444 has
    // none of the three write bits and is refused; 0644 goes on.
    struct stat before {};
    if (::stat(mapped.hostPath.c_str(), &before) == 0 && S_ISREG(before.st_mode) &&
        (before.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
      return FailOpen(info, kDosErrorAccessDenied);
    }
  }
  int fd = OpenRegular(mapped.hostPath, flags);
  if (fd < 0) {
    return FailOpen(info, errno == ENOENT ? kDosErrorFileNotFound : kDosErrorAccessDenied);
  }
  // On failure AddDosHandle has already closed fd, so it must not be closed again here.
  int handle = AddDosHandle(fd, mapped.hostPath);
  if (handle < 0) return FailOpen(info, kDosErrorTooManyOpenFiles);
  // OF_EXIST only tests that the open works: the handle is closed again, and the number returned
  // stands for success, not for an open file.
  if (style & OF_EXIST) RemoveDosHandle(handle);
  return handle;
}

// Repeats short reads until count bytes are in or the file ends, so a result below count means the
// end was reached. An error gives HFILE_ERROR even after earlier chunks arrived.
UINT _lread(HFILE file, void* buffer, UINT count) {
  int fd = HostFdOfHandle(file);
  if (fd < 0 || (!buffer && count)) return static_cast<UINT>(HFILE_ERROR);
  size_t done = 0;
  while (done < count) {
    ssize_t got = ::read(fd, static_cast<char*>(buffer) + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return static_cast<UINT>(HFILE_ERROR);
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<UINT>(done);
}

UINT _lwrite(HFILE file, const void* buffer, UINT count) {
  int fd = HostFdOfHandle(file);
  if (fd < 0 || (!buffer && count)) return static_cast<UINT>(HFILE_ERROR);
  // Writing zero bytes sets the file's length to the current position, cutting or extending it; a
  // null buffer is therefore accepted with count 0.
  if (count == 0) {
    off_t here = ::lseek(fd, 0, SEEK_CUR);
    if (here < 0 || ::ftruncate(fd, here) != 0) return static_cast<UINT>(HFILE_ERROR);
    return 0;
  }
  size_t done = 0;
  while (done < count) {
    ssize_t put = ::write(fd, static_cast<const char*>(buffer) + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return static_cast<UINT>(HFILE_ERROR);
    done += static_cast<size_t>(put);
  }
  return static_cast<UINT>(done);
}

HFILE _lclose(HFILE file) {
  return RemoveDosHandle(file) ? 0 : HFILE_ERROR;
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  int fd = HostFdOfHandle(file);
  if (fd < 0 || origin < 0 || origin > 2) return HFILE_ERROR;
  off_t at = ::lseek(fd, offset, origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END);
  // A position above 0x7FFFFFFF does not fit a LONG, so it is reported as a failure instead of
  // being cast.
  if (at < 0 || at > 0x7FFFFFFF) return HFILE_ERROR;
  return static_cast<LONG>(at);
}
