// Windows: classes, creation and destruction, the z-order, frames and captions, invalid areas,
// focus and activation. Every window draws straight into the host's picture, clipped to the area
// of it that no window above covers.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

#include "win16/include/ascii_case.h"
#include "win16/private/module_reset.h"
#include "win16/user/private/window_internal.h"

namespace {

constexpr int kDialogFrame = 4;   // outer black line, two lines of frame colour, inner black line
constexpr int kCaptionBand = 18;  // the caption's coloured band
constexpr int kCaptionHeight = kCaptionBand + 1;  // and the black line under it

// The handles are plain pointers to the records. Validity is decided by looking the pointer up
// here, without reading through it, so a handle to a destroyed window can still be tested.
std::unordered_set<const WindowRecord*> liveWindows;
std::vector<std::unique_ptr<WindowRecord>>
    deadWindows;  // kept so that a stale handle never aliases

// Integer atoms are refused and names compare without regard to case. The records are held by
// unique_ptr, so the returned pointer survives growth of the class list, but not UnregisterClass
// or ResetWindows.
const ClassRecord* FindClass(LPCSTR name) {
  if (name == nullptr || IS_INTRESOURCE(name)) return nullptr;
  for (auto& c : User().classes) {
    if (SameIgnoringCase(c->name, name)) return c.get();
  }
  return nullptr;
}

bool IsTopLevel(HWND hwnd) {
  return (hwnd->style & WS_CHILD) == 0;
}

// WS_CAPTION combines WS_BORDER and WS_DLGFRAME, so both bits have to be present. A plain non-zero
// test would give every bordered window a caption.
bool HasCaption(DWORD style) {
  return (style & WS_CAPTION) == WS_CAPTION;
}

// The last test picks out WS_DLGFRAME without WS_BORDER, that is, a dialog frame with no caption.
// Child windows never get the thick frame, whatever their style bits say.
bool HasThickFrame(HWND hwnd) {
  if (!IsTopLevel(hwnd)) return false;
  return (hwnd->style & DS_MODALFRAME) != 0 || (hwnd->style & WS_THICKFRAME) != 0 ||
         (hwnd->style & WS_CAPTION) == WS_DLGFRAME;
}

// Widths of the non-client parts: left, top, right, bottom.
RECT FrameInsets(HWND hwnd) {
  // A captioned window with DS_MODALFRAME gets {4, 23, 4, 4}, where 23 is the frame of 4 plus the
  // caption of 19. A child with WS_BORDER gets 1 on each side. PaintFrame and ClientScreenRect
  // both build on these numbers, so the drawn frame and the client area must change together.
  const int border = HasThickFrame(hwnd) ? kDialogFrame : (hwnd->style & WS_BORDER) != 0 ? 1 : 0;
  const int caption = IsTopLevel(hwnd) && HasCaption(hwnd->style) ? kCaptionHeight : 0;
  return {border, border + caption, border, border};
}

// The window itself counts as the first link. The walk follows parent and not owner, so a hidden
// owner does not hide the windows it owns.
bool AllAncestorsVisible(HWND hwnd) {
  for (HWND w = hwnd; w != nullptr; w = w->parent) {
    if (!w->visible) return false;
  }
  return true;
}

// Children keep their rectangles in screen coordinates too, so moving a window has to shift its
// whole subtree by the same amount.
void OffsetTree(HWND hwnd, int dx, int dy) {
  OffsetRect(&hwnd->rect, dx, dy);
  for (HWND child : hwnd->children) OffsetTree(child, dx, dy);
}

// Marks a screen area of a window (and of its children) as needing paint.
void InvalidateScreenArea(HWND hwnd, const RECT& screen) {
  RECT whole;
  // No overlap also ends the descent, so the children of a window outside the area are not
  // visited.
  if (!IntersectRect(&whole, &hwnd->rect, &screen)) return;
  const RECT client = ClientScreenRect(hwnd);
  RECT inside;
  IntersectRect(&inside, &whole, &client);
  // If the client area does not contain the whole overlap, some of the damage lies on the frame.
  // For a window {100,100,300,200} with a thick frame and caption, the client is
  // {104,123,296,196}. Damage {90,110,150,150} overlaps as {100,110,150,150}, of which
  // {104,123,150,150} is client, so the frame is marked and the update becomes {0,0,46,27}.
  if (inside.left != whole.left || inside.top != whole.top || inside.right != whole.right ||
      inside.bottom != whole.bottom) {
    hwnd->frameDirty = true;
  }
  if (!IsRectEmpty(&inside)) {
    OffsetRect(&inside, -client.left, -client.top);
    // The update rectangle is in client coordinates and means something only while hasUpdate is
    // set. For the first damage the new rectangle is joined with itself, so an old value cannot
    // leak in.
    UnionRect(&hwnd->update, hwnd->hasUpdate ? &hwnd->update : &inside, &inside);
    hwnd->hasUpdate = true;
    hwnd->eraseNeeded = true;
  }
  for (HWND child : hwnd->children) InvalidateScreenArea(child, screen);
}

void InvalidateWhole(HWND hwnd) {
  InvalidateScreenArea(hwnd, hwnd->rect);
}

// A parent is found before its children, so its background is painted before theirs. A hidden
// window hides its whole subtree from the search.
HWND FindPaintable(HWND hwnd) {
  if (!hwnd->visible) return nullptr;
  if (hwnd->hasUpdate) return hwnd;
  for (HWND child : hwnd->children) {
    if (HWND w = FindPaintable(child); w != nullptr) return w;
  }
  return nullptr;
}

void PaintFramesOf(HWND hwnd) {
  if (!hwnd->visible) return;
  if (hwnd->frameDirty) PaintFrame(hwnd);
  // A parent still to be painted would erase over its children's borders (nothing clips them
  // out of its paint): the children's frames wait until it has painted.
  if (hwnd->hasUpdate && (hwnd->style & WS_CLIPCHILDREN) == 0) return;
  for (HWND child : hwnd->children) PaintFramesOf(child);
}

// Menus are top-level windows as well, but their opening and closing stays out of the log.
bool IsLoggedKind(HWND hwnd) {
  return IsTopLevel(hwnd) && hwnd->kind != ControlKind::Menu;
}

std::string KindName(HWND hwnd) {
  if (hwnd->isMessageBox) return "msgbox";
  if (hwnd->kind == ControlKind::Dialog) return "dialog";
  return "window";
}

void DestroyTree(HWND hwnd);

void ForgetWindow(HWND hwnd) {
  UserState& u = User();
  if (u.focus == hwnd) u.focus = nullptr;
  if (u.capture == hwnd) u.capture = nullptr;
  RemoveMessagesFor(hwnd);
  liveWindows.erase(hwnd);
  auto it = std::find_if(u.windows.begin(), u.windows.end(),
                         [hwnd](const auto& p) { return p.get() == hwnd; });
  if (it != u.windows.end()) {
    // The record moves to deadWindows before its slot is erased, so callers further up, such as
    // DestroyWindow, can go on using the pointer. The active window, the z-order and the parent's
    // child list are not touched here; DestroyWindow puts those right afterwards.
    deadWindows.push_back(std::move(*it));
    u.windows.erase(it);
  }
}

void DestroyTree(HWND hwnd) {
  // Set before the first message, so that a DestroyWindow call for the same window from its own
  // handler returns FALSE instead of starting over.
  hwnd->destroying = true;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  // A copy, because handlers may destroy children and change the list during the loop; the IsLive
  // test then skips those already gone. The parent hears WM_DESTROY while its children still exist
  // and WM_NCDESTROY after they are gone.
  const std::vector<HWND> children = hwnd->children;
  for (HWND child : children) {
    if (IsLive(child)) DestroyTree(child);
  }
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  ForgetWindow(hwnd);
}

// Puts a top-level window at the top of the z-order with the windows it owns (and theirs) above
// it in their order, since owned windows always stay in front of their owner. A window that moved
// is painted again.
void RaiseToTop(HWND hwnd) {
  auto& z = User().zOrder;
  std::vector<HWND> raised{hwnd};
  // The list grows while it is walked, so windows owned by owned windows are collected too. The
  // search for duplicates keeps each window in it once.
  for (size_t i = 0; i < raised.size(); ++i) {
    for (HWND w : z) {
      if (w->owner == raised[i] && std::find(raised.begin(), raised.end(), w) == raised.end()) {
        raised.push_back(w);
      }
    }
  }
  // The back of the vector is the top of the screen. The rest keep their order, then comes hwnd,
  // then what it owns: with D owned by A, raising A turns [A, D, B] into [B, A, D].
  std::vector<HWND> order;
  for (HWND w : z) {
    if (std::find(raised.begin(), raised.end(), w) == raised.end()) order.push_back(w);
  }
  order.push_back(hwnd);
  for (HWND w : z) {
    if (w != hwnd && std::find(raised.begin(), raised.end(), w) != raised.end()) order.push_back(w);
  }
  for (size_t i = 0; i < order.size(); ++i) {
    // Each slot is compared with the old order before z is replaced, so a window already in its
    // place is not painted again.
    const bool moved = i >= z.size() || z[i] != order[i];
    if (moved && order[i]->visible) InvalidateWhole(order[i]);
  }
  z = std::move(order);
}

// Caption, frame and system-menu box as Windows 3.1 drew them.
void PaintCaption(HWND hwnd, const Region& clip, bool active) {
  const RECT& w = hwnd->rect;
  const int b = HasThickFrame(hwnd) ? kDialogFrame : 1;
  // With a thick frame at 0,0 and a width of 200 the band is {4,4,196,22} and the black line takes
  // row 22. The client area then starts at row 23, the top inset from FrameInsets.
  RECT band{w.left + b, w.top + b, w.right - b, w.top + b + kCaptionBand};
  FillScreenRect(clip, {band.left, band.bottom, band.right, band.bottom + 1}, kRgbBlack);
  RECT textArea = band;
  if ((hwnd->style & WS_SYSMENU) != 0) {
    const RECT box{band.left, band.top, band.left + kCaptionBand, band.bottom};
    FillScreenRect(clip, box, kRgbFace);
    FillScreenRect(clip, {box.right, box.top, box.right + 1, box.bottom}, kRgbBlack);
    // The bar is three overlapping fills: the shadow one pixel down and right, a black 12 by 4
    // block over it, and a white core that leaves a one-pixel outline. The order matters, since
    // each fill covers part of the one before.
    const int mx = box.left + 3, my = box.top + (kCaptionBand - 5) / 2;
    FillScreenRect(clip, {mx + 1, my + 1, mx + 13, my + 5}, kRgbShadow);
    FillScreenRect(clip, {mx, my, mx + 12, my + 4}, kRgbBlack);
    FillScreenRect(clip, {mx + 1, my + 1, mx + 11, my + 3}, kRgbWhite);
    textArea.left = box.right + 1;
  }
  FillScreenRect(clip, textArea, active ? kRgbCaption : kRgbWhite);
  FontFace* font = SystemFont();
  const int tw = TextWidth(font, hwnd->text);
  // A title wider than its area starts at the left edge instead of at a negative offset, and
  // textClip cuts off its right end.
  const int tx = textArea.left + std::max(0, (textArea.right - textArea.left - tw) / 2);
  const int ty = textArea.top + (kCaptionBand - MetricsOf(font).height) / 2 + 1;
  Region textClip = clip;
  RegionIntersect(textClip, textArea);
  DrawTextRun(font, tx, ty, hwnd->text, active ? kRgbWhite : kRgbBlack, textClip);
}

}  // namespace

