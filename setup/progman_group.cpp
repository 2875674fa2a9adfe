#include "setup/progman_group.h"

#include <cstring>

#include "setup/setup_globals.h"

namespace {

constexpr size_t kCommandLimit = 4098;
constexpr DWORD kExecuteTimeoutMs = 5000;

}  // namespace

// Program Manager reads an argument in double quotes as it stands, a doubled quote inside standing
// for one quote; anything else runs to the next comma or closing parenthesis. So a name holding one
// of , ( ) [ ] " is quoted, and every other one goes unchanged.
std::string ProgmanArgument(const std::string& text) {
  if (text.find_first_of(",()[]\"") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

// A long [Icons] section goes in several transactions rather than one cut short; AddItem adds to
// the group last created in the conversation, so the later ones need no CreateGroup of their own.
std::vector<std::string> BuildGroupCommands(size_t limit) {
  std::vector<std::string> commands;
  commands.push_back("[CreateGroup(" + ProgmanArgument(SetupInfo.GroupDescription) + ")]");
  for (const IconEntry* e = IconList.Head; e != nullptr; e = e->Next) {
    const std::string item =
        "[AddItem(" + ProgmanArgument(e->ProgramPath) + "," + ProgmanArgument(e->Title) + ")]";
    if (commands.back().size() + item.size() + 1 > limit) commands.emplace_back();
    commands.back() += item;
  }
  return commands;
}

GroupResult CreateProgmanGroup() {
  DWORD instance = 0;
  if (DdeInitialize(&instance, DdeCallback, APPCMD_CLIENTONLY, 0) != 0) return GroupNoDdeml;
  HSZ service = DdeCreateStringHandle(instance, "PROGMAN", CP_WINANSI);
  HSZ topic = DdeCreateStringHandle(instance, "PROGMAN", CP_WINANSI);
  if (service == nullptr || topic == nullptr) return GroupNoStringHandle;
  HCONV conversation = DdeConnect(instance, service, topic, nullptr);
  if (conversation == nullptr) return GroupNoConversation;

  GroupResult result = GroupMade;
  for (std::string& text : BuildGroupCommands(kCommandLimit)) {
    // A refused command or one left unanswered is a group that was not made.
    if (DdeClientTransaction(reinterpret_cast<LPBYTE>(text.data()),
                             static_cast<DWORD>(text.size() + 1), conversation, nullptr, CF_TEXT,
                             XTYP_EXECUTE, kExecuteTimeoutMs, nullptr) == nullptr) {
      result = GroupRefused;
      break;
    }
  }
  DdeDisconnect(conversation);
  return result;
}

HDDEDATA DdeCallback(UINT type, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) {
  if (type == XTYP_DISCONNECT) {
    MessageBox(nullptr, "DDE Disconnected, Restart Windows and try again.", "Setup",
               MB_OK | MB_ICONINFORMATION);
  }
  if (type == XTYP_DISCONNECT || type == XTYP_ERROR) {
    MessageBox(nullptr, "A critical DDE error has occured, Restart Windows and try again.", "Setup",
               MB_OK | MB_ICONINFORMATION);
  }
  return nullptr;
}

void ShowGroupError() {
  MessageBox(GetFocus(),
             "Program Manager group could not be created. Make sure that the Windows Program "
             "Manager is open and no other applications are active.",
             "Group Creation Error", MB_OK | MB_ICONINFORMATION);
}

void OfferReadMe() {
  char notepad[160] = {};
  GetWindowsDirectory(notepad, 128);
  const size_t length = std::strlen(notepad);
  if (length == 0 || notepad[length - 1] != '\\') std::strcat(notepad, "\\");
  std::strcat(notepad, "NOTEPAD.EXE");

  char parameter[160];
  wsprintf(parameter, "%s\\%s", SetupInfo.DestDir, SetupInfo.ReadMeFile);
  char text[300];
  wsprintf(text, "%s has been successfully installed.\nDo you wish to view %s?", SetupInfo.AppName,
           SetupInfo.ReadMeFile);
  if (MessageBox(nullptr, text, SetupInfo.ReadMeFile, MB_YESNO | MB_ICONQUESTION) == IDYES) {
    ShellExecute(nullptr, nullptr, notepad, parameter, nullptr, SW_SHOWNORMAL);
  }
}
