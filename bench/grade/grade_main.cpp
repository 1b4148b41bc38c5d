// vell_grade: grades a computer engine the way players grade themselves,
// with GNU Backgammon as the judge, under the door's rules.
//
//  1. Games against gnubg (its own move at --plies, standard rules; the
//     engine's from the lines the door accepts), cube off, each dice
//     sequence played twice, the engine once as X and once as O.
//  2. The engine's unforced moves of the first of those games (at least
//     --moves of them): every line the door accepts is evaluated by gnubg
//     2-ply from the other side, on roll after it; the error is the best
//     line's equity less the chosen one's, in thousandths (mEMG).
//  3. Its answer to a challenge at the start of each of its turns in the
//     same games, against gnubg's cubeless equity for it, on roll.
//  4. Games against the hand-made engine (the door's before the network),
//     same dice protocol, no gnubg.
//  5. Its time per move, side by side with the hand-made engine's, one thread.
//
//   vell_grade [--engine NAME] [--games N] [--moves N] [--engine-games N]
//              [--jobs N] [--plies P] [--seed S] [--check-moves N]
//              [--gnubg PROGRAM] [--oracle SCRIPT] [--max-check-error MEMG]
//              [--worst N]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/grade/gnubg_judge.h"
#include "bench/grade/grade_games.h"
#include "bench/grade/grade_stats.h"
#include "bench/grade/graded_engine.h"

namespace {

using Clock = std::chrono::steady_clock;

// gnubg judges and plays from here on; the figures' depth is fixed.
constexpr int kGradePlies = 2;
constexpr int kMaxJobs = 8;

struct Options {
  std::string engine = "net";
  int games = 1000;
  int moves = 1000;
  int engine_games = 1000;
  int jobs = kMaxJobs;
  int plies = 2;
  std::uint64_t seed = 1;
  int check_moves = 200;
  std::string gnubg = "/usr/games/gnubg";
  std::string oracle = VELL_GRADE_ORACLE;
  double max_check_error = -1;  // a smoke run fails when gnubg's own moves grade worse
  int worst = 0;                // the largest errors listed, with their positions
};

[[noreturn]] void Usage(const char* why) {
  std::fprintf(stderr,
               "vell_grade: %s\nusage: vell_grade [--engine NAME] [--games N] [--moves N] [--engine-games N] "
               "[--jobs N] [--plies P] [--seed S] [--check-moves N] [--gnubg PROGRAM] [--oracle SCRIPT] "
               "[--max-check-error MEMG] [--worst N]\n",
               why);
  std::exit(2);
}

Options ReadOptions(int argc, char** argv) {
  Options options;
  for (int k = 1; k < argc; ++k) {
    const std::string name = argv[k];
    if (k + 1 >= argc) Usage(("no value for " + name).c_str());
    const char* value = argv[++k];
    if (name == "--engine") options.engine = value;
    else if (name == "--games") options.games = std::atoi(value);
    else if (name == "--moves") options.moves = std::atoi(value);
    else if (name == "--engine-games") options.engine_games = std::atoi(value);
    else if (name == "--jobs") options.jobs = std::atoi(value);
    else if (name == "--plies") options.plies = std::atoi(value);
    else if (name == "--seed") options.seed = std::strtoull(value, nullptr, 10);
    else if (name == "--check-moves") options.check_moves = std::atoi(value);
    else if (name == "--gnubg") options.gnubg = value;
    else if (name == "--oracle") options.oracle = value;
    else if (name == "--max-check-error") options.max_check_error = std::atof(value);
    else if (name == "--worst") options.worst = std::atoi(value);
    else Usage(("unknown option " + name).c_str());
  }
  if (options.jobs < 1 || options.jobs > kMaxJobs) Usage("--jobs is 1 to 8 (the machine is shared)");
  if (options.plies < 0 || options.plies > 3) Usage("--plies is 0 to 3");
  options.games += options.games % 2;  // whole pairs of one dice sequence
  options.engine_games += options.engine_games % 2;
  return options;
}

// One turn as it was played: the position, the roll, the board after.
struct TurnLog {
  Board board;
  TurnState turn;
  std::optional<Board> chosen;
};

struct GameLog {
  bool engine_won = false;
  int engine_points = 0;  // won (+) or lost (-), the door's points
  std::vector<TurnLog> engine_turns;
  std::vector<TurnLog> gnubg_turns;  // those with a choice
  int gnubg_moves = 0;
  int gnubg_off_door = 0;  // gnubg's move was no line the door accepts
};

// work(index, worker) for index 0 to count - 1, shared out over workers.
template <class Work>
void Parallel(int count, int workers, Work work) {
  std::atomic<int> next{0};
  std::vector<std::thread> threads;
  for (int w = 0; w < workers; ++w) {
    threads.emplace_back([&, w] {
      for (int k; (k = next++) < count;) work(k, w);
    });
  }
  for (std::thread& thread : threads) thread.join();
}

// The mover's equity after a line, the door's and the standard one.
struct LineEquity {
  double door = 0;
  double standard = 0;
};

// gnubg judges each line's position with the other side on roll; a line
// that wins is worth the door's points of the win (gnubg's game over).
std::vector<LineEquity> LineEquities(GnubgJudge& judge, int plies, const std::vector<PlayableLine>& lines,
                                     Side mover) {
  std::vector<std::pair<Board, Side>> positions;
  for (const PlayableLine& line : lines) positions.emplace_back(line.board, OtherSide(mover));
  const std::vector<Evaluation> values = judge.Evaluate(plies, positions);
  std::vector<LineEquity> equities;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const int won = DoorPoints(lines[k].board);
    equities.push_back({won != 0 ? won : -values[k].DoorEquity(), -values[k].equity});
  }
  return equities;
}

