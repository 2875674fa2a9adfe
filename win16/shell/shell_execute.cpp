/*
 * Turns a request to open a file into a host process start, and reports the outcome as a number
 * packed into a handle. Execute does the deciding: it checks the request, maps DOS paths to host
 * paths, prepares arguments and environment, and ends in StartProgram. Notepad takes a branch of
 * its own, because a program found by FindStandInProgram runs in its place. ShellExecute wraps
 * this, logs the outcome and converts the code.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/host.h"
#include "win16/include/drive_map.h"
#include "win16/include/process_start.h"
#include "win16/include/shellapi.h"

namespace {

// Codes up to 32 are failures, which is the test ShellExecute uses when it logs, so success must
// stay above that.
constexpr UINT kStarted = 33;

HINSTANCE Result(UINT code) {
  return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(code));
}

std::string Trimmed(const char* text) {
  std::string out = text ? text : "";
  while (!out.empty() && out.front() == ' ') out.erase(out.begin());
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::vector<std::string> SplitBlanks(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  while ((start = text.find_first_not_of(" \t", start)) != std::string::npos) {
    size_t end = text.find_first_of(" \t", start);
    // For the last word end is npos; substr clamps the oversized length, and the next search from
    // npos ends the loop. Quotes have no special meaning here.
    words.push_back(text.substr(start, end - start));
    start = end;
  }
  return words;
}

// Expects a positive errno, so Execute negates the pid first.
UINT CodeOfSpawnError(int error) {
  switch (error) {
    case ENOENT:
      return SE_ERR_FNF;
    case ENOEXEC:
      return SE_ERR_BADFORMAT;
    case ENOMEM:
      return SE_ERR_OOM;
    default:
      return SE_ERR_ACCESSDENIED;
  }
}

// The default also covers a path that was found but is a file where Execute needed a directory.
UINT CodeOfMapping(const MappedPath& mapped) {
  switch (mapped.status) {
    case PathStatus::Refused:
      return SE_ERR_ACCESSDENIED;
    case PathStatus::ParentMissing:
      return SE_ERR_PNF;
    default:
      return SE_ERR_FNF;
  }
}

UINT Execute(LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory) {
  if (operation && *operation && std::strcmp(operation, "open") != 0) return SE_ERR_NOASSOC;
  if (!file || !*file) return SE_ERR_FNF;
  std::string dosFile;
  if (!FullDosPath(file, dosFile)) return SE_ERR_ACCESSDENIED;
  std::string params = Trimmed(parameters);

  std::string workingDirectory;
  if (directory && *directory) {
    MappedPath mapped = MapDosPath(directory);
    if (mapped.status != PathStatus::Found || !mapped.isDirectory) return CodeOfMapping(mapped);
    workingDirectory = mapped.hostPath;
  }

  std::string program, argv0;
  std::vector<std::string> arguments;
  std::vector<std::string> childEnvironment;
  if (dosFile == "C:\\WINDOWS\\NOTEPAD.EXE") {
    // Notepad takes one file name, which may not exist yet but may not lie off its drive.
    if (!params.empty()) {
      // The whole parameter text is one name, so "MY FILE.TXT" stays a single argument, unlike in
      // the branch below.
      MappedPath document = MapDosPath(params);
      if (document.status == PathStatus::Refused) return SE_ERR_ACCESSDENIED;
      // A name DOS would not take names no file Notepad could open.
      if (document.status == PathStatus::InvalidName) return SE_ERR_FNF;
      arguments.push_back(document.hostPath.empty() ? params : document.hostPath);
    }
    if (host::IsHeadless()) {
      // Headless, Notepad runs only when a test gives it a script of its own and it writes its
      // logs apart from ours (else in notepad/ beside them).
      const Win16Settings& settings = StandInSettings();
      if (settings.childScript.empty()) return kStarted;
      std::string childOut =
          !settings.childOut.empty() ? settings.childOut : host::OutputDirectory() + "/notepad";
      ::mkdir(childOut.c_str(), 0755);
      childEnvironment = {"HEADLESS_SCRIPT=" + settings.childScript, "HEADLESS_OUT=" + childOut};
    }
    program = FindStandInProgram(StandInSettings().notepadProgram, "notepad", "notepad", argv0);
    if (program.empty()) return SE_ERR_FNF;
    const std::vector<std::string> machine = CompanionEnvironment();
    // The script settings, if present, stay ahead of these entries.
    childEnvironment.insert(childEnvironment.end(), machine.begin(), machine.end());
  } else {
    MappedPath mapped = MapDosPath(dosFile);
    if (mapped.status != PathStatus::Found) return CodeOfMapping(mapped);
    if (mapped.isDirectory) return SE_ERR_ACCESSDENIED;
    arguments = SplitBlanks(params);
    // Comes after the mapping checks, so a headless run still reports a missing program but starts
    // nothing.
    if (host::IsHeadless()) return kStarted;
    program = mapped.hostPath;
  }
  int pid = StartProgram(program, arguments, workingDirectory, childEnvironment, argv0);
  // A negative pid carries the errno: -ENOENT becomes SE_ERR_FNF.
  return pid < 0 ? CodeOfSpawnError(-pid) : kStarted;
}

}  // namespace

HINSTANCE ShellExecute(HWND, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                       int) {
  // Runs before the log line is built, since the line includes the failure code.
  UINT code = Execute(operation, file, parameters, directory);
  std::string line = "exec ";
  line += file ? file : "";
  if (parameters && *parameters) line += std::string(" ") + parameters;
  if (code <= 32) line += " failed " + std::to_string(code);
  host::LogLine("ui.log", line);
  return Result(code);
}
