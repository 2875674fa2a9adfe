// The message queue: posted messages, WM_PAINT for invalid windows, WM_QUIT, and the host's
// events turned into keyboard and mouse messages. Host events are taken one at a time, only when
// nothing else is waiting, so that each key or script verb meets the windows of its moment.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "host/key_names.h"
#include "win16/include/ascii_case.h"
#include "win16/private/module_reset.h"
#include "win16/user/private/window_internal.h"

namespace {

struct QueuedMessage {
  MSG msg;
  uint8_t ch = 0;    // the character a key gives, for TranslateMessage
  uint8_t mods = 0;  // host::kMod* at the time of the key
};

// A "press" or "answer" whose button is not there yet.
struct WaitingVerb {
  bool active = false;
  std::string verb;
  std::string text;
  uint64_t sinceMs = 0;
};

constexpr uint64_t kVerbPatienceMs = 60'000;

struct QueueState {
  std::deque<QueuedMessage> posted;
  bool quitPosted = false;
  bool noInput = false;  // GetMessage found that no input can ever arrive
  int quitCode = 0;
  uint8_t keyMods = 0;
  // The last key message taken from the queue and the character it carries.
  MSG lastKey;
  uint8_t lastKeyChar = 0;
  std::map<std::string, ScriptVerbHandler, std::less<>> verbs;
  WaitingVerb waiting;
  // The last left press, to tell a double click: where, when, on which window.
  HWND lastDownWindow = nullptr;
  uint64_t lastDownMs = 0;
  POINT lastDownAt{-100, -100};
  uint64_t beepEndsMs = 0;  // when the sounding beep stops; 0 while none sounds
};

QueueState& Queue() {
  static QueueState q;
  return q;
}

constexpr uint64_t kDoubleClickMs = 500;
constexpr int kDoubleClickSlop = 4;  // pixels the pointer may move between the two presses

// True when this left press is the second of a double click: the same window, soon enough, near
// enough. A third press starts a new pair.
bool IsDoubleClick(HWND target, POINT p) {
  QueueState& q = Queue();
  const uint64_t now = host::NowMs();
  const bool twice = q.lastDownWindow == target && now - q.lastDownMs <= kDoubleClickMs &&
                     std::abs(p.x - q.lastDownAt.x) <= kDoubleClickSlop &&
                     std::abs(p.y - q.lastDownAt.y) <= kDoubleClickSlop;
  q.lastDownWindow = twice ? nullptr : target;
  q.lastDownMs = now;
  q.lastDownAt = p;
  return twice;
}

int VirtualKeyOf(const host::Event& e) {
  switch (e.scan) {
    case 0x01:
      return VK_ESCAPE;
    case 0x0E:
      return VK_BACK;
    case 0x0F:
      return VK_TAB;
    case 0x1C:
      return VK_RETURN;
    case 0x39:
      return VK_SPACE;
    case 0x47:
      return VK_HOME;
    case 0x48:
      return VK_UP;
    case 0x49:
      return VK_PRIOR;
    case 0x4B:
      return VK_LEFT;
    case 0x4D:
      return VK_RIGHT;
    case 0x4F:
      return VK_END;
    case 0x50:
      return VK_DOWN;
    case 0x51:
      return VK_NEXT;
    case 0x52:
      return VK_INSERT;
    case 0x53:
      return VK_DELETE;
    case 0x57:
    case host::kScanF11:
      return VK_F1 + 10;
    case 0x58:
    case host::kScanF12:
      return VK_F1 + 11;
    default:
      break;
  }
  if (e.scan >= 0x3B && e.scan <= 0x44) return VK_F1 + (e.scan - 0x3B);
  unsigned char c = e.ch;
  // Alt gives no character and Ctrl a control code: the key's own character names it then.
  if (c < 0x20) {
    host::PcKey plain;
    if (host::PcKeyFromScan(e.scan, 0, plain) && plain.ch >= 0x20) c = plain.ch;
  }
  if (std::isalpha(c)) return std::toupper(c);
  if (std::isdigit(c)) return c;
  static const char kShiftedDigits[] = ")!@#$%^&*(";
  for (int i = 0; i < 10; ++i) {
    if (c == static_cast<unsigned char>(kShiftedDigits[i])) return '0' + i;
  }
  static const struct {
    char a, b;
    int vk;
  } kOem[] = {{';', ':', 0xBA},  {'=', '+', 0xBB}, {',', '<', 0xBC}, {'-', '_', 0xBD},
              {'.', '>', 0xBE},  {'/', '?', 0xBF}, {'`', '~', 0xC0}, {'[', '{', 0xDB},
              {'\\', '|', 0xDC}, {']', '}', 0xDD}, {'\'', '"', 0xDE}};
  for (const auto& o : kOem) {
    if (c == static_cast<unsigned char>(o.a) || c == static_cast<unsigned char>(o.b)) return o.vk;
  }
  return 0;
}

void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, uint8_t ch = 0, uint8_t mods = 0) {
  QueuedMessage q;
  q.msg.hwnd = hwnd;
  q.msg.message = message;
  q.msg.wParam = wParam;
  q.msg.lParam = lParam;
  q.msg.time = static_cast<DWORD>(host::NowMs());
  host::PointerPosition(q.msg.pt.x, q.msg.pt.y);
  q.ch = ch;
  q.mods = mods;
  Queue().posted.push_back(q);
}

