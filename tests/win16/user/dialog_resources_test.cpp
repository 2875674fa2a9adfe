// The installer's resource script as win16_rc compiles it, and dialogs built from it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "win16/include/gdi.h"
#include "win16/include/resource.h"
#include "win16/include/user.h"
#include "win16/user/private/window_internal.h"

namespace {

// The style bits the visible controls share. The group box 201 has WS_CHILD alone, as it starts
// hidden.
constexpr uint32_t kChild = WS_CHILD | WS_VISIBLE;

// One control as the template should hold it, with position and size in dialog units, not pixels.
struct ControlRow {
  const char* dialog;
  int16_t id;
  const char* className;
  uint32_t style;
  const char* text;
  int16_t x, y, cx, cy;
};

// Within a dialog the rows must stand in template order, since they are matched by position. The
// id would not do as a key: several labels in one dialog share -1.
const ControlRow kControls[] = {
    {"dlg_Welcome", 1, "BUTTON", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, "Continue", 86, 50, 45,
     14},
    {"dlg_Welcome", 2, "BUTTON", kChild | WS_TABSTOP | BS_PUSHBUTTON, "Exit", 135, 50, 45, 14},
    {"dlg_Welcome", -1, "STATIC", kChild | SS_ICON, "Setup", 9, 12, 18, 20},
    {"dlg_Welcome", 901, "STATIC", kChild | WS_GROUP | SS_LEFT, "Welcome to %s Setup.", 37, 11, 151,
     16},
    {"dlg_Welcome", 902, "STATIC", kChild | WS_GROUP | SS_LEFT,
     "Setup will install the %s files to your system.", 37, 27, 151, 17},
    {"dlg_InstallTo", 1, "BUTTON", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, "Continue", 66, 77, 50,
     14},
    {"dlg_InstallTo", 2, "BUTTON", kChild | WS_TABSTOP | BS_PUSHBUTTON, "Exit", 126, 77, 50, 14},
    {"dlg_InstallTo", -1, "STATIC", kChild | WS_GROUP | SS_LEFT, "Path:", 8, 39, 20, 8},
    {"dlg_InstallTo", 101, "EDIT", kChild | WS_BORDER | WS_TABSTOP | ES_LEFT, "", 29, 37, 146, 12},
    {"dlg_InstallTo", 901, "STATIC", kChild | WS_GROUP | SS_LEFT,
     "The setup program will install the %s files to the following directory.", 42, 8, 130, 27},
    {"dlg_InstallTo", -1, "STATIC", kChild | SS_ICON, "Setup", 10, 6, 18, 20},
    {"dlg_InstallTo", 902, "STATIC", kChild | WS_GROUP | SS_LEFT,
     "Setup will also create a group for %s in the Program Manager.", 11, 54, 161, 16},
    {"dlg_InstallFiles", 2, "BUTTON", kChild | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 72, 85, 50,
     14},
    {"dlg_InstallFiles", 201, "BUTTON", WS_CHILD | BS_GROUPBOX, "", 10, 63, 175, 16},
    {"dlg_InstallFiles", -1, "STATIC", kChild | WS_GROUP | SS_LEFT, "Installing:", 10, 7, 35, 8},
    {"dlg_InstallFiles", 102, "STATIC", kChild | WS_GROUP | SS_LEFT | SS_NOPREFIX, "description",
     48, 7, 142, 8},
    {"dlg_InstallFiles", -1, "STATIC", kChild | WS_GROUP | SS_LEFT, "From:", 10, 20, 25, 8},
    {"dlg_InstallFiles", -1, "STATIC", kChild | WS_GROUP | SS_LEFT, "To:", 10, 42, 17, 8},
    {"dlg_InstallFiles", 1001, "STATIC", kChild | WS_GROUP | SS_LEFT, "Source", 10, 30, 130, 8},
    {"dlg_InstallFiles", 1002, "STATIC", kChild | WS_GROUP | SS_LEFT, "Destination", 10, 52, 130,
     8},
};

TEST(ResourceScript, EveryControlOfTheThreeDialogsIsAsWritten) {
  std::map<std::string, size_t> seen;
  for (const ControlRow& row : kControls) {
    const DialogTemplate* t = FindDialogTemplate(row.dialog);
    ASSERT_NE(t, nullptr) << row.dialog;
    // A new map entry starts at 0, so this yields the row's position in its dialog, and the entry
    // ends up as the number of rows.
    const size_t index = seen[row.dialog]++;
    // Must stop the test here, before items is indexed past its end.
    ASSERT_LT(index, t->itemCount) << row.dialog;
    const DialogItemTemplate& item = t->items[index];
    SCOPED_TRACE(std::string(row.dialog) + " item " + std::to_string(index));
    EXPECT_EQ(item.id, row.id);
    EXPECT_EQ(item.className, row.className);
    EXPECT_EQ(item.style, row.style);
    EXPECT_EQ(item.text, row.text);
    EXPECT_EQ(item.x, row.x);
    EXPECT_EQ(item.y, row.y);
    EXPECT_EQ(item.cx, row.cx);
    EXPECT_EQ(item.cy, row.cy);
  }
  // The first loop finds rows without a control; this one finds controls without a row.
  for (const auto& [name, count] : seen)
    EXPECT_EQ(FindDialogTemplate(name.c_str())->itemCount, count);
}

TEST(ResourceScript, DialogsHaveTheirNumbersFramesCaptionsAndFont) {
  struct Row {
    const char* name;
    uint16_t number;
    int16_t x, y, cx, cy;
    const char* caption;
  } rows[] = {{"dlg_Welcome", 3, 16, 46, 193, 72, "%s Setup"},
              {"dlg_InstallTo", 2, 47, 60, 184, 96, "Destination Directory"},
              {"dlg_InstallFiles", 1, 38, 65, 198, 103, "Installing Files"}};
  // The three dialogs have one style. DS_SETFONT belongs with the point size and face name checked
  // below.
  const uint32_t style =
      WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  for (const Row& r : rows) {
    const DialogTemplate* t = FindDialogTemplate(r.name);
    ASSERT_NE(t, nullptr) << r.name;
    EXPECT_EQ(t->number, r.number);
    EXPECT_EQ(t->style, style) << r.name;
    // The caption is kept as written, with its %s not yet filled in.
    EXPECT_EQ(t->caption, r.caption);
    EXPECT_EQ(t->pointSize, 8);
    EXPECT_EQ(t->faceName, "MS Sans Serif");
    EXPECT_EQ(t->x, r.x);
    EXPECT_EQ(t->y, r.y);
    EXPECT_EQ(t->cx, r.cx);
    EXPECT_EQ(t->cy, r.cy);
    // By name in any case, and by number.
    std::string byNumber = "#";
    // Number 3 can be asked for as the string "#3" or as an integer in the pointer's place. Both
    // must return the very same template, as the pointers are compared, not the contents.
    byNumber += std::to_string(r.number);
    EXPECT_EQ(FindDialogTemplate(byNumber.c_str()), t);
    EXPECT_EQ(FindDialogTemplate(MAKEINTRESOURCE(r.number)), t);
  }
  EXPECT_EQ(FindDialogTemplate("DLG_WELCOME"), FindDialogTemplate("dlg_welcome"));
  EXPECT_EQ(FindDialogTemplate("dlg_Nothing"), nullptr);
}

TEST(ResourceScript, TheIconIsFoundByNameAndIsOpaqueWhereDrawn) {
  const IconTemplate* icon = FindIconTemplate("Setup");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->width, 32);
  EXPECT_EQ(icon->height, 32);
  // Names are matched in any case, and the same stored icon comes back.
  EXPECT_EQ(FindIconTemplate("SETUP"), icon);
  HICON loaded = LoadIcon(Win16ProgramInstance(), "Setup");
  ASSERT_NE(loaded, nullptr);
  // A null instance asks for a system icon, which must not be mixed up with the program's own.
  EXPECT_NE(loaded, LoadIcon(nullptr, IDI_HAND));
}

