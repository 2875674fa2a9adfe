#include "win16/include/dde_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <list>

#include "win16/dde/private/dde_transport.h"
#include "win16/include/ascii_case.h"
#include "win16/include/settings.h"

namespace {

// Every client socket is non-blocking and its answers wait in a queue of their own, so a client
// that sends commands and never reads their answers holds up nobody but itself: once its queue
// passes this bound it is dropped.
constexpr size_t kOutgoingLimit = 16 * 1024;
// What one client may have taken off its socket and not yet handled.
constexpr size_t kIncomingLimit = kDdeMaxFrame + 4096;
// Frames handled for one client before the others get their turn.
constexpr int kFramesPerTurn = 8;
// How long accepting pauses when the process is out of file descriptors: a listening socket
// stays readable while the connection waits, so polling it on would only spin.
constexpr int kAcceptPauseMs = 100;
constexpr uint64_t kWorkingNoticeMs = 250;

uint64_t MonotonicMs() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

struct ServedConversation {
  int fd = -1;
  bool connected = false;
  bool ending = false;  // closes once what is queued has gone out (or could not)
  std::string topic;
  std::string incoming;
  std::string outgoing;
  uint64_t lastHeardMs = 0;
};

struct DdeServerRecord {
  int listenFd = -1;
  int lockFd = -1;
  std::string socketPath;
  std::vector<std::string> topics;
  DdeExecuteHandler handler;
  std::list<ServedConversation> conversations;
  uint64_t acceptPausedUntilMs = 0;
};

DdeServerRecord serverState;

// The transaction the handler is carrying out, for DdeServerStillWorking.
struct WorkingRecord {
  ServedConversation* conversation = nullptr;
  uint32_t id = 0;
  uint64_t lastNoticeMs = 0;
};
WorkingRecord workingState;

// Sends what the socket takes now; false when the client is gone.
bool Flush(ServedConversation& conversation) {
  while (!conversation.outgoing.empty()) {
    ssize_t put = ::send(conversation.fd, conversation.outgoing.data(),
                         conversation.outgoing.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (put <= 0) return false;
    conversation.outgoing.erase(0, static_cast<size_t>(put));
  }
  return true;
}

// Queues a frame and sends what it can; false when the client is gone or reads nothing.
bool Queue(ServedConversation& conversation, const DdeFrame& frame) {
  AppendDdeFrame(conversation.outgoing, frame);
  return Flush(conversation) && conversation.outgoing.size() <= kOutgoingLimit;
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
        Queue(conversation, DdeFrame{DdeFrameType::ConnectRefused, 0, {}});
        return false;
      }
      conversation.connected = true;
      conversation.topic = topic;
      return Queue(conversation, DdeFrame{DdeFrameType::ConnectAck, 0, {}});
    }
    case DdeFrameType::Execute: {
      if (!conversation.connected) return false;
      workingState = WorkingRecord{&conversation, frame.id, MonotonicMs()};
      bool accepted = serverState.handler && serverState.handler(conversation.topic, frame.payload);
      workingState = WorkingRecord{};
      // A long command is no silence of the client's.
      conversation.lastHeardMs = MonotonicMs();
      return Queue(conversation,
                   DdeFrame{accepted ? DdeFrameType::Ack : DdeFrameType::Nack, frame.id, {}});
    }
    case DdeFrameType::Disconnect:  // the client is done
    default:                        // and a client has no business sending answers
      return false;
  }
}

// Handles up to a turn's worth of the frames a client sent; false ends the conversation.
bool HandleFrames(ServedConversation& conversation) {
  DdeFrame frame;
  for (int handled = 0; handled < kFramesPerTurn; ++handled) {
    DdeReceive taken = TakeDdeFrame(conversation.incoming, frame);
    if (taken == DdeReceive::TimedOut) return true;
    if (taken != DdeReceive::Frame || !HandleFrame(conversation, frame)) return false;
  }
  return true;
}

// A whole frame is waiting in the client's buffer.
bool FramePending(const ServedConversation& conversation) {
  const std::string& in = conversation.incoming;
  if (in.size() < 4) return false;
  auto byte = [&](size_t i) { return static_cast<size_t>(static_cast<uint8_t>(in[i])); };
  size_t length = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
  return length < 5 || length > kDdeMaxFrame || in.size() >= 4 + length;
}

