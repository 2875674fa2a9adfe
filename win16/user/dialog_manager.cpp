// Dialogs from resource templates: creation in dialog units of the dialog's font, the modal loop
// of DialogBox, modeless CreateDialog, and the dialog keyboard (Tab, Shift+Tab, Enter, Escape).
#include <algorithm>
#include <cstring>
#include <string>

#include "win16/user/private/window_internal.h"

namespace {

// Builds dialogs from templates, runs them modally or not, and gives them their keyboard.
// CreateFromTemplate makes the frame and the controls and calls the dialog procedure with
// WM_INITDIALOG; RunModalDialog then disables other windows and loops until EndDialog sets
// dialogEnded. Messages to a dialog pass through DialogWndProc to its procedure first and to
// DefDlgProc if that declines. The window's own fields carry the shared state: defId for Enter,
// lastFocus for the control that gets the focus, and disabledWindows for what must be enabled
// again.
bool IsDialog(HWND hwnd) {
  return IsLive(hwnd) && hwnd->kind == ControlKind::Dialog;
}

bool IsPushButton(HWND hwnd) {
  // The low four style bits hold the button's type; plain and default push buttons are the two
  // lowest values, so check boxes and the like fall out.
  return hwnd->kind == ControlKind::Button && (hwnd->style & 0x0F) <= BS_DEFPUSHBUTTON;
}

HWND FirstTabStop(HWND dialog) {
  return GetNextDlgTabItem(dialog, nullptr, FALSE);
}

// The letter a control's text marks with & (the first & not doubled), or 0.
char MnemonicOf(const std::string& text) {
  // Writing i + 1 < size keeps an empty text from wrapping below zero, and a lone & at the end
  // marks nothing.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return text[i + 1];
    // Steps over the second & of a pair: in "A&&B&C" the pair is passed and C is the answer.
    ++i;
  }
  return 0;
}

bool SameLetter(char a, char b) {
  // Folds only A to Z, whatever the locale; other characters must match exactly.
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return lower(a) == lower(b);
}

// Carries out the control whose marked letter is c: a push button is clicked, a text moves the
// focus to the next control that takes it. False when no control of the dialog has that letter.
bool PressMnemonic(HWND dialog, char c) {
  // MnemonicOf gives 0 for a text without a mark, so a zero character would otherwise match every
  // unmarked control.
  if (c == 0) return false;
  for (HWND child : dialog->children) {
    if (!child->visible || !child->enabled) continue;
    const bool text = child->kind == ControlKind::Static && (child->style & SS_NOPREFIX) == 0 &&
                      (child->style & 0x0F) != SS_ICON;
    if (!IsPushButton(child) && !text) continue;
    if (!SameLetter(MnemonicOf(child->text), c)) continue;
    if (text) {
      if (HWND next = GetNextDlgTabItem(dialog, child, FALSE); next != nullptr) SetFocus(next);
      return true;
    }
    SetFocus(child);
    SendMessage(child, BM_CLICK, 0, 0);
    return true;
  }
  return false;
}

FontFace* FontForTemplate(const DialogTemplate& t) {
  if (t.faceName.empty() || t.pointSize <= 0) return SystemFont();
  const std::string face(t.faceName);
  // Points to pixels at 96 per inch, where adding 36, half of 72, rounds to the nearest: 8 points
  // give 804 / 72 = 11, 10 points give 996 / 72 = 13.
  const int pixels = (t.pointSize * 96 + 36) / 72;
  if (face == "MS Sans Serif" && t.pointSize == 8) return DialogFont();
  return OpenFont(face, -pixels, FW_NORMAL, false, false);
}

