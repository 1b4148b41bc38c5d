// The setup program's run: find the control file or offer to create it, the
// menu, and on save the control file and the first data files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/data_dir.h"
#include "setup/console.h"

// Creates the score file and the game index with their first contents, each
// only when no file of its name exists; an existing file is never touched.
// Returns the names of the files it created.
std::vector<std::string> CreateDataFiles(const DataDir& files);

// "vellsetup --defaults": the control file with its default lines, the score
// file and the game index, each only where no file of its name exists.
// Returns the line that says what was created and what kept; a failed file
// operation throws RunTimeError.
[[nodiscard]] std::string CreateDefaultFiles(const DataDir& files, std::string_view control_name);

// One run in the directory files (the current directory for the program).
// control_name is relative to that directory unless it is absolute. Returns
// the exit code; a failed file operation throws RunTimeError, a console that
// goes away ConsoleClosed.
[[nodiscard]] int RunSetupProgram(Console& console, const DataDir& files, std::string_view control_name);

// The program: the options answered at once (help, version, an unknown
// option), else the terminal console on standard input and output, the run,
// the terminal put back and any run-time error reported. Returns the exit code.
[[nodiscard]] int SetupMain(int argc, const char* const* argv);
