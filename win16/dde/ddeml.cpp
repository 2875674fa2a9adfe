/*
 * Implements the client side of DDEML over the frame transport. Instances, strings and
 * conversations live in maps in ddemlState, and callers hold numeric keys dressed up as handles. A
 * program initialises an instance, makes string handles for service and topic, connects, and then
 * runs execute transactions that block until an answer, a timeout or the loss of the server.
 * Failures are stored on the instance for DdeGetLastError, and a lost conversation is also
 * reported through the instance's callback.
 */
#include "win16/include/ddeml.h"

#include <unistd.h>

#include <time.h>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "host/host.h"
#include "win16/dde/private/dde_transport.h"
#include "win16/include/ascii_case.h"
#include "win16/include/process_start.h"
#include "win16/private/module_reset.h"

namespace {

struct DdeInstanceRecord {
  PFNCALLBACK callback = nullptr;
  UINT lastError = DMLERR_NO_ERROR;
};

struct DdeStringRecord {
  DWORD instance = 0;
  std::string text;
};

// Once lost is set, fd is -1 but the record stays in the map, so the program's handle remains
// known until DdeDisconnect or DdeUninitialize removes it.
struct DdeConversationRecord {
  DWORD instance = 0;
  int fd = -1;
  std::string service;
  std::string topic;
  uint32_t nextTransaction = 1;
  bool lost = false;
};

// Both counters start at 1 because 0 stands for no instance and a null handle. Strings and
// conversations draw from the same nextHandle, so an HSZ passed where an HCONV belongs finds
// nothing.
struct DdemlRecord {
  DWORD nextInstance = 1;
  uintptr_t nextHandle = 1;
  std::map<DWORD, DdeInstanceRecord> instances;
  std::map<uintptr_t, DdeStringRecord> strings;
  std::map<uintptr_t, DdeConversationRecord> conversations;
};

DdemlRecord ddemlState;

constexpr int kConnectTimeoutMs = 5000;
constexpr int kServerStartTimeoutMs = 5000;
constexpr size_t kMaxStringHandle = 255;

// The handle is a map key stored in a pointer type, not an address; it must not be dereferenced.
template <typename Handle>
Handle MakeHandle(uintptr_t key) {
  return reinterpret_cast<Handle>(key);
}
template <typename Handle>
uintptr_t KeyOf(Handle handle) {
  return reinterpret_cast<uintptr_t>(handle);
}

void SetError(DWORD instance, UINT error) {
  auto it = ddemlState.instances.find(instance);
  if (it != ddemlState.instances.end()) it->second.lastError = error;
}

// Another instance's string counts as unknown. The pointer leads into the map and is good until
// that entry is erased.
const DdeStringRecord* FindString(DWORD instance, HSZ string) {
  auto it = ddemlState.strings.find(KeyOf(string));
  if (it == ddemlState.strings.end() || it->second.instance != instance) return nullptr;
  return &it->second;
}

void LogDde(const std::string& line) {
  host::LogLine("ui.log", line);
}

uint64_t MonotonicMs() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

// Program Manager comes up on demand, as Windows has it running all along.
int ConnectStartingProgman(const std::string& path) {
  if (!StandInSettings().startProgmanOnDemand) return -1;
  std::string argv0;
  std::string program =
      FindStandInProgram(StandInSettings().progmanProgram, "progman", "progman", argv0);
  if (program.empty()) {
    LogDde("dde progman not found");
    return -1;
  }
  std::vector<std::string> environment = CompanionEnvironment();
  environment.insert(environment.begin(), "WIN16_PROGMAN_ON_DEMAND=1");
  int pid = StartProgram(program, {}, "", environment, argv0);
  if (pid < 0) {
    LogDde("dde progman did not start");
    return -1;
  }
  uint64_t deadline = MonotonicMs() + kServerStartTimeoutMs;
  // Tries about every 10 ms, since the new process needs time before it listens. The connection is
  // tried before the process is checked, so a program that has exited ends the wait early.
  while (MonotonicMs() < deadline) {
    int fd = ConnectDdeSocket(path);
    if (fd >= 0) return fd;
    if (!ProgramRunning(pid)) break;
    ::usleep(10000);
  }
  LogDde("dde progman did not answer");
  return -1;
}

void Notify(DdeConversationRecord& conversation, uintptr_t key, UINT type, DWORD data1) {
  auto it = ddemlState.instances.find(conversation.instance);
  if (it == ddemlState.instances.end() || !it->second.callback) return;
  it->second.callback(type, 0, MakeHandle<HCONV>(key), nullptr, nullptr, nullptr, data1, 0);
}

// Closes the socket and tells the program once. lost is set before the callback runs, so a
// transaction started from inside it is refused rather than sent on a closed descriptor.
void LoseConversation(DdeConversationRecord& conversation, uintptr_t key, bool transportError) {
  if (conversation.lost) return;
  conversation.lost = true;
  ::close(conversation.fd);
  conversation.fd = -1;
  if (transportError) {
    // The notification comes last because the callback may call DdeDisconnect, which erases the
    // record this reference points to.
    Notify(conversation, key, XTYP_ERROR, DMLERR_SYS_ERROR);
  } else {
    Notify(conversation, key, XTYP_DISCONNECT, 0);
  }
}

}  // namespace

