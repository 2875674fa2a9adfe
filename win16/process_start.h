// Starting the stand-in's companion programs (Program Manager, Notepad, anything ShellExecute
// names) directly, never through a shell.
#pragma once

#include <string>
#include <vector>

// The program named by the environment variable, else name beside the running executable, else in
// the build tree (buildSubdir from the build's top, e.g. "win16/notepad"). Empty when none exists.
std::string FindStandInProgram(const char* envVariable, const char* name, const char* buildSubdir);

// Starts program with arguments (argv[0] is added), in directory when it is not empty, and does
// not wait; the child is reaped as soon as it ends (no zombie is left). The headless host's script
// and output belong to this process and are not handed on.
// Returns the child's pid, or -errno.
int StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& directory, const std::vector<std::string>& extraEnvironment);

// True while the child started by StartProgram runs.
bool ProgramRunning(int pid);

// Starts a program the user chose on the desktop (a Program Manager item). In a headless run
// nothing is started, since a test drives the desktop, not the user's programs: the result is
// then 0. Otherwise as StartProgram.
int StartDesktopProgram(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& directory);
