// MessageBox: an icon, the text broken at blanks and at \n with every line centred, and a row of
// buttons, in a modal dialog sized to the text and centred on the screen.
#include <algorithm>
#include <string>
#include <vector>

#include "win16/user/private/window_internal.h"

namespace {

// Lays out and runs a message box without a template. MessageBox measures the text, derives the
// client size from text, icon, buttons and caption, creates the controls by hand and passes the
// window to RunModalDialog. MessageBoxProc turns a button's command into the answer through
// EndDialog, and that id comes back as the return value. The fields that painting and the keyboard
// rely on, such as isMessageBox, defId and lastFocus, are set before the box is shown.
constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr int kGap = 16;  // icon to text, text to buttons
constexpr int kButtonWidth = 72;
constexpr int kButtonSpacing = 12;
constexpr int kMaxTextWidth = 400;  // wider text wraps

struct ButtonSpec {
  int id;
  const char* text;
};

// Order matters: the buttons stand from left to right as listed, and the default button is chosen
// by its index here. The list is never empty, which the index arithmetic in MessageBox relies on.
std::vector<ButtonSpec> ButtonsFor(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
      return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default:
      return {{IDOK, "OK"}};
  }
}

// The names are for the log only; StockIconFor picks the picture, and its cases must match these.
const char* IconNameFor(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return "stop";
    case MB_ICONQUESTION:
      return "question";
    case MB_ICONEXCLAMATION:
      return "exclamation";
    case MB_ICONASTERISK:
      return "information";
    default:
      return "none";
  }
}

LPCSTR StockIconFor(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return IDI_HAND;
    case MB_ICONQUESTION:
      return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
      return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
      return IDI_ASTERISK;
    default:
      return nullptr;
  }
}

// Escape gives Cancel where there is one, else No, else OK.
int EscapeAnswer(HWND box) {
  for (int id : {IDCANCEL, IDNO, IDOK}) {
    if (GetDlgItem(box, id) != nullptr) return id;
  }
  return 0;
}