// Reads what a client sent; false ends the conversation.
bool Receive(ServedConversation& conversation, uint64_t now) {
  if (conversation.incoming.size() >= kIncomingLimit) return true;  // handled before more is read
  char chunk[4096];
  ssize_t got = ::recv(conversation.fd, chunk, sizeof chunk, MSG_DONTWAIT);
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
  if (got <= 0) return false;
  conversation.incoming.append(chunk, static_cast<size_t>(got));
  conversation.lastHeardMs = now;
  return true;
}

void Close(ServedConversation& conversation) {
  Flush(conversation);  // a last answer (a refusal) if the socket takes it
  ::close(conversation.fd);
  conversation.fd = -1;
}

void AcceptClients(uint64_t now) {
  for (;;) {
    int client = ::accept4(serverState.listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client >= 0) {
      ServedConversation conversation;
      conversation.fd = client;
      conversation.lastHeardMs = now;
      serverState.conversations.push_back(std::move(conversation));
      continue;
    }
    if (errno == EINTR || errno == ECONNABORTED) continue;
    if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
      serverState.acceptPausedUntilMs = now + kAcceptPauseMs;
    }
    return;  // EAGAIN: nobody else is waiting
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
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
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
  uint64_t now = MonotonicMs();
  const bool accepting = now >= serverState.acceptPausedUntilMs;
  if (!accepting) {
    timeoutMs = std::min(timeoutMs, static_cast<int>(serverState.acceptPausedUntilMs - now));
  }
  std::vector<pollfd> waiting;
  waiting.push_back({accepting ? serverState.listenFd : -1, POLLIN, 0});
  for (const ServedConversation& conversation : serverState.conversations) {
    // Frames left over from the last turn are handled at once.
    if (FramePending(conversation)) timeoutMs = 0;
    const auto events = static_cast<short>(POLLIN | (conversation.outgoing.empty() ? 0 : POLLOUT));
    waiting.push_back({conversation.fd, events, 0});
  }
  // A client silent for this long is dropped, so it cannot keep the service from ending.
  const uint64_t idleLimitMs = static_cast<uint64_t>(std::max(1, StandInSettings().progmanIdleMs));
  if (!serverState.conversations.empty()) {
    timeoutMs = std::min(timeoutMs, static_cast<int>(std::min<uint64_t>(idleLimitMs, 1000)));
  }
  int ready = ::poll(waiting.data(), waiting.size(), std::max(0, timeoutMs));
  if (ready < 0) return;
  now = MonotonicMs();
  auto entry = waiting.begin() + 1;
  for (auto it = serverState.conversations.begin(); it != serverState.conversations.end();
       ++entry) {
    ServedConversation& conversation = *it;
    bool keep = true;
    if (entry->revents & POLLOUT) keep = Flush(conversation);
    if (keep && (entry->revents & (POLLIN | POLLHUP | POLLERR))) keep = Receive(conversation, now);
    if (keep) keep = HandleFrames(conversation);
    if (keep && conversation.lastHeardMs + idleLimitMs < now) keep = false;
    if (keep) {
      ++it;
    } else {
      Close(conversation);
      it = serverState.conversations.erase(it);
    }
  }
  if (accepting && (waiting[0].revents & POLLIN)) AcceptClients(now);
}

void DdeServerStillWorking() {
  if (workingState.conversation == nullptr) return;
  const uint64_t now = MonotonicMs();
  if (now - workingState.lastNoticeMs < kWorkingNoticeMs) return;
  workingState.lastNoticeMs = now;
  // A client that reads nothing fills its queue; the answer that follows then drops it.
  AppendDdeFrame(workingState.conversation->outgoing,
                 DdeFrame{DdeFrameType::Working, workingState.id, {}});
  Flush(*workingState.conversation);
}

int DdeServerConversationCount() {
  return static_cast<int>(serverState.conversations.size());
}

void DdeServerUnregister() {
  for (ServedConversation& conversation : serverState.conversations) {
    AppendDdeFrame(conversation.outgoing, DdeFrame{DdeFrameType::Disconnect, 0, {}});
    Close(conversation);
  }
  if (serverState.listenFd >= 0) {
    ::close(serverState.listenFd);
    ::unlink(serverState.socketPath.c_str());
  }
  if (serverState.lockFd >= 0) ::close(serverState.lockFd);
  serverState = DdeServerRecord{};
}
