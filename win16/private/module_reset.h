// Each part of the stand-in returns to its start state; ResetStandIn (stand_in.cpp) calls them all.
// Program code never includes this header.
#pragma once

// Program code (setup, Program Manager, Notepad) sees win16's public headers alone.
#ifdef ZORVADEK_PROGRAM_CODE
#error "program code includes an internal header of win16: use win16/include/ instead"
#endif

#include "host/host.h"
#include "win16/include/settings.h"

// USER: windows (their records kept so that no old handle aliases a new window), classes, focus,
// activation, the desktop and the host's start.
void ResetWindows();
// The message queue: posted messages, quit, keys, the waiting verb, double clicks. Registered verbs
// stay.
void ResetMessageQueue();
// GDI: every object and device context, the stock objects, icons and the cursor made anew on use.
void ResetGdiObjects();
void ResetIcons();
// KERNEL: every DOS handle's file closed, the profile index forgotten.
void ResetDosHandles();
// LZEXPAND: every expander's file closed.
void ResetLzFiles();
// The DOS run time: errno, strtok's place, the temporaries it would remove on a signal.
void ResetDosRuntime();
// DDEML: every instance, string handle and conversation (its socket closed).
void ResetDdeml();
// Starting programs: the multi-call setting. Children still running are reaped as before.
void ResetProcessStart();
// The settings handed to StartStandIn.
void SetStandInSettings(const Win16Settings& settings);
// USER's part of the start: the host starts with the first USER call.
void StartHostOnFirstUse(const host::Options& options);