// Returns null if the window can't be made or if the procedure destroys it during WM_INITDIALOG. A
// control that can't be created is left out and the rest of the dialog goes on.
HWND CreateFromTemplate(const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param,
                        bool modal) {
  Win16InitDesktop();
  if (owner != nullptr && !IsLive(owner)) owner = nullptr;
  FontFace* face = FontForTemplate(t);
  const FontMetrics& m = MetricsOf(face);
  const RECT box = DialogUnitsToPixels(m, {t.x, t.y, t.x + t.cx, t.y + t.cy});
  int originX = 0, originY = 0;
  // The template's position counts from the owner's client area, unless DS_ABSALIGN makes it a
  // screen position.
  if (owner != nullptr && (t.style & DS_ABSALIGN) == 0) {
    const RECT oc = ClientScreenRect(owner);
    originX = oc.left;
    originY = oc.top;
  }
  const std::string caption(t.caption);
  // WS_VISIBLE is held back at creation, so the dialog is not shown until its controls exist and
  // WM_INITDIALOG has run.
  const DWORD style = (t.style & ~WS_CHILD) | WS_POPUP;
  // Created large enough to hold its frame, so that the frame's size can be read off.
  HWND dialog = CreateWindow(kDialogClass, caption.c_str(), style & ~WS_VISIBLE, 0, 0, 200, 200,
                             owner, nullptr, nullptr, nullptr);
  if (dialog == nullptr) return nullptr;
  dialog->kind = ControlKind::Dialog;
  dialog->dialogProc = proc;
  dialog->modal = modal;
  dialog->font = FontObjectFor(face);
  // The template gives the client area; the frame and caption come around it.
  const RECT client = ClientScreenRect(dialog);
  // What the frame and caption add, taken as outer size less client size. An outer width of 200
  // with a client width of 194 gives 6, which is added to the template's width.
  const int extraW = (dialog->rect.right - dialog->rect.left) - (client.right - client.left);
  const int extraH = (dialog->rect.bottom - dialog->rect.top) - (client.bottom - client.top);
  SetWindowPos(dialog, nullptr, originX + box.left, originY + box.top,
               box.right - box.left + extraW, box.bottom - box.top + extraH,
               SWP_NOZORDER | SWP_NOACTIVATE);

  bool haveDefault = false;
  for (uint16_t i = 0; i < t.itemCount; ++i) {
    const DialogItemTemplate& item = t.items[i];
    const RECT r = DialogUnitsToPixels(m, {item.x, item.y, item.x + item.cx, item.y + item.cy});
    const std::string className(item.className), text(item.text);
    HWND control =
        CreateWindow(className.c_str(), text.c_str(), (item.style | WS_CHILD), r.left, r.top,
                     r.right - r.left, r.bottom - r.top, dialog,
                     reinterpret_cast<HMENU>(static_cast<intptr_t>(item.id)), nullptr, nullptr);
    if (control == nullptr) continue;
    control->font = dialog->font;
    // If several buttons carry the default style, the first one in the template gives Enter its
    // id.
    if (!haveDefault && control->kind == ControlKind::Button &&
        (control->style & 0x0F) == BS_DEFPUSHBUTTON) {
      dialog->defId = control->id;
      haveDefault = true;
    }
  }
  // The procedure is called directly, since DialogWndProc keeps WM_INITDIALOG from it. A zero
  // answer means that it has set the focus itself, so the first tab stop is left alone.
  const LRESULT focusDefault =
      proc != nullptr ? proc(dialog, WM_INITDIALOG, 0, param) : static_cast<LRESULT>(TRUE);
  if (!IsLive(dialog)) return nullptr;
  if (focusDefault != 0) {
    if (HWND first = FirstTabStop(dialog); first != nullptr) {
      // The dialog is not shown yet, so the choice is only noted; DefDlgProc passes the focus on
      // when the dialog receives it.
      dialog->lastFocus = first;
      if ((SendMessage(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
        SendMessage(first, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
      }
    }
  }
  // A modal dialog is shown even without WS_VISIBLE in its template. One that called EndDialog
  // during WM_INITDIALOG never appears.
  if (!dialog->dialogEnded && ((t.style & WS_VISIBLE) != 0 || modal)) {
    ShowWindow(dialog, SW_SHOWNORMAL);
  }
  return dialog;
}

}  // namespace

// Across, a unit is a quarter of the average character width; down, an eighth of the height. With
// a font 7 wide and 13 high, 50 across gives 350 / 4 = 87 and 14 down gives 182 / 8 = 22.
// Multiplying before dividing keeps the fraction until the end. Edges are converted, not sizes, so
// controls that touch in units also touch in pixels.
RECT DialogUnitsToPixels(const FontMetrics& font, RECT units) {
  const int w = font.aveCharWidth, h = font.height;
  return {units.left * w / 4, units.top * h / 8, units.right * w / 4, units.bottom * h / 8};
}

void RegisterBuiltInClasses() {
  struct BuiltIn {
    const char* name;
    WNDPROC proc;
    int brush;
  };
  // A brush of -1 leaves the class without a background brush; StaticWndProc, for one, fills its
  // own rectangle.
  const BuiltIn classes[] = {{"BUTTON", ButtonWndProc, -1},
                             {"STATIC", StaticWndProc, -1},
                             {"EDIT", EditWndProc, WHITE_BRUSH},
                             {kDialogClass, DialogWndProc, LTGRAY_BRUSH},
                             {kMenuClass, MenuWndProc, WHITE_BRUSH}};
  for (const BuiltIn& b : classes) {
    WNDCLASS wc;
    wc.lpfnWndProc = b.proc;
    wc.lpszClassName = b.name;
    wc.hbrBackground = b.brush >= 0 ? static_cast<HBRUSH>(GetStockObject(b.brush)) : nullptr;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClass(&wc);
  }
}

LRESULT CALLBACK DialogWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Logs the commands of visible dialogs only, which leaves out those sent while WM_INITDIALOG
  // fills the controls. Message boxes log their answer in their own procedure.
  if (message == WM_COMMAND && hwnd->visible && !hwnd->isMessageBox) {
    std::string line = "command dialog=" + QuoteForLog(hwnd->text) +
                       " id=" + std::to_string(static_cast<int>(wParam));
    if (HIWORD(static_cast<DWORD>(lParam)) != 0) {
      line += " code=" + std::to_string(HIWORD(static_cast<DWORD>(lParam)));
    }
    LogUi(line);
  }
  if (hwnd->dialogProc != nullptr && message != WM_INITDIALOG) {
    const BOOL handled = hwnd->dialogProc(hwnd, message, wParam, lParam);
    // A nonzero answer becomes the result of the message. The window is tested too, because the
    // procedure may have destroyed it, and the default handling must not touch it then.
    if (handled != FALSE || !IsLive(hwnd)) return handled;
  }
  return DefDlgProc(hwnd, message, wParam, lParam);
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsLive(dialog)) return 0;
  switch (message) {
    case WM_CLOSE:
      // Closing is only a request, put as the Cancel command; the dialog's procedure decides
      // whether to end.
      SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
      return 0;
    case WM_ACTIVATE:
      // The remembered control may have been destroyed or belong to another window by now; the
      // first tab stop replaces it.
      if (wParam != 0 && (!IsLive(dialog->lastFocus) || TopLevelOf(dialog->lastFocus) != dialog)) {
        dialog->lastFocus = FirstTabStop(dialog);
      }
      return 0;
    case WM_SETFOCUS:
      if (IsLive(dialog->lastFocus) && dialog->lastFocus != dialog) SetFocus(dialog->lastFocus);
      return 0;
    case DM_GETDEFID:
      return static_cast<LRESULT>(MAKELONG(dialog->defId, 0x534B));
    case DM_SETDEFID:
      dialog->defId = static_cast<int>(wParam);
      // Restyles all push buttons, so that the old default loses its look as the new one gains it.
      for (HWND child : dialog->children) {
        if (!IsPushButton(child)) continue;
        const DWORD type = child->id == dialog->defId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        SendMessage(child, BM_SETSTYLE, type, TRUE);
      }
      return TRUE;
    default:
      return DefWindowProc(dialog, message, wParam, lParam);
  }
}