std::size_t BestDoorLine(const std::vector<LineEquity>& equities) {
  std::size_t best = 0;
  for (std::size_t k = 1; k < equities.size(); ++k) {
    if (equities[k].door > equities[best].door) best = k;
  }
  return best;
}

Mover EngineMover(const GradedEngine& engine, std::vector<TurnLog>& log) {
  return [&engine, &log](const Board& board, const TurnState& turn) -> std::optional<Board> {
    const std::optional<PlayableLine> line = engine.choose(board, turn);
    std::optional<Board> after;
    if (line) after = line->board;
    log.push_back({board, turn, after});
    return after;
  };
}

// gnubg's own move; where the door does not accept it (its house rules
// differ), the accepted line that gnubg values most at the same depth.
Mover GnubgMover(GnubgJudge& judge, int plies, GameLog& log) {
  return [&judge, plies, &log](const Board& board, const TurnState& turn) -> std::optional<Board> {
    const std::vector<PlayableLine> lines = PlayableLines(board, turn);
    if (lines.empty()) return std::nullopt;
    if (lines.size() == 1) return lines.front().board;
    ++log.gnubg_moves;
    std::optional<Board> pick = judge.BestMove(plies, board, turn);
    const auto accepted = [&pick](const PlayableLine& line) { return pick && line.board == *pick; };
    if (std::none_of(lines.begin(), lines.end(), accepted)) {
      ++log.gnubg_off_door;
      pick = lines[BestDoorLine(LineEquities(judge, plies, lines, turn.MovingSide))].board;
    }
    log.gnubg_turns.push_back({board, turn, pick});
    return pick;
  };
}

// Some piece of one side still has a piece of the other ahead of it.
bool InContact(const Board& board) {
  if (board.BarX != 0 || board.BarO != 0) return true;
  int rear_x = 25, rear_o = 0;
  for (int spike = 1; spike <= kSpikeCount; ++spike) {
    if (board.SpikeOwner[spike] == kSideX) rear_x = std::min(rear_x, spike);
    if (board.SpikeOwner[spike] == kSideO) rear_o = std::max(rear_o, spike);
  }
  return rear_x < rear_o;
}

// "X 1:2 12:5 bar:1 / O 24:2 home:3", the spikes from 1 up.
std::string Diagram(const Board& board) {
  std::string text;
  for (const Side side : {kSideX, kSideO}) {
    text += side == kSideX ? "X" : " / O";
    for (int spike = 1; spike <= kSpikeCount; ++spike) {
      if (board.SpikeOwner[spike] == side) text += ' ' + std::to_string(spike) + ":" + std::to_string(board.SpikeCount[spike]);
    }
    const int bar = side == kSideX ? board.BarX : board.BarO;
    const int home = side == kSideX ? board.HomeX : board.HomeO;
    if (bar != 0) text += " bar:" + std::to_string(bar);
    if (home != 0) text += " home:" + std::to_string(home);
  }
  return text;
}

