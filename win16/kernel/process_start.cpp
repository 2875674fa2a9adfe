#include "win16/include/process_start.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/host.h"
#include "win16/include/ascii_case.h"
#include "win16/include/drive_map.h"
#include "win16/private/module_reset.h"

extern char** environ;

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Every child started is reaped as soon as it ends, so that none lingers as a zombie while this
// program runs on (Program Manager, started on demand, quits once idle; Notepad when closed). The
// handler waits for these children only, never for another part's.
constexpr int kChildSlots = 64;
volatile sig_atomic_t childPids[kChildSlots];  // 0 free, a pid while it runs, -pid once reaped

void ReapChildren(int) {
  const int saved = errno;
  for (int i = 0; i < kChildSlots; ++i) {
    const pid_t pid = childPids[i];
    if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == pid) childPids[i] = -pid;
  }
  errno = saved;
}

void InstallReaper() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = ReapChildren;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
  ::sigaction(SIGCHLD, &action, nullptr);
}

// With SIGCHLD blocked: a slot for pid, a free one or one whose child was reaped.
void RememberChild(pid_t pid) {
  for (int i = 0; i < kChildSlots; ++i) {
    if (childPids[i] == -pid) childPids[i] = 0;  // an earlier child that had the same number
  }
  for (int i = 0; i < kChildSlots; ++i) {
    if (childPids[i] <= 0) {
      childPids[i] = pid;
      return;
    }
  }
}

bool servesStandIns = false;

bool HandedOn(const char* entry) {
  return std::strncmp(entry, "HEADLESS_SCRIPT=", 16) != 0 &&
         std::strncmp(entry, "HEADLESS_OUT=", 13) != 0;
}

}  // namespace

void ServeStandInsFromThisProgram(bool serves) {
  servesStandIns = serves;
}

void ResetProcessStart() {
  servesStandIns = false;
}

std::string FindStandInProgram(const std::string& chosen, const char* name, const char* buildSubdir,
                               std::string& argv0) {
  argv0.clear();
  if (!chosen.empty()) return IsExecutableFile(chosen) ? chosen : std::string();
  std::string dosName;
  for (const char* c = name; *c != '\0'; ++c) dosName += UpperAscii(*c);
  dosName += ".EXE";
  if (servesStandIns) {
    std::string self = ExecutablePath();
    if (!self.empty() && IsExecutableFile(self)) {
      argv0 = dosName;
      return self;
    }
  }
  std::string here = ExecutableDirectory();
  if (here.empty()) return {};
  // Beside the executable under its DOS name or its own name (an installed set), then up the build
  // tree from setup/, dist/disk1/ or tests/<dir>/. Nothing outside the executable's own place: a
  // copied disk works from what it holds, and a program of the same name elsewhere on the machine
  // is not ours.
  const std::string candidates[] = {here + "/" + dosName, here + "/" + name,
                                    here + "/../" + buildSubdir + "/" + name,
                                    here + "/../../" + buildSubdir + "/" + name};
  for (const std::string& candidate : candidates) {
    if (IsExecutableFile(candidate)) return candidate;
  }
  return {};
}

int StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& directory, const std::vector<std::string>& extraEnvironment,
                 const std::string& argv0) {
  std::vector<std::string> argvText{argv0.empty() ? program : argv0};
  argvText.insert(argvText.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(argvText.size() + 1);
  for (std::string& text : argvText) argv.push_back(text.data());
  argv.push_back(nullptr);

  std::vector<std::string> envText(extraEnvironment);
  for (char** entry = environ; entry && *entry; ++entry) {
    if (HandedOn(*entry)) envText.emplace_back(*entry);
  }
  std::vector<char*> envp;
  envp.reserve(envText.size() + 1);
  for (std::string& text : envText) envp.push_back(text.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  InstallReaper();
  // The child is in the table before it can end, so its SIGCHLD finds it.
  sigset_t childSignal, before;
  sigemptyset(&childSignal);
  sigaddset(&childSignal, SIGCHLD);
  ::sigprocmask(SIG_BLOCK, &childSignal, &before);
  // The child itself starts with the mask from before, SIGCHLD not held.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigmask(&attributes, &before);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  int result = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (result == 0) RememberChild(pid);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  if (result != 0) return -result;
  return pid;
}

bool ProgramRunning(int pid) {
  for (int i = 0; i < kChildSlots; ++i) {
    if (childPids[i] == -pid) return false;
    if (childPids[i] == pid) {
      if (::waitpid(pid, nullptr, WNOHANG) != pid) return true;
      childPids[i] = -pid;
      return false;
    }
  }
  return ::waitpid(pid, nullptr, WNOHANG) == 0;
}

int StartDesktopProgram(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& directory) {
  // A scripted run tests the desktop, not the user's programs: nothing is started.
  if (host::IsHeadless()) return 0;
  return StartProgram(program, arguments, directory, {});
}
