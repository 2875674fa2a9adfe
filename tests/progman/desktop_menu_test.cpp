#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef ZORVADEK_BIN
#include <png.h>
#endif

#include <cctype>
#include <filesystem>
#include <sstream>

#include "tests/progman/desktop_menu_fixture.h"

namespace {

// zorvadek-progman-GROUP-ITEM.desktop, both parts of letters, digits, '.' and '_' only.
bool IsSafeLauncherName(const std::string& name) {
  const std::string prefix = "zorvadek-progman-", suffix = ".desktop";
  if (name.rfind(prefix, 0) != 0 || name.size() <= prefix.size() + suffix.size() ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return false;
  }
  const std::string middle =
      name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  const size_t dash = middle.find('-');
  if (dash == 0 || dash == std::string::npos || dash + 1 == middle.size()) return false;
  for (size_t i = 0; i < middle.size(); ++i) {
    const char c = middle[i];
    const bool safe = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_';
    if (!safe && i != dash) return false;
  }
  return true;
}

// "[Desktop Entry]" or KEY=VALUE.
bool IsDesktopLine(const std::string& line) {
  if (line == "[Desktop Entry]") return true;
  size_t key = 0;
  while (key < line.size() && std::isalpha(static_cast<unsigned char>(line[key]))) ++key;
  return key > 0 && key < line.size() && line[key] == '=';
}

class ProgmanMenus : public ScratchMenus {
 protected:
  void MakeProgram(const std::string& dosName) {
    std::ofstream(driveC + "/GAMES/" + dosName) << "#!/bin/sh\nexit 0\n";
    ::chmod((driveC + "/GAMES/" + dosName).c_str(), 0644);
  }
  std::string Launcher(const std::string& name) const {
    return Read(folders.dataHome + "/applications/" + name);
  }
  std::string Menu(const std::string& group) const {
    return Read(folders.configHome + "/menus/applications-merged/zorvadek-progman-" + group +
                ".menu");
  }
};

size_t OpenFileCount() {
  const std::filesystem::directory_iterator fds("/proc/self/fd");
  return static_cast<size_t>(std::distance(begin(fds), end(fds)));
}

// Files written together: a failure at any of them leaves every file as it was, no temporary
// behind and no descriptor open, however far the others got.
TEST_F(ProgmanMenus, FilesWrittenTogetherAreAllOrNothing) {
  std::filesystem::create_directories(root + "/menus");
  std::ofstream(root + "/menus/old") << "before";
  const std::string missing = root + "/no-such-folder/file";
  const std::vector<std::vector<std::pair<std::string, std::string>>> cases = {
      {{root + "/menus/old", "after"}, {missing, "x"}},
      {{root + "/menus/a", "1"}, {root + "/menus/old", "after"}, {missing, "x"}},
      {{missing, "x"}, {root + "/menus/old", "after"}},
  };
  for (const auto& files : cases) {
    SCOPED_TRACE(files.size());
    const auto before = Snapshot();
    const size_t open = OpenFileCount();
    std::string error;
    EXPECT_FALSE(WriteFilesWhole(files, {}, error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(OpenFileCount(), open);
  }
  std::string error;
  ASSERT_TRUE(
      WriteFilesWhole({{root + "/menus/old", "after"}, {root + "/menus/a", "1"}}, {}, error))
      << error;
  EXPECT_EQ(Read(root + "/menus/old"), "after");
  EXPECT_EQ(Read(root + "/menus/a"), "1");
}

// What a Program Manager killed part-way left goes with the next write into its folder, unless a
// live copy holds the folder; a name not of our own files' shape stays.
TEST_F(ProgmanMenus, LeftoverTemporariesGoWhenNoCopyHoldsTheFolder) {
  std::filesystem::create_directories(root + "/menus");
  std::filesystem::create_directories(root + "/busy");
  for (const std::string& name :
       {root + "/menus/zorvadek-progman-G-A.desktop.Ab12Cd", root + "/menus/other.desktop.Ab12Cd",
        root + "/menus/zorvadek-progman-G.menu.old",
        root + "/busy/zorvadek-progman-G.menu.x1Y2z3"}) {
    std::ofstream(name) << "half";
  }
  // Another open of the folder with a shared lock stands for a live copy writing there.
  const int writer = ::open((root + "/busy").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::flock(writer, LOCK_SH), 0);
  std::string error;
  ASSERT_TRUE(WriteFilesWhole({{root + "/menus/a", "1"}, {root + "/busy/b", "2"}}, {}, error))
      << error;
  ::close(writer);
  EXPECT_FALSE(std::filesystem::exists(root + "/menus/zorvadek-progman-G-A.desktop.Ab12Cd"));
  EXPECT_TRUE(std::filesystem::exists(root + "/menus/other.desktop.Ab12Cd"));
  EXPECT_TRUE(std::filesystem::exists(root + "/menus/zorvadek-progman-G.menu.old"));
  EXPECT_TRUE(std::filesystem::exists(root + "/busy/zorvadek-progman-G.menu.x1Y2z3"));
}

TEST_F(ProgmanMenus, OneItemBecomesALauncherInItsOwnSubmenu) {
  MakeProgram("POKER.EXE");
  ASSERT_TRUE(Execute("[CreateGroup(Games)][AddItem(C:\\GAMES\\POKER.EXE,Poker)]"));

  EXPECT_EQ(Launchers(), std::vector<std::string>{"zorvadek-progman-Games-Poker.desktop"});
  std::string launcher = Launcher("zorvadek-progman-Games-Poker.desktop");
  EXPECT_EQ(launcher.rfind("[Desktop Entry]\n", 0), 0u);
  EXPECT_EQ(DesktopValue(launcher, "Type"), "Application");
  EXPECT_EQ(DesktopValue(launcher, "Name"), "Poker");
  EXPECT_EQ(ExecArguments(DesktopValue(launcher, "Exec")),
            std::vector<std::string>{driveC + "/GAMES/POKER.EXE"});
  EXPECT_EQ(DesktopValue(launcher, "Path"), driveC + "/GAMES");
  EXPECT_NE(DesktopValue(launcher, "Icon"), "<missing>");
  EXPECT_NE(DesktopValue(launcher, "Categories"), "<missing>");

  std::string directory =
      Read(folders.dataHome + "/desktop-directories/zorvadek-progman-Games.directory");
  EXPECT_EQ(DesktopValue(directory, "Type"), "Directory");
  EXPECT_EQ(DesktopValue(directory, "Name"), "Games");

  std::string menu = Menu("Games");
  EXPECT_NE(menu.find("<Name>Applications</Name>"), std::string::npos);
  EXPECT_NE(menu.find("<Directory>zorvadek-progman-Games.directory</Directory>"),
            std::string::npos);
  EXPECT_NE(menu.find("<Filename>zorvadek-progman-Games-Poker.desktop</Filename>"),
            std::string::npos);

  // A host program copied without its execute bit can be started from the launcher.
  struct stat st {};
  ASSERT_EQ(::stat((driveC + "/GAMES/POKER.EXE").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
}

TEST_F(ProgmanMenus, SeveralItemsInOrderAndASecondInstallReplacesByTitle) {
  for (const char* name : {"ONE.EXE", "TWO.EXE", "THREE.EXE"}) MakeProgram(name);
  const std::string text =
      "[CreateGroup(Games)][AddItem(C:\\GAMES\\ONE.EXE,First game)]"
      "[AddItem(C:\\GAMES\\TWO.EXE /FAST,Second game)][AddItem(C:\\GAMES\\THREE.EXE)]";
  ASSERT_TRUE(Execute(text));
  ASSERT_TRUE(Execute(text));  // what running the installer again sends

  const std::vector<std::string> expected{"zorvadek-progman-Games-First_game_",
                                          "zorvadek-progman-Games-Second_game_",
                                          "zorvadek-progman-Games-THREE.desktop"};
  std::vector<std::string> launchers = Launchers();
  ASSERT_EQ(launchers.size(), 3u);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(launchers[i].rfind(expected[i], 0), 0u) << launchers[i];
  EXPECT_EQ(launchers[2], expected[2]);

  std::string menu = Menu("Games");
  size_t first = menu.find(launchers[0]), second = menu.find(launchers[1]),
         third = menu.find(launchers[2]);
  EXPECT_TRUE(first < second && second < third && third != std::string::npos) << menu;

  std::string fast;
  for (const std::string& name : launchers) {
    if (name.find("Second") != std::string::npos) fast = Launcher(name);
  }
  EXPECT_EQ(ExecArguments(DesktopValue(fast, "Exec")),
            (std::vector<std::string>{driveC + "/GAMES/TWO.EXE", "/FAST"}));

  ProgmanState reloaded;
  std::string error;
  ASSERT_TRUE(LoadProgmanState(folders, reloaded, error)) << error;
  EXPECT_EQ(ListingOf(reloaded),
            "Games\n  First game = C:\\GAMES\\ONE.EXE\n  Second game = C:\\GAMES\\TWO.EXE /FAST\n"
            "  THREE = C:\\GAMES\\THREE.EXE\n");
}

TEST_F(ProgmanMenus, DeleteGroupTakesEveryFileAway) {
  MakeProgram("ONE.EXE");
  ASSERT_TRUE(Execute("[CreateGroup(Games)][AddItem(C:\\GAMES\\ONE.EXE,One)][CreateGroup(Other)]"));
  ASSERT_TRUE(Execute("[DeleteGroup(games)]"));
  EXPECT_TRUE(Launchers().empty());
  EXPECT_FALSE(std::filesystem::exists(folders.configHome +
                                       "/menus/applications-merged/zorvadek-progman-Games.menu"));
  EXPECT_FALSE(std::filesystem::exists(folders.dataHome +
                                       "/desktop-directories/zorvadek-progman-Games.directory"));
  EXPECT_TRUE(std::filesystem::exists(folders.configHome +
                                      "/menus/applications-merged/zorvadek-progman-Other.menu"));
}

// The installer sends a long group in several texts; the later ones hold only AddItem.
TEST_F(ProgmanMenus, ServedTextsAddToTheGroupAnEarlierTextCreated) {
  MakeProgram("ONE.EXE");
  MakeProgram("TWO.EXE");
  std::string error;
  ASSERT_TRUE(ServeExecuteText(folders, state,
                               "[CreateGroup(Games)][AddItem(C:\\GAMES\\ONE.EXE,One)]", error))
      << error;
  ASSERT_TRUE(ServeExecuteText(folders, state, "[AddItem(C:\\GAMES\\TWO.EXE,Two)]", error))
      << error;
  EXPECT_EQ(Launchers(), (std::vector<std::string>{"zorvadek-progman-Games-One.desktop",
                                                   "zorvadek-progman-Games-Two.desktop"}));
  EXPECT_NE(Menu("Games").find("zorvadek-progman-Games-Two.desktop"), std::string::npos);
}

TEST_F(ProgmanMenus, AServedTextSeesWhatAnotherProgramManagerWrote) {
  MakeProgram("ONE.EXE");
  ProgmanState other;
  std::string error;
  ASSERT_TRUE(ExecuteProgmanText(folders, other, "[CreateGroup(Games)]", error)) << error;
  ASSERT_TRUE(ServeExecuteText(folders, state, "[CreateGroup(Other)]", error)) << error;
  ASSERT_EQ(state.groups.size(), 2u);
  EXPECT_EQ(state.groups[0].name, "Games");
  EXPECT_EQ(state.groups[1].name, "Other");
}

TEST_F(ProgmanMenus, ADamagedStateFileRefusesAServedTextAndStaysAsItWas) {
  std::filesystem::create_directories(folders.dataHome + "/zorvadek-progman");
  std::ofstream(StateFilePath(folders)) << "not a group list\n";
  const auto before = Snapshot();
  std::string error;
  EXPECT_FALSE(ServeExecuteText(folders, state, "[CreateGroup(Games)]", error));
  EXPECT_NE(error.find("is not a group list"), std::string::npos) << error;
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ProgmanMenus, RefusedTextsLeaveEveryFileAsItWas) {
  MakeProgram("ONE.EXE");
  ASSERT_TRUE(Execute("[CreateGroup(Games)][AddItem(C:\\GAMES\\ONE.EXE,One)]"));
  const auto before = Snapshot();
  const char* refused[] = {
      "[CreateGroup(Evil)][AddItem(C:\\GAMES\\ONE.EXE,Two]",  // malformed: nothing runs
      "[DeleteGroup(Games)",
      "[DeleteGroup(NoSuchGroup)]",
      "[FormatDisk(C:)]",
      "[AddItem(C:\\..\\..\\..\\BIN\\SH,Shell)]",
      "[AddItem(Z:\\NOWHERE.EXE,Nowhere)]",
      "[AddItem(C:\\GAMES\\ONE.EXE\n/EVIL,Newline)]",
  };
  for (const char* text : refused) {
    EXPECT_FALSE(Execute(text)) << text;
    EXPECT_EQ(Snapshot(), before) << text;
  }
  // A command refused after good ones refuses the whole text: the group it began is not made, and
  // no .directory of it is left.
  EXPECT_FALSE(Execute("[CreateGroup(Later)][AddItem(C:\\GAMES\\ONE.EXE,Kept)][Unknown()]"));
  EXPECT_EQ(state.groups.size(), 1u);
  EXPECT_EQ(Snapshot(), before);
}

// A text file named as an item opens with the desktop's own opener, never with a Notepad of the
// build that made the launcher; a host program named .TXT still runs itself.
TEST_F(ProgmanMenus, ATextItemOpensWithTheDesktopsOpener) {
  Win16Settings settings;
  settings.notepadProgram = "/bin/cat";
  StartMachine(settings);
  std::ofstream(driveC + "/GAMES/README.TXT") << "Jokers are wild.\n";
  MakeProgram("TOOL.TXT");
  // A FIFO is no program to look into: it is never opened, so it holds nothing up.
  ASSERT_EQ(::mkfifo((driveC + "/GAMES/PIPE.TXT").c_str(), 0644), 0);
  ::alarm(10);
  ASSERT_TRUE(
      Execute("[CreateGroup(Games)][AddItem(C:\\GAMES\\README.TXT,Read Me)]"
              "[AddItem(C:\\GAMES\\TOOL.TXT,Tool)][AddItem(C:\\GAMES\\PIPE.TXT,Pipe)]"));
  ::alarm(0);
  EXPECT_EQ(
      ExecArguments(DesktopValue(
          Launcher("zorvadek-progman-Games-" + SafeNamePart("Read Me") + ".desktop"), "Exec")),
      (std::vector<std::string>{"xdg-open", driveC + "/GAMES/README.TXT"}));
  EXPECT_EQ(ExecArguments(DesktopValue(Launcher("zorvadek-progman-Games-Tool.desktop"), "Exec")),
            std::vector<std::string>{driveC + "/GAMES/TOOL.TXT"});
  ExpectValidDesktopFiles();
}

// Names come in the Windows character set and go out as UTF-8, in every file the desktop reads.
TEST_F(ProgmanMenus, WindowsCharactersReachTheDesktopAsUtf8) {
  MakeProgram("ONE.EXE");
  ASSERT_TRUE(
      Execute("[CreateGroup(Jeux \xE0 la carte)]"
              "[AddItem(C:\\GAMES\\ONE.EXE,Po\x80ker \xE9toil\xE9 \x93\x81\x94)]"));
  const std::string group = "zorvadek-progman-" + SafeNamePart("Jeux \xE0 la carte");
  EXPECT_EQ(
      DesktopValue(Read(folders.dataHome + "/desktop-directories/" + group + ".directory"), "Name"),
      "Jeux \u00E0 la carte");
  const std::vector<std::string> launchers = Launchers();
  ASSERT_EQ(launchers.size(), 1u);
  EXPECT_EQ(DesktopValue(Launcher(launchers[0]), "Name"),
            "Po\u20ACker \u00E9toil\u00E9 \u201C \u201D");
  ExpectValidDesktopFiles();
  EXPECT_EQ(ListingOf(state),
            "Jeux \u00E0 la carte\n  Po\u20ACker \u00E9toil\u00E9 \u201C\xC2\x81\u201D = "
            "C:\\GAMES\\ONE.EXE\n");
}

TEST_F(ProgmanMenus, HostileNamesEndInSafeFilesAndLaunchers) {
  const std::vector<std::string> names{"../../../escape",
                                       "quote\"s",
                                       "$(touch /tmp/pwned)",
                                       "`id`",
                                       "line\nbreak\r\tend",
                                       std::string(300, 'A'),
                                       ".hidden",
                                       "100%",
                                       "back\\slash",
                                       " leading blank",
                                       "semi;colon"};
  // A DOS name with the characters a shell or the Exec field would take for its own.
  const std::string program = "A$B`C%D.EXE";
  std::ofstream(driveC + "/GAMES/" + program) << "data";
  for (size_t i = 0; i < names.size(); ++i) {
    std::ostringstream text;
    auto quoted = [](const std::string& s) {
      std::string q = "\"";
      for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
      return q + "\"";
    };
    text << "[CreateGroup(" << quoted(names[i]) << ")][AddItem(C:\\GAMES\\" << program << ","
         << quoted(names[(i + 3) % names.size()]) << ")]";
    ASSERT_TRUE(Execute(text.str())) << i;
  }

  std::vector<std::string> launchers = Launchers();
  EXPECT_EQ(launchers.size(), names.size());
  std::vector<std::string> titles;
  for (const std::string& name : launchers) {
    EXPECT_TRUE(IsSafeLauncherName(name)) << name;
    EXPECT_LT(name.size(), 130u);
    std::string text = Launcher(name);
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);) EXPECT_TRUE(IsDesktopLine(l)) << l;
    std::vector<std::string> exec = ExecArguments(DesktopValue(text, "Exec"));
    EXPECT_EQ(exec, (std::vector<std::string>{"env", driveC + "/GAMES/" + program})) << text;
    titles.push_back(DesktopValue(text, "Name"));
  }
  std::sort(titles.begin(), titles.end());
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(titles, sorted);

  ExpectValidDesktopFiles();

  // Nothing outside the menu folders, the state file and the drive.
  for (const auto& [path, bytes] : Snapshot()) {
    const bool allowed = path.rfind("data/applications/", 0) == 0 ||
                         path.rfind("data/desktop-directories/zorvadek-progman-", 0) == 0 ||
                         path.rfind("config/menus/applications-merged/zorvadek-progman-", 0) == 0 ||
                         path == "data/zorvadek-progman/groups" || path.rfind("c/", 0) == 0;
    EXPECT_TRUE(allowed) << path;
  }
}

}  // namespace

#ifdef ZORVADEK_BIN
// The RGBA pixels of a PNG file; empty when it cannot be read.
std::vector<uint8_t> PngPixels(const std::string& path, png_uint_32& width, png_uint_32& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = image.width;
  height = image.height;
  return pixels;
}

// The game's picture as RGBA through the 16-colour icon palette.
std::vector<uint8_t> GameIconPixels() {
  static const uint32_t kPalette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                        0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                        0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  std::ifstream in(ZORVADEK_ICON_TXT);
  std::vector<uint8_t> pixels;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    for (char c : line) {
      const uint32_t rgb = kPalette[std::stoi(std::string(1, c), nullptr, 16)];
      pixels.insert(pixels.end(), {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                   static_cast<uint8_t>(rgb), 0xFF});
    }
  }
  return pixels;
}

// An item naming the game shows the game's own icon: its launcher names a PNG of the picture the
// program file carries, and the group's removal takes the icon away with the launcher.
TEST_F(ProgmanMenus, AnItemTakesTheIconOfTheProgramItNames) {
  std::filesystem::copy_file(ZORVADEK_BIN, driveC + "/GAMES/ZORVADEK.EXE");
  ASSERT_TRUE(Execute("[CreateGroup(Games)][AddItem(C:\\GAMES\\ZORVADEK.EXE,Poker)]"));
  const std::string icon = DesktopValue(Launcher("zorvadek-progman-Games-Poker.desktop"), "Icon");
  EXPECT_EQ(icon, folders.dataHome + "/icons/hicolor/32x32/apps/zorvadek-progman-Games-Poker.png");
  png_uint_32 width = 0, height = 0;
  EXPECT_EQ(PngPixels(icon, width, height), GameIconPixels());
  EXPECT_EQ(width, 32u);
  EXPECT_EQ(height, 32u);
  ExpectValidDesktopFiles();
  ASSERT_TRUE(Execute("[DeleteGroup(Games)]"));
  EXPECT_FALSE(std::filesystem::exists(icon));
}

// A program that carries no icon, or one it cannot give, gets the generic icon and its group is
// made all the same.
TEST_F(ProgmanMenus, AProgramWithoutAReadableIconGetsTheGenericOne) {
  const std::string game = Read(ZORVADEK_BIN);
  // Every copy of the picture's first row (the window's and the section's) gets a letter that is
  // no colour.
  std::string damaged = game;
  int copies = 0;
  for (size_t at = damaged.find("\n0000000000000000"); at != std::string::npos;
       at = damaged.find("\n0000000000000000", at + 1), ++copies) {
    damaged[at + 5] = 'Z';
  }
  ASSERT_GT(copies, 0);
  MakeProgram("SCRIPT.EXE");
  std::ofstream(driveC + "/GAMES/DAMAGED.EXE", std::ios::binary) << damaged;
  std::ofstream(driveC + "/GAMES/CUT.EXE", std::ios::binary) << game.substr(0, game.size() / 2);
  ASSERT_EQ(::mkfifo((driveC + "/GAMES/PIPE.EXE").c_str(), 0755), 0);
  ::alarm(10);
  ASSERT_TRUE(Execute(
      "[CreateGroup(Games)][AddItem(C:\\GAMES\\SCRIPT.EXE,Script)][AddItem(C:\\GAMES\\DAMAGED.EXE,"
      "Damaged)][AddItem(C:\\GAMES\\CUT.EXE,Cut)][AddItem(C:\\GAMES\\PIPE.EXE,Pipe)]"
      "[AddItem(C:\\GAMES\\MISSING.EXE,Missing)]"));
  ::alarm(0);
  for (const char* title : {"Script", "Damaged", "Cut", "Pipe", "Missing"}) {
    SCOPED_TRACE(title);
    EXPECT_EQ(
        DesktopValue(Launcher(std::string("zorvadek-progman-Games-") + title + ".desktop"), "Icon"),
        "applications-other");
  }
  EXPECT_FALSE(std::filesystem::exists(folders.dataHome + "/icons"));
}
#endif
