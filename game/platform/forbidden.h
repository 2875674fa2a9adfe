// Forced ahead of every source of the game's layers above the platform (game_layer(),
// cmake/GameLayer.cmake): the C library's files, clock, environment, console output, random
// numbers and heap become compile errors there, so that the game reaches them only through this
// platform layer (DosOpen, GetTime, WriteLine, GetMem, ...). The macros are function-like, so only
// calls are caught; a field or variable of the same name stays legal. The standard headers the
// game uses come first, whole, so that their own uses of these names stay as they are; a
// standard header the game starts to use joins the list.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#define ZORVADEK_FORBIDDEN(name) ZORVADEK_FORBIDDEN_##name##_use_the_platform_layer

#define fopen(...) ZORVADEK_FORBIDDEN(fopen)
#define freopen(...) ZORVADEK_FORBIDDEN(freopen)
#define fclose(...) ZORVADEK_FORBIDDEN(fclose)
#define fread(...) ZORVADEK_FORBIDDEN(fread)
#define fwrite(...) ZORVADEK_FORBIDDEN(fwrite)
#define fgets(...) ZORVADEK_FORBIDDEN(fgets)
#define fputs(...) ZORVADEK_FORBIDDEN(fputs)
#define fprintf(...) ZORVADEK_FORBIDDEN(fprintf)
#define printf(...) ZORVADEK_FORBIDDEN(printf)
#define puts(...) ZORVADEK_FORBIDDEN(puts)
#define remove(...) ZORVADEK_FORBIDDEN(remove)
#define rename(...) ZORVADEK_FORBIDDEN(rename)
#define getenv(...) ZORVADEK_FORBIDDEN(getenv)
#define setenv(...) ZORVADEK_FORBIDDEN(setenv)
#define system(...) ZORVADEK_FORBIDDEN(system)
#define exit(...) ZORVADEK_FORBIDDEN(exit)
#define time(...) ZORVADEK_FORBIDDEN(time)
#define clock(...) ZORVADEK_FORBIDDEN(clock)
#define gettimeofday(...) ZORVADEK_FORBIDDEN(gettimeofday)
#define rand(...) ZORVADEK_FORBIDDEN(rand)
#define srand(...) ZORVADEK_FORBIDDEN(srand)
#define malloc(...) ZORVADEK_FORBIDDEN(malloc)
#define calloc(...) ZORVADEK_FORBIDDEN(calloc)
#define realloc(...) ZORVADEK_FORBIDDEN(realloc)
#define free(...) ZORVADEK_FORBIDDEN(free)
