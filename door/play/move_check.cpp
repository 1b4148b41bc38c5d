/*
 * Plays the moves of a line one by one on a TrialPass, so that each move sees the board and the
 * spent dice its predecessors left. TryMove sends a move to the bar, bear-off or spike rules,
 * which answer with a Tried code; text is made from it only when a verdict needs it. The same
 * TryMove serves the search for playable moves, so what counts as playable and what is accepted
 * cannot differ. The caller's board is overwritten only after the whole line has passed and no
 * playable die is left.
 */
#include "door/play/move_check.h"

#include <cassert>
#include <iterator>

#include "door/play/bear_off.h"
#include "door/play/move_parse.h"
#include "door/play/move_refusal.h"

namespace {

constexpr int kLastSpike = 24;

// The search for playable moves feeds TryMove with these texts, as if they had been typed; being
// constants, they outlive every view taken of them.
constexpr std::string_view kSpikeToken[kLastSpike + 1] = {"",   "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                                          "9",  "10", "11", "12", "13", "14", "15", "16", "17",
                                                          "18", "19", "20", "21", "22", "23", "24"};

// Each token names its own spike.
static_assert([] {
  for (int spike = 0; spike <= kLastSpike; ++spike) {
    int named = 0;
    for (const char digit : kSpikeToken[spike]) named = named * 10 + (digit - '0');
    if (named != spike) return false;
  }
  return true;
}());

constexpr std::string_view kLineSuffix[] = {"", " in Move One", " in Move Two", " in Move Three", " in Move Four"};
// One suffix for each move of a line (index 0: the line as a whole).
static_assert(std::size(kLineSuffix) == std::tuple_size_v<decltype(MoveList::MoveFrom)>);

// The token is a view of the caller's text, so a Tried must be turned into its message while that
// text still exists.
Tried Refuse(Refusal refusal, std::string_view token = {}) { return Tried{refusal, token, false}; }

Tried Applied() { return Tried{Refusal::None, {}, true}; }

void AddToBar(Board& board, Side side) {
  if (side == kSideX) {
    ++board.BarX;
  } else {
    ++board.BarO;
  }
}

// The caller must have seen a piece on the bar: the counts are unsigned, and taking from zero
// would wrap around to 255.
void TakeFromBar(Board& board, Side side) {
  if (side == kSideX) {
    --board.BarX;
  } else {
    --board.BarO;
  }
}

// Spends the die that a move of this value uses: with doubles the next slot,
// otherwise the die showing the value.
void SpendDie(const TurnState& turn, TrialPass& pass, int value) {
  // With doubles both dice show the same value, so the slots fill in order: after three moves
  // Die1Used is 2 and Die2Used is 1.
  if (turn.Doubles) {
    if (pass.Die1Used < 2) {
      ++pass.Die1Used;
    } else {
      ++pass.Die2Used;
    }
  } else if (value == turn.Die1) {
    ++pass.Die1Used;
  } else {
    ++pass.Die2Used;
  }
}

// True when the value is a die not yet spent (with doubles any slot left
// has passed the test in TryMove already).
bool IsUnspentDie(const TurnState& turn, const TrialPass& pass, int value) {
  if (turn.Doubles) return value == turn.Die1;
  return (value == turn.Die1 && pass.Die1Used == 0) || (value == turn.Die2 && pass.Die2Used == 0);
}

// All checks come before the first change, so a refused move leaves the pass as it was. Their
// order also settles which message the player gets when several rules are broken.
Tried TrySpikeMove(std::string_view from, std::string_view to, const TurnState& turn, TrialPass& pass) {
  Board& board = pass.TrialBoard;
  const Side side = turn.MovingSide;
  if (BarOf(board, side) != 0) return Refuse(Refusal::OffBarFirst);
  const auto from_spike = SpikeNumber(from);
  const auto to_spike = SpikeNumber(to);
  // "h" as the from-token or "b" as the to-token names no spike.
  if (!from_spike || !to_spike) return Refuse(Refusal::NotASpikeMove);
  if (*from_spike < 1 || *from_spike > kLastSpike) return Refuse(Refusal::NoSuchSpike, from);
  if (*to_spike < 1 || *to_spike > kLastSpike) return Refuse(Refusal::NoSuchSpike, to);
  const int f = *from_spike;
  const int t = *to_spike;
  const int distance = t > f ? t - f : f - t;
  // A move from a spike to itself has distance 0, which no die shows, so it is refused here as
  // well.
  if (!IsUnspentDie(turn, pass, distance)) return Refuse(Refusal::DiceAmount);
  const bool forward = side == kSideX ? t > f : t < f;
  if (!forward) return Refuse(Refusal::WrongDirection);
  // X moves up the numbers and O down: 8 to 11 is forward for X with a 3, and 11 to 8 for O.
  if (board.SpikeOwner[f] != side) return Refuse(Refusal::DontOwnFrom, from);
  const Side other = OtherSide(side);
  if (board.SpikeOwner[t] == other && board.SpikeCount[t] > 1) return Refuse(Refusal::OtherOwnsTo, to);

  if (--board.SpikeCount[f] == 0) board.SpikeOwner[f] = kNobody;
  // After a hit the count stays as it is: the one piece that left is replaced by the one that
  // arrives, and only the owner changes below.
  if (board.SpikeOwner[t] == other) {
    // A lone piece of the other side is hit and goes to its bar.
    AddToBar(board, other);
  } else {
    ++board.SpikeCount[t];
  }
  board.SpikeOwner[t] = side;
  ++pass.MovesMade;
  SpendDie(turn, pass, distance);
  return Applied();
}

// X enters on spikes 1 to 6 (the spike of the die), O on 19 to 24 (25 - die).
Tried TryBarEntry(std::string_view to, const TurnState& turn, TrialPass& pass) {
  Board& board = pass.TrialBoard;
  const Side side = turn.MovingSide;
  const Side other = OtherSide(side);
  if (BarOf(board, side) == 0) return Refuse(Refusal::BarEmpty);
  const auto to_spike = SpikeNumber(to);
  const bool on_board = to_spike && *to_spike >= 1 && *to_spike <= kLastSpike;
  // Tested before the entry range, so a spike held by the other side gets this refusal wherever it
  // lies on the board.
  if (on_board && board.SpikeCount[*to_spike] > 1 && board.SpikeOwner[*to_spike] != side) {
    return Refuse(Refusal::BarTargetHeld, to);
  }
  const bool entry_spike = on_board && (side == kSideX ? *to_spike <= 6 : *to_spike >= 19);
  if (!entry_spike) return Refuse(Refusal::BarWrongSpike, to);
  const int t = *to_spike;
  // The die that the entry needs: O entering on spike 22 uses a 3, X entering on spike 3 does too.
  const int entry_value = side == kSideX ? t : 25 - t;
  const bool matches_die = entry_value == turn.Die1 || entry_value == turn.Die2;
  if (!matches_die || !IsUnspentDie(turn, pass, entry_value)) return Refuse(Refusal::BarDiceAmount);

  TakeFromBar(board, side);
  if (board.SpikeOwner[t] == other) {
    AddToBar(board, other);
  } else if (board.SpikeOwner[t] == side) {
    // Three cases for the count: a hit keeps it at 1, an own spike grows by one, and an empty
    // spike is set to 1.
    ++board.SpikeCount[t];
  } else {
    board.SpikeCount[t] = 1;
  }
  board.SpikeOwner[t] = side;
  ++pass.MovesMade;
  SpendDie(turn, pass, entry_value);
  return Applied();
}

// The moves of a line that the validation tries: two, three or four.
int LastMoveOfLine(const TurnState& turn) { return turn.MovesAllowed > 3 ? 4 : turn.MovesAllowed > 2 ? 3 : 2; }

int PlayedSpike(std::string_view token, char letter, int off_board) {
  if (IsLetterToken(token, letter)) return off_board;
  return SpikeNumber(token).value_or(off_board);
}

// The value of the die that the move from before to after spent.
int SpentDieValue(const TurnState& turn, const TrialPass& before, const TrialPass& after) {
  // Read from the counters, since a move to "h" has no second spike to measure a distance from.
  // With doubles both branches give the same value.
  return after.Die1Used > before.Die1Used ? turn.Die1 : turn.Die2;
}

}  // namespace

