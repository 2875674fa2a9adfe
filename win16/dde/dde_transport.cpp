/*
 * Moves length-prefixed frames over local stream sockets and settles where a service's socket
 * lives. DdeSocketPath turns a service name into a path under the directory that
 * DdeSocketDirectory makes and checks, and ConnectDdeSocket opens it. AppendDdeFrame builds the
 * bytes and TakeDdeFrame undoes that on a plain buffer, so the polling server and the blocking
 * client share one format. SendDdeFrame and ReceiveDdeFrame wrap these two in loops over a
 * descriptor.
 */
#include "win16/dde/private/dde_transport.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "win16/include/ascii_case.h"
#include "win16/include/settings.h"

namespace {

// The monotonic clock keeps a change of the wall clock from shortening or stretching a deadline.
uint64_t MonotonicMs() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

}  // namespace

std::string DdeSocketDirectory(std::string& error) {
  std::string dir;
  const std::string& runtime = StandInSettings().runtimeDirectory;
  if (!runtime.empty()) {
    dir = runtime + "/zorvadek-dde";
  } else {
    dir = "/tmp/zorvadek-dde-" + std::to_string(::getuid());
  }
  // An entry that already exists is no failure here; the checks below decide whether it will do.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "cannot make " + dir + ": " + std::strerror(errno);
    return {};
  }
  struct stat st {};
  // lstat does not follow a symbolic link, so a link under this name fails the test even when it
  // points at a directory.
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = dir + " is not a directory";
    return {};
  }
  // Mode 0700 passes; 0750 leaves 050 after the mask and is refused.
  if (st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
    error = dir + " belongs to someone else or is open to others";
    return {};
  }
  return dir;
}

std::string DdeSocketPath(std::string_view service, std::string& error) {
  if (service.empty() || service.size() > 64) {
    error = "bad service name";
    return {};
  }
  std::string name;
  for (char c : service) {
    // With no '/' or '.' let through, the name stays a single entry inside the directory.
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '_' || c == '-';
    if (!plain) {
      error = "bad service name";
      return {};
    }
    name += UpperAscii(c);
  }
  std::string dir = DdeSocketDirectory(error);
  if (dir.empty()) return {};
  std::string path = dir + "/" + name;
  // The array must also hold the closing NUL, so a path exactly as long as sun_path is refused
  // too.
  if (path.size() >= sizeof(sockaddr_un::sun_path)) {
    error = "socket path too long: " + path;
    return {};
  }
  return path;
}

void AppendDdeFrame(std::string& bytes, const DdeFrame& frame) {
  // The length counts type, id and payload but not itself: Execute with id 1 and payload "[X]"
  // gives 8, sent as 08 00 00 00, 04, 01 00 00 00, then the three characters.
  uint32_t length = static_cast<uint32_t>(5 + frame.payload.size());
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(length >> shift);
  bytes += static_cast<char>(frame.type);
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(frame.id >> shift);
  bytes += frame.payload;
}

bool SendDdeFrame(int fd, const DdeFrame& frame) {
  std::string bytes;
  AppendDdeFrame(bytes, frame);
  size_t done = 0;
  while (done < bytes.size()) {
    // Without MSG_NOSIGNAL a peer that has gone would raise SIGPIPE instead of making send fail.
    ssize_t put = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

DdeReceive TakeDdeFrame(std::string& buffer, DdeFrame& frame) {
  // TimedOut means here that the frame is not complete yet; the buffer is left as it was, so the
  // caller can append more and try again.
  if (buffer.size() < 4) return DdeReceive::TimedOut;
  auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(buffer[i])); };
  uint32_t length = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
  if (length < 5 || length > kDdeMaxFrame) return DdeReceive::Broken;
  if (buffer.size() < 4 + static_cast<size_t>(length)) return DdeReceive::TimedOut;
  uint8_t type = static_cast<uint8_t>(buffer[4]);
  if (type < 1 || type > 8) return DdeReceive::Broken;
  frame.type = static_cast<DdeFrameType>(type);
  frame.id = byte(5) | byte(6) << 8 | byte(7) << 16 | byte(8) << 24;
  frame.payload = buffer.substr(9, length - 5);
  buffer.erase(0, 4 + static_cast<size_t>(length));
  return DdeReceive::Frame;
}

DdeReceive ReceiveDdeFrame(int fd, DdeFrame& frame, int timeoutMs) {
  // Frames are read one at a time, so nothing of the next frame is taken off the socket.
  std::string buffer;
  uint64_t deadline = MonotonicMs() + static_cast<uint64_t>(timeoutMs < 0 ? 0 : timeoutMs);
  size_t want = 4;
  for (;;) {
    if (buffer.size() >= 4) {
      DdeReceive taken = TakeDdeFrame(buffer, frame);
      if (taken != DdeReceive::TimedOut) return taken;
      auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(buffer[i])); };
      // TakeDdeFrame has already refused lengths out of range, so this stays within 4 +
      // kDdeMaxFrame. An Ack without payload has length 5, which makes want 9.
      want = 4 + (byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
    }
    uint64_t now = MonotonicMs();
    // Bytes of a partial frame are lost with the local buffer and the next read would start
    // mid-frame, so running out of time then counts as Broken, not TimedOut.
    if (now >= deadline) return buffer.empty() ? DdeReceive::TimedOut : DdeReceive::Broken;
    struct pollfd waiting {
      fd, POLLIN, 0
    };
    int ready = ::poll(&waiting, 1, static_cast<int>(deadline - now));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return DdeReceive::Broken;
    if (ready == 0) return buffer.empty() ? DdeReceive::TimedOut : DdeReceive::Broken;
    char chunk[4096];
    size_t room = std::min(sizeof chunk, want - buffer.size());
    ssize_t got = ::recv(fd, chunk, room, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got == 0 || (got < 0 && (errno == ECONNRESET || errno == EPIPE))) return DdeReceive::Closed;
    if (got < 0) return DdeReceive::Broken;
    buffer.append(chunk, static_cast<size_t>(got));
  }
}

int ConnectDdeSocket(const std::string& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  struct sockaddr_un address {};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    // close may overwrite errno, and the caller is promised the reason connect failed.
    int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}
