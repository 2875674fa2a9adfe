// The wire under DDEML: one local stream socket per service name, in a directory only the user
// can open ($XDG_RUNTIME_DIR/zorvadek-dde, else /tmp/zorvadek-dde-<uid>). A frame is its length
// (32 bits little-endian, counting what follows), a type byte, a 32-bit id and the payload.
#pragma once

// Program code (setup, Program Manager, Notepad) sees win16's public headers alone.
#ifdef ZORVADEK_PROGRAM_CODE
#error "program code includes an internal header of win16: use win16/include/ instead"
#endif

#include <cstdint>
#include <string>
#include <string_view>

enum class DdeFrameType : uint8_t {
  Connect = 1,  // payload: service, NUL, topic
  ConnectAck = 2,
  ConnectRefused = 3,
  Execute = 4,  // id: the transaction; payload: the command text
  Ack = 5,      // id: the transaction accepted
  Nack = 6,     // id: the transaction refused
  Disconnect = 7,
  Working = 8,  // id: the transaction still being carried out; the client waits on
};

struct DdeFrame {
  DdeFrameType type = DdeFrameType::Disconnect;
  uint32_t id = 0;
  std::string payload;
};

constexpr size_t kDdeMaxFrame = 1 << 20;

// The socket directory, made 0700 when missing; empty with a reason when it is not the user's own
// or is open to others.
std::string DdeSocketDirectory(std::string& error);
// The socket of a service (case does not matter); empty when the name is not a plain word.
std::string DdeSocketPath(std::string_view service, std::string& error);

// The frame's bytes on the wire, appended to bytes.
void AppendDdeFrame(std::string& bytes, const DdeFrame& frame);
// Sends a whole frame on a blocking socket.
bool SendDdeFrame(int fd, const DdeFrame& frame);

enum class DdeReceive { Frame, Closed, TimedOut, Broken };
// Waits at most timeoutMs for one whole frame.
DdeReceive ReceiveDdeFrame(int fd, DdeFrame& frame, int timeoutMs);

// Takes one whole frame off the front of buffer, if there is one; Broken for a frame too long or
// of an unknown type.
DdeReceive TakeDdeFrame(std::string& buffer, DdeFrame& frame);

// A connected client socket, or -1 (errno set) when nobody listens at path.
int ConnectDdeSocket(const std::string& path);
