// The real machine: an SDL2 window with a letter-boxed, whole-factor scaled picture, and a speaker.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/host.h"

namespace host::sdl {

void Init(const Options& options);
void Invalidate();
void Present();
void SetPointerVisible(bool visible);
bool MousePresent();
void PointerPosition(int& x, int& y);
void SetWindowTitle(std::string_view title);
void SetWindowIcon(int width, int height, const uint32_t* argb);
bool PollEvent(Event& event);
bool WaitEvent(Event& event, uint64_t deadlineMs);
uint64_t NowMs();
void SleepMs(uint32_t ms);
uint32_t TimeOfDayMs();
void SetTone(uint32_t hz);
// Stops the sound and closes the window; safe to call more than once.
void Shutdown();

}  // namespace host::sdl
