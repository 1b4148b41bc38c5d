// The start of a call decided on values, and the report of a start that
// ends before the call opens. The channel is opened in door_start_open.cpp.
#include "door/kit/door_start.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <thread>
#include <tuple>

#include "common/exit_codes.h"
#include "door/kit/caller_names.h"
#include "door/kit/command_line.h"
#include "door/kit/drop_file.h"
#include "door/kit/kit_control.h"

namespace {

constexpr int kHighestNode = 65535;
constexpr std::chrono::milliseconds kErrorPause{2000};

// Where the caller's names come from.
enum class NameSource { DropFile, AskLocal, Sysop, Maintenance };

// drop_type and drop_path are filled only when source is DropFile, and PlanCall dereferences
// drop_type on that condition alone.
struct LogOn {
  NameSource source = NameSource::DropFile;
  std::optional<DropFileType> drop_type;
  std::filesystem::path drop_path;
};

// Local and Sysop have no drop file and give nullopt, so ChooseLogOn must deal with both before it
// dereferences the result.
std::optional<DropFileType> DropTypeOfBbs(BbsType type) {
  switch (type) {
    case BbsType::Spitfire: return DropFileType::SfDoors;
    case BbsType::DoorSys: return DropFileType::DoorSys;
    case BbsType::Pcb12: return DropFileType::PcBoard12;
    case BbsType::Pcb14: return DropFileType::PcBoard14;
    case BbsType::Rbbs:
    case BbsType::Quick: return DropFileType::DorInfo;
    case BbsType::Wwiv: return DropFileType::Chain;
    case BbsType::Wildcat: return DropFileType::CallInfo;
    case BbsType::Phoenix: return DropFileType::InfoBbs;
    case BbsType::TwoAm: return DropFileType::Jumper;
    case BbsType::Door32: return DropFileType::Door32;
    case BbsType::Local:
    case BbsType::Sysop: return std::nullopt;
  }
  return std::nullopt;
}

// The command line decides first; the control file's BBS type counts only when the command line
// names no kind of log-on.
LogOn ChooseLogOn(const CommandLine& line, const KitSettings& kit, const DataDir& files) {
  // Relative paths on the command line start from the door's directory.
  const auto from_door = [&](const std::string& path) { return files.Root() / path; };
  // Joining an absolute path to the root yields the absolute path itself, so "/bbs/node1" stays as
  // given while "node1" lies below the door's directory.
  const std::filesystem::path directory = line.drop_directory ? from_door(*line.drop_directory) : files.Root();
  // Only the command line can supply the node here, because the drop file that might name one has
  // yet to be found. Node 3 makes the DORINFO name DORINFO3.DEF.
  const int node = line.node.value_or(1);
  const auto in_directory = [&](DropFileType type) {
    return LogOn{NameSource::DropFile, type, directory / DropFileName(type, node)};
  };
  switch (line.log_on) {
    case CommandLine::LogOn::Local: return LogOn{NameSource::AskLocal};
    case CommandLine::LogOn::Maintenance: return LogOn{NameSource::Maintenance};
    case CommandLine::LogOn::DorInfo: return in_directory(DropFileType::DorInfo);
    case CommandLine::LogOn::DropFilePath: {
      // The name alone tells the type; whether the file exists and can be read shows only in
      // ReadDropFile.
      auto type = DropFileTypeOfName(line.drop_path);
      if (!type) {
        throw KitStartError(
            "ERROR: " + line.drop_path +
                " is no drop file the kit knows (DOOR32.SYS, DOOR.SYS, "
                "DORINFO<n>.DEF, CHAIN.TXT, CALLINFO.BBS, INFO.BBS, PCBOARD.SYS, SFDOORS.DAT, JUMPER.DAT)",
            kExitBadStart, false);
      }
      // PCBOARD.SYS keeps the layout that BBSTYPE names, else its content tells.
      if (*type == DropFileType::PcBoard && kit.bbs_type == BbsType::Pcb12) type = DropFileType::PcBoard12;
      if (*type == DropFileType::PcBoard && kit.bbs_type == BbsType::Pcb14) type = DropFileType::PcBoard14;
      return LogOn{NameSource::DropFile, type, from_door(line.drop_path)};
    }
    case CommandLine::LogOn::FromControlFile: break;
  }
  if (kit.bbs_type == BbsType::Local) return LogOn{NameSource::AskLocal};
  if (kit.bbs_type == BbsType::Sysop) return LogOn{NameSource::Sysop};
  return in_directory(*DropTypeOfBbs(kit.bbs_type));
}

// A first name is never empty while a last name is there: the last moves up.
void MoveLastNameUp(std::string& first, std::string& last) {
  // An empty first name with "SMITH" becomes "SMITH" with an empty last name. When both are empty
  // they stay so, which TakeSysopNames uses as its test for no name at all.
  if (first.empty()) std::swap(first, last);
}

void TakeSysopNames(CallPlan& plan, const KitSettings& kit) {
  plan.first_name = NormalisedName(kit.sysop_first);
  plan.last_name = NormalisedName(kit.sysop_last);
  MoveLastNameUp(plan.first_name, plan.last_name);
  // After the move, an empty first name means that both are empty, including names of which
  // normalising left nothing.
  if (plan.first_name.empty()) {
    // No sysop name in the control file: the kit's own placeholder.
    const KitSettings placeholder;
    plan.first_name = NormalisedName(placeholder.sysop_first);
    plan.last_name = NormalisedName(placeholder.sysop_last);
  }
}

// The order is the precedence: a socket or standard input/output asked for on the command line
// wins over whatever the log-on suggests. drop may be dereferenced once the source is known to be
// DropFile, because PlanCall has filled it by then.
ChannelRequest::Kind ChooseChannel(const CommandLine& line, const KitSettings& kit, const LogOn& log_on,
                                   const std::optional<DropFileCall>& drop, const StartEnvironment& environment) {
  using Kind = ChannelRequest::Kind;
  if (line.socket) return Kind::Socket;
  if (line.remote_stdio) return Kind::Stdio;
  if (log_on.source != NameSource::DropFile) return Kind::Local;
  // BBS packages on Linux often write a local port for a door on standard
  // input/output: local means local only at a terminal.
  if (drop->local) return environment.input_is_terminal ? Kind::Local : Kind::Stdio;
  // Reached only for a remote caller with a drop file. Serial is provisional: PlanCall falls back
  // to standard input/output when no port number is found.
  if (kit.internal) return Kind::Serial;
  return Kind::Stdio;
}

std::optional<int> NodeOf(const CommandLine& line, const std::optional<DropFileCall>& drop) {
  // The command line's node is taken as it is; the drop file's must lie between 1 and 65535. A 0
  // or 70000 there counts as no node, and PlanCall then uses 1.
  if (line.node) return line.node;
  if (drop && drop->node && *drop->node >= 1 && *drop->node <= kHighestNode) return drop->node;
  return std::nullopt;
}

}  // namespace