// gnubg's names for an error rate per move (its rating thresholds).
const char* Rating(double memg) {
  if (memg < 2) return "Supernatural";
  if (memg < 5) return "World Class";
  if (memg < 8) return "Expert";
  if (memg < 12) return "Advanced";
  if (memg < 18) return "Intermediate";
  if (memg < 26) return "Casual Player";
  if (memg < 35) return "Beginner";
  return "Awful!";
}

struct GradedMove {
  double error = 0;           // mEMG, the door's scoring
  double standard_error = 0;  // with gnubg's standard scoring (backgammons triple)
  bool best = false;
  bool contact = false;
  std::string chosen_line, best_line;
};

GradedMove GradeMove(GnubgJudge& judge, const TurnLog& played) {
  const std::vector<PlayableLine> lines = PlayableLines(played.board, played.turn);
  const std::vector<LineEquity> equities = LineEquities(judge, kGradePlies, lines, played.turn.MovingSide);
  std::size_t chosen = lines.size();
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (played.chosen && lines[k].board == *played.chosen) chosen = k;
  }
  if (chosen == lines.size()) {
    std::fprintf(stderr, "vell_grade: a played line is none of the accepted lines\n");
    std::exit(2);
  }
  const std::size_t best = BestDoorLine(equities);
  double standard_best = equities[0].standard;
  for (const LineEquity& equity : equities) standard_best = std::max(standard_best, equity.standard);
  const double error = 1000 * (equities[best].door - equities[chosen].door);
  return {error, 1000 * (standard_best - equities[chosen].standard), error < 1e-6, InContact(played.board),
          lines[chosen].line, lines[best].line};
}

struct MoveFigures {
  std::vector<double> errors, contact_errors, race_errors, standard_errors;
  long best = 0;
};

MoveFigures Collect(const std::vector<GradedMove>& moves) {
  MoveFigures figures;
  for (const GradedMove& move : moves) {
    figures.errors.push_back(move.error);
    figures.standard_errors.push_back(move.standard_error);
    (move.contact ? figures.contact_errors : figures.race_errors).push_back(move.error);
    figures.best += move.best ? 1 : 0;
  }
  return figures;
}

std::size_t Choices(const TurnLog& turn) { return PlayableLines(turn.board, turn.turn).size(); }

void PrintShare(const char* label, const Share& share) {
  if (share.total == 0) {
    std::printf("%-64s %s\n", label, "not measured");
    return;
  }
  const Interval interval = Wilson95(share);
  std::printf("%-64s %5.1f %% (%.1f-%.1f), %ld of %ld\n", label, 100 * share.value(), 100 * interval.low,
              100 * interval.high, share.hits, share.total);
}

void PrintError(const char* label, std::vector<double> errors) {
  if (errors.empty()) {
    std::printf("%-64s %s\n", label, "not measured");
    return;
  }
  const Interval interval = MeanInterval95(errors);
  std::printf("%-64s %5.1f mEMG (%.1f-%.1f), %zu moves: %s\n", label, Mean(errors), interval.low, interval.high,
              errors.size(), Rating(Mean(errors)));
}

// Time per move of two engines over the same positions, taking turns; each
// position's time is the least of three runs, so that a thread switch of the
// shared machine does not count as the engine's.
void PrintTimes(const GradedEngine& engine, const GradedEngine& hand_made, const std::vector<GameLog>& games) {
  std::vector<const TurnLog*> positions;
  for (const GameLog& game : games) {
    for (const TurnLog& turn : game.engine_turns) {
      if (turn.chosen) positions.push_back(&turn);
    }
  }
  std::vector<double> times[2];
  for (const TurnLog* position : positions) {
    int k = 0;
    for (const GradedEngine* timed : {&engine, &hand_made}) {
      double least = 1e9;
      for (int run = 0; run < 3; ++run) {
        const auto start = Clock::now();
        const std::optional<PlayableLine> line = timed->choose(position->board, position->turn);
        least = std::min(least, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!line) std::abort();
      }
      times[k++].push_back(least);
    }
  }
  std::printf("%-64s %.3f / %.3f ms (hand-made: %.3f / %.3f), %zu positions\n", "time per move, median / worst",
              Quantile(times[0], 0.5), Quantile(times[0], 1.0), Quantile(times[1], 0.5), Quantile(times[1], 1.0),
              positions.size());
}

