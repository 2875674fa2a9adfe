// The game's console: keyboard buffer, PC speaker, millisecond delays and the text screen.
#pragma once

#include <cstdint>
#include <string_view>

void InitConsole();

// A key is waiting in the keyboard buffer.
bool KeyPressed();
// The next character; an extended key gives 0 first and its scan code on the next call. Waits for a
// key when none is waiting.
uint8_t ReadKey();

// Speaker: 18 Hz or less is ignored.
void Sound(uint16_t hertz);
void NoSound();
void Delay(uint16_t milliseconds);

// The text screen shown when the graphics screen is gone.
void TextWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void TextColor(uint8_t colour);
void TextBackground(uint8_t colour);
void ClrScr();
void GotoXY(int16_t column, int16_t row);
// Console output, as WriteLn; goes to standard output.
void WriteLine(std::string_view text);

// What the text screen would show: the window (1-based columns and rows), the colours and the
// cursor, relative to the window as GotoXY takes it. Kept for tests; Linux has no text screen once
// the picture is gone.
struct TextScreenState {
  int16_t windowLeft = 1, windowTop = 1, windowRight = 80, windowBottom = 25;
  uint8_t colour = 7;
  uint8_t background = 0;
  int16_t cursorColumn = 1, cursorRow = 1;
  uint32_t clearCount = 0;  // how often ClrScr ran
};
const TextScreenState& TextScreen();

// Called when the window's close button is pressed (default: end the process with exit code 0).
void SetCloseHandler(void (*handler)());

// Pumps the host's events into the keyboard buffer and the mouse driver without waiting; every
// wait and poll of the console does this.
void PumpEvents();
