/*
 * Takes the setup program from its arguments to its exit code, either making the missing files
 * without a terminal or running the menu on a console. Both ways split the control file's name
 * with Locate, while the score file and the index go into the directory passed as files, through
 * CreateDataFiles and under its lock. Failures travel up as exceptions to SetupMain, which turns
 * them into a message or an exit code.
 */
#include "setup/setup_program.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>

#include "common/control_settings.h"
#include "common/exit_codes.h"
#include "common/locale_charset.h"
#include "common/run_time_error.h"
#include "door/store/store_lock.h"
#include "setup/setup_menu.h"
#include "setup/setup_options.h"
#include "setup/setup_usage.h"
#include "setup/terminal_console.h"

namespace {

constexpr std::string_view kScoreFile = "Vellgame.sco";
constexpr std::string_view kScoreFirstContent = "DRAVENHOLT\r\n100\r\n";
constexpr std::string_view kIndexFile = "Vellgame.gam";
constexpr std::string_view kIndexFirstContent = "0\r\nend\r\n";

// The control file as a directory and a name in it, so that its temporary
// file is made next to it.
struct ControlFile {
  DataDir directory;
  std::string name;
};

// A plain name stays in files; "sub/a.ctl" gives the directory sub below files.Root() and the name
// "a.ctl"; an absolute path ignores files.
ControlFile Locate(const DataDir& files, std::string_view control_name) {
  const std::filesystem::path path{std::string(control_name)};
  if (!path.has_parent_path()) return {files, std::string(control_name)};
  const auto directory = path.is_absolute() ? path.parent_path() : files.Root() / path.parent_path();
  return {DataDir(directory), path.filename().string()};
}

// The one line on standard error when --defaults cannot make a file: the
// file, its directory and the system's reason.
std::string DefaultsFailureLine(const RunTimeError& error, const DataDir& files, std::string_view control_name) {
  const ControlFile control = Locate(files, control_name);
  const DataDir& place = error.File() == control.name ? control.directory : files;
  std::error_code ignored;
  std::string directory = std::filesystem::absolute(place.Root(), ignored).lexically_normal().string();
  // A path such as "/data/." is normalised to "/data/", so the last slash is dropped; the size
  // test keeps a bare "/" whole.
  if (directory.size() > 1 && directory.ends_with('/')) directory.pop_back();
  return "vellsetup: --defaults cannot make " + error.File() + " in " + directory + ": " + error.Reason();
}

}  // namespace

std::vector<std::string> CreateDataFiles(const DataDir& files) {
  // A change that a door stopped in the middle of goes first.
  const auto lock = LockForChange(files);
  // The lock stays in scope until the return, so both checks and both creations run under it.
  std::vector<std::string> created;
  // A file that exists is not even tried: its directory stays as it was.
  if (!files.Exists(kScoreFile) && files.CreateNew(kScoreFile, kScoreFirstContent)) created.emplace_back(kScoreFile);
  if (!files.Exists(kIndexFile) && files.CreateNew(kIndexFile, kIndexFirstContent)) created.emplace_back(kIndexFile);
  return created;
}

std::string CreateDefaultFiles(const DataDir& files, std::string_view control_name) {
  const ControlFile control = Locate(files, control_name);
  ControlSettings settings;
  SetDefaultSettings(settings);
  std::string content;
  for (const std::string& line : ControlLines(settings)) content += line + "\r\n";
  std::vector<std::string> created;
  if (!control.directory.Exists(control.name) && control.directory.CreateNew(control.name, content))
    created.emplace_back(control_name);
  // Nothing is undone when a file fails here: the control file made above stays, and the next run
  // lists it as kept.
  for (std::string& name : CreateDataFiles(files)) created.push_back(std::move(name));

  std::vector<std::string> kept;
  for (const std::string_view name : {control_name, kScoreFile, kIndexFile}) {
    // The control file is compared as typed, path included, because that is how it went into
    // created.
    if (std::find(created.begin(), created.end(), name) == created.end()) kept.emplace_back(name);
  }
  const auto listed = [](const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
  };
  // With only the index present the line reads "vellsetup: created Vellgame.ctl, Vellgame.sco;
  // kept Vellgame.gam as it was".
  std::string line = "vellsetup: ";
  if (!created.empty()) line += "created " + listed(created);
  if (!created.empty() && !kept.empty()) line += "; ";
  if (!kept.empty()) line += "kept " + listed(kept) + " as " + (kept.size() == 1 ? "it was" : "they were");
  return line;
}