bool Matches(const MSG& m, HWND hwnd, UINT low, UINT high) {
  if (hwnd != nullptr && m.hwnd != hwnd) {
    bool child = false;
    for (HWND w = m.hwnd; w != nullptr && IsLive(w); w = w->parent) child |= w == hwnd;
    if (!child) return false;
  }
  if (low == 0 && high == 0) return true;
  return m.message >= low && m.message <= high;
}

// A push button of the window whose text, without its & marker, is the one asked for.
HWND FindButton(HWND top, std::string_view text) {
  if (!IsLive(top)) return nullptr;
  HWND loose = nullptr;
  for (HWND child : top->children) {
    if (child->kind != ControlKind::Button || !child->visible || !child->enabled) continue;
    if ((child->style & 0x0F) > BS_DEFPUSHBUTTON) continue;
    const std::string label = StripMnemonic(child->text);
    if (label == text) return child;
    if (loose == nullptr && SameIgnoringCase(label, text)) loose = child;
  }
  return loose;
}

void Complain(const std::string& line) {
  LogUi(line);
  std::fprintf(stderr, "win16: %s\n", line.c_str());
}

// Presses the button a "press" or "answer" verb names, when the active window has it. Otherwise
// false, with the reason it could not be pressed yet.
bool TryPressVerb(std::string_view verb, std::string_view text, std::string& reason) {
  HWND top = ActiveTopLevel();
  if (!IsLive(top)) {
    reason = "no active window";
    return false;
  }
  if (verb == "answer" && !top->isMessageBox) {
    reason = "no message box is active (active: " + QuoteForLog(top->text) + ")";
    return false;
  }
  HWND button = FindButton(top, text);
  if (button == nullptr) {
    reason = "no such button in " + QuoteForLog(top->text);
    return false;
  }
  Post(button, BM_CLICK, 0, 0);
  return true;
}

void PressVerb(std::string_view verb, std::string_view text) {
  std::string reason;
  if (TryPressVerb(verb, text, reason)) return;
  // Not there yet: the verb waits for its button, and the script's later lines wait behind it.
  WaitingVerb& w = Queue().waiting;
  w.active = true;
  w.verb = std::string(verb);
  w.text = std::string(text);
  w.sinceMs = host::NowMs();
}

enum class VerbProgress : uint8_t { None, Pressed, Waiting };

// A waiting verb tried again. It gives up once the program waits for input with the button still
// missing (nothing but input could bring it now), or after kVerbPatienceMs of virtual time.
VerbProgress RetryWaitingVerb(bool programWaits) {
  WaitingVerb& w = Queue().waiting;
  if (!w.active) return VerbProgress::None;
  std::string reason;
  if (TryPressVerb(w.verb, w.text, reason)) {
    w.active = false;
    return VerbProgress::Pressed;
  }
  if (programWaits || host::NowMs() - w.sinceMs >= kVerbPatienceMs) {
    w.active = false;
    Complain(w.verb + " " + QuoteForLog(w.text) + " failed: " + reason);
    return VerbProgress::None;
  }
  return VerbProgress::Waiting;
}