// Walks the visible, enabled tab stops in the order of the dialog's children and wraps at both
// ends. A control that is not among them, null included, gives the first stop, or the last when
// going back. Null comes back only for a dead dialog or one without stops.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsLive(dialog)) return nullptr;
  std::vector<HWND> stops;
  for (HWND child : dialog->children) {
    if (child->visible && child->enabled && (child->style & WS_TABSTOP) != 0)
      stops.push_back(child);
  }
  if (stops.empty()) return nullptr;
  auto it = std::find(stops.begin(), stops.end(), control);
  if (it == stops.end()) return previous ? stops.back() : stops.front();
  const size_t i = static_cast<size_t>(it - stops.begin());
  const size_t n = stops.size();
  // Adding n first keeps the unsigned index from going below zero: from stop 0 of 3, back gives (0
  // + 3 - 1) % 3 = 2.
  return stops[previous ? (i + n - 1) % n : (i + 1) % n];
}

// Modeless: the owner stays enabled and the call returns at once. The dialog is shown here only if
// its template has WS_VISIBLE. The program's own message loop must pass messages to
// IsDialogMessage for Tab, Enter and Escape to work.
HWND CreateDialogParam(HINSTANCE /*instance*/, LPCSTR templateName, HWND owner, DLGPROC dialogProc,
                       LPARAM initParam) {
  const DialogTemplate* t = FindDialogTemplate(templateName);
  if (t == nullptr) return nullptr;
  return CreateFromTemplate(*t, owner != nullptr ? TopLevelOf(owner) : nullptr, dialogProc,
                            initParam, false);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc) {
  return CreateDialogParam(instance, templateName, owner, dialogProc, 0);
}