int RunSetupProgram(Console& console, const DataDir& files, std::string_view control_name) {
  const ControlFile control = Locate(files, control_name);
  ControlSettings settings;

  console.SetWindow(Window{1, 1, ScreenBuffer::kColumns, ScreenBuffer::kRows});
  console.ClearWindow();
  // The defaults must be set before the branch, since they are what a new control file is written
  // from.
  SetDefaultSettings(settings);
  if (control.directory.Exists(control.name)) {
    ReadControlFile(control.directory, control.name, settings);
  } else {
    console.WriteLine();
    console.WriteLine();
    console.WriteLine();
    console.Write(std::string(control_name) + " does not exist!  Would you like me to create one for you?");
    const char key = console.ReadKey();
    if (key != 'y' && key != 'Y') return kExitOk;
    WriteControlFile(control.directory, control.name, settings);
    // Reading the new file back starts the menu from the file's contents, as with an existing one.
    ReadControlFile(control.directory, control.name, settings);
  }

  // Leaving without saving skips both steps, but a control file created above stays on disk.
  if (RunSetupMenu(console, settings) == MenuEnd::kSave) {
    WriteControlFile(control.directory, control.name, settings);
    CreateDataFiles(files);
  }
  return kExitOk;
}

int SetupMain(int argc, const char* const* argv) {
  SetupOptions options;
  try {
    // An argc of 0 gives an empty list; otherwise the program name is skipped.
    options = ParseSetupOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  } catch (const SetupOptionError& error) {
    std::cerr << error.message << std::endl;
    return kExitBadStart;
  }
  // Help wins over version and both over --defaults, in whatever order they were typed, so
  // "--defaults --help" creates nothing.
  if (options.help) {
    std::cout << SetupUsageText() << std::flush;
    return kExitOk;
  }
  if (options.version) {
    std::cout << SetupVersionLine() << std::flush;
    return kExitOk;
  }
  const std::string& control_name = options.control_name;
  if (options.defaults) {
    const DataDir files(".");
    try {
      std::cout << CreateDefaultFiles(files, control_name) << std::endl;
    } catch (const RunTimeError& error) {
      std::cerr << DefaultsFailureLine(error, files, control_name) << std::endl;
      return kExitBadStart;
    }
    return kExitOk;
  }
  // The error is kept and printed only after the block, because the console's destructor paints
  // the screen once more and restores the terminal mode.
  std::optional<RunTimeError> failure;
  int exit_code = kExitOk;
  {
    TerminalConsole console(STDIN_FILENO, STDOUT_FILENO, LocaleIsUtf8());
    try {
      console.WaitForFullScreen();
      exit_code = RunSetupProgram(console, DataDir("."), control_name);
    } catch (const RunTimeError& error) {
      failure = error;
    } catch (const ConsoleClosed& closed) {
      // This covers a quit on the too-small screen, which gives kExitOk, as well as an ending
      // signal and lost input.
      exit_code = closed.ExitCode();
    } catch (const LockWaitHungUp&) {
      // The signal handler also ends a wait for the lock, so the exit code comes from the signal
      // it stored.
      exit_code = console.SignalExitCode();
    }
  }
  // The terminal is back to normal here.
  if (failure) {
    std::fputs(failure->Report().c_str(), stderr);
    return failure->Number();
  }
  return exit_code;
}