// Walks from the back of the z-order, the top. It chooses the next window to activate when the
// active one is hidden or destroyed.
HWND TopMostEnabledWindow() {
  const auto& z = User().zOrder;
  for (auto it = z.rbegin(); it != z.rend(); ++it) {
    if ((*it)->visible && (*it)->enabled) return *it;
  }
  return nullptr;
}

// The square where PaintCaption draws the system-menu box, worked out separately with the same
// border rule; a change to one must be made to the other. A window without such a box gives an
// empty rectangle.
RECT SystemMenuBoxRect(HWND hwnd) {
  if (!IsLive(hwnd) || !IsTopLevel(hwnd) || !HasCaption(hwnd->style) ||
      (hwnd->style & WS_SYSMENU) == 0) {
    return {};
  }
  const RECT& w = hwnd->rect;
  const int b = HasThickFrame(hwnd) ? kDialogFrame : 1;
  return {w.left + b, w.top + b, w.left + b + kCaptionBand, w.top + b + kCaptionBand};
}

// The state is built on the first call, so it does not depend on the order in which static objects
// of different files are set up.
UserState& User() {
  static UserState state;
  return state;
}

bool IsLive(HWND hwnd) {
  return hwnd != nullptr && liveWindows.count(hwnd) != 0;
}

// Only records the options. The host starts later, in Win16InitDesktop, which does nothing more
// once the desktop is ready, so this call has to come before that.
void StartHostOnFirstUse(const host::Options& options) {
  User().hostOptions = options;
  User().startHost = true;
}

