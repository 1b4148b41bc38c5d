// Move lines tried on the board: spike moves, hits, entries from the bar,
// the dice, and the rule that no playable die may be left unspent.
#include "door/play/move_check.h"

#include <gtest/gtest.h>

#include "door/play/move_parse.h"
#include "tests/play/line_case.h"

namespace {

// Plays typed move lines and single moves on boards given as diagrams, and compares the board, the
// message and the dice spent. The first table sends whole lines through TryMoveLine, and the tests
// after it call the steps behind a line themselves: ParseMoveLine fills a MoveList,
// ValidateMoveLine applies it to a board, and ValidateMove plays one move on a TrialPass that the
// next move goes on from. The last part asks whether a roll or a leftover die can be played. X
// moves up and bears off past 24, O moves down and bears off below 1, so a piece of O on a spike
// corresponds to one of X on 25 less that spike.
constexpr const char* kStart = "X 1:2 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5";

class MoveLine : public testing::TestWithParam<LineCase> {};

// Messages are compared as whole texts, so a change of wording in the rules has to be made in the
// table too. The position after the line is read only for rows with an empty message, which is why
// refused rows may hold nullptr there and accepted rows may not.
TEST_P(MoveLine, IsAcceptedOrRefusedWithItsMessage) { ExpectLineResult(GetParam()); }

// Several rows fix the order of the checks, since one move can break two rules. With 3 and 4,
// 12-10 by X gets the dice message, and only with 2 and 3 does the same move get the direction
// message. From the bar, b-8 lies outside X's entry spikes 1 to 6 but is refused for its owner,
// while the empty spike 9 gets the entry message. A line may stop early only when nothing more can
// be played: with 1 and 3, b-1 is enough because O holds spike 3 and X still has a piece on the
// bar.
const LineCase kLineCases[] = {
    {"OSecondMoveSeesTheFirst", kStart, kSideO, 3, 5, "24-21 21-16", "",
     "X 1:2 12:5 17:3 19:5 / O 24:1 16:1 13:5 8:3 6:5"},
    {"XTwoDice", kStart, kSideX, 3, 1, "17-20 19-20", "", "X 1:2 12:5 17:2 19:4 20:2 / O 24:2 13:5 8:3 6:5"},
    {"DiceInEitherOrder", kStart, kSideX, 1, 3, "19-20 17-20", "", "X 1:2 12:5 17:2 19:4 20:2 / O 24:2 13:5 8:3 6:5"},
    {"DoublesThreeMovesOfFour", kStart, kSideO, 4, 4, "24-20 24-20 13-9", "You did not take enough turns, try again.",
     nullptr},
    {"DoublesFourMoves", kStart, kSideO, 4, 4, "24-20 24-20 13-9 13-9", "",
     "X 1:2 12:5 17:3 19:5 / O 20:2 13:3 9:2 8:3 6:5"},
    {"DoublesOnlyTheDieDistance", kStart, kSideX, 2, 2, "12-16", "Your move does not match the dice amount in Move One",
     nullptr},
    {"SameDieTwice", kStart, kSideO, 6, 1, "13-7 13-7", "Your move does not match the dice amount in Move Two",
     nullptr},
    {"XWrongDirection", kStart, kSideX, 2, 3, "12-10", "You are moving in the wrong direction in Move One", nullptr},
    {"OWrongDirection", kStart, kSideO, 2, 5, "13-15", "You are moving in the wrong direction in Move One", nullptr},
    {"XBackwardsWithoutThatDie", kStart, kSideX, 3, 4, "12-10", "Your move does not match the dice amount in Move One",
     nullptr},
    {"OBackwardsWithoutThatDie", kStart, kSideO, 3, 4, "13-15", "Your move does not match the dice amount in Move One",
     nullptr},
    {"SameSpikeTwice", kStart, kSideX, 3, 4, "12-12", "Your move does not match the dice amount in Move One", nullptr},
    {"FromEmptySpike", kStart, kSideX, 3, 1, "2-5", "You don't own spike 2 in Move One", nullptr},
    {"FromOtherSidesSpike", kStart, kSideX, 3, 1, "13-16", "You don't own spike 13 in Move One", nullptr},
    {"SpikeNamedAsTyped", kStart, kSideX, 3, 1, "02-05", "You don't own spike 02 in Move One", nullptr},
    {"OntoTwoOfTheOtherSide", kStart, kSideX, 5, 1, "1-6", "Other player owns spike 6 in Move One", nullptr},
    {"XHitsALonePiece", "X 1:2 12:5 17:3 19:5 / O 24:1 13:5 8:3 6:5 4:1", kSideX, 3, 1, "1-4 19-20", "",
     "X 1:1 4:1 12:5 17:3 19:4 20:1 / O bar:1 24:1 13:5 8:3 6:5"},
    {"OHitsALonePiece", "X 1:2 12:5 17:3 19:4 20:1 / O 24:2 13:5 8:3 6:5", kSideO, 4, 1, "24-20 6-5", "",
     "X bar:1 1:2 12:5 17:3 19:4 / O 24:1 20:1 13:5 8:3 6:4 5:1"},
    {"HitPieceMovesOn", "X 1:2 12:5 17:3 19:5 / O 24:1 13:5 8:3 6:5 4:1", kSideX, 3, 1, "1-4 4-5", "",
     "X 1:1 5:1 12:5 17:3 19:5 / O bar:1 24:1 13:5 8:3 6:5"},
    {"SpikeMoveWhileOnTheBar", "X bar:1 1:1 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5", kSideX, 2, 5, "1-3",
     "You must move pieces off bar first in Move One", nullptr},
    {"XEntersThenMoves", "X bar:1 1:1 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5", kSideX, 2, 5, "b-2 12-17", "",
     "X 1:1 2:1 12:4 17:4 19:5 / O 24:2 13:5 8:3 6:5"},
    {"EntryOutsideTheEntrySpikes", "X bar:1 1:1 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5", kSideX, 2, 5, "b-9",
     "You can't move your piece off the bar to spike 9 in Move One", nullptr},
    {"EntryNotOnADie", "X bar:1 1:1 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5", kSideX, 2, 5, "b-4",
     "Your move doesn't match the dice amout in Move One", nullptr},
    {"EntryOntoThreeOfTheOtherSide", "X bar:1 1:1 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5", kSideX, 2, 5, "b-8",
     "You don't own spike 8 in Move One", nullptr},
    {"BlockedEntryBeforeTheDice", "X bar:1 1:1 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5", kSideX, 2, 5, "b-6",
     "You don't own spike 6 in Move One", nullptr},
    {"EntryToHome", "X bar:1 1:1 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5", kSideX, 2, 5, "b-h",
     "You can't move your piece off the bar to spike h in Move One", nullptr},
    {"BarAlreadyEmpty", "X bar:1 1:1 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5", kSideX, 2, 5, "b-2 B-5",
     "You don't have any pieces left on the bar in Move Two", nullptr},
    {"EntryDieAlreadySpent", "X bar:2 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5", kSideX, 2, 5, "b-2 b-2",
     "Your move doesn't match the dice amout in Move Two", nullptr},
    {"OEntersOnTwentyFiveLessTheDie", "X 1:2 12:5 17:3 19:5 / O bar:1 24:1 13:5 8:3 6:5", kSideO, 4, 1, "b-21 21-20",
     "", "X 1:2 12:5 17:3 19:5 / O 24:1 20:1 13:5 8:3 6:5"},
    {"OEntryOnXsEntrySpike", "X 1:2 12:5 17:3 19:5 / O bar:1 24:1 13:5 8:3 6:5", kSideO, 4, 1, "b-4",
     "You can't move your piece off the bar to spike 4 in Move One", nullptr},
    {"OEntryHitsALonePiece", "X 1:2 12:5 17:3 19:4 21:1 / O bar:1 24:1 13:5 8:3 6:5", kSideO, 4, 1, "b-21 6-5", "",
     "X bar:1 1:2 12:5 17:3 19:4 / O 24:1 21:1 13:5 8:3 6:4 5:1"},
    {"DoublesFromTheBar", "X bar:2 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5", kSideX, 3, 3, "b-3 B-3 12-15 12-15", "",
     "X 3:2 12:3 15:2 17:3 19:5 / O 24:2 13:5 8:3 6:5"},
    {"FewerMovesWhenTheRestIsBlocked", "X bar:2 12:13 / O 2:2 3:2 4:2 5:2 6:2 24:5", kSideX, 1, 3, "b-1", "",
     "X bar:1 1:1 12:13 / O 2:2 3:2 4:2 5:2 6:2 24:5"},
    {"OneDieLeftPlayable", kStart, kSideX, 3, 1, "17-20", "You did not take enough turns, try again.", nullptr},
    {"RefusedAfterPassingMoves", kStart, kSideX, 3, 1, "17-20 19-18",
     "You are moving in the wrong direction in Move Two", nullptr},
    {"AllMovesEmpty", kStart, kSideX, 3, 1, " ", "You did not take enough turns, try again.", nullptr},
    {"MoveWithoutDashIsNoMove", kStart, kSideX, 3, 1, "17 17-20 19-20", "You did not take enough turns, try again.",
     nullptr},
    {"FromTokenH", kStart, kSideX, 3, 1, "h-5", "Your move is not possible in Move One", nullptr},
    {"ToTokenB", kStart, kSideX, 3, 1, "17-b", "Your move is not possible in Move One", nullptr},
    {"BarRuleBeforeTheLetter", "X bar:1 1:1 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5", kSideX, 2, 5, "h-b",
     "You must move pieces off bar first in Move One", nullptr},
    {"ParseFailureComesFirst", kStart, kSideX, 3, 1, "17-20 25-22", "Spike 25 does not exist in move 2", nullptr},
};

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters and digits, without blanks or dashes.
INSTANTIATE_TEST_SUITE_P(Table, MoveLine, testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first line has a good move followed by a bad one, so it would show a board that is changed
// move by move instead of all at once.
TEST(ValidateMoveLine, CommitsOnlyALegalLine) {
  const TurnState turn = MakeTurnState(3, 1, kSideX);
  Board board = StartPosition();
  MoveList moves;
  // Moves are numbered from 1 in both arrays, in step with the "Move One" and "Move Two" of the
  // messages.
  moves.MoveFrom[1] = "17";
  moves.MoveTo[1] = "20";
  moves.MoveFrom[2] = "19";
  // 19-18 is one spike long and so fits the 1; only its direction is wrong.
  moves.MoveTo[2] = "18";
  MoveVerdict verdict;
  ValidateMoveLine(moves, turn, board, verdict);
  EXPECT_EQ(verdict.MoveError, "You are moving in the wrong direction in Move Two");
  // 17-20 was legal by itself, yet no trace of it may stay on the board when the second move
  // fails.
  EXPECT_EQ(board, StartPosition());

  moves.MoveTo[2] = "20";
  // The verdict still holds the failure of the first line and has to be cleared before it can
  // judge another one.
  verdict.Reset();
  ValidateMoveLine(moves, turn, board, verdict);
  EXPECT_TRUE(verdict.MoveOk);
  EXPECT_EQ(board, MakeBoard("X 1:2 12:5 17:2 19:4 20:2 / O 24:2 13:5 8:3 6:5"));
}

// The moves come back as numbers, not as the tokens typed: "B-02 012-17" gives the bar to 2 and 12
// to 17, so upper case and leading zeros are gone.
TEST(ValidateMoveLine, GivesTheMovesOfTheLegalLineAsApplied) {
  const struct {
    const char* name;
    const char* board;
    Side side;
    int die1;
    int die2;
    const char* line;
    // One entry for each move in the order played, with kFromBar or kBorneOff where there is no
    // spike. In 23-H the piece of X leaves with the 2, since 25 - 23 = 2.
    std::vector<PlayedMove> played;
  } cases[] = {
      {"InTheOrderTyped", kStart, kSideO, 6, 5, "24-18 18-13", {{24, 18}, {18, 13}}},
      {"BarAndLeadingZeros",
       "X bar:1 1:1 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5",
       kSideX,
       2,
       5,
       "B-02 012-17",
       {{kFromBar, 2}, {12, 17}}},
      {"BearingOff",
       "X 19:5 20:5 23:5 / O 24:2 13:5 8:3 6:5",
       kSideX,
       6,
       2,
       "19-h 23-H",
       {{19, kBorneOff}, {23, kBorneOff}}},
      {"OBearsOff", "X 1:2 12:5 17:3 19:5 / O 1:2 2:13", kSideO, 2, 1, "2-h 1-h", {{2, kBorneOff}, {1, kBorneOff}}},
      {"FourOfADouble", kStart, kSideO, 4, 4, "24-20 24-20 13-9 13-9", {{24, 20}, {24, 20}, {13, 9}, {13, 9}}},
  };
  for (const auto& c : cases) {
    const Board board = MakeBoard(c.board);
    const TurnState turn = MakeTurnState(c.die1, c.die2, c.side);
    MoveVerdict verdict;
    // The roll sets how many moves are read, two or four for doubles, so the turn has to be made
    // before the line is parsed.
    const MoveList moves = ParseMoveLine(c.line, turn.MovesAllowed, verdict);
    // ValidateMoveLine writes a legal line into the board it is given. The copy keeps the starting
    // board for the TryMoveLine call below.
    Board after = board;
    const std::vector<PlayedMove> played = ValidateMoveLine(moves, turn, after, verdict);
    // A refused line ends the whole test here, with the case and its message, before the moves are
    // compared.
    ASSERT_TRUE(verdict.MoveOk) << c.name << ": " << verdict.MoveError;
    EXPECT_EQ(played, c.played) << c.name;
    // The one-call way must report the same moves as parsing and validating by hand.
    EXPECT_EQ(TryMoveLine(board, turn, c.line).moves, c.played) << c.name;
  }
}

// The dice are stored smaller first, so 5 and 2 become Die1 = 2 and Die2 = 5. 13-8 is five long
// and counts on Die2, then 8-6 is two long and counts on Die1.
TEST(ValidateMove, SpendsTheDieOfTheDistance) {
  const TurnState turn = MakeTurnState(5, 2, kSideO);
  // The pass carries the trial board and the use counts from one ValidateMove call to the next, so
  // the order of the calls below matters.
  TrialPass pass(StartPosition());
  MoveVerdict verdict;
  ValidateMove("13", "8", turn, pass, verdict);
  ASSERT_TRUE(verdict.MoveOk);
  EXPECT_EQ(pass.Die1Used, 0);
  EXPECT_EQ(pass.Die2Used, 1);
  EXPECT_EQ(pass.MovesMade, 1);
  ValidateMove("8", "6", turn, pass, verdict);
  EXPECT_EQ(pass.Die1Used, 1);
  // Every die spent: a further move is not looked at.
  ValidateMove("1", "30", turn, pass, verdict);
  // 30 is no spike, so the verdict stays good only because the move is skipped before its tokens
  // matter.
  EXPECT_TRUE(verdict.MoveOk);
  EXPECT_EQ(pass.MovesMade, 2);
}

// A double gives four moves but there are only two dice to count on, so each die is full at two
// uses instead of one.
TEST(ValidateMove, DoublesCountTwoUsesOnEachDie) {
  const TurnState turn = MakeTurnState(1, 1, kSideX);
  TrialPass pass(StartPosition());
  MoveVerdict verdict;
  // All four moves share one pass. Spike 19 starts with five pieces, which leaves one there and
  // puts four on the empty spike 20.
  for (int move = 1; move <= 4; ++move) ValidateMove("19", "20", turn, pass, verdict);
  ASSERT_TRUE(verdict.MoveOk);
  EXPECT_EQ(pass.Die1Used, 2);
  EXPECT_EQ(pass.Die2Used, 2);
  EXPECT_EQ(pass.TrialBoard.SpikeCount[20], 4);
}

// The dice are given as 5 and 2 to show the swap; tests that look at Die1Used or Die2Used depend
// on this order.
TEST(MakeTurnState, PutsTheSmallerDieFirst) {
  const TurnState turn = MakeTurnState(5, 2, kSideO);
  EXPECT_EQ(turn.Die1, 2);
  EXPECT_EQ(turn.Die2, 5);
  EXPECT_FALSE(turn.Doubles);
  EXPECT_EQ(turn.MovesAllowed, 2);
  const TurnState doubles = MakeTurnState(6, 6, kSideX);
  EXPECT_TRUE(doubles.Doubles);
  EXPECT_EQ(doubles.MovesAllowed, 4);
}

struct PlayableCase {
  const char* name;
  const char* board;
  Side side;
  int die1;
  int die2;
  // True as soon as one die can be played, even if the other cannot.
  bool any_move;
};

// A failing case is reported by its name.
void PrintTo(const PlayableCase& c, std::ostream* out) { *out << c.name; }

class NoMoveTest : public testing::TestWithParam<PlayableCase> {};

TEST_P(NoMoveTest, FindsWhetherTheRollOffersAMove) {
  const PlayableCase& row = GetParam();
  // HasAnyMove gets no typed line; it has to find a move by itself from the roll and the board.
  EXPECT_EQ(HasAnyMove(MakeTurnState(row.die1, row.die2, row.side), MakeBoard(row.board)), row.any_move);
}

// Neighbouring rows often differ in one detail that turns the answer. X on the bar with 3 and 5 is
// shut out while O has two pieces on both spikes, but may enter once spike 5 holds a single one. O
// enters with a 6 on 25 - 6 = 19. For O with pieces on 6, 5 and 4, a double 3 leads only to 3, 2
// and 1, all held by X, and is too small to bear off, whereas 4 and 5 bear off from their own
// spikes.
const PlayableCase kPlayableCases[] = {
    {"StartPosition", kStart, kSideX, 6, 5, true},
    {"EntryBlockedForBothDice", "X bar:1 12:14 / O 1:2 2:2 3:2 4:2 5:2 6:5", kSideX, 3, 5, false},
    {"EntryOpenForOneDie", "X bar:1 12:14 / O 1:2 2:2 3:2 4:2 5:1 6:6", kSideX, 3, 5, true},
    {"OEntryBlocked", "X 19:2 20:2 21:2 22:2 23:2 24:5 / O bar:2 1:13", kSideO, 6, 6, false},
    {"OEntryOnALonePiece", "X 19:2 20:2 21:2 22:2 23:2 24:1 12:4 / O bar:2 1:13", kSideO, 1, 1, true},
    {"EverySpikeBlocked", "X 1:2 2:2 3:2 4:2 5:2 6:5 / O 7:15", kSideO, 1, 6, false},
    {"OnlyTheBarMattersWhileOnIt", "X bar:1 24:1 1:13 / O 2:2 3:2 4:2 5:2 6:2 7:5", kSideX, 2, 6, false},
    // A larger die bears off only the rearmost piece: 4 and 5 leave 4-h and
    // 6-2, and nothing for the 5 alone.
    {"BearingOffWithTheLargerDieRule", "X 1:2 bar:1 13:12 / O 2:4 3:5 4:1 6:5", kSideO, 4, 5, true},
    {"BearingOffNoDieReaches", "X 1:2 bar:1 13:12 / O 6:15", kSideO, 2, 3, true},
    {"BearingOffAllBlocked", "X 1:2 2:2 3:2 bar:1 13:8 / O 6:5 5:5 4:5", kSideO, 3, 3, false},
    {"BearingOffWithTheExactDie", "X 1:2 2:2 3:2 bar:1 13:8 / O 6:5 5:5 4:5", kSideO, 4, 5, true},
};

INSTANTIATE_TEST_SUITE_P(Table, NoMoveTest, testing::ValuesIn(kPlayableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// O to move, 4 and 5, with X holding spike 1 and waiting on the bar: the 5
// can be played neither after 6-2 nor after 4-h, so each of them alone is a
// whole turn, and the roll is not a roll without a move.
TEST(UnplayedDieLeft, CountsADieOnlyWhenAMoveWithItPasses) {
  // After either 4 the 5 is stuck: 6-1 runs into X's two pieces, spike 5 is empty, and the pieces
  // still on 6 forbid using the 5 to bear off from a lower spike.
  const Board board = MakeBoard("X 1:2 bar:1 13:12 / O 2:4 3:5 4:1 6:5");
  const TurnState turn = MakeTurnState(4, 5, kSideO);
  EXPECT_TRUE(HasAnyMove(turn, board));

  // One move is accepted as the whole turn, without the message about too few turns.
  const MoveResult after_six_two = TryMoveLine(board, turn, "6-2");
  EXPECT_EQ(after_six_two.MoveError, "");
  EXPECT_EQ(after_six_two.board, MakeBoard("X 1:2 bar:1 13:12 / O 2:5 3:5 4:1 6:4"));

  const MoveResult after_four_home = TryMoveLine(board, turn, "4-h");
  EXPECT_EQ(after_four_home.MoveError, "");
  EXPECT_EQ(after_four_home.board, MakeBoard("X 1:2 bar:1 13:12 / O 2:4 3:5 6:5 home:1"));

  // 6-2 has spent the 4, so 4-h would have to use the 5, and that is barred while pieces stand on
  // 6.
  EXPECT_EQ(TryMoveLine(board, turn, "6-2 4-h").MoveError, "You have other pieces to move first in Move Two");
  // Playing nothing is still refused, because the 4 could be played.
  EXPECT_EQ(TryMoveLine(board, turn, " ").MoveError, "You did not take enough turns, try again.");

  TrialPass pass(board);
  MoveVerdict verdict;
  ValidateMove("6", "2", turn, pass, verdict);
  ASSERT_TRUE(verdict.MoveOk);
  // CanPlayDie is asked about one die by its value, UnplayedDieLeft about what the pass has not
  // spent. The 5 is unspent here, but an unspent die that cannot move does not count as left.
  EXPECT_FALSE(CanPlayDie(turn, pass, 5));
  EXPECT_FALSE(UnplayedDieLeft(turn, pass));
}

// X bears off the last piece with the 1, since 25 - 24 = 1. The 6 is never used, but with all
// fifteen pieces home there is nothing it could move, and the line must not be refused for it.
TEST(UnplayedDieLeft, NothingIsLeftOnceTheLineHasWon) {
  const TurnState turn = MakeTurnState(1, 6, kSideX);
  TrialPass pass(MakeBoard("X 24:1 home:14 / O 1:15"));
  MoveVerdict verdict;
  ValidateMove("24", "h", turn, pass, verdict);
  ASSERT_TRUE(verdict.MoveOk);
  EXPECT_EQ(pass.TrialBoard.HomeX, 15);
  EXPECT_FALSE(UnplayedDieLeft(turn, pass));
}

}  // namespace
