/*
 * Carries a caller's screen over a Channel: text is handed to the channel as it comes, and
 * SendPending pushes it out before the door waits or polls for input. Keys are read through
 * WaitKey or PollKey, and both let TakeEvent act on the sysop's keys first. WaitKey alone compares
 * the clock with the deadline and the idle limit, and it ends the call by throwing CallEnded, so
 * an operation that waits for a key may not return. The page counter, the last colour sent and the
 * held answers carry over from one operation to the next.
 */
#include "door/kit/door.h"

#include <unistd.h>

#include <algorithm>

#include "common/pc_colours.h"
#include "common/run_time_error.h"
#include "common/text.h"
#include "common/write_all.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::minutes;

constexpr int kPageLines = 23;
constexpr int kFilePageLines = 23;
constexpr std::size_t kLineLimit = 255;
constexpr std::size_t kShowChunk = 8192;
constexpr std::chrono::milliseconds kTimeUpWait{500};
constexpr std::string_view kMorePrompt = "<More>";
constexpr std::string_view kFilePrompt = "Continue,Stop,Non-stop ? ";
constexpr std::string_view kTimeUp = "(*** Time limit exceeded ***)\r\n";
// The sysop's hot-key help on the local screen, every line within 79 columns.
constexpr std::string_view kHotKeyHelp =
    "\r\n"
    "Sysop keys:  Up arrow    caller's time +2 minutes\r\n"
    "             Down arrow  caller's time -2 minutes\r\n"
    "             Alt-H       this help\r\n";

constexpr unsigned char kEnter = 13;
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kCtrlC = 3;
constexpr unsigned char kCtrlK = 11;
constexpr unsigned char kCtrlS = 19;

// Keys that DoorReadLine keeps but echoes as ".".
bool EchoesAsDot(unsigned char key) {
  // Left out are 0, backspace (8), tab (9) and Enter (13): tab echoes as itself, and DoorReadLine
  // deals with the other three before it echoes.
  return (key >= 1 && key <= 7) || (key >= 10 && key <= 12) || (key >= 14 && key <= 31) || key >= 127;
}

}  // namespace

std::string ForegroundSequence(int colour) {
  // Bright colours are the bold form of the dark ones, so a dark colour must send 0 to take bold
  // off again. That 0 resets the background as well, so a background has to be sent after a dark
  // foreground to last.
  return std::string("\x1b[") + (IsBrightColour(colour) ? "1;" : "0;") + std::to_string(30 + AnsiColourNumber(colour)) +
         "m";
}

std::string BackgroundSequence(int colour) { return "\x1b[" + std::to_string(40 + AnsiColourNumber(colour)) + "m"; }

Door::Door(Channel& channel, const CallClock& clock, const DataDir& files, DoorSettings settings)
    : channel_(channel), clock_(clock), files_(files), settings_(settings) {
  // The deadline is fixed once, at construction; afterwards only the sysop's time keys move it.
  // Without minutes_allowed it stays empty, and the time checks are skipped.
  if (settings_.minutes_allowed) deadline_ = clock_.Now() + minutes(*settings_.minutes_allowed);
}

void Door::DoorClearScreen() {
  // A caller without ANSI is sent no escape sequence: the form feed alone.
  channel_.Send(settings_.colour ? kClearScreen : std::string_view("\f"));
  page_line_ = 1;
  // Forgetting the colour makes the next DoorSetForeground send its sequence even when the colour
  // has not changed.
  last_foreground_.reset();
}

void Door::DoorWrite(std::string_view text) { channel_.Send(text); }

void Door::DoorWriteLine(std::string_view text) {
  channel_.Send(text);
  channel_.Send("\r\n");
  CountLine();
}

// page_line_ starts at 1, so 22 lines raise it to 23 and the 23rd line brings the prompt. Only
// DoorWriteLine counts; line ends inside text given to DoorWrite do not.
void Door::CountLine() {
  if (!paging_) return;
  if (page_line_ < kPageLines) {
    ++page_line_;
    return;
  }
  channel_.Send(kMorePrompt);
  WaitKey();
  // Six backspaces put the cursor back at the start of "<More>", so that the next line is written
  // over it.
  channel_.Send(std::string(kMorePrompt.size(), '\b'));
  page_line_ = 1;
}