void ResetWindows() {
  UserState& u = User();
  // The records stay allocated, as a destroyed window's do, so that a handle of the machine before
  // never aliases a window of the next one.
  for (auto& window : u.windows) deadWindows.push_back(std::move(window));
  liveWindows.clear();
  // The records must have been moved out by now, because this assignment destroys whatever the old
  // state still owns. It also clears desktopReady and the classes, so the next call that needs the
  // desktop sets it up again.
  u = UserState{};
}

void Win16InitDesktop() {
  UserState& u = User();
  if (u.desktopReady) return;
  // Set before the work starts, so that a nested call, such as the one RegisterClass makes,
  // returns at once instead of recursing.
  u.desktopReady = true;
  if (u.startHost) {
    u.startHost = false;
    host::Init(Win16HostOptions(u.hostOptions));
  }
  RegisterBuiltInClasses();
  FillScreenRect({{0, 0, host::kScreenWidth, host::kScreenHeight}},
                 {0, 0, host::kScreenWidth, host::kScreenHeight}, kRgbDesktop);
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
      return host::kScreenWidth;
    case SM_CYSCREEN:
      return host::kScreenHeight;
    case SM_CYCAPTION:
      // Gives 20, which equals the top inset of a captioned window with the thin border: 1 for the
      // border plus 19 for the caption and its line.
      return kCaptionHeight + 1;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return kDialogFrame;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_MOUSEPRESENT:
      return host::MousePresent() ? 1 : 0;
    default:
      return 0;
  }
}

// --- Classes -------------------------------------------------------------------------------------
ATOM RegisterClass(const WNDCLASS* wc) {
  Win16InitDesktop();
  // A class without a procedure or a usable name is refused, and so is a name already registered,
  // even when it differs only in case.
  if (wc == nullptr || wc->lpfnWndProc == nullptr || wc->lpszClassName == nullptr ||
      IS_INTRESOURCE(wc->lpszClassName) || wc->lpszClassName[0] == '\0' ||
      FindClass(wc->lpszClassName) != nullptr) {
    return 0;
  }
  auto c = std::make_unique<ClassRecord>();
  c->name = wc->lpszClassName;
  c->wc = *wc;
  // The copied structure still points at the caller's string, which may not outlive the call, so
  // it is redirected to the name the record owns.
  c->wc.lpszClassName = c->name.c_str();
  User().classes.push_back(std::move(c));
  return static_cast<ATOM>(0xC000 + User().classes.size());
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE /*instance*/) {
  const ClassRecord* c = FindClass(className);
  if (c == nullptr) return FALSE;
  // Windows hold a plain pointer to their class record, so the class cannot go while one in the
  // window list still uses it.
  for (auto& w : User().windows) {
    if (w->wndClass == c) return FALSE;
  }
  auto& classes = User().classes;
  classes.erase(
      std::find_if(classes.begin(), classes.end(), [c](const auto& p) { return p.get() == c; }));
  return TRUE;
}

