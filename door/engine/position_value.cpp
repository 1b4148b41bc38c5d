#include "door/engine/position_value.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kBar = 25;
constexpr double kWonGame = 1.0e6;

// One side's pieces by their distance from bearing off: 1 to 24 on the
// spikes (X on spike s is 25 - s away, O on spike s is s away), 25 on the bar.
struct Pieces {
  std::array<int, kBar + 1> at{};
  int off = 0;
};

Pieces PiecesOf(const Board& board, Side side) {
  Pieces pieces;
  for (int spike = 1; spike <= kSpikeCount; ++spike) {
    if (board.SpikeOwner[spike] != side) continue;
    pieces.at[side == kSideX ? 25 - spike : spike] = board.SpikeCount[spike];
  }
  pieces.at[kBar] = side == kSideX ? board.BarX : board.BarO;
  pieces.off = side == kSideX ? board.HomeX : board.HomeO;
  return pieces;
}

int PipCount(const Pieces& pieces) {
  int pips = 0;
  for (int d = 1; d <= kBar; ++d) pips += d * pieces.at[d];
  return pips;
}

int Rearmost(const Pieces& pieces) {
  for (int d = kBar; d >= 1; --d) {
    if (pieces.at[d] != 0) return d;
  }
  return 0;
}

bool Made(const Pieces& pieces, int d) { return d >= 1 && d <= kSpikeCount && pieces.at[d] >= 2; }

int HomePoints(const Pieces& pieces) {
  int points = 0;
  for (int d = 1; d <= 6; ++d) points += Made(pieces, d) ? 1 : 0;
  return points;
}

// The worth of a made point by its distance: the home board's inner points
// and the bar point most, the anchors in the other side's home board next.
constexpr std::array<double, kBar> kPointWorth = {0,   1.0, 2.0, 3.0, 5.0, 6.0, 5.5, 4.5, 2.5, 1.5, 1.0, 0.5, 0.3,
                                                  0.2, 0.2, 0.2, 0.2, 0.2, 2.0, 2.0, 3.5, 3.5, 2.0, 1.5, 1.5};

// A run of made points in front of the other side's pieces: the longer, the
// fewer rolls get past it.
constexpr std::array<double, 7> kPrimeWorth = {0, 0, 0, 3.0, 6.5, 11.0, 18.0};

double Structure(const Pieces& own, const Pieces& other) {
  double worth = 0;
  for (int d = 1; d <= kSpikeCount; ++d) {
    if (Made(own, d)) worth += kPointWorth[d];
    if (own.at[d] > 3) worth -= 0.6 * (own.at[d] - 3);
  }
  // The other side's rearmost piece, as a distance of ours.
  const int other_rear = Rearmost(other);
  const int trapped_below = other_rear == 0 ? 0 : 25 - other_rear;
  for (int low = 1; low <= kSpikeCount;) {
    if (!Made(own, low)) {
      ++low;
      continue;
    }
    int high = low;
    while (Made(own, high + 1)) ++high;
    const int length = std::min(high - low + 1, 6);
    const bool in_front = trapped_below < low;
    worth += kPrimeWorth[static_cast<std::size_t>(length)] * (in_front ? 1.0 : 0.25);
    low = high + 1;
  }
  return worth;
}

// The chance that pieces on the bar stay there for a roll, and what that costs.
double BarTrouble(const Pieces& on_bar_side, const Pieces& blocking_side) {
  const int bar = on_bar_side.at[kBar];
  if (bar == 0) return 0;
  const double closed = HomePoints(blocking_side) / 6.0;
  const double dance = bar == 1 ? closed * closed : 1 - (1 - closed * closed) * (1 - closed);
  return 10.0 * dance * bar + (HomePoints(blocking_side) == 6 ? 12.0 : 0.0);
}

// What the shooter's best hit costs the owner of the blots, for one roll.
// Distances are the shooter's; a blot of the owner at its distance d stands
// at the shooter's distance 25 - d.
struct Shots {
  const Pieces& owner;
  const Pieces& shooter;
  double hit_factor;

  bool Blocked(int shooter_distance) const { return Made(owner, 25 - shooter_distance); }