Share AgainstHandMade(const GradedEngine& engine, const GradedEngine& hand_made, const Options& options) {
  std::atomic<long> won{0};
  const int pairs = options.engine_games / 2;
  Parallel(pairs, options.jobs, [&](int pair, int) {
    std::vector<TurnLog> ignored[2];
    const Mover ours = EngineMover(engine, ignored[0]);
    const Mover theirs = EngineMover(hand_made, ignored[1]);
    // The seed differs from the gnubg games': other dice sequences.
    const std::uint64_t sequence = 1000000 + static_cast<std::uint64_t>(pair);
    if (PlayGame(ours, theirs, DiceSequence(options.seed, sequence)).winner == kSideX) ++won;
    if (PlayGame(theirs, ours, DiceSequence(options.seed, sequence)).winner == kSideO) ++won;
    ignored[0].clear();
    ignored[1].clear();
  });
  return {won.load(), options.engine_games};
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ReadOptions(argc, argv);
  const std::optional<GradedEngine> found = FindGradedEngine(options.engine);
  if (!found) {
    std::string names;
    for (const GradedEngine& engine : GradedEngines()) names += " " + engine.name;
    Usage(("no engine \"" + options.engine + "\"; there are:" + names).c_str());
  }
  const GradedEngine engine = *found;
  const GradedEngine hand_made = HeuristicEngine();
  const auto started = Clock::now();

  std::vector<std::unique_ptr<GnubgJudge>> judges(static_cast<std::size_t>(options.jobs));
  Parallel(options.jobs, options.jobs, [&](int k, int) {
    judges[static_cast<std::size_t>(k)] = std::make_unique<GnubgJudge>(options.gnubg, options.oracle);
  });

  // 1. The games against gnubg: game 2p and 2p + 1 play dice sequence p.
  std::vector<GameLog> games(static_cast<std::size_t>(options.games));
  Parallel(options.games, options.jobs, [&](int k, int worker) {
    GameLog& log = games[static_cast<std::size_t>(k)];
    const Mover ours = EngineMover(engine, log.engine_turns);
    const Mover theirs = GnubgMover(*judges[static_cast<std::size_t>(worker)], options.plies, log);
    const bool engine_x = k % 2 == 0;
    const DiceSequence dice(options.seed, static_cast<std::uint64_t>(k / 2));
    const GameResult result = engine_x ? PlayGame(ours, theirs, dice) : PlayGame(theirs, ours, dice);
    log.engine_won = (result.winner == kSideX) == engine_x;
    log.engine_points = log.engine_won ? result.points : -result.points;
  });

  // 2. and 3. The first games' moves and challenges, graded at 2-ply.
  std::vector<const TurnLog*> moves, checks;
  std::vector<const GameLog*> graded_games;
  for (const GameLog& game : games) {
    if (static_cast<int>(moves.size()) >= options.moves) break;
    graded_games.push_back(&game);
    for (const TurnLog& turn : game.engine_turns) {
      if (Choices(turn) > 1) moves.push_back(&turn);
    }
  }
  for (const GameLog& game : games) {
    for (const TurnLog& turn : game.gnubg_turns) {
      if (static_cast<int>(checks.size()) < options.check_moves) checks.push_back(&turn);
    }
  }
  std::vector<GradedMove> graded(moves.size()), checked(checks.size());
  const int move_count = static_cast<int>(moves.size());
  Parallel(move_count + static_cast<int>(checks.size()), options.jobs, [&](int k, int worker) {
    GnubgJudge& judge = *judges[static_cast<std::size_t>(worker)];
    if (k < move_count) graded[static_cast<std::size_t>(k)] = GradeMove(judge, *moves[static_cast<std::size_t>(k)]);
    else checked[static_cast<std::size_t>(k - move_count)] = GradeMove(judge, *checks[static_cast<std::size_t>(k - move_count)]);
  });
  struct Answers {
    Share wrong, accepted_behind, refused_ahead;
  };
  std::vector<Answers> answers(graded_games.size());
  Parallel(static_cast<int>(graded_games.size()), options.jobs, [&](int k, int worker) {
    const GameLog& game = *graded_games[static_cast<std::size_t>(k)];
    std::vector<std::pair<Board, Side>> positions;
    for (const TurnLog& turn : game.engine_turns) positions.emplace_back(turn.board, turn.turn.MovingSide);
    const std::vector<Evaluation> values = judges[static_cast<std::size_t>(worker)]->Evaluate(kGradePlies, positions);
    Answers& tally = answers[static_cast<std::size_t>(k)];
    for (std::size_t p = 0; p < positions.size(); ++p) {
      const bool accepts = engine.accepts(positions[p].first, positions[p].second, 1);
      // Accepting doubles what the game is worth; refusing costs nothing.
      const bool right = values[p].DoorEquity() > 0;
      tally.wrong.hits += accepts != right ? 1 : 0;
      tally.accepted_behind.hits += accepts && !right ? 1 : 0;
      tally.refused_ahead.hits += !accepts && right ? 1 : 0;
      ++tally.wrong.total;
    }
  });
  judges.clear();

  Share wins{0, options.games}, wrong, behind, ahead;
  std::vector<double> points;
  int gnubg_moves = 0, gnubg_off_door = 0;
  for (const GameLog& game : games) {
    wins.hits += game.engine_won ? 1 : 0;
    points.push_back(game.engine_points);
    gnubg_moves += game.gnubg_moves;
    gnubg_off_door += game.gnubg_off_door;
  }
  for (const Answers& tally : answers) {
    wrong.hits += tally.wrong.hits;
    behind.hits += tally.accepted_behind.hits;
    ahead.hits += tally.refused_ahead.hits;
    wrong.total += tally.wrong.total;
  }
  behind.total = ahead.total = wrong.total;
  const MoveFigures figures = Collect(graded);
  const MoveFigures check = Collect(checked);

  std::printf("The grading of engine \"%s\" by GNU Backgammon (seed %llu, gnubg plays at %d-ply, %d processes)\n\n",
              engine.name.c_str(), static_cast<unsigned long long>(options.seed), options.plies, options.jobs);
  PrintError("error per unforced move, gnubg 2-ply over every line", figures.errors);
  PrintError("  in contact", figures.contact_errors);
  PrintError("  in the race and the bear-off", figures.race_errors);
  PrintError("  the same with standard scoring (backgammons triple)", figures.standard_errors);
  PrintShare("  moves where it played gnubg's best line", {figures.best, static_cast<long>(graded.size())});
  char label[96];
  std::snprintf(label, sizeof label, "wins vs gnubg %d-ply, cube off, both sides of each dice sequence", options.plies);
  PrintShare(label, wins);
  const Interval point_interval = MeanInterval95(points);
  std::printf("%-64s %+.3f (%+.3f to %+.3f)\n", "  points per game, the door's (gammon 2, backgammon 3)", Mean(points),
              point_interval.low, point_interval.high);
  PrintShare("accept answers wrong against gnubg 2-ply (equity > 0)", wrong);
  PrintShare("  accepts as the underdog", behind);
  PrintShare("  refuses as the favourite", ahead);
  if (engine.name == hand_made.name) {
    std::printf("%-64s %s\n", "wins vs the hand-made engine", "(it is the hand-made engine)");
  } else if (options.engine_games > 0) {
    PrintShare("wins vs the hand-made engine, both sides of each dice sequence", AgainstHandMade(engine, hand_made, options));
  }
  PrintTimes(engine, hand_made, games);
  if (options.worst > 0) {
    std::vector<std::size_t> order(graded.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return graded[a].error > graded[b].error; });
    order.resize(std::min(order.size(), static_cast<std::size_t>(options.worst)));
    std::printf("\nthe largest errors\n");
    for (const std::size_t k : order) {
      const TurnLog& move = *moves[k];
      std::printf("  %6.1f mEMG  %s to move, %d-%d: played %s, best %s\n    %s\n", graded[k].error,
                  move.turn.MovingSide == kSideX ? "X" : "O", move.turn.Die1, move.turn.Die2,
                  graded[k].chosen_line.c_str(), graded[k].best_line.c_str(), Diagram(move.board).c_str());
    }
  }
  std::printf("\nharness checks\n");
  PrintError("  gnubg's own unforced moves, graded the same way", check.errors);
  std::printf("%-64s %d of %d\n", "  gnubg moves that the door does not accept (replaced)", gnubg_off_door,
              gnubg_moves);
  std::printf("%-64s %.0f s\n", "  elapsed", std::chrono::duration<double>(Clock::now() - started).count());
  if (options.max_check_error >= 0 && Mean(check.errors) > options.max_check_error) {
    std::fprintf(stderr, "vell_grade: gnubg's own moves grade at %.1f mEMG, above %.1f: the judge is misread\n",
                 Mean(check.errors), options.max_check_error);
    return 1;
  }
  return 0;
}
