// Forced on every program over the stand-in by the build (win16_program(), win16/CMakeLists.txt),
// first of all its includes. A Windows program reaches files, the clock, the environment and
// other processes through the stand-in's KERNEL, USER and SHELL (OpenFile and _lread,
// GetTickCount, StandInSettings, ShellExecute and WinExec), so calling the C library's own is a
// compile error here. The macros are function-like: only calls are caught, a field or parameter
// of the same name stays legal. Writing a diagnostic to stderr stays allowed: the companions'
// command-line modes report through it. A file with a reason of its own undoes one name with
// #undef, beside the reason.
#pragma once

// The C library declares these first; its headers, included again later, add nothing.
#include <stdio.h>
#include <stdlib.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>  // random_shuffle calls rand inline
#include <cstdio>
#include <cstdlib>
#include <ctime>

#define ZORVADEK_WIN16_FORBIDDEN(name) ZORVADEK_FORBIDDEN_##name##_use_the_stand_in_kernel

// Files: OpenFile, _lread, _lwrite, _llseek, _lclose; LZOpenFile for compressed ones.
#define fopen(...) ZORVADEK_WIN16_FORBIDDEN(fopen)
#define freopen(...) ZORVADEK_WIN16_FORBIDDEN(freopen)
#define fread(...) ZORVADEK_WIN16_FORBIDDEN(fread)
#define fwrite(...) ZORVADEK_WIN16_FORBIDDEN(fwrite)
#define fgets(...) ZORVADEK_WIN16_FORBIDDEN(fgets)
// The environment: read once by the entry into the machine's settings (StandInSettings).
#define getenv(...) ZORVADEK_WIN16_FORBIDDEN(getenv)
#define secure_getenv(...) ZORVADEK_WIN16_FORBIDDEN(secure_getenv)
#define setenv(...) ZORVADEK_WIN16_FORBIDDEN(setenv)
#define unsetenv(...) ZORVADEK_WIN16_FORBIDDEN(unsetenv)
#define putenv(...) ZORVADEK_WIN16_FORBIDDEN(putenv)
// Processes: ShellExecute, WinExec; a program ends by returning from WinMain.
#define system(...) ZORVADEK_WIN16_FORBIDDEN(system)
#define popen(...) ZORVADEK_WIN16_FORBIDDEN(popen)
#define fork(...) ZORVADEK_WIN16_FORBIDDEN(fork)
#define vfork(...) ZORVADEK_WIN16_FORBIDDEN(vfork)
#define execl(...) ZORVADEK_WIN16_FORBIDDEN(execl)
#define execlp(...) ZORVADEK_WIN16_FORBIDDEN(execlp)
#define execv(...) ZORVADEK_WIN16_FORBIDDEN(execv)
#define execve(...) ZORVADEK_WIN16_FORBIDDEN(execve)
#define execvp(...) ZORVADEK_WIN16_FORBIDDEN(execvp)
#define exit(...) ZORVADEK_WIN16_FORBIDDEN(exit)
// The clock: GetTickCount, which runs on the machine's time (virtual in a headless run).
#define time(...) ZORVADEK_WIN16_FORBIDDEN(time)
#define clock(...) ZORVADEK_WIN16_FORBIDDEN(clock)
#define gettimeofday(...) ZORVADEK_WIN16_FORBIDDEN(gettimeofday)
#define clock_gettime(...) ZORVADEK_WIN16_FORBIDDEN(clock_gettime)
#define rand(...) ZORVADEK_WIN16_FORBIDDEN(rand)
#define srand(...) ZORVADEK_WIN16_FORBIDDEN(srand)