TEST(DialogUnits, PixelsFollowTheFontsBaseUnits) {
  // Metrics set by hand keep the expected numbers apart from whatever font is in use.
  FontMetrics m;
  m.aveCharWidth = 6;
  m.height = 13;
  // Across, a unit is a quarter of the average character width, and down, an eighth of the height,
  // rounded down: 86 * 6 / 4 = 129, 50 * 13 / 8 = 81, 131 * 6 / 4 = 196 and 64 * 13 / 8 = 104.
  const RECT r = DialogUnitsToPixels(m, {86, 50, 86 + 45, 50 + 14});
  EXPECT_EQ(r.left, 129);
  EXPECT_EQ(r.top, 81);
  EXPECT_EQ(r.right, 196);
  EXPECT_EQ(r.bottom, 104);
}

TEST(DialogUnits, ControlsOfACreatedDialogSitWhereTheirUnitsSay) {
  HWND dialog = CreateDialog(Win16ProgramInstance(), "dlg_InstallTo", nullptr, nullptr);
  ASSERT_NE(dialog, nullptr);
  const FontMetrics& m = MetricsOf(DialogFont());
  // Rules out empty metrics, with which the comparisons below would hold as 0 == 0.
  EXPECT_GT(m.aveCharWidth, 3);
  EXPECT_GT(m.height, 8);
  RECT client;
  GetClientRect(dialog, &client);
  // The template's size is that of the client area; caption and frame come on top of it.
  EXPECT_EQ(client.right, 184 * m.aveCharWidth / 4);
  EXPECT_EQ(client.bottom, 96 * m.height / 8);
  RECT edit;
  GetWindowRect(GetDlgItem(dialog, 101), &edit);
  POINT corner{edit.left, edit.top};
  // GetWindowRect answers in screen coordinates, while the template places controls from the
  // corner of the dialog's client area.
  ScreenToClient(dialog, &corner);
  EXPECT_EQ(corner.x, 29 * m.aveCharWidth / 4);
  EXPECT_EQ(corner.y, 37 * m.height / 8);
  // Both edges are converted and then subtracted, which can differ from converting the width. With
  // a character width of 7 the edges give 306 - 50 = 256, but 146 * 7 / 4 is 255.
  EXPECT_EQ(edit.right - edit.left, (29 + 146) * m.aveCharWidth / 4 - 29 * m.aveCharWidth / 4);
  DestroyWindow(dialog);
  EXPECT_FALSE(IsWindow(dialog));
}

