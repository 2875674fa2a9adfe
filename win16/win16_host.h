// How the stand-in starts the host under a program. Only win16's core, its entry and tests include
// this header; program code reaches the host through USER, GDI and KERNEL alone.
#pragma once

#include <string_view>

#include "host/host.h"

// The options to hand to host::Init: the script verbs "press", "answer" and every verb registered
// with RegisterScriptVerb so far (plus "disk", which the drive mapping registers), and ui.log; the
// machine itself as the environment describes it (host::ReadEnvironment).
host::Options Win16HostOptions(std::string_view title);

// The entry's arrangement: the first USER call starts the host with Win16HostOptions(title).
// Without it (a test that starts the host itself, or none) USER leaves the host alone.
void Win16StartHostOnFirstUse(std::string_view title);