unsigned char Door::DoorReadKey() {
  const unsigned char key = WaitKey();
  // A caller who has pressed a key has seen the screen, so a new page starts here. Held answers
  // are not used up by single-key reads.
  page_line_ = 1;
  return key;
}

std::string Door::DoorReadLine() {
  page_line_ = 1;
  // This path never reaches WaitKey: it neither checks the limits nor flushes, and the echo goes
  // out with the next flush.
  if (!held_answers_.empty()) {
    // The next piece of a stacked line, as if typed: "12;y" gave 12, now y.
    auto [answer, rest] = SplitAt(';', held_answers_);
    held_answers_ = std::move(rest);
    for (const char c : answer) {
      const auto key = static_cast<unsigned char>(c);
      channel_.Send(EchoesAsDot(key) ? std::string_view(".") : std::string_view(&c, 1));
    }
    channel_.Send("\r\n");
    return answer;
  }
  std::string line;
  for (;;) {
    const unsigned char key = WaitKey();
    if (key == kEnter) break;
    if (key == kBackspace) {
      // On an empty line a backspace does nothing, which keeps the caller from wiping out the
      // prompt in front of the answer.
      if (!line.empty()) {
        line.pop_back();
        channel_.Send("\b \b");
      }
      continue;
    }
    if (key == 0) continue;
    const char stored = static_cast<char>(key);
    // The cap keeps a caller who never presses Enter from growing the line without end.
    if (line.size() < kLineLimit) line += stored;
    channel_.Send(EchoesAsDot(key) ? std::string_view(".") : std::string_view(&stored, 1));
  }
  channel_.Send("\r\n");
  page_line_ = 1;
  // Stacked answers: the text after the first ";" is held back for the
  // next reads; a line that ends in ";" holds back nothing more.
  auto [answer, rest] = SplitAt(';', line);
  // For "12;y;n" this call returns "12" and holds "y;n"; the next read returns "y" and holds "n".
  held_answers_ = std::move(rest);
  return answer;
}

void Door::DoorSetForeground(int colour) {
  if (!settings_.colour) return;
  // Only the low four bits count, so 17 acts as 1.
  colour &= 15;
  foreground_ = colour;
  // An empty last_foreground_ equals no colour, so after a clear or a background change the
  // sequence is sent.
  if (last_foreground_ == colour) return;
  channel_.Send(ForegroundSequence(colour));
  last_foreground_ = colour;
}

void Door::DoorSetBackground(int colour) {
  if (!settings_.colour) return;
  channel_.Send(BackgroundSequence(colour));
  last_foreground_.reset();
}

// The file opened for reading, or nullopt when it cannot be (missing, a
// folder, a FIFO, no permission). A link is followed: sysops link the
// texts. A failure while reading it is still a run-time error.
std::optional<RegularFile> Door::OpenShownFile(std::string_view name) const {
  try {
    return files_.OpenIfExists(name, Links::Followed);
  } catch (const RunTimeError& error) {
    if (error.Number() == static_cast<int>(RunTimeCode::DiskReadError)) throw;
    return std::nullopt;
  }
}

