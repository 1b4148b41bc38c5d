// The rules over many random positions and rolls, bearing-off positions
// among them: accepted lines leave legal boards, refused lines leave the
// board alone, the playability test agrees with a search of every single
// move, and every roll has an accepted line unless it offers no move at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "door/play/bear_off.h"
#include "door/play/move_check.h"
#include "tests/play/board_diagram.h"
#include "tests/play/random_board.h"

namespace {

// Board squares as move text, the optional b and h ahead of the spike numbers 1 to kSpikeCount.
// PassingMoves asks for both letters; the random-line test asks for neither, as its own vocabulary
// brings them in.
std::vector<std::string> Tokens(bool with_bar, bool with_home) {
  std::vector<std::string> tokens;
  if (with_bar) tokens.push_back("b");
  if (with_home) tokens.push_back("h");
  for (int spike = 1; spike <= kSpikeCount; ++spike) tokens.push_back(std::to_string(spike));
  return tokens;
}

struct SingleMove {
  std::string text;
  TrialPass after;
  int die;
};

bool SamePass(const TrialPass& a, const TrialPass& b) {
  return a.TrialBoard == b.TrialBoard && a.MovesMade == b.MovesMade && a.Die1Used == b.Die1Used &&
         a.Die2Used == b.Die2Used;
}

// Every single move, by brute force over all pairs of tokens, that passes
// ValidateMove from the pass, with the die it spends.
std::vector<SingleMove> PassingMoves(const TurnState& turn, const TrialPass& pass) {
  // Built once and kept, since FindAcceptedLine calls this at each step of its search. Both lists
  // hold b and h, so senseless pairs such as h-b are put to ValidateMove as well.
  static const std::vector<std::string> kFrom = Tokens(true, true);
  static const std::vector<std::string> kTo = Tokens(true, true);
  std::vector<SingleMove> moves;
  for (const std::string& from : kFrom) {
    for (const std::string& to : kTo) {
      // ValidateMove works on the pass in place, so each pair needs a fresh copy; otherwise one
      // passing move would be the start of the next trial.
      TrialPass trial = pass;
      MoveVerdict verdict;
      ValidateMove(from, to, turn, trial, verdict);
      if (verdict.MoveOk && trial.MovesMade > pass.MovesMade) {
        // The die is told from the use count that grew. On a double both dice have the same value,
        // so either branch names the right number.
        const int die = trial.Die1Used > pass.Die1Used ? turn.Die1 : turn.Die2;
        moves.push_back(SingleMove{from + "-" + to, trial, die});
      } else {
        EXPECT_TRUE(SamePass(trial, pass)) << "a move that did not pass changed the trial board: " << from << "-" << to;
      }
    }
  }
  return moves;
}

std::string Context(const Board& board, const TurnState& turn, const std::string& line) {
  return DescribeBoard(board) + " | " + (turn.MovingSide == kSideX ? "X" : "O") + " to move, dice " +
         std::to_string(turn.Die1) + " " + std::to_string(turn.Die2) + " | line \"" + line + "\"";
}

// Depth-first over lines of passing moves until one is accepted. At every
// step the playability test must agree with the brute-force search.
bool FindAcceptedLine(const Board& board, const TurnState& turn, const TrialPass& pass, const std::string& line) {
  const std::vector<SingleMove> moves = PassingMoves(turn, pass);
  const std::string where = Context(board, turn, line);
  for (const int die : {turn.Die1, turn.Die2}) {
    // Compared by value: on a double the loop asks the same question twice, and a move booked on
    // one die counts for the other.
    const bool found = std::any_of(moves.begin(), moves.end(), [&](const SingleMove& m) { return m.die == die; });
    EXPECT_EQ(CanPlayDie(turn, pass, die), found) << "die " << die << " at " << where;
  }
  EXPECT_EQ(UnplayedDieLeft(turn, pass), !moves.empty()) << where;

  // At the root the line is empty and a single blank is tried in its place. Should that be
  // accepted, the return below is false, because the caller comes here only when a move exists and
  // expects a line with moves.
  const MoveResult result = TryMoveLine(board, turn, line.empty() ? " " : line);
  if (result.MoveOk) {
    EXPECT_EQ(BoardFault(result.board), "") << where;
    EXPECT_EQ(result.board, pass.TrialBoard) << where;
    return !line.empty();
  }
  // Each move in the line has already passed ValidateMove in this order, so too few moves is the
  // one reason left for refusal.
  EXPECT_EQ(result.MoveError, "You did not take enough turns, try again.") << where;
  EXPECT_EQ(result.board, board) << where;
  for (const SingleMove& move : moves) {
    // Lines grow one move per level, for example 24-18 and then 24-18 18-13. The first accepted
    // one ends the search; false means no branch below this pass led to one.
    if (FindAcceptedLine(board, turn, move.after, line.empty() ? move.text : line + " " + move.text)) return true;
  }
  return false;
}

constexpr int kPositions = 3000;

TEST(MoveRulesOverRandomPositions, EveryRollHasAnAcceptedLineOrNoMove) {
  Random random(1992);
  int no_move_rolls = 0;
  int endgames = 0;
  for (int position = 0; position < kPositions; ++position) {
    const Board board = RandomBoard(random);
    ASSERT_EQ(BoardFault(board), "") << DescribeBoard(board);
    const TurnState turn = RandomTurn(random);
    const TrialPass start(board);
    const bool any_move = HasAnyMove(turn, board);
    EXPECT_EQ(any_move, !PassingMoves(turn, start).empty()) << Context(board, turn, "");
    if (!any_move) {
      ++no_move_rolls;
      continue;
    }
    EXPECT_TRUE(FindAcceptedLine(board, turn, start, "")) << Context(board, turn, "");
    const Board& trial = start.TrialBoard;
    // With 15 pieces a side this needs 11 borne off. PlaceSide draws at most 11, so just its top
    // draw counts, and only on rolls that have a move.
    if (trial.HomeX + 4 >= kPiecesPerSide || trial.HomeO + 4 >= kPiecesPerSide) ++endgames;
  }
  // The generator must reach both kinds of roll and endgames.
  EXPECT_GT(no_move_rolls, 10);
  EXPECT_GT(endgames, 10);
}

TEST(MoveRulesOverRandomPositions, PairsOfPassingMovesLeaveLegalBoards) {
  Random random(1993);
  // A tenth of the positions, because the lines tried grow with the square of the number of
  // passing moves.
  for (int position = 0; position < kPositions / 10; ++position) {
    const Board board = RandomBoard(random);
    const TurnState turn = RandomTurn(random);
    const std::vector<SingleMove> moves = PassingMoves(turn, TrialPass(board));
    for (const SingleMove& first : moves) {
      // second comes from the same starting position as first, not from the board after it, so a
      // pair need not fit together. Either outcome will do; the board is what is checked.
      for (const SingleMove& second : moves) {
        const std::string line = first.text + " " + second.text + " " + first.text + " " + second.text;
        const MoveResult result = TryMoveLine(board, turn, line);
        if (result.MoveOk) {
          EXPECT_EQ(BoardFault(result.board), "") << Context(board, turn, line);
        } else {
          EXPECT_EQ(result.board, board) << Context(board, turn, line);
        }
      }
    }
  }
}

TEST(MoveRulesOverRandomPositions, RandomLinesNeverBreakTheBoard) {
  Random random(1994);
  const std::vector<std::string> vocabulary = {"b", "B", "h", "H", "0", "07", "25", "", "bh", "3-"};
  std::vector<std::string> tokens = Tokens(false, false);
  tokens.insert(tokens.end(), vocabulary.begin(), vocabulary.end());
  for (int position = 0; position < kPositions; ++position) {
    const Board board = RandomBoard(random);
    const TurnState turn = RandomTurn(random);
    for (int attempt = 0; attempt < 20; ++attempt) {
      std::string line;
      const int moves = Below(random, 5);
      for (int k = 0; k < moves; ++k) {
        if (k > 0) line += Below(random, 8) == 0 ? "  " : " ";
        line += tokens[static_cast<std::size_t>(Below(random, static_cast<int>(tokens.size())))];
        // About one move in ten loses its hyphen, so 24 and 18 run together as 2418.
        if (Below(random, 10) != 0) line += "-";
        line += tokens[static_cast<std::size_t>(Below(random, static_cast<int>(tokens.size())))];
      }
      const MoveResult result = TryMoveLine(board, turn, line);
      if (result.MoveOk) {
        EXPECT_EQ(BoardFault(result.board), "") << Context(board, turn, line);
      } else {
        EXPECT_FALSE(result.MoveError.empty());
        EXPECT_EQ(result.board, board) << Context(board, turn, line);
      }
    }
  }
}

}  // namespace