CallPlan PlanCall(std::string_view control_file, const std::vector<std::string>& arguments, const DataDir& files,
                  const StartEnvironment& environment) {
  const CommandLine line = ParseCommandLine(arguments);
  // Comes before the control file is loaded, so the help can be shown even where that file is
  // missing or invalid. It travels as an exception with the success exit code and no bells, by
  // which ReportKitStartError knows it.
  if (line.help) throw KitStartError(KitHelpText(), kExitOk, false);
  // Loaded before the drop file because its values steer both which drop file is chosen and how
  // DORINFO graphics codes are read.
  const KitSettings kit = LoadKitControl(files, control_file);
  const LogOn log_on = ChooseLogOn(line, kit, files);

  CallPlan plan;
  std::optional<DropFileCall> drop;
  switch (log_on.source) {
    case NameSource::DropFile:
      drop = ReadDropFile(*log_on.drop_type, log_on.drop_path, DropFileOptions{kit.color1});
      plan.first_name = drop->first_name;
      plan.last_name = drop->last_name;
      MoveLastNameUp(plan.first_name, plan.last_name);
      break;
    case NameSource::AskLocal: {
      // Without a function to ask with, the answer counts as empty, as if Enter had been pressed
      // alone, and the sysop's names are taken.
      const std::string typed = environment.ask_local_name ? environment.ask_local_name(kLocalNamePrompt) : "";
      std::tie(plan.first_name, plan.last_name) = SplitFullName(typed);
      if (plan.first_name.empty()) TakeSysopNames(plan, kit);
      break;
    }
    case NameSource::Sysop: TakeSysopNames(plan, kit); break;
    case NameSource::Maintenance:
      plan.first_name = "SYSTEM";
      plan.last_name = "MAINT";
      break;
  }

  ChannelRequest& channel = plan.channel;
  channel.kind = ChooseChannel(line, kit, log_on, drop, environment);
  channel.screen_only_at_terminal = log_on.source == NameSource::Maintenance;
  if (channel.kind == ChannelRequest::Kind::Socket) {
    // A descriptor on the command line wins over the drop file's handle. With neither there is no
    // socket to use, and the start ends here.
    if (line.descriptor)
      channel.descriptor = *line.descriptor;
    else if (drop && drop->handle)
      channel.descriptor = *drop->handle;
    else {
      throw KitStartError(
          "ERROR: /H without a descriptor number takes the socket from line 2 of DOOR32.SYS, "
          "and no DOOR32.SYS with a handle was read",
          kExitBadStart, false);
    }
    channel.telnet = line.telnet;
  }
  if (channel.kind == ChannelRequest::Kind::Serial) {
    // The drop file's port replaces the control file's.
    channel.serial_port = drop && drop->port > 0 ? drop->port : kit.com_port;
    // With no port in the drop file and none in the control file the number is 0 or less, so the
    // call runs on standard input/output instead.
    if (channel.serial_port <= 0) channel.kind = ChannelRequest::Kind::Stdio;
  }
  channel.utf8_caller = line.utf8_caller;
  channel.local_colour = kit.local_colour;
  channel.quiet = kit.quiet;
  channel.status_line = kit.status;
  channel.status_foreground = kit.stat_fore;
  channel.status_background = kit.stat_back;

  // The caller's colours follow the drop file; MONO is the local screen's.
  plan.settings.colour = drop ? drop->ansi : true;
  // When the control file gives no name, bbs_name stays empty instead of taking whatever default
  // KitSettings holds.
  if (kit.bbs_name_given) plan.settings.bbs_name = kit.bbs_name;
  // Minutes on the command line replace the drop file's, even when they are more; the control
  // file's maximum caps both. With 90 minutes from the drop file and a maximum of 60 the caller
  // gets 60, and with no time from either the maximum itself. A planned call therefore always has
  // a limit.
  const std::optional<long> time_left = line.minutes ? line.minutes : (drop ? drop->minutes_left : std::nullopt);
  plan.settings.minutes_allowed = time_left ? std::min(*time_left, kit.max_time) : kit.max_time;
  // The limits in DoorSettings keep their defaults unless the command line gives others.
  if (line.write_idle_seconds) plan.settings.write_idle_limit = std::chrono::seconds(*line.write_idle_seconds);
  if (line.key_idle_minutes) plan.settings.idle_limit = std::chrono::minutes(*line.key_idle_minutes);
  plan.node = NodeOf(line, drop).value_or(1);
  return plan;
}

void ReportKitStartError(const KitStartError& error, std::ostream& out,
                         const std::function<void(std::chrono::milliseconds)>& pause) {
  if (error.Bells()) out << "\a\a";
  out << error.Text();
  // The empty test must come first, since back() on an empty string is undefined. Text that
  // already ends in a line feed, as a longer help text may, gets no second one.
  if (error.Text().empty() || error.Text().back() != '\n') out << '\n';
  if (error.Bells()) out << "\a\a";
  // Flushed before the pause, so that the message can be read during the two seconds and not only
  // after them.
  out << std::flush;
  // An empty pause function is allowed and simply means no wait; calling it untested would throw.
  if (error.Bells() && pause) pause(kErrorPause);
}

void ReportKitStartError(const KitStartError& error) {
  // Both conditions are needed: an error without bells, such as an unknown drop file name, is told
  // from the help only by its exit code.
  const bool help = error.ExitCode() == kExitOk && !error.Bells();
  ReportKitStartError(error, help ? std::cout : std::cerr,
                      [](std::chrono::milliseconds how_long) { std::this_thread::sleep_for(how_long); });
}