int BarOf(const Board& board, Side side) { return side == kSideX ? board.BarX : board.BarO; }

std::string RefusalMessage(Refusal refusal, std::string_view token) {
  const std::string named(token);
  switch (refusal) {
    case Refusal::None: return {};
    case Refusal::OffBarFirst: return "You must move pieces off bar first";
    case Refusal::NotASpikeMove: return "Your move is not possible";
    case Refusal::NoSuchSpike: return "Spike " + named + " does not exist";
    case Refusal::DiceAmount: return "Your move does not match the dice amount";
    case Refusal::WrongDirection: return "You are moving in the wrong direction";
    case Refusal::DontOwnFrom: return "You don't own spike " + named;
    case Refusal::OtherOwnsTo: return "Other player owns spike " + named;
    case Refusal::BarEmpty: return "You don't have any pieces left on the bar";
    case Refusal::BarTargetHeld: return "You don't own spike " + named;
    case Refusal::BarWrongSpike: return "You can't move your piece off the bar to spike " + named;
    case Refusal::BarDiceAmount: return "Your move doesn't match the dice amout";
    case Refusal::PiecesOutsideHome: return "You still have other pieces to move before going home";
    case Refusal::WrongPieces: return "You are moving the wrong pieces";
    case Refusal::CantMoveHomeFrom: return "You can't move home from Spike " + named;
    case Refusal::CantReachHome: return "You can't move a piece home from spike " + named;
    case Refusal::OtherPiecesFirst: return "You have other pieces to move first";
    case Refusal::NotEnoughDiceLeft: return "You do not have enough dice numbers left to take that piece home";
  }
  return {};
}

