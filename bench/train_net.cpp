// Trains the computer's network by self-play: temporal-difference learning,
// TD(0), the network playing both sides with the door's own accepted lines
// (PlayableLines) and learning, after every move, the chances of the
// position before the roll from the chances after the move (the end of the
// game: the result, a gammon or the door's backgammon). Nothing but the game
// itself is a teacher.
//
// The threads share one set of weights and update it without locks; with
// one thread a seed gives the same weights every time. The games go in
// rounds; after each round the program prints the games played and the
// network's strength against the hand-made evaluation over a fixed set of
// dice sequences, each played from both sides, and writes the weights.
//
//   vell_train_net --games N [--threads T] [--seed S] [--alpha A] [--alpha-end B]
//                  [--round R] [--check C] [--from FILE] --out FILE
//
// On this machine (15 cores shared with other builds, 8 threads used) it
// plays 400 to 1,000 games a second as the load of the others comes and
// goes: the shipped weights' 2,650,000 games took 70 minutes. The runs that
// made them and their figures: door/engine/shipped_net.h.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "door/engine/choose_line.h"
#include "door/engine/net_choice.h"
#include "door/play/turn_rules.h"
#include "tests/play/board_diagram.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  long games = 100000;
  int threads = 8;
  unsigned seed = 21;
  double alpha = 0.05;
  double alpha_end = 0.01;
  long round = 20000;
  int check = 500;
  std::string from;
  std::string out;
};

bool Parse(int argc, char** argv, Options& options) {
  for (int k = 1; k + 1 < argc; k += 2) {
    const std::string name = argv[k];
    const char* value = argv[k + 1];
    // clang-format off
    if (name == "--games") options.games = std::atol(value);
    else if (name == "--threads") options.threads = std::clamp(std::atoi(value), 1, 8);
    else if (name == "--seed") options.seed = static_cast<unsigned>(std::atol(value));
    else if (name == "--alpha") options.alpha = std::atof(value);
    else if (name == "--alpha-end") options.alpha_end = std::atof(value);
    else if (name == "--round") options.round = std::max(1L, std::atol(value));
    else if (name == "--check") options.check = std::max(1, std::atoi(value));
    else if (name == "--from") options.from = value;
    else if (name == "--out") options.out = value;
    else return false;
    // clang-format on
  }
  return argc % 2 == 1 && !options.out.empty();
}

// Small random weights, so that the hidden units start apart.
void Initialise(NetWeights& weights, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> small(-0.1F, 0.1F);
  for (auto& row : weights.hidden) {
    for (float& w : row) w = small(random);
  }
  for (float& w : weights.hidden_bias) w = small(random);
  for (auto& row : weights.output) {
    for (float& w : row) w = small(random);
  }
  for (float& w : weights.output_bias) w = small(random);
}

bool Load(const std::string& path, NetWeights& weights) {
  std::ifstream in(path, std::ios::binary);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(&weights), sizeof weights)) && in.peek() == EOF;
}

bool Save(const std::string& path, const NetWeights& weights) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out.write(reinterpret_cast<const char*>(&weights), sizeof weights)) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

// One step of gradient descent of the outputs' cross-entropy towards the
// target chances.
void Learn(NetWeights& weights, const NetInputs& inputs, const NetChances& target, float alpha) {
  const NetActivity activity = Evaluate(weights, inputs);
  std::array<float, kNetOutputs> output_error;
  for (int k = 0; k < kNetOutputs; ++k) output_error[k] = target[k] - activity.chances[k];
  std::array<float, kNetHidden> hidden_error;
  for (int h = 0; h < kNetHidden; ++h) {
    float sum = 0;
    for (int k = 0; k < kNetOutputs; ++k) sum += output_error[k] * weights.output[h][k];
    hidden_error[h] = alpha * sum * activity.hidden[h] * (1 - activity.hidden[h]);
  }
  for (int h = 0; h < kNetHidden; ++h) {
    for (int k = 0; k < kNetOutputs; ++k) weights.output[h][k] += alpha * output_error[k] * activity.hidden[h];
  }
  for (int k = 0; k < kNetOutputs; ++k) weights.output_bias[k] += alpha * output_error[k];
  for (int u = 0; u < inputs.count; ++u) {
    const NetInputs::Unit& unit = inputs.units[static_cast<std::size_t>(u)];
    std::array<float, kNetHidden>& row = weights.hidden[static_cast<std::size_t>(unit.index)];
    for (int h = 0; h < kNetHidden; ++h) row[h] += hidden_error[h] * unit.value;
  }
  for (int h = 0; h < kNetHidden; ++h) weights.hidden_bias[h] += hidden_error[h];
}

int Die(std::mt19937& dice) { return 1 + static_cast<int>(dice() % 6); }

