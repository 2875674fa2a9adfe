// The server side of DDE, for Program Manager: one service per process, conversations on any of
// its topics, each XTYP_EXECUTE text handed to a handler that accepts or refuses it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// True to accept the command.
using DdeExecuteHandler = std::function<bool(std::string_view topic, std::string_view command)>;

// Starts listening for service. Fails (with a reason) when another process serves it already or
// the socket directory is not safe.
bool DdeServerRegister(std::string_view service, std::vector<std::string> topics,
                       DdeExecuteHandler handler, std::string& error);
// Waits at most timeoutMs for something to do (new clients, commands, clients leaving), handles
// it, and returns. No client holds up another: a client is dropped when its unread answers pile
// up or when it stays silent longer than StandInSettings().progmanIdleMs; while the process is
// out of file descriptors, new clients wait a moment instead of being polled for.
void DdeServerPoll(int timeoutMs);
int DdeServerConversationCount();
// Called by a handler that takes its time: tells the client whose transaction it is carrying out
// that the server is alive and working, so that the client's time-out starts again (at most a few
// times a second).
void DdeServerStillWorking();
// Ends every conversation and stops listening.
void DdeServerUnregister();