// --- Creation and destruction --------------------------------------------------------------------
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE /*instance*/, void* /*param*/) {
  Win16InitDesktop();
  const ClassRecord* c = FindClass(className);
  if (c == nullptr) return nullptr;
  // A child needs a live parent. For other windows the parent may be null, but a handle that is
  // given must be live.
  if ((style & WS_CHILD) != 0 && !IsLive(parent)) return nullptr;
  if (parent != nullptr && !IsLive(parent)) return nullptr;

  auto record = std::make_unique<WindowRecord>();
  HWND hwnd = record.get();
  hwnd->wndClass = c;
  hwnd->proc = c->wc.lpfnWndProc;
  // Visibility is kept in its own field, which stays off until ShowWindow at the end. Leaving
  // WS_VISIBLE out of the stored style prevents two answers to the same question.
  hwnd->style = style & ~WS_VISIBLE;
  hwnd->enabled = (style & WS_DISABLED) == 0;
  hwnd->text = windowName != nullptr ? windowName : "";
  // The default position resets y as well, and the default width below replaces the height, so in
  // both cases the caller's second value is ignored.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) {
    width = host::kScreenWidth;
    height = host::kScreenHeight;
  }
  if ((style & WS_CHILD) != 0) {
    hwnd->parent = parent;
    // For a child the menu argument carries the control's number, the one GetDlgItem looks for.
    hwnd->id = static_cast<int>(reinterpret_cast<intptr_t>(menu));
    const RECT pc = ClientScreenRect(parent);
    // The caller's position is relative to the parent's client area, but the record stores screen
    // coordinates. With the parent's client at 104,123, a child at 10,5 gets its corner at
    // 114,128.
    hwnd->rect = {pc.left + x, pc.top + y, pc.left + x + width, pc.top + y + height};
  } else {
    // An owner is always a top-level window: if a child is passed as parent, the window that
    // contains it becomes the owner.
    hwnd->owner = parent != nullptr ? TopLevelOf(parent) : nullptr;
    hwnd->rect = {x, y, x + width, y + height};
  }
  if (SameIgnoringCase(c->name, "BUTTON")) hwnd->kind = ControlKind::Button;
  if (SameIgnoringCase(c->name, "STATIC")) hwnd->kind = ControlKind::Static;
  if (SameIgnoringCase(c->name, "EDIT")) hwnd->kind = ControlKind::Edit;

  UserState& u = User();
  // The window has to be registered and linked before WM_CREATE, because its handler may already
  // use the handle and the functions here refuse one that is not live.
  u.windows.push_back(std::move(record));
  liveWindows.insert(hwnd);
  if (hwnd->parent != nullptr)
    hwnd->parent->children.push_back(hwnd);
  else
    u.zOrder.push_back(hwnd);

  // An answer of -1 cancels the creation. The handler may also have destroyed the window itself,
  // which the IsLive test after this catches.
  if (SendMessage(hwnd, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!IsLive(hwnd)) return nullptr;
  // The program's first window names the host's window and gives it its icon.
  if (!u.iconSet && IsTopLevel(hwnd)) {
    u.iconSet = true;
    if (IsLiveGdiObject(c->wc.hIcon) && c->wc.hIcon->kind == GdiKind::Icon) {
      host::SetWindowIcon(c->wc.hIcon->width, c->wc.hIcon->height, c->wc.hIcon->argb.data());
    }
    host::SetWindowTitle(hwnd->text);
  }
  // Tests the caller's style, since the bit was removed from the stored one.
  if ((style & WS_VISIBLE) != 0) ShowWindow(hwnd, SW_SHOWNORMAL);
  return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
  if (!IsLive(hwnd) || hwnd->destroying) return FALSE;
  UserState& u = User();
  const bool top = IsTopLevel(hwnd);
  // Owned windows go first, as Windows destroys them with their owner.
  if (top) {
    // Works on a copy because each nested DestroyWindow changes the z-order, and tests IsLive
    // because one of them may have taken further windows with it.
    const std::vector<HWND> z = u.zOrder;
    for (HWND w : z) {
      if (w != hwnd && IsLive(w) && w->owner == hwnd) DestroyWindow(w);
    }
  }
  // Visibility, area and active state are all read before anything changes; after DestroyTree they
  // could no longer be relied on.
  const bool wasVisible = hwnd->visible && AllAncestorsVisible(hwnd);
  if (top && wasVisible && IsLoggedKind(hwnd) && !hwnd->isMessageBox) {
    LogUi("close " + KindName(hwnd) + " " + QuoteForLog(hwnd->text));
  }
  const RECT area = hwnd->rect;
  HWND parent = hwnd->parent;
  // Hidden before the messages go out, so VisibleRegion is empty for this window and its children
  // while they are being destroyed.
  hwnd->visible = false;
  const bool wasActive = u.active == hwnd;
  DestroyTree(hwnd);
  if (parent != nullptr && IsLive(parent)) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
  }
  // The handle is only compared here, not used as a window. It must leave the z-order before the
  // next active window is chosen and before the area is exposed.
  u.zOrder.erase(std::remove(u.zOrder.begin(), u.zOrder.end(), hwnd), u.zOrder.end());
  if (wasActive) {
    u.active = nullptr;
    HWND next = TopMostEnabledWindow();
    if (next != nullptr) ActivateWindow(next);
  }
  // Comes last, when the window no longer covers anything, so that the desktop and the windows
  // behind it are marked where it stood.
  if (wasVisible) ExposeScreenRect(area);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  return IsLive(hwnd) ? TRUE : FALSE;
}
BOOL IsWindowVisible(HWND hwnd) {
  return IsLive(hwnd) && AllAncestorsVisible(hwnd);
}
BOOL IsWindowEnabled(HWND hwnd) {
  return IsLive(hwnd) && hwnd->enabled;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  if (!IsLive(hwnd)) return FALSE;
  // The result tells whether the window was disabled before the call, not whether the call
  // succeeded. For a dead handle it is FALSE too.
  const bool wasDisabled = !hwnd->enabled;
  if (hwnd->enabled != (enable != 0)) {
    hwnd->enabled = enable != 0;
    // A disabled window cannot keep the focus, whether it holds it itself or, as a top-level
    // window, through a control inside it. The focus is cleared directly, without WM_KILLFOCUS.
    if (!hwnd->enabled && User().focus != nullptr &&
        (User().focus == hwnd || TopLevelOf(User().focus) == hwnd)) {
      User().focus = nullptr;
    }
    SendMessage(hwnd, WM_ENABLE, enable, 0);
    if (!IsTopLevel(hwnd)) InvalidateWhole(hwnd);
  }
  return wasDisabled ? TRUE : FALSE;
}

