// The basic Windows 3.1 types and handles, as the installer's code names them.
#pragma once

#include <cstdint>

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = unsigned int;
using LONG = int32_t;
using WPARAM = unsigned int;
using LPARAM = long;
using LRESULT = long;
using HFILE = int;
using LPSTR = char*;
using LPCSTR = const char*;
using COLORREF = uint32_t;  // 0x00BBGGRR
using ATOM = WORD;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
constexpr HFILE HFILE_ERROR = -1;

// Handles are opaque pointers to records of the stand-in.
struct WindowRecord;
struct DeviceContextRecord;
struct GdiObjectRecord;
struct InstanceRecord;
using HWND = WindowRecord*;
using HDC = DeviceContextRecord*;
using HGDIOBJ = GdiObjectRecord*;
using HBRUSH = GdiObjectRecord*;
using HPEN = GdiObjectRecord*;
using HFONT = GdiObjectRecord*;
using HICON = GdiObjectRecord*;
using HCURSOR = GdiObjectRecord*;
using HINSTANCE = InstanceRecord*;
using HMENU = void*;

struct RECT {
  int left = 0, top = 0, right = 0, bottom = 0;
};
struct POINT {
  int x = 0, y = 0;
};

constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

constexpr WORD LOWORD(DWORD v) {
  return static_cast<WORD>(v & 0xFFFF);
}
constexpr WORD HIWORD(DWORD v) {
  return static_cast<WORD>(v >> 16);
}

// Calling-convention words of 16-bit declarations; meaningless on a flat host.
#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif
#ifndef FAR
#define FAR
#endif
#ifndef NEAR
#define NEAR
#endif
#ifndef PASCAL
#define PASCAL
#endif