  double HitCost(int shooter_distance) const {
    if (shooter_distance < 1 || shooter_distance > kSpikeCount) return 0;
    const int owner_distance = 25 - shooter_distance;
    if (owner.at[owner_distance] != 1) return 0;
    return (25 - owner_distance + 4) * hit_factor;
  }

  // The best hit from a source with the dice, moving step by step; a step
  // may not land on a made point of the owner.
  double FromSource(int source, int die1, int die2) const {
    double best = 0;
    if (die1 == die2) {
      int at = source;
      for (int step = 0; step < 4; ++step) {
        at -= die1;
        if (at < 1 || Blocked(at)) break;
        best = std::max(best, HitCost(at));
      }
      return best;
    }
    for (const auto& [first, second] : {std::pair{die1, die2}, std::pair{die2, die1}}) {
      const int middle = source - first;
      if (middle < 1 || Blocked(middle)) continue;
      best = std::max(best, HitCost(middle));
      best = std::max(best, HitCost(middle - second));
    }
    return best;
  }

  double ExpectedLoss() const {
    const bool on_bar = shooter.at[kBar] != 0;
    double total = 0;
    for (int die1 = 1; die1 <= 6; ++die1) {
      for (int die2 = die1; die2 <= 6; ++die2) {
        double best = 0;
        for (int source = kBar; source >= 1; --source) {
          if (shooter.at[source] == 0 || (on_bar && source != kBar)) continue;
          best = std::max(best, FromSource(source, die1, die2));
        }
        total += best * (die1 == die2 ? 1 : 2);
      }
    }
    return total / 36.0;
  }
};

bool HasBlot(const Pieces& pieces) {
  for (int d = 1; d <= kSpikeCount; ++d) {
    if (pieces.at[d] == 1) return true;
  }
  return false;
}

int OnBoard(const Pieces& pieces) { return kPiecesPerSide - pieces.off; }

// Pieces still outside the home board, and stacks, slow a bear-off.
double RaceShape(const Pieces& pieces) {
  double cost = 2.0 * OnBoard(pieces);
  for (int d = 1; d <= kBar; ++d) {
    if (d > 6) cost += 0.5 * pieces.at[d];
    if (d <= 6 && pieces.at[d] > 3) cost += 0.4 * (pieces.at[d] - 3);
  }
  return cost;
}

bool InContact(const Pieces& a, const Pieces& b) { return Rearmost(a) + Rearmost(b) > 25; }

double ValueFor(const Pieces& own, const Pieces& other) {
  const double race = PipCount(other) - PipCount(own);
  if (!InContact(own, other)) return race + RaceShape(other) - RaceShape(own);
  double value = race + Structure(own, other) - Structure(other, own);
  value += BarTrouble(other, own) - BarTrouble(own, other);
  if (HasBlot(own)) {
    const double hit_factor = 1.0 + 0.15 * HomePoints(other);
    value -= Shots{own, other, hit_factor}.ExpectedLoss();
  }
  return value;
}

double Logistic(double x) { return 1.0 / (1.0 + std::exp(-x)); }

}  // namespace

double PositionValue(const Board& board, Side mover) {
  const Side other_side = mover == kSideX ? kSideO : kSideX;
  const Pieces own = PiecesOf(board, mover);
  const Pieces other = PiecesOf(board, other_side);
  if (own.off == kPiecesPerSide) return kWonGame;
  if (other.off == kPiecesPerSide) return -kWonGame;
  return ValueFor(own, other);
}

double WinChance(const Board& board, Side to_roll) {
  const Side other_side = to_roll == kSideX ? kSideO : kSideX;
  const Pieces own = PiecesOf(board, to_roll);
  const Pieces other = PiecesOf(board, other_side);
  if (own.off == kPiecesPerSide) return 1;
  if (other.off == kPiecesPerSide) return 0;
  // The roll is worth about half of an average roll's pips.
  const double lead = -ValueFor(other, own) + 4.0;
  const double average_pips = (PipCount(own) + PipCount(other)) / 2.0;
  const double spread = InContact(own, other) ? 0.10 * average_pips + 3.0 : std::max(2.0, 0.08 * average_pips);
  return Logistic(lead / spread);
}
