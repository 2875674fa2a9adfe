// How the stand-in starts and ends a machine under a program. Only win16's core, its entry and
// tests include this header; program code reaches the host through USER, GDI and KERNEL alone.
#pragma once

#include <string_view>

#include "host/host.h"
#include "win16/include/settings.h"

// Everything that sets up one machine: the host's part and the stand-in's own.
struct Win16Options {
  host::Options host;
  Win16Settings win16;
};

// The one place that reads the environment: the host's variables (host::ReadEnvironment, with
// title) and the stand-in's (WIN16_DRIVE_<LETTER>, XDG_DATA_HOME or HOME, XDG_RUNTIME_DIR,
// WIN16_PROGMAN, WIN16_PROGMAN_BIN, WIN16_NOTEPAD_BIN, WIN16_CHILD_SCRIPT, WIN16_CHILD_OUT,
// WIN16_PROGMAN_ON_DEMAND, WIN16_PROGMAN_IDLE_MS). A value the host cannot use ends the process
// as host::ReadEnvironment says; an idle time out of range keeps the default.
Win16Options ReadWin16Environment(std::string_view title);

// Starts a machine with options: its settings take effect at once; the host starts with the
// program's first USER call (Win16InitDesktop), with Win16HostOptions(options.host). So a program
// that never opens a window (Program Manager's DDE service, its listing) never starts the host.
void StartStandIn(const Win16Options& options);

// Ends the running machine and returns every part of the stand-in to its start state: windows,
// classes and the message queue, GDI objects and device contexts, DOS and LZ handles (their files
// closed), the profile index, temporaries, the drive map, DDE instances, conversations and the
// service (their sockets closed), the multi-call setting and the settings; then the host
// (host::Reset). Script verbs registered by the program and its compiled resources stay, as they
// belong to the program, as do the loaded font files. StartStandIn may then start a fresh machine.
void ResetStandIn();

// The host options a machine starts with: base plus the script verbs "press", "answer" and every
// verb registered with RegisterScriptVerb so far (plus "disk", which the drive mapping registers),
// and ui.log.
host::Options Win16HostOptions(host::Options base);
