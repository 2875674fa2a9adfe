// The Program Manager group made over DDE, and the read-me offered at the end.
#pragma once

#include <string>
#include <vector>

#include "win16/windows.h"

// 0 when the group was made; 2 DdeInitialize failed; 1 a string handle was not made; 3 no
// conversation; 4 Program Manager refused a command or did not answer in time.
int CreateProgmanGroup();
HDDEDATA DdeCallback(UINT type, UINT format, HCONV conversation, HSZ string1, HSZ string2,
                     HDDEDATA data, DWORD data1, DWORD data2);
void ShowGroupError();
void OfferReadMe();

// An argument of a Program Manager command, quoted when it holds a character of the command syntax.
std::string ProgmanArgument(const std::string& text);
// The group's command texts, CreateGroup first, each of at most limit bytes with its NUL.
std::vector<std::string> BuildGroupCommands(size_t limit);