void RouteMouse(const host::Event& e) {
  UserState& u = User();
  const POINT p{e.x, e.y};
  HWND target = IsLive(u.capture) ? u.capture : WindowFromPoint(p);
  if (target == nullptr) return;
  HWND top = TopLevelOf(target);
  if (!top->enabled) {
    // A window held by a modal box: the press beeps and the box comes to the front.
    if (e.type == host::EventType::MouseDown) {
      MessageBeep(0);
      if (HWND modal = TopMostEnabledWindow(); modal != nullptr && modal != u.active) {
        ActivateWindow(modal);
      }
    }
    return;
  }
  // A menu takes presses without taking the activation from its window.
  if (e.type == host::EventType::MouseDown && u.active != top && top->kind != ControlKind::Menu) {
    ActivateWindow(top);
  }
  if (!IsLive(target)) return;
  // Disabled controls pass nothing on.
  if (!target->enabled && target != u.capture) return;
  const RECT client = ClientScreenRect(target);
  if (target != u.capture && !PtInRect(&client, p)) {
    // Outside the client area only a left press means something: on the system-menu box (a
    // second one soon after the first is a double click) or elsewhere on the frame.
    if (e.type != host::EventType::MouseDown || e.button != host::MouseButton::Left) return;
    const RECT box = SystemMenuBoxRect(top);
    const WPARAM part = PtInRect(&box, p) ? HTSYSMENU : HTCAPTION;
    const bool twice = IsDoubleClick(top, p) && part == HTSYSMENU;
    Post(top, twice ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN, part, MAKELPARAM(p.x, p.y));
    return;
  }
  const LPARAM where = MAKELPARAM(p.x - client.left, p.y - client.top);
  UINT keys = (e.mods & host::kModShift) != 0 ? MK_SHIFT : 0;
  if ((e.mods & host::kModCtrl) != 0) keys |= MK_CONTROL;
  switch (e.type) {
    case host::EventType::MouseMove:
      Post(target, WM_MOUSEMOVE, keys, where);
      break;
    case host::EventType::MouseDown:
      if (e.button == host::MouseButton::Left) {
        const bool wantsDouble = (target->wndClass->wc.style & CS_DBLCLKS) != 0;
        const bool twice = IsDoubleClick(target, p) && wantsDouble;
        Post(target, twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, keys | MK_LBUTTON, where);
      }
      if (e.button == host::MouseButton::Right) Post(target, WM_RBUTTONDOWN, keys, where);
      break;
    case host::EventType::MouseUp:
      if (e.button == host::MouseButton::Left) Post(target, WM_LBUTTONUP, keys, where);
      if (e.button == host::MouseButton::Right) Post(target, WM_RBUTTONUP, keys, where);
      break;
    default:
      break;
  }
}

// Stops the beep once its time is up; true while one still sounds.
bool BeepSounding() {
  QueueState& q = Queue();
  if (q.beepEndsMs == 0) return false;
  if (host::NowMs() < q.beepEndsMs) return true;
  q.beepEndsMs = 0;
  host::SetTone(0);
  return false;
}

// True when the host has an event that could still come: without a backend nothing ever will.
bool WaitForHost() {
  FlushScreenChanges();
  host::Event e;
  const uint64_t before = host::NowMs();
  // A sounding beep is stopped on time, whether an event comes first or not.
  const uint64_t deadline =
      BeepSounding() ? std::min(Queue().beepEndsMs, before + 3'600'000) : before + 3'600'000;
  const bool got = host::WaitEvent(e, deadline);
  BeepSounding();
  if (got) {
    QueueHostEvent(e);
    return true;
  }
  return host::NowMs() != before;
}

}  // namespace

