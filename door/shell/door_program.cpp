#include "door/shell/door_program.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "common/exit_codes.h"
#include "common/missing_file.h"
#include "common/output_directory.h"
#include "common/pc_colours.h"
#include "common/run_time_error.h"
#include "common/text.h"
#include "door/computer/program_run.h"
#include "door/kit/door_start.h"
#include "door/play/clock_dice.h"
#include "door/scores/score_bulletin.h"
#include "door/shell/door_options.h"
#include "door/shell/door_usage.h"
#include "door/shell/game_maintenance.h"
#include "door/shell/main_menu.h"
#include "door/store/read_limits.h"
#include "door/shell/scan_status.h"
#include "door/shell/screens.h"
#include "door/shell/waiting_notice.h"
#include "door/store/data_backup.h"
#include "door/store/game_export.h"
#include "door/store/game_changes.h"

namespace {

constexpr const char* kDoorName = "Backgammon V1.0";

Date SystemDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return Date{static_cast<std::uint16_t>(local.tm_year + 1900), static_cast<std::uint16_t>(local.tm_mon + 1),
              static_cast<std::uint16_t>(local.tm_mday)};
}

void ShowTitle(Door& door) {
  door.DoorSetForeground(kYellow);
  door.DoorSetBackground(kBlue);
  for (const auto& line : TitleLines(door.BbsName())) door.DoorWriteLine(line);
  door.DoorSetBackground(kBlack);
  door.DoorSetForeground(kGreen);
  door.DoorWriteLine();
  door.DoorWriteLine();
}

// A run-time error as the sysop reads it: a missing file that the setup
// program makes gets a line on where it was looked for and how it is made.
std::string SysopReport(const RunTimeError& error, const DataDir& files) {
  std::string report = error.Report();
  const bool made_by_setup =
      SetupMakesDataFile(error.File()) || UpperAscii(error.File()) == UpperAscii(kControlFile);
  if (error.Number() == static_cast<int>(RunTimeCode::FileNotFound) && made_by_setup)
    report += SetupCreatesIt(error.File(), files.Root()) + "\r\n";
  return report;
}

// The computer as the options set it up; GNU Backgammon when asked for and
// found on the PATH or in /usr/games.
ComputerPlayer ComputerOf(const DoorOptions& options) {
  ComputerPlayer computer;
  if (!options.computer) return computer;
  computer.name = *options.computer;
  if (options.computer_engine == "gnubg") {
    const char* path = std::getenv("PATH");
    computer.engine.gnubg_program = FindProgram("gnubg", path != nullptr ? path : "", {"/usr/games"});
  }
  return computer;
}

// A directory that "--backup", "--bulletin" or "--export" cannot write
// into, or a copy that could not be made whole: one line that says what is
// wrong.
int ReportOneLine(const char* option, const std::string& fault) {
  std::cerr << "vellgame " << option << ": " << fault << std::endl;
  return kExitBadStart;
}

// A sysop's command that writes into a directory: refused with one line
// when fault says what is wrong with the directory; else body runs, and a
// run-time error ends it as in a call.
template <typename Body>
int IntoDirectory(const char* option, const std::string& fault, const DataDir& files, Body body) {
  if (!fault.empty()) return ReportOneLine(option, fault);
  try {
    return body();
  } catch (const RunTimeError& error) {
    std::cerr << SysopReport(error, files) << std::flush;
    return error.Number();
  }
}

// "--bulletin DIR": the score bulletins of the data directory (the current
// one) into DIR, beside any call or maintenance pass on another node.
int WriteBulletins(const std::string& directory) {
  const DataDir files(".");
  return IntoDirectory("--bulletin", OutputDirectoryFault(directory), files, [&] {
    WriteScoreBulletin(files, DataDir(directory));
    return kExitOk;
  });
}

// "--backup DIR": a consistent copy of the data directory's files in DIR.
int WriteBackup(const std::string& directory) {
  const DataDir files(".");
  return IntoDirectory("--backup", BackupDirectoryFault(files, directory), files, [&] {
    try {
      BackUpDataFiles(files, DataDir(directory), std::cerr);
    } catch (const BackupError& error) {
      return ReportOneLine("--backup", error.File() + ": not copied (" + error.Reason() + "); the copy in " +
                                           directory + " is as it was");
    }
    return kExitOk;
  });
}

