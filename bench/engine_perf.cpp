// The computer opponent's figures, in one run:
//  - the built-in engine's time per move over random positions and rolls
//    (bar, bearing off and doubles among them): median and worst, one core,
//    with the network and with the hand-made evaluation side by side;
//  - its strength over whole games from the start position against the
//    hand-made evaluation (each dice sequence played from both sides),
//    against a random legal mover and against the mover that plays the
//    first accepted line, each side played half of the games;
//  - where GNU Backgammon is installed, its strength against it (200 games,
//    played on several threads, the program started for each of its moves).
//   vell_engine_perf [POSITIONS] [GAMES] [GNUBG-GAMES]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "door/computer/computer_move.h"
#include "door/computer/program_run.h"
#include "door/engine/choose_line.h"
#include "door/engine/playable_lines.h"
#include "tests/play/board_diagram.h"
#include "tests/play/random_board.h"

namespace {

using Clock = std::chrono::steady_clock;

// A player: the position after its move, or nullopt when it has none.
using Mover = std::function<std::optional<Board>(const Board&, const TurnState&)>;

Mover Engine(Evaluator evaluator) {
  return [evaluator](const Board& board, const TurnState& turn) -> std::optional<Board> {
    std::optional<PlayableLine> line = ChooseLine(board, turn, evaluator);
    if (!line) return std::nullopt;
    return line->board;
  };
}

const Mover BuiltIn = Engine(Evaluator::kNet);
const Mover HandMade = Engine(Evaluator::kHeuristic);

std::optional<Board> FirstLine(const Board& board, const TurnState& turn) {
  const std::vector<PlayableLine> lines = PlayableLines(board, turn);
  if (lines.empty()) return std::nullopt;
  return lines.front().board;
}

Mover RandomMover(unsigned seed) {
  auto random = std::make_shared<Random>(seed);
  return [random](const Board& board, const TurnState& turn) -> std::optional<Board> {
    const std::vector<PlayableLine> lines = PlayableLines(board, turn);
    if (lines.empty()) return std::nullopt;
    return lines[static_cast<std::size_t>(Below(*random, static_cast<int>(lines.size())))].board;
  };
}

bool Won(const Board& board, Side side) { return (side == kSideX ? board.HomeX : board.HomeO) == kPiecesPerSide; }

// One game from the start position, O first as in the door; the winner.
Side PlayGame(const Mover& x, const Mover& o, Random& dice) {
  Board board = StartPosition();
  Side moving = kSideO;
  for (;;) {
    const TurnState turn = MakeTurnState(1 + Below(dice, 6), 1 + Below(dice, 6), moving);
    if (std::optional<Board> after = (moving == kSideX ? x : o)(board, turn)) board = *after;
    if (Won(board, moving)) return moving;
    moving = moving == kSideX ? kSideO : kSideX;
  }
}

// The share of games that the engine wins, playing X in half of them.
double WinShare(const Mover& engine, const Mover& opponent, int games, unsigned seed) {
  Random dice(seed);
  int won = 0;
  for (int game = 0; game < games; ++game) {
    const bool engine_x = game % 2 == 0;
    const Side winner = engine_x ? PlayGame(engine, opponent, dice) : PlayGame(opponent, engine, dice);
    won += (winner == kSideX) == engine_x ? 1 : 0;
  }
  return static_cast<double>(won) / games;
}

// Each dice sequence played twice, the engine once as X and once as O: the
// share of games it wins.
double SameDiceShare(const Mover& engine, const Mover& opponent, int sequences) {
  int won = 0;
  for (int sequence = 0; sequence < sequences; ++sequence) {
    for (const bool engine_x : {true, false}) {
      Random dice(500 + static_cast<unsigned>(sequence));
      const Side winner = engine_x ? PlayGame(engine, opponent, dice) : PlayGame(opponent, engine, dice);
      won += (winner == kSideX) == engine_x ? 1 : 0;
    }
  }
  return static_cast<double>(won) / (2 * sequences);
}

// The engine against the outside program, the games shared out over threads;
// a move the program does not give in time is the built-in engine's, counted.
struct GnubgMatch {
  double share = 0;
  int fallbacks = 0;
  int moves = 0;
};

GnubgMatch AgainstGnubg(const std::string& program, int games, int threads) {
  std::atomic<int> won{0}, fallbacks{0}, moves{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      const Mover gnubg = [&](const Board& board, const TurnState& turn) -> std::optional<Board> {
        if (PlayableLines(board, turn).empty()) return std::nullopt;
        ++moves;
        if (auto line = GnubgMove(board, turn, program, std::chrono::milliseconds(10000))) return line->board;
        ++fallbacks;
        return BuiltIn(board, turn);
      };
      Random dice(100 + static_cast<unsigned>(t));
      for (int game = t; game < games; game += threads) {
        const bool engine_x = game % 2 == 0;
        const Side winner = engine_x ? PlayGame(BuiltIn, gnubg, dice) : PlayGame(gnubg, BuiltIn, dice);
        if ((winner == kSideX) == engine_x) ++won;
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  return {static_cast<double>(won) / games, fallbacks, moves};
}

struct Times {
  double median_ms;
  double worst_ms;
};

struct Position {
  Board board;
  TurnState turn;
};

// Random boards (few spikes per side, often the bar or bearing off) and the
// positions of whole games between the engine and a random mover, half each.
std::vector<Position> Positions(int count) {
  Random random(1992);
  std::vector<Position> positions;
  while (static_cast<int>(positions.size()) < count / 2) positions.push_back({RandomBoard(random), RandomTurn(random)});
  const Mover random_mover = RandomMover(5);
  while (static_cast<int>(positions.size()) < count) {
    Board board = StartPosition();
    Side moving = kSideO;
    while (!Won(board, kSideX) && !Won(board, kSideO) && static_cast<int>(positions.size()) < count) {
      const TurnState turn = MakeTurnState(1 + Below(random, 6), 1 + Below(random, 6), moving);
      positions.push_back({board, turn});
      if (std::optional<Board> after = (moving == kSideX ? BuiltIn : random_mover)(board, turn)) board = *after;
      moving = moving == kSideX ? kSideO : kSideX;
    }
  }
  return positions;
}

Times Summary(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.back()};
}

// Both evaluations over the same positions, taking turns, so that a busy
// moment of the machine falls on both alike; each position's time is the
// fastest of three tries, so that a moment when another program holds the
// core is not counted as the engine's.
constexpr int kRepeats = 3;

struct SideBySide {
  Times net;
  Times hand_made;
  double mean_lines;
};

SideBySide TimePerMove(int count) {
  std::vector<double> ms[2];
  long lines = 0;
  for (const auto& [board, turn] : Positions(count)) {
    double fastest[2] = {1e9, 1e9};
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
      for (const Evaluator evaluator : {Evaluator::kNet, Evaluator::kHeuristic}) {
        const auto start = Clock::now();
        const std::optional<PlayableLine> pick = ChooseLine(board, turn, evaluator);
        double& best = fastest[evaluator == Evaluator::kNet ? 0 : 1];
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (pick && pick->line.empty()) std::abort();
      }
    }
    ms[0].push_back(fastest[0]);
    ms[1].push_back(fastest[1]);
    lines += static_cast<long>(PlayableLines(board, turn).size());
  }
  return {Summary(ms[0]), Summary(ms[1]), static_cast<double>(lines) / count};
}

}  // namespace