Tried TryMove(std::string_view from, std::string_view to, const TurnState& turn, TrialPass& pass) {
  if (from.empty() || to.empty()) return {};
  // An empty Tried means ignored: no refusal and not applied. Surplus moves after the last die
  // therefore do no harm to a line.
  if (AllDiceSpent(turn, pass) || pass.MovesMade >= turn.MovesAllowed) return {};
  // The bar is tested first, so "b" to "h" is judged as a bar entry and refused, as "h" names no
  // entry spike.
  if (IsLetterToken(from, 'b')) return TryBarEntry(to, turn, pass);
  if (IsLetterToken(to, 'h')) return TryBearOff(from, turn, pass);
  return TrySpikeMove(from, to, turn, pass);
}

void ValidateMove(std::string_view from, std::string_view to, const TurnState& turn, TrialPass& pass,
                  MoveVerdict& verdict) {
  if (!verdict.MoveOk) return;
  const Tried tried = TryMove(from, to, turn, pass);
  if (tried.refusal != Refusal::None) verdict.Fail(RefusalMessage(tried.refusal, tried.token));
}

std::vector<PlayedMove> ValidateMoveLine(const MoveList& moves, const TurnState& turn, Board& board,
                                         MoveVerdict& verdict) {
  assert(IsWellFormed(turn));
  if (!verdict.MoveOk) return {};
  TrialPass pass(board);
  std::vector<PlayedMove> played;
  // Later moves build on earlier ones: a spike reached by move one can be the start of move two.
  for (int k = 1; k <= LastMoveOfLine(turn); ++k) {
    const Tried tried = TryMove(moves.MoveFrom[k], moves.MoveTo[k], turn, pass);
    if (tried.refusal != Refusal::None) {
      verdict.Fail(RefusalMessage(tried.refusal, tried.token));
      // Fail stores only the message, so the move's name is added afterwards; the entry check on
      // MoveOk ensures that this failure is the one recorded.
      verdict.MoveError += kLineSuffix[k];
      return {};
    }
    if (tried.applied) {
      played.push_back({PlayedSpike(moves.MoveFrom[k], 'b', kFromBar), PlayedSpike(moves.MoveTo[k], 'h', kBorneOff)});
    }
  }
  // Asked on the position after the whole line, since an earlier move may have opened or closed
  // the way for the remaining die.
  if (UnplayedDieLeft(turn, pass)) {
    verdict.Fail("You did not take enough turns, try again.");
    return {};
  }
  board = pass.TrialBoard;
  return played;
}

