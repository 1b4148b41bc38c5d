/*
 * Searches depth first through the ways to play a roll, building the text of a line as it goes.
 * Explore extends a trial pass by each candidate that TryMove applies, and Accept puts a finished
 * line through TryMoveLine before keeping it. Two sets prune the work: one of passes already
 * explored, one of final boards already reached.
 */
#include "door/engine/playable_lines.h"

#include <cstdint>
#include <string_view>
#include <unordered_set>

#include "door/play/bear_off.h"
#include "door/play/move_check.h"
#include "door/play/move_refusal.h"

namespace {

// The literals last as long as the program, so a Move can hold views of them without owning text.
constexpr std::string_view kSpikeToken[kSpikeCount + 1] = {"",   "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                                           "9",  "10", "11", "12", "13", "14", "15", "16", "17",
                                                           "18", "19", "20", "21", "22", "23", "24"};

struct Move {
  std::string_view from;
  std::string_view to;
};

// A trial pass as a value that can be hashed: the board and the dice spent.
struct PassKey {
  Board board;
  int moves_made;
  int die1_used;
  int die2_used;

  bool operator==(const PassKey&) const = default;
};

// Unequal keys may share a hash; the defaulted comparison of PassKey tells them apart.
struct PassKeyHash {
  std::size_t operator()(const PassKey& key) const {
    std::uint64_t h = 1469598103934665603ULL;
    const auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ULL; };
    for (int spike = 1; spike <= kSpikeCount; ++spike) {
      mix(static_cast<std::uint64_t>(key.board.SpikeOwner[spike]) << 8 |
          static_cast<std::uint64_t>(key.board.SpikeCount[spike] & 0xff));
    }
    mix(key.board.BarX | key.board.BarO << 8 | key.board.HomeX << 16 | key.board.HomeO << 24);
    mix(static_cast<std::uint64_t>(key.moves_made | key.die1_used << 4 | key.die2_used << 8));
    return static_cast<std::size_t>(h);
  }
};

struct BoardHash {
  std::size_t operator()(const Board& board) const { return PassKeyHash{}(PassKey{board, 0, 0, 0}); }
};

// The die values that a further move may still spend, without repeats.
int UnspentValues(const TurnState& turn, const TrialPass& pass, int values[2]) {
  // Doubles give one value however many moves are left; Explore checks the move limit and the
  // spent dice before asking for candidates.
  if (turn.Doubles) {
    values[0] = turn.Die1;
    return 1;
  }
  int n = 0;
  if (pass.Die1Used == 0) values[n++] = turn.Die1;
  if (pass.Die2Used == 0) values[n++] = turn.Die2;
  return n;
}

// The moves worth trying from the pass: one per piece and die value, in the
// order bar, spikes from the side's back to its front.
std::vector<Move> CandidateMoves(const TurnState& turn, const TrialPass& pass) {
  std::vector<Move> moves;
  const Board& board = pass.TrialBoard;
  const Side side = turn.MovingSide;
  int values[2];
  const int value_count = UnspentValues(turn, pass, values);
  // While a piece is on the bar only entering moves are offered. A die of 3 brings X in on spike 3
  // and O on spike 22.
  if (BarOf(board, side) != 0) {
    for (int v = 0; v < value_count; ++v) {
      moves.push_back({"b", kSpikeToken[side == kSideX ? values[v] : 25 - values[v]]});
    }
    return moves;
  }
  for (int step = 1; step <= kSpikeCount; ++step) {
    const int spike = side == kSideX ? step : 25 - step;
    if (board.SpikeOwner[spike] != side) continue;
    for (int v = 0; v < value_count; ++v) {
      const int target = side == kSideX ? spike + values[v] : spike - values[v];
      if (target >= 1 && target <= kSpikeCount) moves.push_back({kSpikeToken[spike], kSpikeToken[target]});
    }
    // Bearing off names no die, so it is offered once per spike and TryMove decides whether it
    // applies.
    if (InHomeBoard(side, spike)) moves.push_back({kSpikeToken[spike], "h"});
  }
  return moves;
}

class LineSearch {
 public:
  // Keeps references only, so the board and the turn must outlive the search.
  LineSearch(const Board& board, const TurnState& turn) : board_(board), turn_(turn) {}

  std::vector<PlayableLine> Run() {
    Explore(TrialPass(board_), "");
    return std::move(lines_);
  }

 private:
  void Explore(const TrialPass& pass, const std::string& line) {
    // Different orders often meet in the same pass: with a 6 and a 1, "13-7 8-7" and "8-7 13-7"
    // leave the same board and dice. The second is dropped here, so the order of the candidates
    // settles which text survives.
    if (!seen_.insert(PassKey{pass.TrialBoard, pass.MovesMade, pass.Die1Used, pass.Die2Used}).second) return;
    // A pass that still has an unplayed die is not accepted, but the search goes on from it below.
    if (pass.MovesMade > 0 && !UnplayedDieLeft(turn_, pass)) Accept(pass, line);
    if (HasWon(pass.TrialBoard, turn_.MovingSide) || pass.MovesMade >= turn_.MovesAllowed || AllDiceSpent(turn_, pass)) return;
    for (const Move& move : CandidateMoves(turn_, pass)) {
      // Each candidate works on its own copy, so its move does not carry over to the next one
      // tried.
      TrialPass next = pass;
      if (!TryMove(move.from, move.to, turn_, next).applied) continue;
      std::string longer = line;
      if (!longer.empty()) longer += ' ';
      longer.append(move.from).append("-").append(move.to);
      Explore(next, longer);
    }
  }

  // The line goes through the whole parser and validator once more, as a
  // caller's line would.
  void Accept(const TrialPass& pass, const std::string& line) {
    // Looks at the board alone, so passes that spent the dice differently but end in the same
    // position yield one line.
    if (reached_.contains(pass.TrialBoard)) return;
    MoveResult result = TryMoveLine(board_, turn_, line);
    if (!result.MoveOk || result.board != pass.TrialBoard) return;
    // Recorded only after the validator agrees; a refused line leaves the position open to a pass
    // that reaches it with other dice spent.
    reached_.insert(pass.TrialBoard);
    lines_.push_back(PlayableLine{line, result.board});
  }

  const Board& board_;
  const TurnState& turn_;
  std::unordered_set<PassKey, PassKeyHash> seen_;
  std::unordered_set<Board, BoardHash> reached_;
  std::vector<PlayableLine> lines_;
};

}  // namespace

std::vector<PlayableLine> PlayableLines(const Board& board, const TurnState& turn) {
  // Without a legal move the search is skipped, and callers take the empty list to mean that the
  // turn passes.
  if (!HasAnyMove(turn, board)) return {};
  return LineSearch(board, turn).Run();
}
