/*
 * TryBearOff checks a bearing-off move against the trial board, has BearOffDiceRule choose and
 * spend a die, and only then takes the piece off. CheckBearOff applies the dice rule alone and
 * moves no piece.
 */
#include "door/play/bear_off.h"

#include "door/play/move_parse.h"
#include "door/play/move_refusal.h"

namespace {

// X's outer spikes are 1 to 18, O's 7 to 24.
bool HasPiecesOutsideHome(const Board& board, Side side) {
  const int first = side == kSideX ? 1 : 7;
  const int last = side == kSideX ? 18 : 24;
  for (int spike = first; spike <= last; ++spike) {
    if (board.SpikeOwner[spike] == side) return true;
  }
  return false;
}

// Pieces of the side farther from bearing off than spike f: X on 19 to
// f - 1, O on f + 1 to 6.
bool HasRearwardPieces(const Board& board, Side side, int f) {
  // On the rearmost home spike the range is empty and the answer is false: X on 19 gives 19 to 18,
  // O on 6 gives 7 to 6.
  const int first = side == kSideX ? 19 : f + 1;
  const int last = side == kSideX ? f - 1 : 6;
  for (int spike = first; spike <= last; ++spike) {
    if (board.SpikeOwner[spike] == side) return true;
  }
  return false;
}

}  // namespace

// Not a pure test: success counts a die as used in the pass, while a refusal leaves the pass
// unchanged.
Refusal BearOffDiceRule(Side side, int f, const TurnState& turn, TrialPass& pass) {
  const Board& board = pass.TrialBoard;
  const int need = BearOffNeed(side, f);
  if (turn.Doubles) {
    if (turn.Die1 > need && HasRearwardPieces(board, side, f)) return Refusal::OtherPiecesFirst;
    // Doubles give four moves, counted as two on each die.
    if (pass.Die1Used < 2) {
      ++pass.Die1Used;
    } else {
      ++pass.Die2Used;
    }
    return Refusal::None;
  }
  // A larger die may take off only the rearmost piece: once the exact die is
  // spent, or when both dice are larger than the distance.
  const bool exact_die_spent = (need == turn.Die1 && pass.Die1Used == 1) || (need == turn.Die2 && pass.Die2Used == 1);
  const bool both_dice_larger = turn.Die1 > need && turn.Die2 > need;
  if ((exact_die_spent || both_dice_larger) && HasRearwardPieces(board, side, f)) return Refusal::OtherPiecesFirst;
  const bool die1_reaches = turn.Die1 >= need;
  // With dice 2 and 6 and a need of 5, once the 6 is spent the remaining 2 is too short.
  if (!die1_reaches && pass.Die2Used == 1) return Refusal::NotEnoughDiceLeft;
  if (pass.Die1Used == 0 && die1_reaches) {
    ++pass.Die1Used;
  } else {
    ++pass.Die2Used;
  }
  return Refusal::None;
}

Tried TryBearOff(std::string_view from, const TurnState& turn, TrialPass& pass) {
  Board& board = pass.TrialBoard;
  const Side side = turn.MovingSide;
  if (BarOf(board, side) != 0) return Tried{Refusal::OffBarFirst};
  if (HasPiecesOutsideHome(board, side)) return Tried{Refusal::PiecesOutsideHome};
  const auto spike = SpikeNumber(from);
  // Also keeps the index into the spike arrays in range.
  if (!spike || !InHomeBoard(side, *spike)) return Tried{Refusal::WrongPieces};
  const int f = *spike;
  if (board.SpikeOwner[f] != side) return Tried{Refusal::CantMoveHomeFrom, from};
  const int need = BearOffNeed(side, f);
  if (turn.Die1 < need && turn.Die2 < need) return Tried{Refusal::CantReachHome, from};
  // Comes last of the checks because it spends the die; after it nothing may refuse.
  const Refusal dice_rule = BearOffDiceRule(side, f, turn, pass);
  if (dice_rule != Refusal::None) return Tried{dice_rule};

  if (--board.SpikeCount[f] == 0) board.SpikeOwner[f] = kNobody;
  if (side == kSideX) {
    ++board.HomeX;
  } else {
    ++board.HomeO;
  }
  ++pass.MovesMade;
  return Tried{Refusal::None, {}, true};
}

void CheckBearOff(Side side, int f, const TurnState& turn, TrialPass& pass, MoveVerdict& verdict) {
  if (!verdict.MoveOk) return;
  const Refusal refusal = BearOffDiceRule(side, f, turn, pass);
  if (refusal != Refusal::None) verdict.Fail(RefusalMessage(refusal, {}));
}
