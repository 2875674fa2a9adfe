// Included last by program code: the C library's files, clock, environment, console output,
// random numbers and heap become compile errors there, so that the game reaches them only
// through this platform layer (DosOpen, GetTime, WriteLine, GetMem, ...). The macros are
// function-like, so only calls are caught; a field or variable of the same name stays legal.
#pragma once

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