void QueueHostEvent(const host::Event& e) {
  UserState& u = User();
  switch (e.type) {
    case host::EventType::Key: {
      HWND target = IsLive(u.focus) ? u.focus : u.active;
      if (!IsLive(target)) return;
      uint8_t ch = e.ch;
      const int vk = VirtualKeyOf(e);
      if (vk == 0 && ch == 0) return;
      LPARAM info = 1 | (static_cast<LPARAM>(e.scan) << 16);
      if ((e.mods & host::kModAlt) != 0) {
        // With Alt held a key is a system key: its character (for mnemonics) comes as WM_SYSCHAR.
        host::PcKey plain;
        ch = host::PcKeyFromScan(e.scan, 0, plain) ? plain.ch : 0;
        info |= 1L << 29;
        Post(target, WM_SYSKEYDOWN, static_cast<WPARAM>(vk), info, ch, e.mods);
        Post(target, WM_SYSKEYUP, static_cast<WPARAM>(vk), info | (3L << 30), 0, e.mods);
        break;
      }
      Post(target, WM_KEYDOWN, static_cast<WPARAM>(vk), info, ch, e.mods);
      Post(target, WM_KEYUP, static_cast<WPARAM>(vk), info | (3L << 30), 0, e.mods);
      break;
    }
    case host::EventType::MouseMove:
    case host::EventType::MouseDown:
    case host::EventType::MouseUp:
      RouteMouse(e);
      break;
    case host::EventType::Close: {
      // The whole machine goes: every window hears that the machine shuts down, then the active one
      // is closed; the modal loops close theirs (RunModalLoop).
      if (!u.shuttingDown) {
        u.shuttingDown = true;
        LogUi("shutting down");
        const std::vector<HWND> windows = u.zOrder;
        for (HWND w : windows) {
          if (IsLive(w)) SendMessage(w, WM_ENDSESSION, TRUE, 0);
        }
      }
      if (IsLive(u.active)) Post(u.active, WM_CLOSE, 0, 0);
      break;
    }
    case host::EventType::Command: {
      if (e.verb == "press" || e.verb == "answer") {
        PressVerb(e.verb, e.argument);
        break;
      }
      auto found = Queue().verbs.find(e.verb);
      if (found != Queue().verbs.end() && found->second) {
        found->second(e.argument);
      } else {
        Complain("script verb " + QuoteForLog(e.verb) + " has no handler");
      }
      break;
    }
  }
}

void RemoveMessagesFor(HWND hwnd) {
  auto& posted = Queue().posted;
  posted.erase(std::remove_if(posted.begin(), posted.end(),
                              [hwnd](const QueuedMessage& q) { return q.msg.hwnd == hwnd; }),
               posted.end());
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd != nullptr && !IsLive(hwnd)) return FALSE;
  Post(hwnd, message, wParam, lParam);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  Queue().quitPosted = true;
  Queue().quitCode = exitCode;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsLive(hwnd) || hwnd->proc == nullptr) return 0;
  return hwnd->proc(hwnd, message, wParam, lParam);
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
  Win16InitDesktop();
  QueueState& q = Queue();
  for (;;) {
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
      if (!Matches(it->msg, hwnd, filterMin, filterMax)) continue;
      if (msg != nullptr) *msg = it->msg;
      if ((remove & PM_REMOVE) != 0) {
        const UINT m = it->msg.message;
        if (m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP) {
          q.keyMods = it->mods;
          q.lastKey = it->msg;
          q.lastKeyChar = it->ch;
        }
        q.posted.erase(it);
      }
      return TRUE;
    }
    if (q.quitPosted && hwnd == nullptr && (filterMin == 0 || filterMin <= WM_QUIT) &&
        (filterMax == 0 || filterMax >= WM_QUIT)) {
      if ((remove & PM_REMOVE) != 0) q.quitPosted = false;
      if (msg != nullptr) *msg = {nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, 0, {}};
      return TRUE;
    }
    if (filterMin <= WM_PAINT && (filterMax == 0 || filterMax >= WM_PAINT)) {
      HWND dirty = NextWindowToPaint();
      if (dirty != nullptr && Matches({dirty, WM_PAINT, 0, 0, 0, {}}, hwnd, 0, 0)) {
        if (msg != nullptr) *msg = {dirty, WM_PAINT, 0, 0, static_cast<DWORD>(host::NowMs()), {}};
        return TRUE;
      }
    }
    // A verb waiting for its button holds the host's later events back; while it waits, a busy
    // program's polls take no virtual time.
    const VerbProgress verb = RetryWaitingVerb(false);
    if (verb == VerbProgress::Pressed) continue;
    FlushScreenChanges();
    if (verb == VerbProgress::Waiting) return FALSE;
    host::Event e;
    // While a beep sounds, a poll that finds nothing yields no further than its end (and at most
    // the millisecond a poll yields), so that the tone stops on time.
    const bool polled = BeepSounding()
                            ? host::WaitEvent(e, std::min(q.beepEndsMs, host::NowMs() + 1))
                            : host::PollEvent(e);
    BeepSounding();
    if (!polled) return FALSE;
    QueueHostEvent(e);
  }
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  MSG local;
  MSG* out = msg != nullptr ? msg : &local;
  for (;;) {
    if (PeekMessage(out, hwnd, filterMin, filterMax, PM_REMOVE)) return out->message != WM_QUIT;
    if (RetryWaitingVerb(true) != VerbProgress::None) continue;
    if (!WaitForHost()) {
      // No input can ever arrive: end the loop as a quit would rather than spin for ever.
      Queue().noInput = true;
      *out = {nullptr, WM_QUIT, 0, 0, 0, {}};
      return FALSE;
    }
  }
}

