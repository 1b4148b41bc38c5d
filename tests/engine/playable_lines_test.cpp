// The engine's lines against the door's validator: each one is accepted by
// TryMoveLine as a caller's line would be, and together they reach every
// position that some accepted line reaches.
#include "door/engine/playable_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "door/engine/choose_line.h"
#include "door/play/move_check.h"
#include "door/play/move_parse.h"
#include "tests/play/board_diagram.h"
#include "tests/play/random_board.h"

namespace {

// Goes into the failure messages, so that a failing random position can be rebuilt by hand from
// its board, side and dice.
std::string Context(const Board& board, const TurnState& turn) {
  return DescribeBoard(board) + " | " + (turn.MovingSide == kSideX ? "X" : "O") + " to move, dice " +
         std::to_string(turn.Die1) + " " + std::to_string(turn.Die2);
}

// The tokens that a move can be written with: the bar, home and the spikes. Senseless pairs such
// as h-b are left in, because the parser and the validator are there to refuse them.
std::vector<std::string> AllTokens() {
  std::vector<std::string> tokens = {"b", "h"};
  for (int spike = 1; spike <= kSpikeCount; ++spike) tokens.push_back(std::to_string(spike));
  return tokens;
}

// Every position that an accepted line reaches, by trying every pair of
// tokens as each move of the line.
void Reach(const Board& board, const TurnState& turn, const std::string& line, int depth, std::set<std::string>& seen,
           std::set<std::string>& reached) {
  // Static, so that the recursion builds the list once.
  static const std::vector<std::string> kTokens = AllTokens();
  if (depth == turn.MovesAllowed) return;
  for (const std::string& from : kTokens) {
    for (const std::string& to : kTokens) {
      const std::string longer = line.empty() ? from + "-" + to : line + " " + from + "-" + to;
      MoveVerdict verdict;
      const MoveList moves = ParseMoveLine(longer, turn.MovesAllowed, verdict);
      if (!verdict.MoveOk) continue;
      // The whole line is replayed from the starting board, because the dice already spent are
      // kept in the pass and not in the board.
      TrialPass pass(board);
      for (int k = 1; k <= turn.MovesAllowed && verdict.MoveOk; ++k) {
        ValidateMove(moves.MoveFrom[k], moves.MoveTo[k], turn, pass, verdict);
      }
      // The loop above runs to MovesAllowed even for a shorter line, so the count confirms that
      // exactly the moves written so far were made: one at depth 0, two at depth 1.
      if (!verdict.MoveOk || pass.MovesMade != depth + 1) continue;
      // The spent dice belong in the key: the same board with Die1 used and with Die2 used has
      // different moves left. With the board alone, the second of them would be cut off.
      const std::string state = DescribeBoard(pass.TrialBoard) + "|" + std::to_string(pass.Die1Used) + "," +
                                std::to_string(pass.Die2Used) + "," + std::to_string(pass.MovesMade);
      // Two orders of the same moves, such as 8-4 6-2 and 6-2 8-4 in a double four, meet in one
      // state, and the second is dropped here. This keeps the search of doubles affordable.
      if (!seen.insert(state).second) continue;
      // Moves that pass one by one need not make a line that is accepted as a whole, so
      // TryMoveLine decides what counts as reached. A refused line is still extended, since a
      // further move may complete it.
      const MoveResult result = TryMoveLine(board, turn, longer);
      if (result.MoveOk) reached.insert(DescribeBoard(result.board));
      Reach(board, turn, longer, depth + 1, seen, reached);
    }
  }
}

// Counts how many turns of each kind the random positions gave, so that the test cannot pass just
// because the generator avoided the hard ones. One turn may count under several kinds.
struct Coverage {
  int bar = 0;
  int bearing_off = 0;
  int doubles = 0;
  int no_move = 0;
};

TEST(PlayableLinesOverRandomPositions, EveryLineIsAcceptedAndTheLinesReachEveryPosition) {
  Random random(2026);
  Coverage seen;
  for (int position = 0; position < 3000; ++position) {
    const Board board = RandomBoard(random);
    const TurnState turn = RandomTurn(random);
    const std::string where = Context(board, turn);
    const std::vector<PlayableLine> lines = PlayableLines(board, turn);
    EXPECT_EQ(lines.empty(), !HasAnyMove(turn, board)) << where;

    std::set<std::string> positions;
    for (const PlayableLine& line : lines) {
      const MoveResult result = TryMoveLine(board, turn, line.line);
      // Stops the test at the first refused line, as the comparison of boards below needs an
      // accepted result.
      ASSERT_TRUE(result.MoveOk) << where << " | line \"" << line.line << "\": " << result.MoveError;
      EXPECT_EQ(result.board, line.board) << where << " | line \"" << line.line << "\"";
      // insert reports false for a position already in the set, so two lines that end alike fail
      // here even when both are legal.
      EXPECT_TRUE(positions.insert(DescribeBoard(line.board)).second) << where << " | a position twice";
    }
    const std::optional<PlayableLine> pick = ChooseLine(board, turn);
    ASSERT_EQ(pick.has_value(), !lines.empty()) << where;
    if (pick) {
      EXPECT_TRUE(TryMoveLine(board, turn, pick->line).MoveOk) << where << " | pick \"" << pick->line << "\"";
    }

    // The exhaustive search is slow; every tenth position is enough.
    if (position % 10 == 0) {
      std::set<std::string> states;
      std::set<std::string> reached;
      Reach(board, turn, "", 0, states, reached);
      // Equal sets check both directions: the engine misses no reachable position and invents
      // none.
      EXPECT_EQ(positions, reached) << where;
    }
    const bool on_bar = (turn.MovingSide == kSideX ? board.BarX : board.BarO) != 0;
    const int home = turn.MovingSide == kSideX ? board.HomeX : board.HomeO;
    // A turn counts as bearing off when at least one line ends with more pieces home than before;
    // with no lines this is false.
    const bool bearing = std::any_of(lines.begin(), lines.end(), [&](const PlayableLine& line) {
      return (turn.MovingSide == kSideX ? line.board.HomeX : line.board.HomeO) > home;
    });
    seen.bar += on_bar && !lines.empty() ? 1 : 0;
    seen.bearing_off += bearing ? 1 : 0;
    seen.doubles += turn.Doubles && !lines.empty() ? 1 : 0;
    seen.no_move += lines.empty() ? 1 : 0;
  }
  // The generator must reach each kind of turn often.
  EXPECT_GT(seen.bar, 100);
  EXPECT_GT(seen.bearing_off, 100);
  EXPECT_GT(seen.doubles, 100);
  EXPECT_GT(seen.no_move, 10);
}

struct LinesCase {
  const char* name;
  const char* board;
  int die1;
  int die2;
  Side side;
  std::vector<std::string> some_lines;  // lines that must be among them (by the position they reach)
  std::size_t positions;                // how many positions the roll reaches; 0 for any
};

TEST(PlayableLines, ReachTheExpectedPositions) {
  // In the last row the 5 takes a piece from 1 to 6, but the 6 is blocked from both spikes (7 and
  // 12 are held), so the roll reaches one position.
  const std::vector<LinesCase> cases = {
      {"no move: every entry spike held", "X bar:1 1:14 / O 2:2 3:2 4:2 5:2 6:2 7:5", 3, 5, kSideX, {}, 0},
      {"entering first with the bar",
       "X bar:1 1:2 12:4 17:3 19:5 / O 24:2 13:5 8:3 6:5",
       2,
       5,
       kSideX,
       {"b-2 12-17", "b-5 1-3"},
       0},
      {"bearing off the last two wins", "X 23:1 24:1 home:13 / O 1:15", 6, 5, kSideX, {"23-h 24-h"}, 0},
      {"doubles move four times",
       "X 1:2 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5",
       4,
       4,
       kSideO,
       {"24-20 24-20 13-9 13-9", "6-2 6-2 6-2 6-2"},
       0},
      {"one die only: the other is blocked", "X 1:15 / O 7:2 8:2 9:2 10:2 11:2 12:5", 5, 6, kSideX, {"1-6"}, 1},
  };
  for (const LinesCase& c : cases) {
    const Board board = MakeBoard(c.board);
    const TurnState turn = MakeTurnState(c.die1, c.die2, c.side);
    const std::vector<PlayableLine> lines = PlayableLines(board, turn);
    // A row with neither lines nor a count expects a roll without a move; here 0 means none, not
    // any.
    if (c.some_lines.empty() && c.positions == 0) {
      EXPECT_TRUE(lines.empty()) << c.name;
      continue;
    }
    for (const std::string& wanted : c.some_lines) {
      const MoveResult result = TryMoveLine(board, turn, wanted);
      ASSERT_TRUE(result.MoveOk) << c.name << ": " << wanted << ": " << result.MoveError;
      // Searched by board, because the engine gives one line per position and may write its moves
      // in another order than the table.
      const bool found =
          std::any_of(lines.begin(), lines.end(), [&](const PlayableLine& line) { return line.board == result.board; });
      EXPECT_TRUE(found) << c.name << ": " << wanted;
    }
    if (c.positions != 0) {
      EXPECT_EQ(lines.size(), c.positions) << c.name;
    }
  }
}

}  // namespace
