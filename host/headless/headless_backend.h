// The headless machine: virtual time, scripted input, snaps and logs under HEADLESS_OUT.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/host.h"

namespace host::headless {

void Init(const Options& options);
// Closes the logs and forgets the machine; Init may start another.
void Reset();
bool MousePresent();
void PointerPosition(int& x, int& y);
bool PollEvent(Event& event);
bool WaitEvent(Event& event, uint64_t deadlineMs);
uint64_t NowMs();
void SleepMs(uint32_t ms);
uint32_t TimeOfDayMs();
void SetTone(uint32_t hz);
void LogText(int x, int y, int colour, std::string_view font, std::string_view text);
void LogLine(std::string_view logName, std::string_view line);
std::string OutputDirectory();
// Closes the sounding tone and flushes every log; safe to call more than once.
void Finish();

}  // namespace host::headless
