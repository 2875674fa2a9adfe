#include "game/platform/console.h"

#include <array>
#include <cstdio>

#include "game/platform/private/mouse_driver.h"
#include "game/platform/private/reset.h"
#include "host/host.h"

namespace {

// The BIOS buffer holds 15 keys; one arriving when it is full is dropped.
constexpr int kKeyBufferSize = 15;
// ReadKey waits "forever"; the headless host ends a run that waits too long on its own.
constexpr uint64_t kForeverMs = 24ull * 60 * 60 * 1000;

struct KeyboardState {
  std::array<uint16_t, kKeyBufferSize> keys{};  // scan code in the high byte, character low
  int head = 0;
  int count = 0;
  bool scanPending = false;  // ReadKey gave the 0 of an extended key; its scan code comes next
  uint8_t pendingScan = 0;
};
KeyboardState keyboard;
TextScreenState textScreen;
void (*closeHandler)() = nullptr;

void StoreKey(uint8_t ch, uint8_t scan) {
  if (ch == 0 && scan == 0) return;
  if (keyboard.count == kKeyBufferSize) return;
  keyboard.keys[(keyboard.head + keyboard.count) % kKeyBufferSize] =
      static_cast<uint16_t>((scan << 8) | ch);
  ++keyboard.count;
}

void HandleEvent(const host::Event& event) {
  switch (event.type) {
    case host::EventType::Key:
      StoreKey(event.ch, event.scan);
      break;
    case host::EventType::MouseMove:
    case host::EventType::MouseDown:
    case host::EventType::MouseUp:
      MouseDriverEvent(event);
      break;
    case host::EventType::Close:
      if (closeHandler) {
        closeHandler();
      } else {
        host::Exit(0);
      }
      break;
    case host::EventType::Command:
      break;
  }
}

}  // namespace

void InitConsole() {
  keyboard = KeyboardState{};
  textScreen = TextScreenState{};
}

void ResetConsoleState() {
  keyboard = KeyboardState{};
  textScreen = TextScreenState{};
  closeHandler = nullptr;
}

void SetCloseHandler(void (*handler)()) {
  closeHandler = handler;
}

void PumpEvents() {
  // Take what is due now without letting the clock move; only a pump that finds nothing yields
  // (the headless clock then runs on to the next scripted event), so a key is handled at the
  // moment it arrives rather than at the moment of the event after it.
  host::Event event;
  bool handled = false;
  while (host::WaitEvent(event, host::NowMs())) {
    HandleEvent(event);
    handled = true;
  }
  if (!handled && host::PollEvent(event)) HandleEvent(event);
}

bool KeyPressed() {
  // A waiting key needs no poll, and a poll that found nothing would let the host's clock run on.
  if (keyboard.scanPending || keyboard.count > 0) return true;
  PumpEvents();
  return keyboard.count > 0;
}

uint8_t ReadKey() {
  if (keyboard.scanPending) {
    keyboard.scanPending = false;
    return keyboard.pendingScan;
  }
  host::Event event;
  while (keyboard.count == 0) {
    if (host::WaitEvent(event, host::NowMs() + kForeverMs)) HandleEvent(event);
  }
  const uint16_t key = keyboard.keys[keyboard.head];
  keyboard.head = (keyboard.head + 1) % kKeyBufferSize;
  --keyboard.count;
  const auto ch = static_cast<uint8_t>(key & 0xFF);
  if (ch == 0) {
    keyboard.scanPending = true;
    keyboard.pendingScan = static_cast<uint8_t>(key >> 8);
  }
  return ch;
}

void Sound(uint16_t hertz) {
  if (hertz <= 18) return;
  host::SetTone(hertz);
}

void NoSound() {
  host::SetTone(0);
}

void Delay(uint16_t milliseconds) {
  const uint64_t deadline = host::NowMs() + milliseconds;
  host::Event event;
  while (host::WaitEvent(event, deadline)) HandleEvent(event);
}

void TextWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  if (x1 < 1 || y1 < 1 || x2 > 80 || y2 > 25 || x1 > x2 || y1 > y2) return;
  textScreen.windowLeft = x1;
  textScreen.windowTop = y1;
  textScreen.windowRight = x2;
  textScreen.windowBottom = y2;
  textScreen.cursorColumn = 1;
  textScreen.cursorRow = 1;
}

// 16 colours and the blink bit.
void TextColor(uint8_t colour) {
  textScreen.colour = colour & 0x8F;
}

void TextBackground(uint8_t colour) {
  textScreen.background = colour & 0x07;
}

void ClrScr() {
  ++textScreen.clearCount;
  textScreen.cursorColumn = 1;
  textScreen.cursorRow = 1;
}

void GotoXY(int16_t column, int16_t row) {
  if (column < 1 || row < 1 || column > textScreen.windowRight - textScreen.windowLeft + 1 ||
      row > textScreen.windowBottom - textScreen.windowTop + 1) {
    return;
  }
  textScreen.cursorColumn = column;
  textScreen.cursorRow = row;
}

const TextScreenState& TextScreen() {
  return textScreen;
}

void WriteLine(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}
