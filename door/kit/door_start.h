// The start of a call: the control file, the command line, the drop file,
// the channel. What the door needs of the kit afterwards is in KitCall.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/data_dir.h"
#include "door/kit/channel.h"
#include "door/kit/door.h"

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
// found there unless the command line names another place).
std::unique_ptr<KitCall> DoorStart(std::string_view control_file, const std::vector<std::string>& arguments,
                                   const DataDir& files);

// Shows a KitStartError as the kit does (bells, the line, the wait).
void ReportKitStartError(const KitStartError& error);
