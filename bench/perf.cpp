// The door's performance figures, each measured side by side with what it is
// compared with, in one run:
//  - start-up to the first "Command: " with 99 games, against cat of the
//    same files (the control file, the drop file, the score file, the index
//    and the 99 game files) to /dev/null: the cost of reading them once;
//  - a whole scripted turn (take the turn, answer the challenge question,
//    type an accepted line, back at the menu);
//  - the bytes and the write calls of the title, the menu and the board,
//    against the minimum: the text plus the colour changes that change what
//    the caller sees (write calls counted with strace when it is installed);
//  - the end of a call: SIGHUP at the menu to the door's exit, and a caller
//    who stalls with the write-idle limit of two seconds (/W2), from the last
//    byte taken to the exit;
//  - peak memory of the door against cat.
//   vell_perf DOOR [RUNS]

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_file.h"
#include "door/play/move_check.h"
#include "door/play/move_parse.h"
#include "door/store/game_file.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One program run with its standard input and output on pipes.
class Run {
 public:
  // With output_to_null the program's standard output is /dev/null.
  Run(const std::vector<std::string>& args, const fs::path& folder, bool output_to_null = false) {
    int in[2];
    int out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    started_ = Clock::now();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(output_to_null ? null : out[1], 1);
      ::dup2(null, 2);
      if (::chdir(folder.c_str()) != 0) ::_exit(127);
      std::vector<char*> argv;
      for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~Run() {
    if (to_ >= 0) ::close(to_);
    if (from_ >= 0) ::close(from_);
    if (pid_ > 0 && !waited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  // Waits until text arrives after what the last Expect saw; returns the
  // bytes up to and including it.
  std::string Expect(std::string_view text, std::chrono::seconds timeout = std::chrono::seconds(30)) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
      const auto at = output.find(text, seen_);
      if (at != std::string::npos) {
        std::string chunk = output.substr(seen_, at + text.size() - seen_);
        seen_ = at + text.size();
        return chunk;
      }
      if (Clock::now() >= deadline || !Pump(deadline)) {
        throw std::runtime_error("did not see \"" + std::string(text) +
                                 "\"; last output: " + output.substr(output.size() > 300 ? output.size() - 300 : 0));
      }
    }
  }

  void Send(std::string_view keys) {
    if (::write(to_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
      throw std::runtime_error("the program took no keys");
    }
  }

  // Reads to the end of the output and waits for the program; the exit code.
  // With close_input (a caller who hangs up, or the end of the keys) its
  // input is closed first.
  int Finish(bool close_input = true) {
    if (close_input) {
      ::close(to_);
      to_ = -1;
    }
    while (Pump(Clock::now() + std::chrono::seconds(30))) {
    }
    return WaitWithoutReading();
  }

  // Sends the program a signal with its input left open (a BBS's hang-up);
  // the time it was sent.
  Clock::time_point Signal(int number) {
    const auto sent = Clock::now();
    ::kill(pid_, number);
    return sent;
  }

  // Reads no more of the output (a caller whose connection stalls) and
  // waits for the program's end; the exit code.
  int WaitWithoutReading() {
    int status = 0;
    ::wait4(pid_, &status, 0, &usage);
    waited_ = true;
    ended_ = Clock::now();
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // Makes the output pipe as small as the system allows, so that a stalled
  // caller fills it at once.
  void ShrinkOutputPipe() const { ::fcntl(from_, F_SETPIPE_SZ, 4096); }

  // The pipe that carries the program's standard output, as strace -y
  // names it: "pipe:[inode]".
  std::string OutputPipeName() const {
    struct stat info {};
    ::fstat(from_, &info);
    return "pipe:[" + std::to_string(info.st_ino) + "]";
  }

  // Where the last Expect stopped in the output.
  std::size_t Seen() const { return seen_; }
  Clock::time_point Started() const { return started_; }
  Clock::time_point Ended() const { return ended_; }
  // The peak resident memory of the run, in kB.
  long PeakKilobytes() const { return usage.ru_maxrss; }

  std::string output;
  rusage usage{};

 private:
  // Reads what is there; false at the end of the output.
  bool Pump(Clock::time_point deadline) {
    pollfd watch{from_, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (::poll(&watch, 1, static_cast<int>(std::max<long>(left, 0))) <= 0) return false;
    char buffer[65536];
    const ssize_t got = ::read(from_, buffer, sizeof buffer);
    if (got <= 0) return false;
    output.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
  std::size_t seen_ = 0;
  bool waited_ = false;
  Clock::time_point started_;
  Clock::time_point ended_;
};

void WriteLines(const fs::path& path, const std::vector<std::string>& lines) {
  std::ofstream(path, std::ios::binary) << JoinLines(lines);
}

const std::string kAnn = "ANN LEE";
const std::string kBob = "BOB RAY";

// A data directory with 99 games (game 1: Ann's turn at the start
// position), a score file of 100 players and a DOOR.SYS for Ann.
struct DataFolder {
  fs::path root;
  std::vector<std::string> start_up_files;

  explicit DataFolder(int games) {
    char name[] = "/tmp/vell-perf-XXXXXX";
    if (::mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp");
    root = name;
    WriteLines(root / "Vellgame.ctl", {"SYSOPFIRST Perf", "SYSOPLAST Sysop", "BBSNAME Perf BBS", ";MONO",
                                       "BBSTYPE DOORSYS", ";ComPort", ";INTERNAL", "MAXTIME 60", "QUIET", "STATUS ON",
                                       "STATFORE 14", "STATBACK 1", ";COLOR1", ";43LINE", "MAXDAYS 30", "MAXGAMES 0"});
    std::vector<std::string> index = {"12"};
    const Date today{2026, 1, 1};
    for (int number = 1; number <= games; ++number) {
      index.push_back(std::to_string(number));
      const std::string other = "PLAYER " + std::to_string(number);
      std::vector<std::string> lines;
      if (number % 5 == 0) {
        lines = NewGameLines(other, today);
      } else if (number % 2 == 1) {
        lines = JoinedGameLines(kAnn, number % 3 == 0 ? other : kBob, today);
        lines[2] = kAnn;
      } else {
        lines = JoinedGameLines(other, kAnn, today);
      }
      WriteLines(root / GameFileName(number), lines);
    }
    index.push_back("end");
    WriteLines(root / "Vellgame.gam", index);
    std::vector<std::string> scores;
    for (int i = 0; i < 100; ++i) {
      scores.push_back(i == 50 ? kAnn : "PLAYER " + std::to_string(i));
      scores.push_back(std::to_string(1000 - 7 * i));
    }
    WriteLines(root / "Vellgame.sco", scores);
    std::vector<std::string> drop = {"COM1:",    "38400",   "8",           "1",        "38400",    "Y", "N",   "Y",
                                     "Y",        "Ann Lee", "Springfield", "555-1212", "555-1313", "X", "50",  "12",
                                     "12/01/92", "3600",    "60",          "GR",       "24",       "N", "1",   "1",
                                     "12/31/99", "57",      "Z",           "0",        "0",        "0", "9999"};
    WriteLines(root / "DOOR.SYS", drop);
    start_up_files = {"Vellgame.ctl", "DOOR.SYS", "Vellgame.sco", "Vellgame.gam"};
    for (int number = 1; number <= games; ++number) start_up_files.push_back(GameFileName(number));
    first_game = ReadAll(root / GameFileName(1));
  }
  ~DataFolder() { fs::remove_all(root); }

  void RestoreFirstGame() const { std::ofstream(root / GameFileName(1), std::ios::binary) << first_game; }

  static std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }

  std::string first_game;
};

std::vector<std::string> DoorArgs(const std::string& door) { return {door, "/DDOOR.SYS"}; }

// Start-up to the menu; returns the milliseconds to "Command: ".
double TimeStartUp(const std::string& door, const DataFolder& data, long* peak = nullptr) {
  Run run(DoorArgs(door), data.root);
  run.Expect("Hit Any Key...");
  run.Send("k");
  run.Expect("Command: ");
  const double ms = Milliseconds(Clock::now() - run.Started());
  run.Send("8");
  if (run.Finish() != 0) throw std::runtime_error("the door did not end with exit code 0");
  if (peak) *peak = run.PeakKilobytes();
  return ms;
}

double TimeCat(const DataFolder& data, long* peak = nullptr) {
  std::vector<std::string> args = {"cat"};
  args.insert(args.end(), data.start_up_files.begin(), data.start_up_files.end());
  Run run(args, data.root, true);
  if (run.Finish() != 0) throw std::runtime_error("cat failed");
  if (peak) *peak = run.PeakKilobytes();
  return Milliseconds(run.Ended() - run.Started());
}

// A hang-up at the menu with the input left open (SIGHUP, as several BBS
// packages send it): the milliseconds from the signal to the door's end.
double TimeHangUp(const std::string& door, const DataFolder& data) {
  Run run(DoorArgs(door), data.root);
  run.Expect("Hit Any Key...");
  run.Send("k");
  run.Expect("Command: ");
  const auto sent = run.Signal(SIGHUP);
  if (run.Finish(false) != 0) throw std::runtime_error("the door did not end with exit code 0 on SIGHUP");
  return Milliseconds(run.Ended() - sent);
}

// A caller whose connection stalls and who never hangs up, with the door's
// write-idle limit of two seconds (/W2): the milliseconds from the last byte
// the caller took to the door's end.
double TimeWriteIdleEnd(const std::string& door, const DataFolder& data) {
  std::vector<std::string> args = DoorArgs(door);
  args.push_back("/W2");
  Run run(args, data.root);
  run.ShrinkOutputPipe();
  run.Expect("Hit Any Key...");
  run.Send("k");
  run.Expect("Command: ");
  const auto last_read = Clock::now();
  // Every key redraws the menu, which fills the pipe that nobody reads.
  run.Send(std::string(400, '9'));
  if (run.WaitWithoutReading() != 0) throw std::runtime_error("the door did not end with exit code 0 when idle");
  return Milliseconds(run.Ended() - last_read);
}

// The dice beside the board: die 1 in screen lines 6 to 8, die 2 in 12 to 14
// after the title line, counted in pips after the blue background.
std::pair<int, int> DiceOnScreen(const std::string& screen) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const auto end = screen.find("\r\n", start);
    lines.push_back(screen.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  std::size_t title = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].ends_with("Perf BBS Backgammon")) title = i;
  }
  const auto face = [&](std::size_t first) {
    int pips = 0;
    for (std::size_t row = first; row < first + 3 && title + row < lines.size(); ++row) {
      const std::string& line = lines[title + row];
      const auto blue = line.rfind("\x1b[44m");
      pips += static_cast<int>(
          std::count(line.begin() + static_cast<long>(blue == std::string::npos ? 0 : blue), line.end(), '\xfe'));
    }
    return pips;
  };
  return {face(5), face(11)};
}

// An accepted line for the roll, found by trying moves in order.
std::optional<std::string> AcceptedLine(const Board& board, const TurnState& turn, const std::string& line, int depth) {
  if (!line.empty() && TryMoveLine(board, turn, line).MoveOk) return line;
  if (depth == turn.MovesAllowed) return std::nullopt;
  for (int from = 0; from <= kSpikeCount; ++from) {
    for (int to = 0; to <= kSpikeCount; ++to) {
      const std::string move = (from == 0 ? "b" : std::to_string(from)) + "-" + (to == 0 ? "h" : std::to_string(to));
      const std::string next = line.empty() ? move : line + " " + move;
      MoveVerdict verdict;
      const MoveList moves = ParseMoveLine(next, turn.MovesAllowed, verdict);
      if (!verdict.MoveOk) continue;
      TrialPass pass(board);
      for (int k = 1; k <= turn.MovesAllowed && verdict.MoveOk; ++k) {
        ValidateMove(moves.MoveFrom[k], moves.MoveTo[k], turn, pass, verdict);
      }
      if (!verdict.MoveOk || pass.MovesMade != depth + 1) continue;
      if (auto found = AcceptedLine(board, turn, next, depth + 1)) return found;
    }
  }
  return std::nullopt;
}

struct TurnTimes {
  double turn_ms = 0;  // from taking the turn to the menu, without the picking
  double call_ms = 0;  // the whole call, start to exit, without the picking
  long peak_kilobytes = 0;
};

TurnTimes TimeTurn(const std::string& door, const DataFolder& data) {
  data.RestoreFirstGame();
  const GameRecord game = ParseGameLines(SplitLines(data.first_game), GameFileName(1));
  Run run(DoorArgs(door), data.root);
  run.Expect("Hit Any Key...");
  run.Send("k1");
  run.Expect(" Select which game: ");
  run.Send("1\r");
  run.Expect("Do you want to take your turn now? ");
  const auto turn_started = Clock::now();
  run.Send("y");
  run.Expect("to double? (y/N)");
  run.Send("n");
  const std::string screen = run.Expect("Please enter your move (or '?' for help): ");
  const auto picking = Clock::now();
  const auto [die1, die2] = DiceOnScreen(screen);
  const auto line = AcceptedLine(game.board, MakeTurnState(die1, die2, kSideX), "", 0);
  if (!line) throw std::runtime_error("no accepted line for the roll on the screen");
  const auto picked = Clock::now();
  run.Send(*line + "\r");
  run.Expect("Hit any key...");
  run.Send("k");
  run.Expect("Command: ");
  TurnTimes times;
  times.turn_ms = Milliseconds(Clock::now() - turn_started - (picked - picking));
  run.Send("8");
  if (run.Finish() != 0) throw std::runtime_error("the door did not end with exit code 0");
  times.call_ms = Milliseconds(run.Ended() - run.Started() - (picked - picking));
  times.peak_kilobytes = run.PeakKilobytes();
  return times;
}

// The bytes a screen must cost: its text, its clear (form feed, erase and
// home: eight bytes), and each colour sequence that changes what the caller
// sees. "0;" resets the background as well.
std::size_t MinimumBytes(std::string_view screen) {
  struct Look {
    bool bright = false;
    int foreground = 37;
    int background = 40;
    bool operator==(const Look&) const = default;
  } look;
  std::size_t minimum = 0;
  for (std::size_t i = 0; i < screen.size();) {
    if (screen[i] != '\x1b' || i + 1 >= screen.size() || screen[i + 1] != '[') {
      ++minimum;
      ++i;
      continue;
    }
    auto end = i + 2;
    while (end < screen.size() && !(screen[end] >= 0x40 && screen[end] <= 0x7E)) ++end;
    if (end >= screen.size()) {
      minimum += screen.size() - i;
      break;
    }
    if (screen[end] != 'm') {
      // Not a colour (the clear's erase and home): every byte counts.
      minimum += end + 1 - i;
      i = end + 1;
      continue;
    }
    const Look before = look;
    std::string codes(screen.substr(i + 2, end - i - 2));
    std::stringstream parts(codes);
    std::string part;
    while (std::getline(parts, part, ';')) {
      const int code = std::atoi(part.c_str());
      if (code == 0) look = Look{};
      if (code == 1) look.bright = true;
      if (code >= 30 && code <= 37) look.foreground = code;
      if (code >= 40 && code <= 47) look.background = code;
    }
    if (!(look == before)) minimum += end + 1 - i;
    i = end + 1;
  }
  return minimum;
}

// A screen from its clear (from the form feed) to its prompt, and where it stands in
// the whole output.
struct Screen {
  std::string name;
  std::string bytes;
  std::size_t start_offset = 0;
  std::size_t end_offset = 0;
  int writes = -1;
};

// One call that shows the title, the menu and a board (before and after the
// roll); each screen's bytes as the caller received them.
std::vector<Screen> CaptureScreens(const std::string& door, const DataFolder& data, const std::string& log,
                                   std::string& caller_pipe) {
  data.RestoreFirstGame();
  std::vector<std::string> args = DoorArgs(door);
  if (!log.empty()) {
    args.insert(args.begin(), {"strace", "-f", "-qq", "-y", "-s", "0", "-e",
                               "trace=write,writev,pwrite64,sendmsg,sendto", "-e", "signal=none", "-o", log});
  }
  Run run(args, data.root);
  caller_pipe = run.OutputPipeName();
  std::vector<Screen> screens;
  const auto keep = [&](const std::string& name, const std::string& chunk) {
    const std::size_t clear = chunk.rfind('\f');
    const std::size_t from = clear == std::string::npos ? 0 : clear;
    const std::size_t end = run.Seen();
    screens.push_back(Screen{name, chunk.substr(from), end - chunk.size() + from, end});
  };
  keep("title screen", run.Expect("Hit Any Key..."));
  run.Send("k");
  keep("main menu", run.Expect("Command: "));
  run.Send("1");
  run.Expect(" Select which game: ");
  run.Send("1\r");
  keep("board (selected game)", run.Expect("Do you want to take your turn now? "));
  run.Send("y");
  run.Expect("to double? (y/N)");
  run.Send("n");
  keep("board with the roll", run.Expect("Please enter your move (or '?' for help): "));
  run.Finish();
  return screens;
}

// The caller's write calls from strace's log (-y names each descriptor's
// file), each as its byte count in order: the writes to the pipe of the
// door's standard output, through whichever copy of it the kit holds, and
// none to a data file (the kept roll) or to standard error.
std::vector<long> CallerWrites(const std::string& log, const std::string& caller_pipe) {
  std::vector<long> sizes;
  std::ifstream in(log);
  std::string line;
  const std::string to_caller = "<" + caller_pipe + ">,";
  while (std::getline(in, line)) {
    auto call = line.find("write(");
    if (call == std::string::npos) call = line.find("writev(");
    if (call == std::string::npos) continue;
    const auto first_argument = line.find('<', call);
    if (first_argument == std::string::npos || line.compare(first_argument, to_caller.size(), to_caller) != 0) continue;
    const auto equals = line.rfind(" = ");
    if (equals == std::string::npos) continue;
    const long written = std::atol(line.c_str() + equals + 3);
    if (written > 0) sizes.push_back(written);
  }
  return sizes;
}

// The write calls that carried some of each screen's bytes.
void CountWrites(std::vector<Screen>& screens, const std::vector<long>& writes) {
  for (auto& screen : screens) {
    screen.writes = 0;
    std::size_t sent = 0;
    for (const long size : writes) {
      const std::size_t start = sent;
      sent += static_cast<std::size_t>(size);
      if (sent > screen.start_offset && start < screen.end_offset) ++screen.writes;
    }
  }
}

bool HaveStrace() { return std::system("strace -V >/dev/null 2>&1") == 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: vell_perf DOOR [RUNS]\n");
    return 2;
  }
  const std::string door = fs::absolute(argv[1]).string();
  const int runs = argc > 2 ? std::max(3, std::atoi(argv[2])) : 30;
  try {
    const DataFolder data(99);
    const DataFolder empty(0);

    // Start-up, the door and cat in turn so that both see the same machine.
    std::vector<double> door_ms, cat_ms, empty_ms, turn_ms, call_ms;
    long door_peak = 0, cat_peak = 0, turn_peak = 0;
    TimeStartUp(door, data);
    TimeCat(data);
    for (int i = 0; i < runs; ++i) {
      door_ms.push_back(TimeStartUp(door, data, &door_peak));
      cat_ms.push_back(TimeCat(data, &cat_peak));
      empty_ms.push_back(TimeStartUp(door, empty));
    }
    for (int i = 0; i < std::max(3, runs / 3); ++i) {
      const TurnTimes times = TimeTurn(door, data);
      turn_ms.push_back(times.turn_ms);
      call_ms.push_back(times.call_ms);
      turn_peak = std::max(turn_peak, times.peak_kilobytes);
    }

    std::vector<double> hangup_ms, idle_ms;
    for (int i = 0; i < std::max(3, runs / 3); ++i) hangup_ms.push_back(TimeHangUp(door, data));
    for (int i = 0; i < 3; ++i) idle_ms.push_back(TimeWriteIdleEnd(door, data));

    std::string log;
    if (HaveStrace()) log = (data.root / "strace.log").string();
    std::string caller_pipe;
    std::vector<Screen> screens = CaptureScreens(door, data, log, caller_pipe);
    if (!log.empty()) CountWrites(screens, CallerWrites(log, caller_pipe));

    const double door_median = Median(door_ms);
    const double cat_median = Median(cat_ms);
    std::printf("Performance of %s (%d runs each, medians)\n\n", door.c_str(), runs);
    std::printf("%-44s %12s %14s %8s %s\n", "measure", "door", "compared with", "ratio", "target");
    std::printf("%-44s %9.2f ms %11.2f ms %8.2f %s\n", "start-up to \"Command: \", 99 games (vs cat)", door_median,
                cat_median, door_median / cat_median, door_median <= 2 * cat_median ? "<= 2: met" : "<= 2: MISSED");
    std::printf("%-44s %9.2f ms %11.2f ms %8.2f\n", "start-up, no games (vs 99 games)", Median(empty_ms), door_median,
                Median(empty_ms) / door_median);
    std::printf("%-44s %9.2f ms\n", "whole scripted turn (take it to menu)", Median(turn_ms));
    std::printf("%-44s %9.2f ms\n", "whole call with one turn (start to exit)", Median(call_ms));
    std::printf("%-44s %9.2f ms %11.2f ms (most)\n", "SIGHUP at the menu to exit", Median(hangup_ms),
                *std::max_element(hangup_ms.begin(), hangup_ms.end()));
    std::printf("%-44s %9.2f ms %11.2f ms (limit)\n", "stalled caller to exit, /W2 (3 runs)", Median(idle_ms), 2000.0);
    for (const auto& screen : screens) {
      const std::size_t minimum = MinimumBytes(screen.bytes);
      const double ratio = static_cast<double>(screen.bytes.size()) / static_cast<double>(minimum);
      std::printf("%-44s %6zu bytes %8zu bytes %8.3f %s\n", (screen.name + ": bytes (vs minimum)").c_str(),
                  screen.bytes.size(), minimum, ratio, ratio <= 1.10 ? "<= 1.10: met" : "<= 1.10: MISSED");
      if (screen.writes >= 0) {
        std::printf("%-44s %6d calls\n", (screen.name + ": write calls").c_str(), screen.writes);
      }
    }
    if (log.empty()) std::printf("(strace is not installed: no write calls counted)\n");
    std::printf("%-44s %9ld kB %11ld kB %8.2f\n", "peak memory, start-up (vs cat)", door_peak, cat_peak,
                static_cast<double>(door_peak) / static_cast<double>(cat_peak));
    std::printf("%-44s %9ld kB\n", "peak memory, call with one turn", turn_peak);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vell_perf: %s\n", error.what());
    return 1;
  }
  return 0;
}