bool CanPlayDie(const TurnState& turn, const TrialPass& pass, int die) {
  if (die < 1 || die > 6) return false;
  const Board& board = pass.TrialBoard;
  const Side side = turn.MovingSide;
  const auto plays_die = [&](std::string_view from, std::string_view to) {
    // Each try gets its own copy of the pass, so the search never alters the caller's position or
    // dice.
    TrialPass trial = pass;
    return TryMove(from, to, turn, trial).applied && SpentDieValue(turn, pass, trial) == die;
  };
  // With a piece on the bar only an entry is possible, and each die has just one entry spike: for
  // a 2, spike 2 for X and 23 for O.
  if (BarOf(board, side) != 0) return plays_die("b", kSpikeToken[side == kSideX ? die : 25 - die]);
  for (int spike = 1; spike <= kLastSpike; ++spike) {
    if (board.SpikeOwner[spike] != side) continue;
    const int target = side == kSideX ? spike + die : spike - die;
    if (target >= 1 && target <= kLastSpike && plays_die(kSpikeToken[spike], kSpikeToken[target])) return true;
    // Tried even when the die also has a target on the board, leaving the bear-off rules to
    // decide. SpentDieValue then confirms that this die, not the other, paid for the move.
    if (InHomeBoard(side, spike) && plays_die(kSpikeToken[spike], "h")) return true;
  }
  return false;
}

bool UnplayedDieLeft(const TurnState& turn, const TrialPass& pass) {
  const Board& board = pass.TrialBoard;
  if (HasWon(board, turn.MovingSide)) return false;
  if (AllDiceSpent(turn, pass)) return false;
  if (pass.MovesMade == turn.MovesAllowed) return false;
  const bool die1_unspent = turn.Doubles ? pass.Die1Used < 2 : pass.Die1Used == 0;
  const bool die2_unspent = turn.Doubles ? pass.Die2Used < 2 : pass.Die2Used == 0;
  // One playable die is enough to reject the line. A die that is unspent but blocked does not
  // count, so a player who cannot move further may stop.
  return (die1_unspent && CanPlayDie(turn, pass, turn.Die1)) || (die2_unspent && CanPlayDie(turn, pass, turn.Die2));
}

bool HasAnyMove(const TurnState& turn, const Board& board) {
  assert(IsWellFormed(turn));
  // A new pass has no dice spent, so both are open. With doubles the second call repeats the first
  // and gives the same answer.
  const TrialPass pass(board);
  return CanPlayDie(turn, pass, turn.Die1) || CanPlayDie(turn, pass, turn.Die2);
}

MoveResult TryMoveLine(const Board& board, const TurnState& turn, std::string_view MoveLine) {
  MoveVerdict verdict;
  const MoveList moves = ParseMoveLine(MoveLine, turn.MovesAllowed, verdict);
  MoveResult result{true, {}, board, {}};
  // A line that failed to parse is not tried: ValidateMoveLine returns at once on a failed
  // verdict, and result.board stays the copy of the given board.
  result.moves = ValidateMoveLine(moves, turn, result.board, verdict);
  result.MoveOk = verdict.MoveOk;
  result.MoveError = std::move(verdict.MoveError);
  return result;
}