// One game of the network against itself from the start position, O first
// as in the door, learning after every turn.
void SelfPlayGame(NetWeights& weights, std::mt19937& dice, float alpha) {
  Board board = StartPosition();
  Side side = kSideO;
  for (;;) {
    const Side other = OtherSide(side);
    const NetInputs before = EncodeBoard(board, side);
    const TurnState turn = MakeTurnState(Die(dice), Die(dice), side);
    const std::vector<PlayableLine> lines = PlayableLines(board, turn);
    NetChances after;
    if (lines.empty()) {
      after = ChancesToRoll(weights, board, other);
    } else {
      const NetPick pick = PickNetLine(weights, lines, side);
      board = lines[pick.line].board;
      after = pick.other_side;
    }
    Learn(weights, before, Flipped(after), alpha);
    if (HasWon(board, side)) return;
    side = other;
  }
}

// The points that X wins (negative: O wins) under the door's scoring.
int GamePoints(const Board& board) {
  return HasWon(board, kSideX) ? WinPoints(board, kSideX, 1) : -WinPoints(board, kSideO, 1);
}

// The network (X or O) against the hand-made evaluation; the points it wins.
int CheckGame(const NetWeights& weights, bool net_plays_x, unsigned dice_seed) {
  std::mt19937 dice(dice_seed);
  Board board = StartPosition();
  Side side = kSideO;
  const Side net_side = net_plays_x ? kSideX : kSideO;
  while (!HasWon(board, kSideX) && !HasWon(board, kSideO)) {
    const TurnState turn = MakeTurnState(Die(dice), Die(dice), side);
    if (side == net_side) {
      const std::vector<PlayableLine> lines = PlayableLines(board, turn);
      if (!lines.empty()) board = lines[PickNetLine(weights, lines, side).line].board;
    } else if (const std::optional<PlayableLine> line = ChooseLine(board, turn, Evaluator::kHeuristic)) {
      board = line->board;
    }
    side = OtherSide(side);
  }
  return net_plays_x ? GamePoints(board) : -GamePoints(board);
}

struct Strength {
  double win_share;
  double points_per_game;
};

// Each of the dice sequences played twice, the network once on each side.
Strength AgainstHandMade(const NetWeights& weights, int sequences, int threads) {
  std::atomic<int> wins{0}, points{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      for (int g = t; g < 2 * sequences; g += threads) {
        const int won = CheckGame(weights, g % 2 == 0, 1'000'000U + static_cast<unsigned>(g / 2));
        points += won;
        wins += won > 0 ? 1 : 0;
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  return {static_cast<double>(wins) / (2 * sequences), static_cast<double>(points) / (2 * sequences)};
}

float AlphaAt(const Options& options, long game) {
  // Steady for the first half, then down in a straight line to the end value.
  const double progress = std::clamp((static_cast<double>(game) / options.games - 0.5) * 2, 0.0, 1.0);
  return static_cast<float>(options.alpha + (options.alpha_end - options.alpha) * progress);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: vell_train_net --games N [--threads T<=8] [--seed S] [--alpha A] [--alpha-end B]\n"
                 "                      [--round R] [--check C] [--from FILE] --out FILE\n");
    return 2;
  }
  auto weights = std::make_unique<NetWeights>();
  if (options.from.empty()) {
    Initialise(*weights, options.seed);
  } else if (!Load(options.from, *weights)) {
    std::fprintf(stderr, "vell_train_net: %s is no weights file\n", options.from.c_str());
    return 1;
  }
  std::printf("self-play TD(0): %ld games, %d threads, seed %u, alpha %.3f to %.3f, %d inputs, %d hidden, %d outputs\n",
              options.games, options.threads, options.seed, options.alpha, options.alpha_end, kNetInputs, kNetHidden,
              static_cast<int>(kNetOutputs));
  std::printf("%10s %8s %10s %14s %16s\n", "games", "minutes", "games/s", "wins vs hand", "points/game");
  std::fflush(stdout);
  const auto start = Clock::now();
  long played = 0;
  for (int round = 0; played < options.games; ++round) {
    const long games = std::min(options.round, options.games - played);
    std::vector<std::thread> workers;
    for (int t = 0; t < options.threads; ++t) {
      workers.emplace_back([&, t] {
        std::mt19937 dice(options.seed * 7919U + static_cast<unsigned>(round * options.threads + t));
        for (long g = t; g < games; g += options.threads) {
          SelfPlayGame(*weights, dice, AlphaAt(options, played + g));
        }
      });
    }
    for (std::thread& worker : workers) worker.join();
    played += games;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const Strength strength = AgainstHandMade(*weights, options.check, options.threads);
    std::printf("%10ld %8.1f %10.0f %12.1f %% %16.3f\n", played, seconds / 60, played / seconds,
                100 * strength.win_share, strength.points_per_game);
    std::fflush(stdout);
    if (!Save(options.out, *weights)) {
      std::fprintf(stderr, "vell_train_net: cannot write %s\n", options.out.c_str());
      return 1;
    }
  }
  return 0;
}