void Door::DoorShowFile(std::string_view name) {
  auto file = OpenShownFile(name);
  if (!file) {
    DoorWriteLine("File " + std::string(name) + " missing - please inform sysop");
    return;
  }
  const int colour_before = foreground_;
  paging_ = false;
  bool prompting = true;
  int line_ends = 0;
  bool colour_codes = false;
  bool ended = false;
  // The file is paged as it is read: a huge text costs no memory.
  char buffer[kShowChunk];
  while (!ended) {
    const std::size_t got = file->Read(buffer, sizeof buffer);
    if (got == 0) break;
    std::string_view rest(buffer, got);
    // Ctrl-Z marks the end of a DOS text. What precedes it in this piece is still shown, and no
    // further piece is read.
    if (const auto ctrl_z = rest.find('\x1a'); ctrl_z != std::string_view::npos) {
      rest = rest.substr(0, ctrl_z);
      ended = true;
    }
    // Looking for the escape byte alone also finds a sequence that is split between two pieces.
    // The search comes after the Ctrl-Z cut, so codes that are not shown do not count.
    if (rest.find('\x1b') != std::string_view::npos) colour_codes = true;
    bool stopped = false;
    while (!rest.empty() && !stopped) {
      const auto end = rest.find('\n');
      // The line end goes out with its line: for "ab\ncd" the first pass sends three characters
      // and the second sends "cd". That unfinished "cd" is not counted until its line end arrives
      // in a later piece, so a line split by the buffer counts once.
      const std::size_t take = end == std::string_view::npos ? rest.size() : end + 1;
      channel_.Send(rest.substr(0, take));
      rest.remove_prefix(take);
      if (end == std::string_view::npos) {
        // A line that goes on in the next piece: what came so far goes out.
        SendPending();
        break;
      }
      ++line_ends;
      // PollKey flushes first, so the line is on its way before a key can stop the text. Ctrl-S
      // holds the text until another key, which is then dropped; keys other than these three are
      // ignored.
      if (const auto key = PollKey()) {
        if (*key == kCtrlS) {
          WaitKey();
        } else if (*key == kCtrlK || *key == kCtrlC) {
          channel_.Send("\r\n");
          stopped = true;
          break;
        }
      }
      if (prompting && line_ends == kFilePageLines) {
        line_ends = 0;
        channel_.Send(kFilePrompt);
        const unsigned char key = WaitKey();
        // Backspaces move the cursor but erase nothing. The erase sequence after them goes to the
        // local screen only; for the caller, the next line is written over the prompt.
        channel_.Send(std::string(kFilePrompt.size() + 1, '\b'));
        channel_.SendLocal("\x1b[K");
        if (key == 'S' || key == 's') stopped = true;
        // Non-stop ends the prompts only; the pause and stop keys are still polled after each
        // line.
        if (key == 'N' || key == 'n') prompting = false;
      }
    }
    if (stopped) ended = true;
  }
  paging_ = true;
  // A file with colour codes of its own leaves the caller in another colour.
  if (colour_codes) last_foreground_.reset();
  DoorSetForeground(colour_before);
}

void Door::LocalClearScreen() { channel_.SendLocal(kClearScreen); }

void Door::LocalWrite(std::string_view text) { channel_.SendLocal(text); }

void Door::LocalWriteLine(std::string_view text) {
  channel_.SendLocal(text);
  channel_.SendLocal("\r\n");
}

void Door::LocalReportLine(std::string_view text) {
  // Plain reports bypass the channel and end in a bare line feed, while the drawn screen needs the
  // carriage return too.
  if (!channel_.ReportsPlain()) return LocalWriteLine(text);
  std::string line(text);
  line += '\n';
  // Standard output closed or full: the line has nowhere else to go.
  (void)WriteAll(STDOUT_FILENO, line);
}

// Sent whatever settings_.colour says, since that setting is the caller's.
void Door::LocalSetForeground(int colour) { channel_.SendLocal(ForegroundSequence(colour)); }

void Door::HideStatusLine() { channel_.HideStatus(); }

void Door::Flush() { SendPending(); }

void Door::SendPending(std::optional<std::chrono::milliseconds> most) {
  SendLimits limits;
  limits.idle = settings_.write_idle_limit;
  if (deadline_) {
    // Worked out afresh for each flush because the sysop can move the deadline. Rounding up turns
    // 0.4 ms into 1 ms instead of 0, and a deadline already past gives 0, never a negative time.
    limits.time_left = std::max(milliseconds(0), std::chrono::ceil<milliseconds>(*deadline_ - clock_.Now()));
  }
  // The shorter limit wins: with 20 seconds left and a most of 500 ms, the limit is 500 ms.
  // Without a deadline, most stands alone.
  if (most) limits.time_left = limits.time_left ? std::min(*limits.time_left, *most) : *most;
  channel_.LimitSending(limits);
  channel_.Flush();
}

