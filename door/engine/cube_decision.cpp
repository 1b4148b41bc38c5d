/*
 * Answers both doubling questions from the view of the side to roll. The cube limit is checked
 * first, then either the hand-made winning chance or the net's equity decides; the net's own
 * challenge also looks one roll ahead.
 */
#include "door/engine/cube_decision.h"

#include "door/engine/net_choice.h"
#include "door/engine/position_value.h"
#include "door/engine/shipped_net.h"
#include "door/play/doubling.h"

namespace {

constexpr double kFavourite = 0.5;
constexpr double kClearlyAhead = 0.70;
constexpr double kClearlyAheadEquity = 0.5;

double NetEquityToRoll(const Board& board, Side side) { return Equity(ChancesToRoll(ShippedNet(), board, side)); }

// True when, whatever the computer rolls, the other side's equity after the
// computer's line is below zero.
bool RefusalRightAfterEveryRoll(const Board& board, Side computer) {
  const Side other = OtherSide(computer);
  // Starting die2 at die1 visits 21 rolls instead of 36. That is enough because one bad roll
  // settles the answer, so no roll needs a weight.
  for (int die1 = 1; die1 <= 6; ++die1) {
    for (int die2 = die1; die2 <= 6; ++die2) {
      const std::vector<PlayableLine> lines = PlayableLines(board, MakeTurnState(die1, die2, computer));
      // With no line to play the board stays as it is and the turn passes, so the other side's
      // equity is taken on the unchanged board.
      const double equity =
          lines.empty() ? NetEquityToRoll(board, other) : Equity(PickNetLine(ShippedNet(), lines, computer).other_side);
      if (equity >= 0) return false;
    }
  }
  return true;
}

}  // namespace

bool AcceptsChallenge(const Board& board, Side computer, std::uint8_t cube, Evaluator evaluator) {
  if (cube > kLastCubeToDouble) return false;
  if (evaluator == Evaluator::kHeuristic) return WinChance(board, computer) > kFavourite;
  return NetEquityToRoll(board, computer) > 0;
}

bool ChallengesToDouble(const Board& board, Side computer, std::uint8_t cube, Evaluator evaluator) {
  if (cube > kLastCubeToDouble) return false;
  if (evaluator == Evaluator::kHeuristic) return WinChance(board, computer) >= kClearlyAhead;
  // The single evaluation comes first, as the second test evaluates the lines of up to 21 rolls.
  return NetEquityToRoll(board, computer) >= kClearlyAheadEquity && RefusalRightAfterEveryRoll(board, computer);
}