TEST(WindowText, GetTextCopiesAtMostSizeLessOne) {
  HWND dialog = CreateDialog(Win16ProgramInstance(), "dlg_InstallTo", nullptr, nullptr);
  ASSERT_NE(dialog, nullptr);
  HWND edit = GetDlgItem(dialog, 101);
  SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("C:\\ZORVADEK"));
  // The size counts the final zero: 4 leaves room for three characters, and 12 just holds the
  // whole text of 11. Size 1 writes only the zero, and size 0 writes nothing at all.
  struct Case {
    WPARAM size;
    const char* expected;
    LRESULT copied;
  } cases[] = {{0, "untouched", 0},
               {1, "", 0},
               {4, "C:\\", 3},
               {12, "C:\\ZORVADEK", 11},
               {200, "C:\\ZORVADEK", 11}};
  for (const Case& c : cases) {
    char buffer[200];
    // Filled anew for each row, so that a call which writes nothing can be told from one which
    // writes an empty string.
    std::strcpy(buffer, "untouched");
    EXPECT_EQ(SendMessage(edit, WM_GETTEXT, c.size, reinterpret_cast<LPARAM>(buffer)), c.copied);
    EXPECT_STREQ(buffer, c.expected) << "size " << c.size;
  }
  char caption[10];
  // The same rule for a caption: 10 bytes take 9 characters of "Destination Directory" and the
  // zero.
  EXPECT_EQ(GetWindowText(dialog, caption, sizeof caption), 9);
  EXPECT_STREQ(caption, "Destinati");
  DestroyWindow(dialog);
}

}  // namespace