int main(int argc, char** argv) {
  const int positions = argc > 1 ? std::max(100, std::atoi(argv[1])) : 10000;
  const int games = argc > 2 ? std::max(2, std::atoi(argv[2])) : 1000;
  const SideBySide times = TimePerMove(positions);
  std::printf("The built-in engine (%d positions, %d games per match)\n\n", positions, games);
  std::printf("%-52s %12s %s\n", "measure", "figure", "target");
  std::printf("%-52s %9.3f ms %s\n", "time per move, median, network", times.net.median_ms,
              times.net.median_ms <= 1 ? "<= 1 ms: met" : "<= 1 ms: MISSED");
  std::printf("%-52s %9.3f ms\n", "time per move, median, hand-made evaluation", times.hand_made.median_ms);
  std::printf("%-52s %9.3f ms %s\n", "time per move, worst, network", times.net.worst_ms,
              times.net.worst_ms <= 5 ? "<= 5 ms: met" : "<= 5 ms: MISSED");
  std::printf("%-52s %9.3f ms\n", "time per move, worst, hand-made evaluation", times.hand_made.worst_ms);
  std::printf("%-52s %12.1f\n", "positions a roll reaches, mean", times.mean_lines);
  const double hand_made_share = SameDiceShare(BuiltIn, HandMade, games / 2);
  std::printf("%-52s %10.1f %% %s\n", "games won against the hand-made evaluation", 100 * hand_made_share,
              hand_made_share >= 0.70 ? ">= 70 %: met" : ">= 70 %: MISSED");
  const double random_share = WinShare(BuiltIn, RandomMover(7), games, 11);
  std::printf("%-52s %10.1f %% %s\n", "games won against a random legal mover", 100 * random_share,
              random_share >= 0.95 ? ">= 95 %: met" : ">= 95 %: MISSED");
  const double first_share = WinShare(BuiltIn, FirstLine, games, 13);
  std::printf("%-52s %10.1f %% %s\n", "games won against the first accepted line", 100 * first_share,
              first_share >= 0.95 ? ">= 95 %: met" : ">= 95 %: MISSED");
  const int gnubg_games = argc > 3 ? std::max(0, std::atoi(argv[3])) : 200;
  const std::string gnubg = FindProgram("gnubg", "", {"/usr/games", "/usr/bin", "/usr/local/bin"});
  if (gnubg.empty() || gnubg_games == 0) {
    std::printf("%-52s %12s\n", "games won against GNU Backgammon", "not run");
    return 0;
  }
  const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
  const GnubgMatch match = AgainstGnubg(gnubg, gnubg_games, static_cast<int>(std::min(6U, cores)));
  char label[80];
  std::snprintf(label, sizeof label, "games won against GNU Backgammon 2-ply (%d games)", gnubg_games);
  std::printf("%-52s %10.1f %% %s\n", label, 100 * match.share,
              match.share >= 0.25 ? ">= 25 %: met" : ">= 25 %: MISSED");
  std::printf("%-52s %8d of %d\n", "  its moves not answered in time or refused", match.fallbacks, match.moves);
  return 0;
}