std::optional<long> Door::MinutesLeft() const {
  if (!deadline_) return std::nullopt;
  // With 59 seconds left this gives 0 although the call still runs, so 0 does not mean that the
  // time is up.
  const auto left = std::chrono::duration_cast<minutes>(*deadline_ - clock_.Now()).count();
  return std::max(0L, static_cast<long>(left));
}

void Door::RefreshStatus() {
  // -1 stands for no limit. The status line is drawn again only when this number differs from the
  // one last shown.
  const long shown = MinutesLeft().value_or(-1);
  if (shown == status_minutes_shown_) return;
  status_minutes_shown_ = shown;
  std::string caller = first_name;
  if (!last_name.empty()) caller += " " + last_name;
  channel_.ShowStatus(StatusLine{door_name, caller, shown});
}

// Serves the idle limit as well as the deadline. A CallEnded from the last flush is swallowed so
// that the reason reported is TimeUp even if the caller has gone. It always throws, and WaitKey
// relies on that.
void Door::EndForTime() {
  channel_.Send(kTimeUp);
  try {
    // The time is up already: the message gets a moment, not a wait.
    SendPending(kTimeUpWait);
  } catch (const CallEnded&) {
  }
  throw CallEnded(CallEnded::Reason::TimeUp);
}

bool Door::TakeEvent(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::Key: return true;
    case InputEvent::Kind::MoreTime:
      if (deadline_) *deadline_ += minutes(2);
      break;
    case InputEvent::Kind::LessTime:
      if (deadline_) *deadline_ -= minutes(2);
      break;
    case InputEvent::Kind::HotKeyHelp: channel_.SendLocal(kHotKeyHelp); break;
  }
  // RefreshStatus never computes -2, so its next run finds a difference and draws the status line
  // again, even after the help.
  status_minutes_shown_ = -2;
  return false;
}

std::optional<unsigned char> Door::PollKey() {
  SendPending();
  // Sysop events are worked off until a key turns up or nothing is waiting, so one of them does
  // not hide a key queued behind it.
  while (const auto event = channel_.Read(milliseconds(0))) {
    if (TakeEvent(*event)) return event->key;
  }
  return std::nullopt;
}

unsigned char Door::WaitKey() {
  SendPending();
  auto idle_end = clock_.Now() + settings_.idle_limit;
  bool warned = false;
  for (;;) {
    RefreshStatus();
    const auto now = clock_.Now();
    // Checked before each read, so a key that is already waiting does not save a call whose time
    // is up. It also catches a deadline that the sysop has just moved into the past.
    if ((deadline_ && now >= *deadline_) || now >= idle_end) EndForTime();
    // With the default ten minutes the bell rings after nine. An idle limit of one minute rings it
    // at once.
    const auto warn_at = idle_end - minutes(1);
    if (!warned && now >= warn_at) {
      channel_.Send("\a");
      SendPending();
      warned = true;
    }
    auto next = warned ? idle_end : warn_at;
    if (deadline_) next = std::min(next, *deadline_);
    // Waking at least once a minute keeps the minutes on the status line current while nobody
    // types.
    next = std::min(next, now + minutes(1));
    // The cast cuts off fractions, so the extra millisecond makes the wait end after the moment
    // aimed at: 250.7 ms becomes 251. The lower bound of 1 keeps the loop from spinning on zero
    // waits.
    const auto wait = std::max(milliseconds(1), std::chrono::duration_cast<milliseconds>(next - now) + milliseconds(1));
    const auto event = channel_.Read(wait);
    if (!event) continue;
    if (TakeEvent(*event)) return event->key;
    // A sysop key restarts the idle time and arms the bell again; a read that merely timed out
    // does neither.
    idle_end = clock_.Now() + settings_.idle_limit;
    warned = false;
  }
}
