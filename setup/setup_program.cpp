/*
 * Carries a setup run from the command line to its exit code. SetupMain answers help, version and
 * bad options before it touches the terminal, then hands a TerminalConsole to RunSetupProgram.
 * That run fills one ControlSettings from the defaults and the control file and lets the menu
 * change it in memory. Files are written when the user agrees to create a missing control file,
 * and when the menu ends with a save. The data files go to the run's directory, even when the
 * control file lies elsewhere.
 */
#include "setup/setup_program.h"

#include <unistd.h>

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

// Splits the control name for DataDir: "sub/My.ctl" becomes the directory files.Root()/"sub" with
// the name "My.ctl", while a bare "My.ctl" stays in files itself.
ControlFile Locate(const DataDir& files, std::string_view control_name) {
  const std::filesystem::path path{std::string(control_name)};
  if (!path.has_parent_path()) return {files, std::string(control_name)};
  const auto directory = path.is_absolute() ? path.parent_path() : files.Root() / path.parent_path();
  return {DataDir(directory), path.filename().string()};
}

}  // namespace

void CreateDataFiles(const DataDir& files) {
  // A change that a door stopped in the middle of goes first.
  const auto lock = LockForChange(files);
  files.CreateNew(kScoreFile, kScoreFirstContent);
  files.CreateNew(kIndexFile, kIndexFirstContent);
}

int RunSetupProgram(Console& console, const DataDir& files, std::string_view control_name) {
  const ControlFile control = Locate(files, control_name);
  ControlSettings settings;

  console.SetWindow(Window{1, 1, ScreenBuffer::kColumns, ScreenBuffer::kRows});
  console.ClearWindow();
  // The defaults come first, since reading changes just the settings whose lines the file holds.
  SetDefaultSettings(settings);
  if (control.directory.Exists(control.name)) {
    ReadControlFile(control.directory, control.name, settings);
  } else {
    console.WriteLine();
    console.WriteLine();
    console.WriteLine();
    console.Write(std::string(control_name) + " does not exist!  Would you like me to create one for you?");
    const char key = console.ReadKey();
    // Declining counts as a normal end, and nothing has been written by then.
    if (key != 'y' && key != 'Y') return kExitOk;
    WriteControlFile(control.directory, control.name, settings);
    ReadControlFile(control.directory, control.name, settings);
  }

  if (RunSetupMenu(console, settings) == MenuEnd::kSave) {
    WriteControlFile(control.directory, control.name, settings);
    CreateDataFiles(files);
  }
  return kExitOk;
}

int SetupMain(int argc, const char* const* argv) {
  SetupOptions options;
  try {
    // With an argc of 0 there is no program name to skip, so both ends of the range are argv.
    options = ParseSetupOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  } catch (const SetupOptionError& error) {
    std::cerr << error.message << std::endl;
    return kExitBadStart;
  }
  if (options.help) {
    std::cout << SetupUsageText() << std::flush;
    return kExitOk;
  }
  if (options.version) {
    std::cout << SetupVersionLine() << std::flush;
    return kExitOk;
  }
  const std::string& control_name = options.control_name;
  std::optional<RunTimeError> failure;
  int exit_code = kExitOk;
  {
    // The inner block ends the console's life before a failure is printed; otherwise the message
    // would land on the raw terminal.
    TerminalConsole console(STDIN_FILENO, STDOUT_FILENO, LocaleIsUtf8());
    try {
      exit_code = RunSetupProgram(console, DataDir("."), control_name);
    } catch (const RunTimeError& error) {
      failure = error;
    } catch (const ConsoleClosed& closed) {
      exit_code = closed.ExitCode();
    }
  }
  // The terminal is back to normal here.
  if (failure) {
    std::fputs(failure->Report().c_str(), stderr);
    return failure->Number();
  }
  return exit_code;
}
