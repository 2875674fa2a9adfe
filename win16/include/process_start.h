// Starting the stand-in's companion programs (Program Manager, Notepad, anything ShellExecute
// names) directly, never through a shell.
#pragma once

#include <string>
#include <vector>

#include "win16/include/settings.h"

// The running program also plays the companions (a multi-call program: the distribution disk's
// SETUP.EXE is the installer, Program Manager and Notepad in one, by the name it is started under);
// false undoes it.
void ServeStandInsFromThisProgram(bool serves = true);

// The program the machine's settings chose (Win16Settings::progmanProgram, notepadProgram) when
// chosen is not empty, else the running program itself when it serves
// them (argv0 is then the companion's DOS name, NAME.EXE, to start it under), else beside the
// running executable (as NAME.EXE or name), else in the build tree around it (buildSubdir from the
// build's top, e.g. "notepad"). Empty when none exists; argv0 is empty unless set above.
std::string FindStandInProgram(const std::string& chosen, const char* name, const char* buildSubdir,
                               std::string& argv0);

// The environment entries that start a companion (Program Manager, Notepad) on the machine this
// program runs on: Win16Settings::companionEnvironment, then the settings as the variables that
// ReadWin16Environment reads (the drives and data home that are set, the runtime directory, the
// companions chosen, Program Manager switched off, its idle time). They come before the inherited
// environment, so they win over it.
std::vector<std::string> CompanionEnvironment();

// Starts program with arguments (argv[0] is added: argv0, or the program's path), in directory when
// it is not empty, and does not wait; the child is reaped as soon as it ends (no zombie is left).
// The headless host's script and output belong to this process and are not handed on. Returns the
// child's pid, or -errno.
int StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& directory, const std::vector<std::string>& extraEnvironment,
                 const std::string& argv0 = {});

// True while the child started by StartProgram runs.
bool ProgramRunning(int pid);

// Starts a program the user chose on the desktop (a Program Manager item). In a headless run
// nothing is started, since a test drives the desktop, not the user's programs: the result is
// then 0. Otherwise as StartProgram.
int StartDesktopProgram(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& directory);
