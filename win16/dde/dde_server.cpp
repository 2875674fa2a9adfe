#include "win16/include/dde_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <list>

#include "win16/dde/private/dde_transport.h"
#include "win16/include/ascii_case.h"

namespace {

struct ServedConversation {
  int fd = -1;
  bool connected = false;
  std::string topic;
  std::string incoming;
};

struct DdeServerRecord {
  int listenFd = -1;
  int lockFd = -1;
  std::string socketPath;
  std::vector<std::string> topics;
  DdeExecuteHandler handler;
  std::list<ServedConversation> conversations;
};

DdeServerRecord serverState;

// The transaction the handler is carrying out, for DdeServerStillWorking.
struct WorkingRecord {
  int fd = -1;
  uint32_t id = 0;
  uint64_t lastNoticeMs = 0;
};
WorkingRecord workingState;

constexpr uint64_t kWorkingNoticeMs = 250;

uint64_t MonotonicMs() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

// One frame of a client; false ends the conversation.
bool HandleFrame(ServedConversation& conversation, const DdeFrame& frame) {
  switch (frame.type) {
    case DdeFrameType::Connect: {
      if (conversation.connected) return false;
      size_t nul = frame.payload.find('\0');
      std::string topic = nul == std::string::npos ? std::string() : frame.payload.substr(nul + 1);
      bool known = false;
      for (const std::string& served : serverState.topics)
        known = known || SameIgnoringCase(served, topic);
      if (!known) {
        SendDdeFrame(conversation.fd, DdeFrame{DdeFrameType::ConnectRefused, 0, {}});
        return false;
      }
      conversation.connected = true;
      conversation.topic = topic;
      return SendDdeFrame(conversation.fd, DdeFrame{DdeFrameType::ConnectAck, 0, {}});
    }
    case DdeFrameType::Execute: {
      if (!conversation.connected) return false;
      workingState = WorkingRecord{conversation.fd, frame.id, MonotonicMs()};
      bool accepted = serverState.handler && serverState.handler(conversation.topic, frame.payload);
      workingState = WorkingRecord{};
      return SendDdeFrame(
          conversation.fd,
          DdeFrame{accepted ? DdeFrameType::Ack : DdeFrameType::Nack, frame.id, {}});
    }
    case DdeFrameType::Disconnect:  // the client is done
    default:                        // and a client has no business sending answers
      return false;
  }
}

// Reads what a client sent; false ends the conversation.
bool ServeConversation(ServedConversation& conversation) {
  char chunk[4096];
  ssize_t got = ::recv(conversation.fd, chunk, sizeof chunk, MSG_DONTWAIT);
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return true;
  if (got <= 0) return false;
  conversation.incoming.append(chunk, static_cast<size_t>(got));
  DdeFrame frame;
  for (;;) {
    DdeReceive taken = TakeDdeFrame(conversation.incoming, frame);
    if (taken == DdeReceive::TimedOut) return true;
    if (taken != DdeReceive::Frame || !HandleFrame(conversation, frame)) return false;
  }
}

}  // namespace

bool DdeServerRegister(std::string_view service, std::vector<std::string> topics,
                       DdeExecuteHandler handler, std::string& error) {
  if (serverState.listenFd >= 0) {
    error = "a service is registered already";
    return false;
  }
  std::string path = DdeSocketPath(service, error);
  if (path.empty()) return false;
  // The lock says who serves; a socket left by a server that died is then safe to replace.
  int lockFd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd < 0 || ::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
    error = "the service " + std::string(service) + " is served already";
    if (lockFd >= 0) ::close(lockFd);
    return false;
  }
  ::unlink(path.c_str());
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  struct sockaddr_un address {};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 16) != 0) {
    error = "cannot listen at " + path + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    ::close(lockFd);
    return false;
  }
  serverState.listenFd = fd;
  serverState.lockFd = lockFd;
  serverState.socketPath = path;
  serverState.topics = std::move(topics);
  serverState.handler = std::move(handler);
  return true;
}

void DdeServerPoll(int timeoutMs) {
  if (serverState.listenFd < 0) return;
  std::vector<pollfd> waiting{{serverState.listenFd, POLLIN, 0}};
  for (const ServedConversation& conversation : serverState.conversations) {
    waiting.push_back({conversation.fd, POLLIN, 0});
  }
  if (::poll(waiting.data(), waiting.size(), timeoutMs) <= 0) return;
  auto entry = waiting.begin() + 1;
  for (auto it = serverState.conversations.begin(); it != serverState.conversations.end();
       ++entry) {
    if (entry->revents && !ServeConversation(*it)) {
      ::close(it->fd);
      it = serverState.conversations.erase(it);
    } else {
      ++it;
    }
  }
  if (waiting[0].revents & POLLIN) {
    int client = ::accept4(serverState.listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client >= 0) serverState.conversations.push_back(ServedConversation{client, false, {}, {}});
  }
}

void DdeServerStillWorking() {
  if (workingState.fd < 0) return;
  const uint64_t now = MonotonicMs();
  if (now - workingState.lastNoticeMs < kWorkingNoticeMs) return;
  workingState.lastNoticeMs = now;
  SendDdeFrame(workingState.fd, DdeFrame{DdeFrameType::Working, workingState.id, {}});
}

int DdeServerConversationCount() {
  return static_cast<int>(serverState.conversations.size());
}

void DdeServerUnregister() {
  for (ServedConversation& conversation : serverState.conversations) {
    SendDdeFrame(conversation.fd, DdeFrame{DdeFrameType::Disconnect, 0, {}});
    ::close(conversation.fd);
  }
  if (serverState.listenFd >= 0) {
    ::close(serverState.listenFd);
    ::unlink(serverState.socketPath.c_str());
  }
  if (serverState.lockFd >= 0) ::close(serverState.lockFd);
  serverState = DdeServerRecord{};
}
