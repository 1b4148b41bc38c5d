// The nine door operations through which every screen of the door passes:
// clear, write, write a line (with "<More>" paging), read a key, read an
// edited line (with ";"-stacked answers), set colours, page a text file.
// They work over a Channel, keep the caller's time and idle limits, and end
// the call (CallEnded) when the time is up or the caller is gone.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "common/data_dir.h"
#include "door/kit/channel.h"

struct DoorSettings {
  // ANSI colour for the call; when off the colour operations do nothing.
  bool colour = true;
  // The minutes the caller may stay in the door; nullopt for no limit.
  std::optional<long> minutes_allowed;
  // A caller who presses no key this long is warned once (a bell), a minute
  // before, then the call ends.
  std::chrono::minutes idle_limit{10};
  // A caller who takes no byte this long while the door has a screen to
  // send has stopped reading: the call ends as on a hang-up.
  std::chrono::milliseconds write_idle_limit{SendLimits{}.idle};
  // The BBS's own name from the control file (BBSNAME), for the door's
  // screens; empty when the file has no BBSNAME line.
  std::string bbs_name;
};

class Door {
 public:
  Door(Channel& channel, const CallClock& clock, const DataDir& files, DoorSettings settings);

  // The kit's door name, shown on the local status line.
  std::string door_name;
  // The caller's names, upper case, control characters removed.
  std::string first_name;
  std::string last_name;

  void DoorClearScreen();
  void DoorWrite(std::string_view text);
  void DoorWriteLine(std::string_view text = {});
  unsigned char DoorReadKey();
  std::string DoorReadLine();
  void DoorSetForeground(int colour);
  void DoorSetBackground(int colour);
  void DoorShowFile(std::string_view name);

  // The sysop's local screen only (the maintenance pass, local-only colours).
  void LocalClearScreen();
  void LocalWrite(std::string_view text);
  void LocalWriteLine(std::string_view text = {});
  void LocalSetForeground(int colour);
  // A line of the sysop's report: on the local screen, or plain on standard
  // output where the kit draws none (the maintenance pass from cron).
  void LocalReportLine(std::string_view text);
  void HideStatusLine();

  // Sends everything buffered.
  void Flush();

  // The BBS's name from the control file; empty when it names none.
  const std::string& BbsName() const { return settings_.bbs_name; }

  // Minutes left in the call, rounded down; nullopt for no limit.
  [[nodiscard]] std::optional<long> MinutesLeft() const;

 private:
  // Waits for the next key from the caller or the local keyboard, keeping
  // the time and idle limits and the sysop's hot keys.
  unsigned char WaitKey();
  // A key that is waiting, without waiting for one.
  std::optional<unsigned char> PollKey();
  // Handles a sysop event; true when it was a key.
  bool TakeEvent(const InputEvent& event);
  void EndForTime();
  // Flushes the channel within the call's time (and at most `most`) and the
  // write idle limit.
  void SendPending(std::optional<std::chrono::milliseconds> most = std::nullopt);
  void RefreshStatus();
  void CountLine();
  std::optional<RegularFile> OpenShownFile(std::string_view name) const;

  Channel& channel_;
  const CallClock& clock_;
  const DataDir& files_;
  DoorSettings settings_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  int page_line_ = 1;
  // The foreground last sent, while no background or clear came after it.
  std::optional<int> last_foreground_;
  int foreground_ = 7;
  bool paging_ = true;
  // What a stacked line held back after its first ";", still to answer.
  std::string held_answers_;
  long status_minutes_shown_ = -1;
};

// The clear screen: a form feed, which a terminal without ANSI takes as its
// clear, then "erase display" and "cursor home" for terminals (xterm and its
// kin) that take a form feed as a line feed.
inline constexpr std::string_view kClearScreen =
    "\f"
    "\x1b[2J"
    "\x1b[H";

// The ANSI sequence of a PC text colour 0-15 as a foreground.
std::string ForegroundSequence(int colour);
// The ANSI sequence of a PC background colour (9-15 act as colour - 8).
std::string BackgroundSequence(int colour);
