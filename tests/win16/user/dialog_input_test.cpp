// Keyboard in a dialog and the edit control, fed as host key events; ExtTextOut clipping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win16/include/gdi.h"
#include "win16/include/user.h"
#include "win16/user/private/window_internal.h"

namespace {

// Ids of the buttons clicked, in order. It is global because a dialog procedure is given no
// pointer to the fixture; SetUp empties it for each test.
std::vector<int> commands;

BOOL CALLBACK RecordingProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  // The 16-bit layout: the control's id is in wParam and the notification code in the high word of
  // lParam. The check keeps the edit's own notifications out of the list.
  if (message == WM_COMMAND && HIWORD(static_cast<DWORD>(lParam)) == BN_CLICKED) {
    commands.push_back(static_cast<int>(wParam));
  }
  // TRUE for WM_INITDIALOG lets the dialog give the focus to its first tab stop, where the Tab
  // tests begin. Clicks are only recorded and never end the dialog, so one test can press several
  // buttons.
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

class InstallToDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    commands.clear();
    dialog = CreateDialog(Win16ProgramInstance(), "dlg_InstallTo", nullptr, RecordingProc);
    ASSERT_NE(dialog, nullptr);
    edit = GetDlgItem(dialog, 101);
    Pump();
  }
  void TearDown() override { DestroyWindow(dialog); }

  // IsDialogMessage goes first, as it turns Tab, Enter and Escape into focus moves and clicks;
  // what it declines is translated, so that characters reach the edit. PeekMessage does not wait,
  // so the loop ends with the queue empty.
  void Pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!IsDialogMessage(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    }
  }
  // Runs the queue dry after the one key, so a test can check the outcome on its next line.
  void Key(uint8_t scan, uint8_t ch, uint8_t mods = 0) {
    host::Event e;
    e.type = host::EventType::Key;
    e.scan = scan;
    e.ch = ch;
    e.mods = mods;
    QueueHostEvent(e);
    Pump();
  }
  void Type(std::string_view text) {
    // One scan code serves for every character; the text comes from ch alone.
    for (char c : text) Key(0x1E, static_cast<uint8_t>(c));
  }
  std::string Text() {
    char buffer[200];
    GetWindowText(edit, buffer, sizeof buffer);
    return buffer;
  }
  // The start is in the low word and the end, exclusive, in the high word.
  DWORD Selection() { return static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0)); }

  static constexpr uint8_t kTab = 0x0F, kEnter = 0x1C, kEscape = 0x01, kBack = 0x0E;
  static constexpr uint8_t kLeft = 0x4B, kRight = 0x4D, kHome = 0x47, kEnd = 0x4F, kDel = 0x53;

  HWND dialog = nullptr;
  HWND edit = nullptr;
};

TEST_F(InstallToDialog, TabWalksTheTabStopsInTemplateOrderAndShiftTabWalksBack) {
  HWND cont = GetDlgItem(dialog, 1), exit = GetDlgItem(dialog, 2);
  EXPECT_EQ(GetFocus(), cont);
  Key(kTab, 9);
  EXPECT_EQ(GetFocus(), exit);
  Key(kTab, 9);
  EXPECT_EQ(GetFocus(), edit);
  Key(kTab, 9);
  EXPECT_EQ(GetFocus(), cont);
  // Going back from the first tab stop wraps round to the last, the edit.
  Key(kTab, 0, host::kModShift);
  EXPECT_EQ(GetFocus(), edit);
}

TEST_F(InstallToDialog, EnterPressesTheDefaultOrFocusedButtonAndEscapeCancels) {
  // The edit is no button, so Enter falls to the default, id 1. With Exit focused it presses Exit
  // instead. Escape sends IDCANCEL and leaves the focus on Exit, which is why Space then adds
  // another 2.
  SetFocus(edit);
  Key(kEnter, 13);
  SetFocus(GetDlgItem(dialog, 2));
  Key(kEnter, 13);
  Key(kEscape, 27);
  Key(0x39, ' ');  // Space clicks the focused button
  EXPECT_EQ(commands, (std::vector<int>{1, 2, IDCANCEL, 2}));
}

TEST_F(InstallToDialog, TabSelectsTheEditTextAndTypingReplacesIt) {
  SetWindowText(edit, "C:\\OLD");
  Key(kTab, 9);
  Key(kTab, 9);
  ASSERT_EQ(GetFocus(), edit);
  // Arriving by Tab selects all six characters of C:\OLD, so the first letter typed replaces them
  // and the rest follow it.
  EXPECT_EQ(Selection(), MAKELONG(0, 6));
  Type("D:\\GAMES");
  EXPECT_EQ(Text(), "D:\\GAMES");
}

TEST_F(InstallToDialog, EditingKeysMoveDeleteAndSelect) {
  SetFocus(edit);
  SetWindowText(edit, "");
  Type("ABCDE");
  Key(kLeft, 0);
  Key(kLeft, 0);
  Key(kBack, 8);  // ABDE, caret before D
  EXPECT_EQ(Text(), "ABDE");
  Key(kDel, 0);  // ABE
  EXPECT_EQ(Text(), "ABE");
  Key(kHome, 0);
  Type("x");
  EXPECT_EQ(Text(), "xABE");
  // The caret stands after the x, at 1, so two steps with Shift select "AB", from 1 to 3.
  Key(kRight, 0, host::kModShift);
  Key(kRight, 0, host::kModShift);
  EXPECT_EQ(Selection(), MAKELONG(1, 3));
  Type("-");
  EXPECT_EQ(Text(), "x-E");
  Key(kEnd, 0);
  Key(kHome, 0, host::kModShift);
  Key(kDel, 0);
  EXPECT_EQ(Text(), "");
  // Backspace in an empty edit must do nothing.
  Key(kBack, 8);
  EXPECT_EQ(Text(), "");
}