BOOL CALLBACK MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  if (message != WM_COMMAND) return FALSE;
  int id = static_cast<int>(wParam);
  // Escape and the close box both arrive as Cancel, even in a box without that button. Yes/No then
  // answers No; Abort/Retry/Ignore has none of the three, gets 0, and stays open.
  if (id == IDCANCEL && GetDlgItem(box, IDCANCEL) == nullptr) id = EscapeAnswer(box);
  HWND button = GetDlgItem(box, id);
  // The icon and the text have ids too; only a button may end the box.
  if (button == nullptr || button->kind != ControlKind::Button) return TRUE;
  LogUi("answer " + QuoteForLog(StripMnemonic(button->text)) + " msgbox=" + QuoteForLog(box->text));
  EndDialog(box, id);
  return TRUE;
}

}  // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  Win16InitDesktop();
  const std::string body = text != nullptr ? text : "";
  const std::string title = caption != nullptr ? caption : "Error";
  HWND top = IsLive(owner) ? TopLevelOf(owner) : nullptr;
  FontFace* font = SystemFont();
  HFONT fontObject = FontObjectFor(font);
  const int lineHeight = MetricsOf(font).height;

  // Measure the text as it will be drawn: broken to the widest allowed line, then the box is made
  // just wide enough for the longest line.
  HDC measure = GetDC(nullptr);
  SelectObject(measure, fontObject);
  RECT textRect{0, 0, kMaxTextWidth, 0};
  // DT_CALCRECT draws nothing and sets the rectangle to the text's size. The flags must match how
  // the label is drawn later: SS_NOPREFIX gives DT_NOPREFIX, and isMessageBox adds
  // kDtBreakLongWords. Otherwise lines would break elsewhere and be cut off.
  DrawTextInRect(measure, body, &textRect,
                 DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_CENTER | kDtBreakLongWords);
  ReleaseDC(nullptr, measure);
  const int textW = std::max(0, textRect.right - textRect.left);
  // An empty text still takes the height of one line.
  const int textH = std::max(lineHeight, textRect.bottom - textRect.top);

  const std::vector<ButtonSpec> buttons = ButtonsFor(type);
  const int buttonH = lineHeight + 10;
  const int buttonsW = static_cast<int>(buttons.size()) * kButtonWidth +
                       (static_cast<int>(buttons.size()) - 1) * kButtonSpacing;
  const LPCSTR iconName = StockIconFor(type);
  const int iconW = iconName != nullptr ? kIconSize + kGap : 0;
  const int captionW = TextWidth(font, title) + 48;
  // The widest of three needs wins. With an icon and a text 200 wide the first is 16 + 48 + 200 +
  // 16 = 280; two buttons need 156 + 32 = 188.
  const int clientW =
      std::max({kMargin + iconW + textW + kMargin, buttonsW + 2 * kMargin, captionW});
  const int bodyH = std::max(iconName != nullptr ? kIconSize : 0, textH);
  const int clientH = kMargin + bodyH + kGap + buttonH + 12;

  HWND box =
      CreateWindow(kDialogClass, title.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                   0, 0, clientW, clientH, top, nullptr, nullptr, nullptr);
  if (box == nullptr) return 0;
  box->kind = ControlKind::Dialog;
  box->isMessageBox = true;
  box->modal = true;
  box->font = fontObject;
  box->dialogProc = MessageBoxProc;
  const RECT client = ClientScreenRect(box);
  // Created with the client size as its outer size, the box is now enlarged by what its frame
  // takes away.
  const int outerW = clientW + (box->rect.right - box->rect.left) - (client.right - client.left);
  const int outerH = clientH + (box->rect.bottom - box->rect.top) - (client.bottom - client.top);
  SetWindowPos(box, nullptr, (host::kScreenWidth - outerW) / 2, (host::kScreenHeight - outerH) / 2,
               outerW, outerH, SWP_NOZORDER | SWP_NOACTIVATE);

  // Centres the text in the space right of the icon. For a client width of 272, an icon and a text
  // 40 wide: 64 + (272 - 32 - 48 - 40) / 2 = 140.
  const int textLeft = kMargin + iconW + (clientW - 2 * kMargin - iconW - textW) / 2;
  if (iconName != nullptr) {
    HWND icon = CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE | SS_ICON, kMargin,
                             kMargin + (bodyH - kIconSize) / 2, kIconSize, kIconSize, box,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(-1)), nullptr, nullptr);
    // The control was created with an empty text, so it loaded no icon by name and kept its size;
    // the picture is put in directly.
    if (icon != nullptr) icon->icon = StockIcon(iconName);
  }
  HWND label =
      CreateWindow("STATIC", body.c_str(), WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX,
                   textLeft, kMargin + (bodyH - textH) / 2, textW, textH, box,
                   reinterpret_cast<HMENU>(static_cast<intptr_t>(0xFFFF)), nullptr, nullptr);
  if (label != nullptr) label->font = fontObject;

  // MB_DEFBUTTON2 gives index 1. An index past the last button is cut back: MB_DEFBUTTON3 with
  // only OK and Cancel makes Cancel the default.
  const UINT defaultIndex =
      std::min<UINT>((type & MB_DEFMASK) >> 8, static_cast<UINT>(buttons.size() - 1));
  int x = (clientW - buttonsW) / 2;
  HWND focusButton = nullptr;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const DWORD kind = i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    HWND b = CreateWindow("BUTTON", buttons[i].text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind, x,
                          kMargin + bodyH + kGap, kButtonWidth, buttonH, box,
                          reinterpret_cast<HMENU>(static_cast<intptr_t>(buttons[i].id)), nullptr,
                          nullptr);
    if (b != nullptr) {
      b->font = fontObject;
      if (i == defaultIndex) {
        box->defId = buttons[i].id;
        focusButton = b;
      }
    }
    x += kButtonWidth + kButtonSpacing;
  }
  // The default button gets the focus when the box is activated, through DefDlgProc.
  box->lastFocus = focusButton;

  std::string buttonList;
  for (const ButtonSpec& b : buttons) {
    if (!buttonList.empty()) buttonList += '|';
    buttonList += StripMnemonic(b.text);
  }
  LogUi("msgbox " + QuoteForLog(title) + " icon=" + IconNameFor(type) +
        " text=" + QuoteForLog(body) + " buttons=" + QuoteForLog(buttonList));
  const int result = RunModalDialog(box, top);
  // A loop that stopped without an answer gives 0, the same as a box that could not be created.
  return result < 0 ? 0 : result;
}