// --- Geometry ------------------------------------------------------------------------------------
RECT ClientScreenRect(HWND hwnd) {
  const RECT in = FrameInsets(hwnd);
  RECT r{hwnd->rect.left + in.left, hwnd->rect.top + in.top, hwnd->rect.right - in.right,
         hwnd->rect.bottom - in.bottom};
  // A window smaller than its frame gets an empty client area instead of an inverted rectangle.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// Follows parent links only, so an owned window is its own top level. Null gives null.
HWND TopLevelOf(HWND hwnd) {
  while (hwnd != nullptr && hwnd->parent != nullptr) hwnd = hwnd->parent;
  return hwnd;
}

void GetWindowRect(HWND hwnd, RECT* rect) {
  if (rect == nullptr) return;
  *rect = IsLive(hwnd) ? hwnd->rect : RECT{};
}

void GetClientRect(HWND hwnd, RECT* rect) {
  if (rect == nullptr) return;
  if (!IsLive(hwnd)) {
    *rect = {};
    return;
  }
  const RECT c = ClientScreenRect(hwnd);
  *rect = {0, 0, c.right - c.left, c.bottom - c.top};
}

void ScreenToClient(HWND hwnd, POINT* point) {
  if (point == nullptr || !IsLive(hwnd)) return;
  const RECT c = ClientScreenRect(hwnd);
  point->x -= c.left;
  point->y -= c.top;
}

void ClientToScreen(HWND hwnd, POINT* point) {
  if (point == nullptr || !IsLive(hwnd)) return;
  const RECT c = ClientScreenRect(hwnd);
  point->x += c.left;
  point->y += c.top;
}

BOOL SetWindowPos(HWND hwnd, HWND /*insertAfter*/, int x, int y, int cx, int cy, UINT flags) {
  if (!IsLive(hwnd)) return FALSE;
  const RECT old = hwnd->rect;
  RECT now = old;
  if ((flags & SWP_NOMOVE) == 0) {
    int sx = x, sy = y;
    // A child's position is relative to its parent's client area, while a top-level window's is
    // already in screen coordinates.
    if (hwnd->parent != nullptr) {
      const RECT pc = ClientScreenRect(hwnd->parent);
      sx += pc.left;
      sy += pc.top;
    }
    OffsetRect(&now, sx - old.left, sy - old.top);
  }
  if ((flags & SWP_NOSIZE) == 0) {
    // The size is applied after the move, so it is measured from the new corner. Negative sizes
    // count as zero.
    now.right = now.left + std::max(0, cx);
    now.bottom = now.top + std::max(0, cy);
  }
  const bool visible = hwnd->visible && AllAncestorsVisible(hwnd);
  const bool changed = now.left != old.left || now.top != old.top || now.right != old.right ||
                       now.bottom != old.bottom;
  if (changed) {
    const int dx = now.left - old.left, dy = now.top - old.top;
    // Children move by the shift of the top-left corner. A change of size alone gives 0,0 and
    // leaves them where they are.
    for (HWND child : hwnd->children) OffsetTree(child, dx, dy);
    hwnd->rect = now;
    if (visible && (flags & SWP_NOREDRAW) == 0) {
      // The new rectangle must be in place first: the exposed area is worked out from the current
      // window rectangles, and the old one would still seem covered.
      ExposeScreenRect(old);
      InvalidateWhole(hwnd);
    }
    SendMessage(hwnd, WM_MOVE, 0, 0);
  }
  auto& z = User().zOrder;
  // The insertAfter argument is not used. Without SWP_NOZORDER a top-level window goes to the top,
  // unless it is already there.
  if ((flags & SWP_NOZORDER) == 0 && IsTopLevel(hwnd) && !z.empty() && z.back() != hwnd) {
    RaiseToTop(hwnd);
  }
  if ((flags & SWP_SHOWWINDOW) != 0) {
    ShowWindow(hwnd, (flags & SWP_NOACTIVATE) != 0 ? SW_SHOWNA : SW_SHOW);
  }
  if ((flags & SWP_HIDEWINDOW) != 0) ShowWindow(hwnd, SW_HIDE);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

HWND GetLastActivePopup(HWND owner) {
  if (!IsLive(owner)) return nullptr;
  const auto& z = User().zOrder;
  // The answer comes from the z-order and not from a record of activations: the topmost visible
  // window owned directly by owner, or owner itself when there is none.
  for (auto it = z.rbegin(); it != z.rend(); ++it) {
    if ((*it)->visible && (*it)->owner == owner) return *it;
  }
  return owner;
}

HWND GetParent(HWND hwnd) {
  if (!IsLive(hwnd)) return nullptr;
  // A child gives its parent, and a top-level window its owner, which may be null.
  return hwnd->parent != nullptr ? hwnd->parent : hwnd->owner;
}

HWND GetDlgItem(HWND dialog, int id) {
  if (!IsLive(dialog)) return nullptr;
  // Looks at direct children only. If two share a number, the one created first is returned.
  for (HWND child : dialog->children) {
    if (child->id == id) return child;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  return IsLive(hwnd) ? hwnd->id : 0;
}

namespace {
HWND ChildAt(HWND hwnd, POINT p) {
  // The last child in the list counts as the top one, so the search runs backwards. It then
  // descends into the match, so the result is the deepest visible window at the point, disabled
  // ones included.
  for (auto it = hwnd->children.rbegin(); it != hwnd->children.rend(); ++it) {
    if ((*it)->visible && PtInRect(&(*it)->rect, p)) return ChildAt(*it, p);
  }
  return hwnd;
}
}  // namespace

HWND WindowFromPoint(POINT point) {
  const auto& z = User().zOrder;
  for (auto it = z.rbegin(); it != z.rend(); ++it) {
    if ((*it)->visible && PtInRect(&(*it)->rect, point)) return ChildAt(*it, point);
  }
  return nullptr;
}

Region VisibleRegion(HWND hwnd, bool clientOnly) {
  if (!IsLive(hwnd) || !AllAncestorsVisible(hwnd)) return {};
  RECT r = clientOnly ? ClientScreenRect(hwnd) : hwnd->rect;
  // Each ancestor's client area cuts the rectangle down, so a child never draws over its parent's
  // frame or outside it.
  for (HWND p = hwnd->parent; p != nullptr; p = p->parent) {
    const RECT pc = ClientScreenRect(p);
    IntersectRect(&r, &r, &pc);
  }
  const RECT screen{0, 0, host::kScreenWidth, host::kScreenHeight};
  IntersectRect(&r, &r, &screen);
  Region region;
  if (!IsRectEmpty(&r)) region.push_back(r);
  const auto& z = User().zOrder;
  auto it = std::find(z.begin(), z.end(), TopLevelOf(hwnd));
  if (it != z.end()) {
    // Entries after the window's own top level lie above it, and their full rectangles are
    // removed. With the window at {0,0,100,100} and one above at {50,0,150,100}, {0,0,50,100}
    // remains. Overlapping siblings are not taken out.
    for (++it; it != z.end(); ++it) {
      if ((*it)->visible) RegionSubtract(region, (*it)->rect);
    }
  }
  if ((hwnd->style & WS_CLIPCHILDREN) != 0) {
    for (HWND child : hwnd->children) {
      if (child->visible) RegionSubtract(region, child->rect);
    }
  }
  return region;
}

// --- Showing and painting ------------------------------------------------------------------------
BOOL ShowWindow(HWND hwnd, int cmdShow) {
  if (!IsLive(hwnd)) return FALSE;
  const bool was = hwnd->visible;
  UserState& u = User();
  // Hiding and showing both return whether the window was visible before. Hiding a hidden window
  // does nothing, so no second close line reaches the log.
  if (cmdShow == SW_HIDE) {
    if (!was) return FALSE;
    if (IsTopLevel(hwnd) && IsLoggedKind(hwnd) && !hwnd->isMessageBox) {
      LogUi("close " + KindName(hwnd) + " " + QuoteForLog(hwnd->text));
    }
    hwnd->visible = false;
    if (u.focus != nullptr && (u.focus == hwnd || TopLevelOf(u.focus) == hwnd)) u.focus = nullptr;
    // Runs after visible is cleared, since ExposeScreenRect counts visible windows as covering the
    // area.
    ExposeScreenRect(hwnd->rect);
    if (u.active == hwnd) {
      u.active = nullptr;
      if (HWND next = TopMostEnabledWindow(); next != nullptr) ActivateWindow(next);
    }
    return TRUE;
  }
  if (!was) {
    hwnd->visible = true;
    InvalidateWhole(hwnd);
    if (IsTopLevel(hwnd)) {
      RaiseToTop(hwnd);
      if (IsLoggedKind(hwnd) && !hwnd->isMessageBox) LogUi(DescribeForLog(hwnd));
    }
  }
  // These commands show the window without taking the activation from the current one.
  const bool activate = cmdShow != SW_SHOWNA && cmdShow != SW_SHOWNOACTIVATE &&
                        cmdShow != SW_SHOWMINNOACTIVE && cmdShow != SW_MINIMIZE;
  if (IsTopLevel(hwnd) && activate && hwnd->enabled) ActivateWindow(hwnd);
  return was ? TRUE : FALSE;
}

// Callers change visibility, position or z-order first and then call this. What no visible window
// covers is filled with the desktop colour at once, while the windows are only marked and painted
// later. A covered window may be marked too; its visible region keeps it from drawing over the one
// above.
void ExposeScreenRect(const RECT& rect) {
  UserState& u = User();
  Region desktop{rect};
  RegionIntersect(desktop, {0, 0, host::kScreenWidth, host::kScreenHeight});
  for (HWND w : u.zOrder) {
    if (w->visible) RegionSubtract(desktop, w->rect);
  }
  FillScreenRect(desktop, rect, kRgbDesktop);
  for (HWND w : u.zOrder) {
    if (w->visible) InvalidateScreenArea(w, rect);
  }
}

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (hwnd == nullptr) {
    // A null window means all top-level windows, each with its whole client area.
    for (HWND w : User().zOrder) InvalidateRect(w, nullptr, erase);
    return;
  }
  if (!IsLive(hwnd)) return;
  const RECT client = ClientScreenRect(hwnd);
  RECT screen = client;
  if (rect != nullptr) {
    screen = *rect;
    OffsetRect(&screen, client.left, client.top);
    IntersectRect(&screen, &screen, &client);
  }
  if (IsRectEmpty(&screen)) return;
  RECT local = screen;
  OffsetRect(&local, -client.left, -client.top);
  UnionRect(&hwnd->update, hwnd->hasUpdate ? &hwnd->update : &local, &local);
  hwnd->hasUpdate = true;
  // The flag is only ever switched on here, so a later call without erase does not cancel an erase
  // still waiting.
  if (erase) hwnd->eraseNeeded = true;
  // Without WS_CLIPCHILDREN the parent paints over its children, so they repaint after it.
  if ((hwnd->style & WS_CLIPCHILDREN) == 0) {
    for (HWND child : hwnd->children) InvalidateScreenArea(child, screen);
  }
}

void ValidateRect(HWND hwnd, const RECT* /*rect*/) {
  if (!IsLive(hwnd)) return;
  // The whole pending update is dropped, whatever rectangle is passed.
  hwnd->hasUpdate = false;
  hwnd->eraseNeeded = false;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL /*erase*/) {
  if (!IsLive(hwnd) || !hwnd->hasUpdate) {
    if (rect != nullptr) *rect = {};
    return FALSE;
  }
  if (rect != nullptr) *rect = hwnd->update;
  return TRUE;
}

HWND NextWindowToPaint() {
  // Frames are painted first across all visible windows, and then one window with a pending update
  // is returned, searching from the bottom of the z-order. The same window comes back on the next
  // call until its update is cleared, which BeginPaint or ValidateRect does.
  for (HWND w : User().zOrder) {
    if (w->visible) PaintFramesOf(w);
  }
  for (HWND w : User().zOrder) {
    if (HWND found = FindPaintable(w); found != nullptr) return found;
  }
  return nullptr;
}

void UpdateWindow(HWND hwnd) {
  if (!IsLive(hwnd) || !AllAncestorsVisible(hwnd)) return;
  PaintFramesOf(hwnd);
  if (hwnd->hasUpdate) SendMessage(hwnd, WM_PAINT, 0, 0);
  // A procedure may handle WM_PAINT without calling BeginPaint. Clearing the update here keeps
  // NextWindowToPaint from offering the same window over and over.
  if (IsLive(hwnd) && hwnd->hasUpdate) ValidateRect(hwnd, nullptr);
  if (!IsLive(hwnd)) return;
  // The children are copied because painting runs program code that may destroy some of them.
  const std::vector<HWND> children = hwnd->children;
  for (HWND child : children) {
    if (IsLive(child)) UpdateWindow(child);
  }
  FlushScreenChanges();
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  if (!IsLive(hwnd) || paint == nullptr) return nullptr;
  // The frame is painted before the client area, so that a repaint leaves no outdated border
  // around it.
  if (hwnd->frameDirty) PaintFrame(hwnd);
  const RECT client = ClientScreenRect(hwnd);
  RECT update = hwnd->hasUpdate ? hwnd->update : RECT{};
  Region clip = VisibleRegion(hwnd, true);
  RECT screenUpdate = update;
  // The update rectangle is relative to the client area and the region is in screen coordinates,
  // so it is shifted before the two are intersected.
  OffsetRect(&screenUpdate, client.left, client.top);
  RegionIntersect(clip, screenUpdate);
  HDC hdc = CreateScreenDc(hwnd, client.left, client.top, std::move(clip));
  if (hwnd->eraseNeeded) {
    HBRUSH background = hwnd->wndClass->wc.hbrBackground;
    // Uses the client-relative rectangle, because the device context already carries the client
    // origin.
    if (IsLiveGdiObject(background)) FillRect(hdc, &update, background);
  }
  // Cleared before the program draws, so an InvalidateRect during painting counts as new damage
  // and leads to another WM_PAINT.
  hwnd->hasUpdate = false;
  hwnd->eraseNeeded = false;
  *paint = {};
  paint->hdc = hdc;
  paint->rcPaint = update;
  paint->fErase = FALSE;
  return hdc;
}

void EndPaint(HWND /*hwnd*/, const PAINTSTRUCT* paint) {
  // The device context made by BeginPaint is freed here, so each successful BeginPaint needs its
  // EndPaint.
  if (paint != nullptr) FreeDc(paint->hdc);
}

void PaintFrame(HWND hwnd) {
  hwnd->frameDirty = false;
  const RECT in = FrameInsets(hwnd);
  if (in.left == 0 && in.top == 0) return;
  Region clip = VisibleRegion(hwnd, false);
  // With the client area removed, the full-size fills below can only touch the frame and the
  // caption.
  RegionSubtract(clip, ClientScreenRect(hwnd));
  const RECT& w = hwnd->rect;
  const bool active = TopLevelOf(hwnd) == User().active;
  if (HasThickFrame(hwnd)) {
    // The frame is built from filled rectangles, each inside the last: black stays visible in
    // pixel 0, the frame colour in pixels 1 and 2, black in pixel 3, and the client starts at 4.
    // In a window with a caption the last fill also covers the caption's rows, so PaintCaption has
    // to come after it.
    FillScreenRect(clip, w, kRgbBlack);
    RECT colour{w.left + 1, w.top + 1, w.right - 1, w.bottom - 1};
    FillScreenRect(clip, colour, active ? kRgbCaption : kRgbWhite);
    RECT inner{w.left + kDialogFrame - 1, w.top + kDialogFrame - 1, w.right - kDialogFrame + 1,
               w.bottom - kDialogFrame + 1};
    FillScreenRect(clip, inner, kRgbBlack);
  } else {
    FillScreenRect(clip, w, kRgbBlack);
  }
  if (IsTopLevel(hwnd) && HasCaption(hwnd->style)) PaintCaption(hwnd, clip, active);
}

// --- Focus and activation ------------------------------------------------------------------------
HWND GetActiveWindow() {
  return User().active;
}

HWND ActiveTopLevel() {
  return User().active;
}

void ActivateWindow(HWND hwnd) {
  UserState& u = User();
  if (!IsLive(hwnd) || u.active == hwnd) return;
  HWND old = u.active;
  if (IsLive(old)) {
    // The focused control is remembered per top-level window, so that it gets the focus back when
    // the window is activated again.
    if (u.focus != nullptr && TopLevelOf(u.focus) == old) old->lastFocus = u.focus;
    SendMessage(old, WM_ACTIVATE, 0, 0);
  }
  // Must be set before SetFocus is called below, which would otherwise find the window inactive
  // and activate it again.
  u.active = hwnd;
  RaiseToTop(hwnd);
  if (IsLive(old)) old->frameDirty = true;
  hwnd->frameDirty = true;
  SendMessage(hwnd, WM_ACTIVATE, 1, 0);
  // The WM_ACTIVATE handler may have destroyed the window or already placed the focus inside it;
  // in both cases nothing more is done. Otherwise the remembered control gets the focus, or the
  // window itself if that control is gone.
  if (IsLive(hwnd) && (u.focus == nullptr || TopLevelOf(u.focus) != hwnd)) {
    HWND target =
        IsLive(hwnd->lastFocus) && TopLevelOf(hwnd->lastFocus) == hwnd ? hwnd->lastFocus : hwnd;
    SetFocus(target);
  }
}

HWND SetActiveWindow(HWND hwnd) {
  HWND old = User().active;
  // A child, hidden or disabled window is ignored. The result is the previously active window
  // either way, so it does not show whether the call had an effect.
  if (IsLive(hwnd) && IsTopLevel(hwnd) && hwnd->visible && hwnd->enabled) ActivateWindow(hwnd);
  return old;
}

HWND GetFocus() {
  return User().focus;
}

HWND SetFocus(HWND hwnd) {
  UserState& u = User();
  HWND old = u.focus;
  if (hwnd == nullptr) {
    u.focus = nullptr;
    if (IsLive(old)) SendMessage(old, WM_KILLFOCUS, 0, 0);
    return old;
  }
  if (!IsLive(hwnd) || !hwnd->enabled || hwnd == old) return old;
  HWND top = TopLevelOf(hwnd);
  if (!top->visible) {
    // Not on the screen yet: the window takes the focus once it is shown and activated.
    top->lastFocus = hwnd;
    return old;
  }
  if (!top->enabled) return old;
  if (u.active != top) {
    // The target is stored first because ActivateWindow reads lastFocus and calls SetFocus again,
    // this time with the window active. That inner call sets the focus and sends the messages.
    top->lastFocus = hwnd;
    ActivateWindow(top);
    return old;
  }
  // The new focus is in place before WM_KILLFOCUS goes out, so a handler that calls GetFocus sees
  // the new window.
  u.focus = hwnd;
  top->lastFocus = hwnd;
  if (IsLive(old)) SendMessage(old, WM_KILLFOCUS, 0, 0);
  // The handler of WM_KILLFOCUS may have moved the focus or destroyed this window. WM_SETFOCUS is
  // then left out, since it would no longer be true.
  if (IsLive(hwnd) && u.focus == hwnd) SendMessage(hwnd, WM_SETFOCUS, 0, 0);
  return old;
}

HWND SetCapture(HWND hwnd) {
  HWND old = User().capture;
  // A null or dead handle ends the capture.
  User().capture = IsLive(hwnd) ? hwnd : nullptr;
  return old;
}

void ReleaseCapture() {
  User().capture = nullptr;
}
HWND GetCapture() {
  return User().capture;
}

// --- Text and the default procedure --------------------------------------------------------------
void SetWindowText(HWND hwnd, LPCSTR text) {
  // The text goes through the window's own procedure and not straight into the record, so a
  // control can react to the change. Null is sent as an empty string.
  SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  // The size counts the closing null character. A negative one becomes 0, because it would turn
  // into a huge number as an unsigned WPARAM.
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(std::max(0, size)),
                                      reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsLive(hwnd)) return 0;
  switch (message) {
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      hwnd->text = text != nullptr ? text : "";
      if (IsTopLevel(hwnd)) {
        // A hidden window keeps the mark and gets its new caption when its frame is next painted.
        // A visible one with a caption is redrawn at once, without waiting for the message loop.
        hwnd->frameDirty = true;
        if (hwnd->visible && HasCaption(hwnd->style)) PaintFrame(hwnd);
      } else {
        InvalidateRect(hwnd, nullptr, TRUE);
        HWND top = TopLevelOf(hwnd);
        if (top->kind == ControlKind::Dialog && top->visible) {
          LogUi("settext dialog=" + QuoteForLog(top->text) + " id=" + std::to_string(hwnd->id) +
                " text=" + QuoteForLog(hwnd->text));
        }
      }
      return TRUE;
    }
    case WM_GETTEXT: {
      char* buffer = reinterpret_cast<char*>(lParam);
      if (buffer == nullptr || wParam == 0) return 0;
      // One place is kept for the null character: a buffer of 5 receives "Note" from "Notepad",
      // and the result is 4.
      const size_t n = std::min(hwnd->text.size(), static_cast<size_t>(wParam) - 1);
      std::memcpy(buffer, hwnd->text.data(), n);
      buffer[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(hwnd->text.size());
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Even with nothing to draw, this pair is needed: it erases the background and clears the
      // update, so that WM_PAINT does not keep coming.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETFONT:
      // A handle does not fit a 16-bit-era wParam here; the dialog manager sets fonts directly.
      if (lParam != 0) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the window the key belongs to (a dialog as its Cancel would).
      if (wParam == VK_F4) SendMessage(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSCHAR:
      // Alt+Space opens the system menu; any other Alt+letter that nothing took beeps.
      if (wParam == ' ') {
        SendMessage(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, ' ');
      } else {
        MessageBeep(0);
      }
      return 0;
    case WM_NCLBUTTONDOWN:
      if (wParam == HTSYSMENU) SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
      return 0;
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTSYSMENU) SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of the command are masked off, so 0xF063 still counts as SC_CLOSE,
      // 0xF060.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          // Closing passes through messages: SC_CLOSE becomes WM_CLOSE, and only the default
          // handling of that destroys the window. A procedure can stop it at either step, for
          // instance to ask about saving.
          SendMessage(hwnd, WM_CLOSE, 0, 0);
          break;
        case SC_KEYMENU:
        case SC_MOUSEMENU:
          if ((hwnd->style & WS_SYSMENU) != 0 &&
              TrackSystemMenu(hwnd) == static_cast<int>(SC_CLOSE)) {
            SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
          }
          break;
        default:
          break;
      }
      return 0;
    default:
      return 0;
  }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null procedures and dead windows give 0, so a stored procedure can be called without testing
  // the handle first.
  if (proc == nullptr || !IsLive(hwnd)) return 0;
  return proc(hwnd, message, wParam, lParam);
}

HINSTANCE Win16ProgramInstance() {
  // One module: the handle only has to be distinct from null; nothing reads through it.
  static char module;
  return reinterpret_cast<HINSTANCE>(&module);
}

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE /*instance*/) {
  // The procedure can be called as it is, so no new object is made and FreeProcInstance has
  // nothing to release.
  return proc;
}
void FreeProcInstance(FARPROC /*proc*/) {}

