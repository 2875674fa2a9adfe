/*
 * Drives a DDE client through the DDEML calls and checks what it gets back from accepting,
 * refusing, slow, silent and vanished servers. The fixture starts a machine whose sockets live in
 * a scratch directory, and Connect and Execute carry a test's request over them to a server on a
 * background thread, in the test's own polling loop or in a separate program. Outcomes come back
 * as a handle or null, as DdeGetLastError, and as the callback types gathered in notices. The stop
 * flag ends a background server, which has to be joined before the machine is reset.
 */
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "tests/support/scratch_folder.h"
#include "tests/win16/scratch_drives.h"
#include "win16/dde/private/dde_transport.h"
#include "win16/include/dde_server.h"
#include "win16/include/ddeml.h"
#include "win16/kernel/win16_host.h"

namespace {

// Global because the callback is a plain function with no pointer to the fixture; StartMachine
// clears it, so notices don't carry over from one test to the next.
std::vector<UINT> notices;

HDDEDATA RecordingCallback(UINT type, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) {
  notices.push_back(type);
  return nullptr;
}

// A log that can't be opened reads as an empty string, so a comparison with the expected text
// fails without a separate check.
std::string ReadLog(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// How a hand-made server treats the first EXECUTE it gets.
enum class RawBehaviour { NeverAnswer, Drop };

class DdeConversation : public ::testing::Test {
 protected:
  void SetUp() override {
    scratchFolder = std::make_unique<ScratchFolder>("win16-dde");
    runtime = scratchFolder->Path();
    StartMachine({});
  }
  void TearDown() override {
    // The client goes first, while its server still runs. The thread must have ended before
    // ResetStandIn, since it keeps calling DdeServerPoll until it sees stop.
    DdeUninitialize(instance);
    stop = true;
    // Tests that start no thread leave server empty, and joining an empty std::thread throws.
    // Destroying one that still runs would end the whole process.
    if (server.joinable()) server.join();
    ResetStandIn();
    std::filesystem::remove_all(runtime);
  }

  // A fresh machine with settings, its DDE sockets in the scratch directory, and a client on it.
  void StartMachine(Win16Settings settings) {
    // SetUp has already started a machine with default settings, so a test that wants its own
    // calls this again and replaces it. The settings come by value, which lets the runtime
    // directory be filled in without touching the caller's copy.
    ResetStandIn();
    settings.runtimeDirectory = runtime;
    StartStandIn(Win16Options{{}, settings});
    notices.clear();
    // Zero asks DdeInitialize for a new instance; any other value would name an existing one to be
    // initialised again.
    instance = 0;
    ASSERT_EQ(DdeInitialize(&instance, RecordingCallback, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
  }

  HCONV Connect(const char* service, const char* topic) {
    HSZ s = DdeCreateStringHandle(instance, service, CP_WINANSI);
    HSZ t = DdeCreateStringHandle(instance, topic, CP_WINANSI);
    HCONV conversation = DdeConnect(instance, s, t, nullptr);
    // The client frees the string handles it made whether or not the connection came about; a
    // refusal shows as a null conversation.
    DdeFreeStringHandle(instance, s);
    DdeFreeStringHandle(instance, t);
    return conversation;
  }

  // Taking the text by value gives DdeClientTransaction a writable buffer of its own. The length
  // counts the closing NUL, so "[ok]" goes out as 5 bytes.
  HDDEDATA Execute(HCONV conversation, std::string text, DWORD timeoutMs, DWORD* result = nullptr) {
    return DdeClientTransaction(reinterpret_cast<LPBYTE>(text.data()),
                                static_cast<DWORD>(text.size() + 1), conversation, nullptr, CF_TEXT,
                                XTYP_EXECUTE, timeoutMs, result);
  }

  void StartServer() {
    std::string error;
    // Registration happens before the thread starts, so a failure is reported here with its error
    // text, and the service is in place when the test goes on to connect.
    ASSERT_TRUE(DdeServerRegister(
        "TESTSVC", {"Topic"},
        [](std::string_view, std::string_view command) { return command == "[ok]"; }, error))
        << error;
    // Short polls let the loop notice stop soon after TearDown sets it. The thread that polled
    // also unregisters, so once it is joined the service is gone.
    server = std::thread([this] {
      while (!stop) DdeServerPoll(10);
      DdeServerUnregister();
    });
  }

  void StartRawServer(RawBehaviour behaviour) {
    std::string error;
    std::string path = DdeSocketPath("RAWSVC", error);
    ASSERT_FALSE(path.empty()) << error;
    int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure was zeroed and one byte less than its room is copied, which keeps a NUL at the
    // end of the path.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Listening starts before the thread does, so a client that connects at once waits in the
    // queue even if accept has not been reached.
    ASSERT_EQ(::listen(listener, 1), 0);
    server = std::thread([this, listener, behaviour] {
      int client = ::accept(listener, nullptr, nullptr);
      DdeFrame frame;
      ReceiveDdeFrame(client, frame, 2000);
      // The first frame is acknowledged without a look at its contents, which is why the tests can
      // ask for the topic "ANY".
      SendDdeFrame(client, DdeFrame{DdeFrameType::ConnectAck, 0, {}});
      // This takes the EXECUTE off the socket and sends no answer, whichever behaviour was chosen.
      ReceiveDdeFrame(client, frame, 2000);
      // Drop closes the socket here, while NeverAnswer holds it open until stop, so that the
      // client meets silence and not a closed connection.
      if (behaviour == RawBehaviour::Drop) ::close(client);
      while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      // Drop has closed the client already. By now its number may belong to another open file, so
      // it must not be closed twice.
      if (behaviour != RawBehaviour::Drop) ::close(client);
      ::close(listener);
    });
  }

  std::unique_ptr<ScratchFolder> scratchFolder;  // removed with all it holds
  std::string runtime;
  DWORD instance = 0;
  std::thread server;
  // Written by the test's thread and read by the server's, hence atomic.
  std::atomic<bool> stop{false};
};

TEST_F(DdeConversation, ExecuteIsAcceptedOrRefusedByTheServer) {
  StartServer();
  EXPECT_EQ(Connect("TESTSVC", "Elsewhere"), nullptr);
  // Registered as "TESTSVC" and "Topic": both names match without regard to case.
  HCONV conversation = Connect("testsvc", "TOPIC");
  ASSERT_NE(conversation, nullptr);
  DWORD result = 0;
  EXPECT_NE(Execute(conversation, "[ok]", 5000, &result), nullptr);
  EXPECT_EQ(result, DDE_FACK);
  // A refused command gives null and DMLERR_NOTPROCESSED but leaves the conversation open, as the
  // "[ok]" after it shows.
  EXPECT_EQ(Execute(conversation, "[no]", 5000, &result), nullptr);
  EXPECT_EQ(DdeGetLastError(instance), DMLERR_NOTPROCESSED);
  EXPECT_NE(Execute(conversation, "[ok]", 5000), nullptr);
  EXPECT_TRUE(DdeDisconnect(conversation));
  // The client ended the conversation itself, and that brings no XTYP_DISCONNECT to its callback.
  EXPECT_TRUE(notices.empty());
}

// A server that takes longer than the time-out but says it is still at work is waited for.
TEST_F(DdeConversation, AServerStillWorkingIsWaitedFor) {
  std::string error;
  ASSERT_TRUE(DdeServerRegister(
      "TESTSVC", {"Topic"},
      [](std::string_view, std::string_view) {
        // Fifteen steps of 100 ms make at least 1500 ms, past the 1000 ms time-out given to
        // Execute, while a sign of life goes out about every 100 ms.
        for (int i = 0; i < 15; ++i) {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          DdeServerStillWorking();
        }
        return true;
      },
      error))
      << error;
  server = std::thread([this] {
    while (!stop) DdeServerPoll(10);
    DdeServerUnregister();
  });
  HCONV conversation = Connect("TESTSVC", "Topic");
  ASSERT_NE(conversation, nullptr);
  DWORD result = 0;
  EXPECT_NE(Execute(conversation, "[slow]", 1000, &result), nullptr);
  EXPECT_EQ(result, DDE_FACK);
  DdeDisconnect(conversation);
}

TEST_F(DdeConversation, TimeOutIsHonouredAgainstASilentServer) {
  StartRawServer(RawBehaviour::NeverAnswer);
  HCONV conversation = Connect("RAWSVC", "ANY");
  ASSERT_NE(conversation, nullptr);
  auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(Execute(conversation, "[CreateGroup(Games)]", 300), nullptr);
  auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(DdeGetLastError(instance), DMLERR_EXECACKTIMEOUT);
  // The lower bound sits 10 ms under the 300 asked for, to leave room for rounding; the upper one
  // shows that the wait does end.
  EXPECT_GE(waited, std::chrono::milliseconds(290));
  EXPECT_LT(waited, std::chrono::milliseconds(2000));
  DdeDisconnect(conversation);
}

TEST_F(DdeConversation, AServerThatDropsTheConversationIsANoticeToTheCallback) {
  StartRawServer(RawBehaviour::Drop);
  HCONV conversation = Connect("RAWSVC", "ANY");
  ASSERT_NE(conversation, nullptr);
  EXPECT_EQ(Execute(conversation, "[CreateGroup(Games)]", 5000), nullptr);
  // The loss is told once: the second Execute fails too but adds no notice, and the handle can
  // still be disconnected afterwards.
  EXPECT_EQ(notices, std::vector<UINT>{XTYP_DISCONNECT});
  EXPECT_EQ(Execute(conversation, "[CreateGroup(Games)]", 5000), nullptr);
  EXPECT_EQ(notices.size(), 1u);
  EXPECT_TRUE(DdeDisconnect(conversation));
}

// A raw client of the service: its socket, with a send that gives up after two seconds.
int RawClient(const char* service, bool connect) {
  std::string error;
  int fd = ConnectDdeSocket(DdeSocketPath(service, error));
  if (fd < 0) return -1;
  timeval limit{2, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  if (connect) {
    // The payload is the service, a NUL and the topic. The NUL is added as a char, because a
    // string literal would end at it.
    SendDdeFrame(fd, DdeFrame{DdeFrameType::Connect, 0, std::string(service) + '\0' + "Topic"});
  }
  return fd;
}

// A client that sends commands and never reads their answers is dropped once its answers pile
// up, and the others are served all along.
TEST_F(DdeConversation, AClientThatNeverReadsHoldsUpNobody) {
  StartServer();
  HCONV conversation = Connect("TESTSVC", "Topic");
  ASSERT_NE(conversation, nullptr);
  int hostile = RawClient("TESTSVC", true);
  ASSERT_GE(hostile, 0);
  std::string batch;
  for (uint32_t id = 1; id <= 200; ++id) {
    AppendDdeFrame(batch, DdeFrame{DdeFrameType::Execute, id, "[ok]"});
  }
  auto flood = [&] {
    // MSG_NOSIGNAL turns a write to a closed socket into an EPIPE error, where SIGPIPE would kill
    // the test program. A partly sent batch counts as failure as well.
    ssize_t put = ::send(hostile, batch.data(), batch.size(), MSG_NOSIGNAL);
    return put == static_cast<ssize_t>(batch.size());
  };
  ASSERT_TRUE(flood());
  DWORD result = 0;
  // The well-behaved client must get its answer while 200 answers to the other one go unread.
  EXPECT_NE(Execute(conversation, "[ok]", 2000, &result), nullptr);
  EXPECT_EQ(result, DDE_FACK);

  // The flood above was the first batch. The cap of 500 batches, or 100,000 commands, keeps the
  // loop finite if the server doesn't drop the client.
  int batches = 1;
  while (batches < 500 && flood()) ++batches;
  const int dropped = errno;
  EXPECT_LT(batches, 500);
  // EAGAIN from the two-second send limit would mean a stalled server that had not hung up; these
  // two errors mean the connection was closed.
  EXPECT_TRUE(dropped == EPIPE || dropped == ECONNRESET) << std::strerror(dropped);
  ::close(hostile);
  EXPECT_NE(Execute(conversation, "[ok]", 2000, &result), nullptr);
  EXPECT_EQ(result, DDE_FACK);
  DdeDisconnect(conversation);
}

// A conversation silent for longer than the idle time is dropped, whether the client never spoke
// or went quiet after it connected.
class SilentDdeClient : public DdeConversation, public ::testing::WithParamInterface<bool> {};

// No server thread here: the test polls by itself and reads the conversation count between polls.
TEST_P(SilentDdeClient, IsDroppedAfterTheIdleTime) {
  Win16Settings settings;
  settings.progmanIdleMs = 200;
  StartMachine(settings);
  std::string error;
  ASSERT_TRUE(DdeServerRegister("TESTSVC", {"Topic"}, nullptr, error)) << error;
  int silent = RawClient("TESTSVC", GetParam());
  ASSERT_GE(silent, 0);
  bool served = false;
  // The count is zero before the client is taken in as well as after it is dropped, so served
  // remembers that it once was 1. At most 200 polls of 50 ms are made.
  for (int i = 0; i < 200 && !(served && DdeServerConversationCount() == 0); ++i) {
    DdeServerPoll(50);
    served = served || DdeServerConversationCount() == 1;
  }
  EXPECT_TRUE(served);
  EXPECT_EQ(DdeServerConversationCount(), 0);
  DdeFrame frame;
  if (GetParam()) {
    // The acknowledgement was queued before the server hung up and has to be read first, or it
    // would stand in front of the Closed result.
    EXPECT_EQ(ReceiveDdeFrame(silent, frame, 1000), DdeReceive::Frame);
    EXPECT_EQ(frame.type, DdeFrameType::ConnectAck);
  }
  EXPECT_EQ(ReceiveDdeFrame(silent, frame, 1000), DdeReceive::Closed);
  ::close(silent);
}

INSTANTIATE_TEST_SUITE_P(NeverSpokeOrConnected, SilentDdeClient, ::testing::Bool());

TEST_F(DdeConversation, ProgramManagerStartsOnDemandUnlessSwitchedOff) {
  const std::string log = runtime + "/commands.log";
  Win16Settings settings;
  settings.progmanProgram = DDE_TEST_SERVER_BIN;
  // The started program finds its log through this variable, which is how the test sees what
  // reached it.
  settings.companionEnvironment = {"DDE_TEST_LOG=" + log};
  settings.startProgmanOnDemand = false;
  StartMachine(settings);
  EXPECT_EQ(Connect("PROGMAN", "PROGMAN"), nullptr);
  EXPECT_EQ(DdeGetLastError(instance), DMLERR_NO_CONV_ESTABLISHED);

  settings.startProgmanOnDemand = true;
  StartMachine(settings);
  HCONV conversation = Connect("PROGMAN", "PROGMAN");
  ASSERT_NE(conversation, nullptr);
  EXPECT_NE(Execute(conversation, "[CreateGroup(Games)][AddItem(C:\\GAMES\\ONE.EXE,One)]", 5000),
            nullptr);
  EXPECT_EQ(Execute(conversation, "[Reboot()]", 5000), nullptr);
  DdeDisconnect(conversation);
  // The handler gets the whole command string, so two bracketed commands share a line. It logs
  // before it decides, so the refused "[Reboot()]" is there too.
  EXPECT_EQ(ReadLog(log), "[CreateGroup(Games)][AddItem(C:\\GAMES\\ONE.EXE,One)]\n[Reboot()]\n");

  settings.progmanProgram = runtime + "/no-such-program";
  StartMachine(settings);
  // The program started earlier stays for three seconds after its last conversation. Without its
  // socket file, Connect can't reach it and has to try the missing program.
  std::filesystem::remove(runtime + "/zorvadek-dde/PROGMAN");
  EXPECT_EQ(Connect("PROGMAN", "PROGMAN"), nullptr);
}

TEST_F(DdeConversation, ASocketDirectoryOpenToOthersIsNotUsed) {
  std::string dir = runtime + "/zorvadek-dde";
  // The directory is made ahead of the DDE code, and the mode set by a separate chmod because the
  // umask would trim it at creation.
  std::filesystem::create_directories(dir);
  ::chmod(dir.c_str(), 0777);
  std::string error;
  EXPECT_TRUE(DdeSocketPath("TESTSVC", error).empty());
  EXPECT_FALSE(DdeServerRegister("TESTSVC", {"Topic"}, nullptr, error));
  EXPECT_EQ(Connect("TESTSVC", "Topic"), nullptr);
  EXPECT_TRUE(DdeSocketPath("../escape", error).empty());
}

}  // namespace