namespace {

// Clearing the list makes a second call harmless: EndDialog calls this first, and RunModalDialog
// calls it again for a loop that stopped without EndDialog.
void EnableAgain(HWND dialog) {
  for (HWND w : dialog->disabledWindows) {
    if (IsLive(w)) EnableWindow(w, TRUE);
  }
  dialog->disabledWindows.clear();
}

}  // namespace

int RunModalDialog(HWND dialog, HWND owner) {
  if (!IsLive(dialog)) return -1;
  // Must be read before ShowWindow below makes the dialog the active window.
  dialog->activeBefore = GetActiveWindow();
  // A dialog holds its owner; a message box, owned or not, holds every other window of the
  // program, so that nothing can come in front of it or take the keyboard until it is answered.
  std::vector<HWND> hold;
  if (dialog->isMessageBox) {
    for (HWND w : User().zOrder) {
      if (w != dialog) hold.push_back(w);
    }
  } else if (IsLive(owner)) {
    hold.push_back(owner);
  }
  for (HWND w : hold) {
    // Only windows that were enabled are noted, so one that was disabled before the dialog stays
    // so after it.
    if (w->enabled) {
      EnableWindow(w, FALSE);
      dialog->disabledWindows.push_back(w);
    }
  }
  if (!dialog->visible && !dialog->dialogEnded) ShowWindow(dialog, SW_SHOWNORMAL);
  RunModalLoop(dialog, &dialog->dialogEnded);
  // -1 tells the caller that the loop stopped without an EndDialog. The result is read here
  // because DestroyWindow follows.
  const int result = dialog->dialogEnded ? dialog->dialogResult : -1;
  EnableAgain(dialog);
  HWND back = IsLive(owner) ? owner : dialog->activeBefore;
  if (IsLive(dialog)) DestroyWindow(dialog);
  if (IsLive(back) && back->visible) SetActiveWindow(back);
  return result;
}

int DialogBoxParam(HINSTANCE /*instance*/, LPCSTR templateName, HWND owner, DLGPROC dialogProc,
                   LPARAM initParam) {
  const DialogTemplate* t = FindDialogTemplate(templateName);
  if (t == nullptr) return -1;
  HWND top = owner != nullptr && IsLive(owner) ? TopLevelOf(owner) : nullptr;
  // The owner is disabled before the dialog exists, so that WM_INITDIALOG already sees it so.
  const bool disable = IsLive(top) && top->enabled;
  if (disable) EnableWindow(top, FALSE);
  HWND dialog = CreateFromTemplate(*t, top, dialogProc, initParam, true);
  // Enabled again for a moment, because RunModalDialog notes only enabled windows; an owner left
  // disabled here would never be given back.
  if (disable) EnableWindow(top, TRUE);
  if (dialog == nullptr) return -1;
  return RunModalDialog(dialog, top);
}

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC dialogProc) {
  return DialogBoxParam(instance, templateName, owner, dialogProc, 0);
}

