/*
 * Runs one child process behind a pair of pipes and talks to it in lines of text. Evaluate and
 * BestMove each build a request and parse the reply line that Ask blocks for. Replies carry no
 * request number, so two threads must not use one judge at the same time. A child that ends or
 * reports an error ends the whole grading through Fail.
 */
#include "bench/grade/gnubg_judge.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "bench/grade/gnubg_board.h"

extern char** environ;

namespace {

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "vell_grade: GNU Backgammon: %s\n", why.c_str());
  std::exit(2);
}

void AppendBoard(std::string& text, const Board& board, Side on_roll) {
  for (const int count : ToGnubg(board, on_roll)) {
    text += ' ';
    text += std::to_string(count);
  }
}

}  // namespace

GnubgJudge::GnubgJudge(const std::string& program, const std::string& oracle) {
  if (access(program.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "vell_grade: no GNU Backgammon at %s (scripts/deps installs it)\n", program.c_str());
    std::exit(kNoGnubg);
  }
  int in[2], out[2];
  // Close-on-exec matters because judges are started from several threads: a child that inherited
  // another judge's pipe end would keep that pipe from reaching end of file. The dup2 copies below
  // do not carry the flag, so they survive the exec.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) Fail("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> words = {program, "-t", "-q", "-p", oracle};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) Fail("cannot start " + program);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops the child's ends. With out[1] still open here, read would not report that the
  // child has ended.
  close(in[0]);
  close(out[1]);
  to_ = in[1];
  from_ = out[0];
  // An empty request sends nothing and just waits for the child's first marked line.
  if (Ask("") != "ready") Fail("the oracle did not start");
}

GnubgJudge::~GnubgJudge() {
  // Closed before the wait, so that a child reading its input sees the end of it; waiting first
  // could block for good.
  close(to_);
  close(from_);
  int status = 0;
  waitpid(pid_, &status, 0);
}

std::string GnubgJudge::Ask(const std::string& request) {
  if (!request.empty()) {
    const std::string line = request + "\n";
    for (std::size_t sent = 0; sent < line.size();) {
      const ssize_t n = write(to_, line.data() + sent, line.size() - sent);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) Fail("the program stopped reading");
      sent += static_cast<std::size_t>(n);
    }
  }
  for (;;) {
    // One read may bring part of a line or several, so bytes after the newline stay in buffer_ for
    // the next pass or the next call.
    for (std::size_t end; (end = buffer_.find('\n')) != std::string::npos;) {
      std::string line = buffer_.substr(0, end);
      buffer_.erase(0, end + 1);
      if (line.rfind("@ ", 0) != 0) continue;  // gnubg's own output
      line.erase(0, 2);
      if (line.rfind("error", 0) == 0) Fail(line + " (request: " + request.substr(0, 60) + ")");
      return line;
    }
    char chunk[65536];
    const ssize_t n = read(from_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("the program ended");
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
}

std::vector<Evaluation> GnubgJudge::Evaluate(int plies, const std::vector<std::pair<Board, Side>>& positions) {
  // The request is one line: the letter, the depth, the number of positions, then 50 counts for
  // each. The reply is read as six numbers per position, in the same order.
  std::string request = "E " + std::to_string(plies) + " " + std::to_string(positions.size());
  for (const auto& [board, on_roll] : positions) AppendBoard(request, board, on_roll);
  std::istringstream reply(Ask(request));
  std::vector<Evaluation> values(positions.size());
  for (Evaluation& v : values) {
    if (!(reply >> v.win >> v.win_gammon >> v.win_backgammon >> v.lose_gammon >> v.lose_backgammon >> v.equity)) {
      Fail("short evaluation");
    }
  }
  return values;
}

std::optional<Board> GnubgJudge::BestMove(int plies, const Board& board, const TurnState& turn) {
  std::string request = "M " + std::to_string(plies) + " " + std::to_string(turn.Die1) + " " + std::to_string(turn.Die2);
  AppendBoard(request, board, turn.MovingSide);
  std::istringstream reply(Ask(request));
  GnubgBoard rows{};
  for (int& count : rows) {
    if (!(reply >> count)) return std::nullopt;
  }
  return FromGnubg(rows, turn.MovingSide);
}