UINT DdeInitialize(DWORD* instance, PFNCALLBACK callback, DWORD, DWORD) {
  if (!instance || !callback) return DMLERR_INVALIDPARAMETER;
  if (*instance != 0) {
    // Re-initialising an instance changes its callback only.
    auto it = ddemlState.instances.find(*instance);
    if (it == ddemlState.instances.end()) return DMLERR_INVALIDPARAMETER;
    it->second.callback = callback;
    return DMLERR_NO_ERROR;
  }
  DWORD id = ddemlState.nextInstance++;
  ddemlState.instances[id] = DdeInstanceRecord{callback, DMLERR_NO_ERROR};
  *instance = id;
  return DMLERR_NO_ERROR;
}

BOOL DdeUninitialize(DWORD instance) {
  if (!ddemlState.instances.count(instance)) return FALSE;
  // Conversations are closed without a callback, and a failed send is ignored since the socket is
  // closed either way. The instance itself goes last.
  for (auto it = ddemlState.conversations.begin(); it != ddemlState.conversations.end();) {
    if (it->second.instance == instance) {
      if (it->second.fd >= 0) {
        SendDdeFrame(it->second.fd, DdeFrame{DdeFrameType::Disconnect, 0, {}});
        ::close(it->second.fd);
      }
      it = ddemlState.conversations.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(ddemlState.strings,
                [&](const auto& entry) { return entry.second.instance == instance; });
  ddemlState.instances.erase(instance);
  return TRUE;
}

// Drops the whole state without calling back. Handle numbers start again at 1, so a handle kept
// from before could match a new object.
void ResetDdeml() {
  for (auto& [key, conversation] : ddemlState.conversations) {
    if (conversation.fd < 0) continue;
    SendDdeFrame(conversation.fd, DdeFrame{DdeFrameType::Disconnect, 0, {}});
    ::close(conversation.fd);
  }
  ddemlState = DdemlRecord{};
}

// Reading the error clears it: a second call in a row returns DMLERR_NO_ERROR.
UINT DdeGetLastError(DWORD instance) {
  auto it = ddemlState.instances.find(instance);
  if (it == ddemlState.instances.end()) return DMLERR_DLL_NOT_INITIALIZED;
  UINT error = it->second.lastError;
  it->second.lastError = DMLERR_NO_ERROR;
  return error;
}

HSZ DdeCreateStringHandle(DWORD instance, LPCSTR text, int codePage) {
  if (!ddemlState.instances.count(instance)) return nullptr;
  // A text of 255 characters is still taken, 256 is refused; code page 0 is treated like
  // CP_WINANSI.
  if (!text || (codePage != CP_WINANSI && codePage != 0) || std::strlen(text) > kMaxStringHandle) {
    SetError(instance, DMLERR_INVALIDPARAMETER);
    return nullptr;
  }
  // Equal texts get separate handles, and each has to be freed by itself.
  uintptr_t key = ddemlState.nextHandle++;
  ddemlState.strings[key] = DdeStringRecord{instance, text};
  return MakeHandle<HSZ>(key);
}

BOOL DdeFreeStringHandle(DWORD instance, HSZ string) {
  if (!FindString(instance, string)) return FALSE;
  ddemlState.strings.erase(KeyOf(string));
  return TRUE;
}

HCONV DdeConnect(DWORD instance, HSZ service, HSZ topic, CONVCONTEXT*) {
  if (!ddemlState.instances.count(instance)) return nullptr;
  const DdeStringRecord* serviceText = FindString(instance, service);
  const DdeStringRecord* topicText = FindString(instance, topic);
  if (!serviceText || !topicText) {
    SetError(instance, DMLERR_INVALIDPARAMETER);
    return nullptr;
  }
  std::string serviceName = serviceText->text;
  std::string topicName = topicText->text;
  std::string error;
  std::string path = DdeSocketPath(serviceName, error);
  // An empty path means the service name was refused; then neither a connection nor a program
  // start is tried.
  int fd = path.empty() ? -1 : ConnectDdeSocket(path);
  if (fd < 0 && !path.empty() && SameIgnoringCase(serviceName, "PROGMAN")) {
    fd = ConnectStartingProgman(path);
  }
  DdeFrame answer;
  // The steps run in order and stop at the first that fails. Adding '\0' as a char puts a real NUL
  // into the payload, and the server takes the topic from behind it. A refusal, a timeout and a
  // missing server all end in DMLERR_NO_CONV_ESTABLISHED.
  bool accepted =
      fd >= 0 &&
      SendDdeFrame(fd, DdeFrame{DdeFrameType::Connect, 0, serviceName + '\0' + topicName}) &&
      ReceiveDdeFrame(fd, answer, kConnectTimeoutMs) == DdeReceive::Frame &&
      answer.type == DdeFrameType::ConnectAck;
  LogDde("dde connect " + serviceName + " " + topicName + (accepted ? "" : " failed"));
  if (!accepted) {
    if (fd >= 0) ::close(fd);
    SetError(instance, DMLERR_NO_CONV_ESTABLISHED);
    return nullptr;
  }
  uintptr_t key = ddemlState.nextHandle++;
  ddemlState.conversations[key] =
      DdeConversationRecord{instance, fd, serviceName, topicName, 1, false};
  return MakeHandle<HCONV>(key);
}

BOOL DdeDisconnect(HCONV conversation) {
  auto it = ddemlState.conversations.find(KeyOf(conversation));
  if (it == ddemlState.conversations.end()) return FALSE;
  // A lost conversation has its socket closed already, so just the record is left to remove.
  if (it->second.fd >= 0) {
    SendDdeFrame(it->second.fd, DdeFrame{DdeFrameType::Disconnect, 0, {}});
    ::close(it->second.fd);
  }
  LogDde("dde disconnect " + it->second.service + " " + it->second.topic);
  ddemlState.conversations.erase(it);
  return TRUE;
}

HDDEDATA DdeClientTransaction(LPBYTE data, DWORD cbData, HCONV conversation, HSZ, UINT, UINT type,
                              DWORD timeoutMs, DWORD* result) {
  // Set first, so that every failing return below leaves the caller with DDE_FNOTPROCESSED.
  if (result) *result = DDE_FNOTPROCESSED;
  uintptr_t key = KeyOf(conversation);
  auto it = ddemlState.conversations.find(key);
  if (it == ddemlState.conversations.end()) return nullptr;
  DdeConversationRecord& conv = it->second;
  // The remaining time is passed on as an int, which is why larger timeouts are refused.
  if (type != XTYP_EXECUTE || !data || timeoutMs == TIMEOUT_ASYNC || timeoutMs > INT32_MAX) {
    SetError(conv.instance, DMLERR_INVALIDPARAMETER);
    return nullptr;
  }
  // Ends at the first NUL or at cbData, whichever comes first: "[X]" with its NUL and cbData 4
  // gives three characters, and data without a NUL is not read past its end.
  std::string text(reinterpret_cast<const char*>(data),
                   strnlen(reinterpret_cast<const char*>(data), cbData));
  if (conv.lost) {
    SetError(conv.instance, DMLERR_NO_CONV_ESTABLISHED);
    LogDde("dde execute " + text + " -> no conversation");
    return nullptr;
  }
  uint32_t id = conv.nextTransaction++;
  if (!SendDdeFrame(conv.fd, DdeFrame{DdeFrameType::Execute, id, text})) {
    SetError(conv.instance, DMLERR_SERVER_DIED);
    LogDde("dde execute " + text + " -> disconnected");
    // Nothing may touch conv after this call, as the callback can have erased it; the error is
    // therefore stored beforehand.
    LoseConversation(conv, key, false);
    return nullptr;
  }
  uint64_t deadline = MonotonicMs() + timeoutMs;
  for (;;) {
    uint64_t now = MonotonicMs();
    // The times are unsigned, so subtracting past the deadline would wrap to a huge wait; 0 is
    // used instead.
    int left = now >= deadline ? 0 : static_cast<int>(deadline - now);
    DdeFrame answer;
    DdeReceive received = ReceiveDdeFrame(conv.fd, answer, left);
    // The conversation stays open after a timeout. If transaction 7 times out and its Ack arrives
    // during transaction 8, the id check below skips it.
    if (received == DdeReceive::TimedOut) {
      SetError(conv.instance, DMLERR_EXECACKTIMEOUT);
      LogDde("dde execute " + text + " -> timeout");
      return nullptr;
    }
    // Disconnect is tested before the id because the server sends it with id 0, which the
    // comparison below would pass over.
    if (received != DdeReceive::Frame || answer.type == DdeFrameType::Disconnect) {
      bool broken = received == DdeReceive::Broken;
      SetError(conv.instance, broken ? DMLERR_SYS_ERROR : DMLERR_SERVER_DIED);
      LogDde("dde execute " + text + (broken ? " -> error" : " -> disconnected"));
      LoseConversation(conv, key, broken);
      return nullptr;
    }
    if (answer.id != id) continue;  // the late answer to a transaction that timed out
    // With a timeout of 1000 ms and a notice after 800 ms, the wait now runs to about 1800 ms
    // after the start.
    if (answer.type == DdeFrameType::Working) {
      // Alive and at work on it: only a server that stops answering is given up on.
      deadline = MonotonicMs() + timeoutMs;
      continue;
    }
    if (answer.type == DdeFrameType::Ack) {
      if (result) *result = DDE_FACK;
      LogDde("dde execute " + text + " -> accepted");
      // The 1 is merely a non-null sign of success; no data object stands behind it.
      return MakeHandle<HDDEDATA>(1);
    }
    // A frame of another type under this id falls through, and the loop waits on with the deadline
    // unchanged.
    if (answer.type == DdeFrameType::Nack) {
      SetError(conv.instance, DMLERR_NOTPROCESSED);
      LogDde("dde execute " + text + " -> refused");
      return nullptr;
    }
  }
}
