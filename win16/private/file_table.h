// The DOS handles of the stand-in: small numbers from 5 up, each over a host descriptor. Shared by
// KERNEL, LZEXPAND and the run-time functions.
#pragma once

// Program code (setup, Program Manager, Notepad) sees win16's public headers alone.
#ifdef ZORVADEK_PROGRAM_CODE
#error "program code includes an internal header of win16: use win16/include/ instead"
#endif

#include <string>

constexpr int kFirstDosHandle = 5;
constexpr int kLastDosHandle = 0x3FF;  // LZEXPAND's own handles start above

// The new handle, or -1 when every handle is taken (fd is then closed).
int AddDosHandle(int hostFd, std::string hostPath);
// The host descriptor of a handle, or -1.
int HostFdOfHandle(int handle);
// Closes the descriptor and frees the handle; false for a handle that is not open.
bool RemoveDosHandle(int handle);