// "--export DIR": every game's history as a match file in DIR; a game that
// cannot be replayed is named on standard error and left out.
int WriteExport(const std::string& directory) {
  const DataDir files(".");
  return IntoDirectory("--export", OutputDirectoryFault(directory), files, [&] {
    try {
      for (const std::string& line : ExportGames(files, DataDir(directory)).left_out) std::cerr << line << '\n';
      std::cerr << std::flush;
    } catch (const ExportDirectoryError& error) {
      return ReportOneLine("--export", error.what());
    }
    return kExitOk;
  });
}

// The call from the title screen to the end of the menu or the maintenance pass.
void RunCall(Door& door, const DataDir& files, DiceSource& dice, const ComputerPlayer& computer) {
  door.door_name = kDoorName;
  door.DoorClearScreen();
  ShowTitle(door);
  Session session{door, files, dice, SystemDate()};
  session.computer = computer;
  const GameLimits limits = ReadLimits(files);
  session.MaxDays = limits.MaxDays;
  session.MaxGames = limits.MaxGames;
  door.DoorWriteLine();
  door.DoorWriteLine();
  door.DoorWriteLine();
  // The maintenance log-on needs no status summary, and the pass is what
  // repairs an index that lists a missing game file: run it before any scan.
  if (MakePlayerName(door.first_name, door.last_name) == "SYSTEM MAINT") {
    session.PlayerName = "SYSTEM MAINT";
    MaintainGames(session);
    return;
  }
  ScanStatus(session);
  door.DoorWrite("Hit Any Key...");
  door.DoorReadKey();
  RunMainMenu(session);
}

}  // namespace

int RunDoorProgram(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  // The long options are answered before any file or screen is touched.
  DoorOptions options;
  try {
    options = ParseDoorOptions(arguments);
  } catch (const DoorOptionError& error) {
    std::cerr << error.message << std::endl;
    return kExitBadStart;
  }
  if (options.help) {
    std::cout << DoorUsageText() << std::flush;
    return kExitOk;
  }
  if (options.version) {
    std::cout << DoorVersionLine() << std::flush;
    return kExitOk;
  }
  if (options.bulletin_directory) return WriteBulletins(*options.bulletin_directory);
  if (options.backup_directory) return WriteBackup(*options.backup_directory);
  if (options.export_directory) return WriteExport(*options.export_directory);
  const DataDir files(".");
  std::unique_ptr<KitCall> call;
  try {
    // The log-on line goes out as it is: no local screen drawn around it.
    call = DoorStart(kControlFile, options.kit_arguments, files, options.waiting);
  } catch (const KitStartError& error) {
    ReportKitStartError(error);
    return error.ExitCode();
  } catch (const RunTimeError& error) {
    std::cerr << SysopReport(error, files) << std::flush;
    return error.Number();
  }
  // The log-on line waits for no key, so the caller's time cannot run out.
  if (options.waiting) call->settings.minutes_allowed.reset();
  Door door(*call->channel, call->clock, files, call->settings);
  door.first_name = call->first_name;
  door.last_name = call->last_name;
  ClockDice dice;
  try {
    if (options.waiting) {
      ShowWaitingNotice(door, files);
    } else {
      RunCall(door, files, dice, ComputerOf(options));
    }
    door.Flush();
  } catch (const CallEnded& ended) {
    if (ended.WhyEnded() == CallEnded::Reason::CarrierLost) {
      door.LocalWriteLine();
      door.LocalWriteLine("Carrier Dropped, returning to BBS.");
    }
  } catch (const LockWaitHungUp&) {
    // The hang-up came while the lock was awaited: as at any other wait.
    door.LocalWriteLine();
    door.LocalWriteLine("Carrier Dropped, returning to BBS.");
  } catch (const RunTimeError& error) {
    door.LocalWriteLine();
    door.LocalWrite(SysopReport(error, files));
    try {
      door.Flush();
    } catch (const CallEnded&) {
    }
    std::cerr << SysopReport(error, files) << std::flush;
    return error.Number();
  }
  try {
    door.Flush();
  } catch (const CallEnded&) {
  }
  return kExitOk;
}