// --- ui.log --------------------------------------------------------------------------------------
void LogUi(std::string_view line) {
  host::LogLine("ui.log", line);
}

// Keeps a text on one log line: quotes and line feeds are escaped and carriage returns dropped, so
// a line break of \r\n appears as a single \n.
std::string QuoteForLog(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"')
      out += "\\\"";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      continue;
    else
      out += c;
  }
  return out + "\"";
}

std::string DescribeForLog(HWND hwnd) {
  std::string texts, buttons, edits;
  for (HWND child : hwnd->children) {
    if (!child->visible) continue;
    // The low four bits of a button's style hold its type. Only push buttons and default push
    // buttons are listed; check boxes, radio buttons and group boxes are not.
    if (child->kind == ControlKind::Button && (child->style & 0x0F) <= BS_DEFPUSHBUTTON) {
      if (!buttons.empty()) buttons += '|';
      buttons += StripMnemonic(child->text);
    } else if (child->kind == ControlKind::Static && (child->style & 0x0F) != SS_ICON) {
      // With SS_NOPREFIX an & is ordinary text and must stay, as it does on the screen.
      const std::string t =
          (child->style & SS_NOPREFIX) != 0 ? child->text : StripMnemonic(child->text);
      if (!texts.empty()) texts += '|';
      texts += t;
    } else if (child->kind == ControlKind::Edit) {
      if (!edits.empty()) edits += '|';
      edits += child->text;
    }
  }
  std::string line = "show " + KindName(hwnd) + " " + QuoteForLog(hwnd->text);
  // Only dialogs list their contents, in the order their controls were created, for example: show
  // dialog "Exit" texts="Save changes?" buttons="Yes|No". Edits appear only when at least one of
  // them holds text.
  if (hwnd->kind == ControlKind::Dialog) {
    line += " texts=" + QuoteForLog(texts);
    if (!edits.empty()) line += " edits=" + QuoteForLog(edits);
    line += " buttons=" + QuoteForLog(buttons);
  }
  return line;
}

// A window's device context: its client area, clipped to what no window above it covers.
HDC GetDC(HWND hwnd) {
  Win16InitDesktop();
  if (hwnd == nullptr) {
    // A null window gives a context for the whole screen, which no window's area limits.
    return CreateScreenDc(nullptr, 0, 0, {{0, 0, host::kScreenWidth, host::kScreenHeight}});
  }
  if (!IsLive(hwnd)) return nullptr;
  const RECT client = ClientScreenRect(hwnd);
  // The visible region is worked out at the time of the call. The caller gives the context back
  // with ReleaseDC.
  return CreateScreenDc(hwnd, client.left, client.top, VisibleRegion(hwnd, true));
}

int ReleaseDC(HWND /*hwnd*/, HDC hdc) {
  // A context that is no longer live gives 0 and is not freed a second time.
  if (!IsLiveDc(hdc)) return 0;
  FreeDc(hdc);
  return 1;
}