// Hides the dialog and records the answer but does not destroy it; RunModalDialog does that once
// its loop has returned. A second call changes nothing, so the first result stands.
void EndDialog(HWND dialog, int result) {
  if (!IsDialog(dialog) || dialog->dialogEnded) return;
  dialog->dialogEnded = true;
  dialog->dialogResult = result;
  // The held windows come back first, so that the owner, not some other window, takes the
  // activation.
  EnableAgain(dialog);
  HWND back = IsLive(dialog->owner) ? dialog->owner : dialog->activeBefore;
  ShowWindow(dialog, SW_HIDE);
  if (IsLive(back) && back->visible && GetActiveWindow() != back) SetActiveWindow(back);
}

// TRUE means that the message has been dealt with, dispatching included, and the caller must not
// dispatch it again. FALSE is for messages of windows outside this dialog.
BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  if (!IsLive(dialog) || msg == nullptr || !IsLive(msg->hwnd)) return FALSE;
  if (TopLevelOf(msg->hwnd) != dialog) return FALSE;
  if (msg->message == WM_KEYDOWN) {
    const LRESULT code =
        msg->hwnd == dialog ? 0 : SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, 0);
    HWND focus = GetFocus();
    switch (msg->wParam) {
      case VK_TAB:
        if ((code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) == 0) {
          HWND next = GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0);
          if (next != nullptr) {
            SetFocus(next);
            if ((SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
              SendMessage(next, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
            }
          }
          return TRUE;
        }
        break;
      case VK_RETURN:
        if ((code & DLGC_WANTALLKEYS) == 0) {
          int id = LOWORD(static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0)));
          // A focused push button answers Enter in place of the default one.
          if (IsLive(focus) && TopLevelOf(focus) == dialog && IsPushButton(focus)) id = focus->id;
          HWND button = GetDlgItem(dialog, id);
          // A disabled button swallows Enter. An id without a control is still sent, so a dialog
          // with no OK button can act on the command.
          if (button == nullptr || button->enabled) {
            SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(0, BN_CLICKED));
          }
          return TRUE;
        }
        break;
      case VK_ESCAPE:
        if ((code & DLGC_WANTALLKEYS) == 0) {
          SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
          return TRUE;
        }
        break;
      default:
        break;
    }
  }
  // A marked letter: with Alt always, alone when the focused control takes no characters.
  if (msg->message == WM_SYSCHAR || msg->message == WM_CHAR) {
    const LRESULT code =
        msg->hwnd == dialog ? 0 : SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, 0);
    // Typing "o" in an edit control must enter the letter, not press a button marked with it; with
    // Alt the message is WM_SYSCHAR and the mark wins.
    const bool forControl =
        msg->message == WM_CHAR && (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) != 0;
    if (!forControl && PressMnemonic(dialog, static_cast<char>(msg->wParam))) return TRUE;
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  SetWindowText(GetDlgItem(dialog, id), text);
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  HWND item = GetDlgItem(dialog, id);
  if (item == nullptr) {
    // Leaves the caller an empty string instead of whatever the buffer held.
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
    return 0;
  }
  return GetWindowText(item, buffer, size);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

void MapDialogRect(HWND dialog, RECT* rect) {
  if (rect == nullptr || !IsLive(dialog)) return;
  // Uses the dialog's own font, the one its controls were laid out with, so that the mapped
  // rectangle matches them.
  FontFace* face =
      dialog->font != nullptr && dialog->font->face != nullptr ? dialog->font->face : SystemFont();
  *rect = DialogUnitsToPixels(MetricsOf(face), *rect);
}

// Width in the low word, height in the high word, both of the system font. They don't fit a dialog
// with another font; MapDialogRect serves there.
LONG GetDialogBaseUnits() {
  const FontMetrics& m = MetricsOf(SystemFont());
  return static_cast<LONG>(MAKELONG(m.aveCharWidth, m.height));
}
