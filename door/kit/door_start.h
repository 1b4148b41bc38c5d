// The start of a call: the control file, the command line, the drop file,
// the channel. What the door needs of the kit afterwards is in KitCall.
#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/data_dir.h"
#include "door/kit/channel.h"
#include "door/kit/door.h"
#include "door/kit/open_channel.h"

struct KitCall {
  std::unique_ptr<Channel> channel;
  SteadyCallClock clock;
  DoorSettings settings;
  // Upper case, control characters removed, at most 30 characters each.
  std::string first_name;
  std::string last_name;
  int node = 1;
};

// A start that ends before the call opens: the control file is missing or
// holds an invalid value, the drop file cannot be read, or the help ("?")
// was asked for. The text goes to the local screen, or standard error when
// there is none.
class KitStartError : public std::runtime_error {
 public:
  KitStartError(std::string text, int exit_code, bool bells)
      : std::runtime_error(text), text_(std::move(text)), exit_code_(exit_code), bells_(bells) {}
  const std::string& Text() const { return text_; }
  int ExitCode() const { return exit_code_; }
  // The two bells before and after the line and the 2-second wait.
  bool Bells() const { return bells_; }

 private:
  std::string text_;
  int exit_code_;
  bool bells_;
};

// Opens the call. arguments are the command line without the program name.
// files is the door's working directory (control file and drop files are
// found there unless the command line names another place). With
// no_local_screen a local call is the terminal on standard input/output as
// it is, as a drop file's caller there: no screen drawn, no status line.
[[nodiscard]] std::unique_ptr<KitCall> DoorStart(std::string_view control_file,
                                                 const std::vector<std::string>& arguments, const DataDir& files,
                                                 bool no_local_screen = false);

// Shows a KitStartError as the kit does (bells, the line, the wait).
void ReportKitStartError(const KitStartError& error);

// The same on the given stream, with the given pause for the wait. The help
// goes to standard output in ReportKitStartError, everything else to
// standard error: before the call opens, standard output may be the caller.
void ReportKitStartError(const KitStartError& error, std::ostream& out,
                         const std::function<void(std::chrono::milliseconds)>& pause);

// What the start of a call takes from outside its files.
struct StartEnvironment {
  // Standard input is a terminal (the sysop's keyboard, or a BBS's
  // pseudo-terminal).
  bool input_is_terminal = false;
  // Shows the prompt on the local terminal and reads one answer; an empty
  // answer at the end of input.
  std::function<std::string(std::string_view prompt)> ask_local_name;
};

// Everything DoorStart decides before it opens the channel.
struct CallPlan {
  ChannelRequest channel;
  DoorSettings settings;
  std::string first_name;
  std::string last_name;
  int node = 1;
};

// The prompt for the caller's name at a local log-on.
inline constexpr std::string_view kLocalNamePrompt = "Your name (Enter alone for the sysop): ";

// Reads the command line, the control file and the drop file and decides
// the call: who the caller is, on which channel, with which colour, time and
// local screen. Throws KitStartError for a start that ends before the call
// opens, RunTimeError when the control file cannot be read.
[[nodiscard]] CallPlan PlanCall(std::string_view control_file, const std::vector<std::string>& arguments,
                                const DataDir& files, const StartEnvironment& environment);