TEST_F(InstallToDialog, TypingStopsWhereTheTextWouldNoLongerFit) {
  SetFocus(edit);
  SetWindowText(edit, "");
  RECT client;
  GetClientRect(edit, &client);
  for (int i = 0; i < 200; ++i) Type("W");
  const std::string full = Text();
  ASSERT_FALSE(full.empty());
  EXPECT_LT(full.size(), 200u);
  EXPECT_LE(TextWidth(DialogFont(), full), client.right);
  // Typing must not stop too early either: one more W has to come within 3 pixels of the client
  // width or pass it.
  EXPECT_GT(TextWidth(DialogFont(), full + "W"), client.right - 3);
  // Room made by deleting lets typing go on.
  Key(kBack, 8);
  Type("i");
  EXPECT_EQ(Text(), full.substr(0, full.size() - 1) + "i");
}

// The dialog paints its grey face over the whole client, children's areas included: the edit's
// one-pixel border must still be there once everything has painted, and again after a repaint.
TEST_F(InstallToDialog, TheBorderedEditKeepsItsBorderOverTheDialogFace) {
  HDC screen = GetDC(nullptr);
  // A failed ASSERT leaves only this lambda, so a missing border gives one message, not one for
  // each pixel. The screen DC matches the screen coordinates of GetWindowRect, whose right and
  // bottom lie one past the last pixel.
  auto expectOutline = [&](const char* when) {
    RECT r;
    GetWindowRect(edit, &r);
    for (int x = r.left; x < r.right; ++x) {
      ASSERT_EQ(GetPixel(screen, x, r.top), RGB(0, 0, 0)) << when << " top, x " << x;
      ASSERT_EQ(GetPixel(screen, x, r.bottom - 1), RGB(0, 0, 0)) << when << " bottom, x " << x;
    }
    for (int y = r.top; y < r.bottom; ++y) {
      ASSERT_EQ(GetPixel(screen, r.left, y), RGB(0, 0, 0)) << when << " left, y " << y;
      ASSERT_EQ(GetPixel(screen, r.right - 1, y), RGB(0, 0, 0)) << when << " right, y " << y;
    }
    // Just inside the corner the edit is white, so the border is one pixel thick and the grey face
    // does not show through.
    EXPECT_EQ(GetPixel(screen, r.right - 2, r.top + 1), RGB(255, 255, 255)) << when;
  };
  expectOutline("shown");
  InvalidateRect(dialog, nullptr, TRUE);
  Pump();
  expectOutline("repainted");
  ReleaseDC(nullptr, screen);
}

// A progress bar's text drawn twice across the edge of its filled part: white clipped to the
// left, black clipped to the right.
TEST(ExtTextOut, ClippedTextStaysInItsRectangle) {
  Win16InitDesktop();
  HDC hdc = GetDC(nullptr);
  // The halves meet at x 140, which belongs to right alone because a rectangle's right edge is
  // exclusive.
  RECT left{100, 100, 140, 120}, right{140, 100, 200, 120}, around{90, 90, 210, 130};
  FillRect(hdc, &around, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(hdc, &left, blue);
  FillRect(hdc, &right, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DeleteObject(blue);
  // Without this the text would paint its background over the fills.
  SetBkMode(hdc, TRANSPARENT);
  const char* text = "88888";
  SetTextColor(hdc, RGB(255, 255, 255));
  // Both calls draw from the same origin, so the two clipped halves join into one text across x
  // 140.
  ExtTextOut(hdc, 120, 102, ETO_CLIPPED, &left, text, 5, nullptr);
  SetTextColor(hdc, RGB(0, 0, 0));
  ExtTextOut(hdc, 120, 102, ETO_CLIPPED, &right, text, 5, nullptr);
  int whiteLeft = 0, blackLeft = 0, blackRight = 0, outside = 0;
  // The scan reaches 5 pixels beyond the halves and stays in the grey margin, where black or white
  // can only be spilled text.
  for (int y = 95; y < 125; ++y) {
    for (int x = 95; x < 205; ++x) {
      const COLORREF c = GetPixel(hdc, x, y);
      POINT p{x, y};
      if (PtInRect(&left, p)) {
        whiteLeft += c == RGB(255, 255, 255);
        blackLeft += c == RGB(0, 0, 0);
      } else if (PtInRect(&right, p)) {
        blackRight += c == RGB(0, 0, 0);
      } else {
        outside += c == RGB(0, 0, 0) || c == RGB(255, 255, 255);
      }
    }
  }
  EXPECT_GT(whiteLeft, 10);
  EXPECT_EQ(blackLeft, 0);
  EXPECT_GT(blackRight, 10);
  EXPECT_EQ(outside, 0);
  ReleaseDC(nullptr, hdc);
}

TEST(Rectangle, OutlineWithThePenFillWithTheBrushRightAndBottomExclusive) {
  Win16InitDesktop();
  HDC hdc = GetDC(nullptr);
  RECT area{10, 10, 40, 30};
  FillRect(hdc, &area, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  // Covers x 12 to 21 and y 12 to 19, so column 22 and row 20 must still be grey. No pen or brush
  // is selected, so the DC's defaults draw it.
  Rectangle(hdc, 12, 12, 22, 20);
  EXPECT_EQ(GetPixel(hdc, 12, 12), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(hdc, 21, 19), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(hdc, 13, 13), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(hdc, 22, 15), RGB(0x80, 0x80, 0x80));
  EXPECT_EQ(GetPixel(hdc, 15, 20), RGB(0x80, 0x80, 0x80));
  ReleaseDC(nullptr, hdc);
}

}  // namespace