BOOL TranslateMessage(const MSG* msg) {
  if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  QueueState& q = Queue();
  if (msg->hwnd != q.lastKey.hwnd || msg->wParam != q.lastKey.wParam ||
      msg->lParam != q.lastKey.lParam || q.lastKeyChar == 0) {
    return FALSE;
  }
  // The character goes ahead of anything queued behind the key, as the keyboard driver does.
  QueuedMessage c;
  c.msg = *msg;
  c.msg.message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  c.msg.wParam = q.lastKeyChar;
  c.mods = q.keyMods;
  q.posted.push_front(c);
  q.lastKeyChar = 0;
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (msg == nullptr || !IsLive(msg->hwnd)) return 0;
  HWND hwnd = msg->hwnd;
  const LRESULT result = SendMessage(hwnd, msg->message, msg->wParam, msg->lParam);
  // A window procedure that leaves its update area alone would be asked to paint for ever.
  if (msg->message == WM_PAINT && IsLive(hwnd)) ValidateRect(hwnd, nullptr);
  return result;
}

short GetKeyState(int virtualKey) {
  const uint8_t mods = Queue().keyMods;
  bool down = false;
  if (virtualKey == VK_SHIFT) down = (mods & host::kModShift) != 0;
  if (virtualKey == VK_CONTROL) down = (mods & host::kModCtrl) != 0;
  if (virtualKey == VK_MENU) down = (mods & host::kModAlt) != 0;
  return down ? static_cast<short>(0x8000) : 0;
}

DWORD GetTickCount() {
  return static_cast<DWORD>(host::NowMs());
}

void MessageBeep(UINT /*type*/) {
  LogUi("beep");
  // 60 ms of tone without holding the caller: the message loop's polls and waits stop it when its
  // time is up. A beep while one sounds lasts 60 ms from the later one.
  host::SetTone(880);
  Queue().beepEndsMs = host::NowMs() + 60;
}

void RunModalLoop(HWND dialog, const bool* done) {
  while (IsLive(dialog) && !*done) {
    // Once the machine shuts down, a modal dialog or box is closed as by Escape, the moment it
    // runs.
    if (User().shuttingDown && !dialog->closedByShutdown) {
      dialog->closedByShutdown = true;
      SendMessage(dialog, WM_CLOSE, 0, 0);
      continue;
    }
    MSG msg;
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      // The quit belongs to the loop outside this one.
      if (!Queue().noInput) PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
}

void RegisterScriptVerb(std::string_view verb, ScriptVerbHandler handler) {
  Queue().verbs[std::string(verb)] = std::move(handler);
}

void ResetMessageQueue() {
  QueueState fresh;
  fresh.verbs = std::move(Queue().verbs);
  Queue() = std::move(fresh);
}

host::Options Win16HostOptions(host::Options options) {
  const auto add = [](std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  for (const char* verb : {"press", "answer", "disk"}) add(options.extraVerbs, verb);
  for (const auto& [verb, handler] : Queue().verbs) add(options.extraVerbs, verb);
  add(options.logFiles, "ui.log");
  return options;
}
