// The Program Manager group made over DDE, and the read-me offered at the end.
#pragma once

#include <string>
#include <vector>

#include "win16/include/windows.h"

// What became of the group, by the number CreateProgmanGroup has always returned.
enum GroupResult : int {
  GroupMade = 0,
  GroupNoStringHandle = 1,  // a string handle was not made
  GroupNoDdeml = 2,         // DdeInitialize failed
  GroupNoConversation = 3,  // Program Manager did not answer the connection
  GroupRefused = 4,         // a command was refused or left unanswered
};

GroupResult CreateProgmanGroup();
HDDEDATA DdeCallback(UINT type, UINT format, HCONV conversation, HSZ string1, HSZ string2,
                     HDDEDATA data, DWORD data1, DWORD data2);
void ShowGroupError();
void OfferReadMe();

// An argument of a Program Manager command, quoted when it holds a character of the command syntax.
std::string ProgmanArgument(const std::string& text);
// The group's command texts, CreateGroup first, each of at most limit bytes with its NUL.
std::vector<std::string> BuildGroupCommands(size_t limit);
