/*
 * Checks ReplayHistory, which plays a game's history again from the start position and writes it
 * as a match file if it ends in the state of the game's record. kHistory and GameAfterTheHistory
 * belong together, and most tests change one or both of them. When history and record disagree,
 * leads_to_game is false and the match file is empty.
 */
#include "door/store/match_file.h"

#include <gtest/gtest.h>

#include "common/text_file.h"
#include "tests/play/board_diagram.h"

namespace {

// Six turns from the start: a challenge accepted (and written where the
// cube changes), one declined (left out), a roll without a move, an entry
// from the bar that leaves the other die unplayable.
const std::vector<std::string> kHistory = {
    "1/2/2027 O 6-1 13-7 8-7",
    "1/2/2027 X 4-3 1-5 1-4 challenged",
    "1/2/2027 O 2-1 6-4 6-5 accepted:2 challenged",
    "1/2/2027 X 6-6 none declined",
    "1/2/2027 O 3-1 8-5 6-5",
    "1/2/2027 X 5-2 b-2",
};

// This must stay in step with kHistory. O's 6-4 and 6-5 hit two X pieces; the last turn enters one
// of them on 2, and the other is still on the bar. X moved last, so O is on turn, and the one
// accepted challenge leaves the cube at 2.
GameRecord GameAfterTheHistory() {
  GameRecord game;
  game.LastPlayed = "1/2/2027";
  game.TurnPlayer = "BOB RAY";
  game.PlayerX = "ANN LEE";
  game.PlayerO = "BOB RAY";
  game.CubeValue = 2;
  game.board = MakeBoard("X bar:1 2:1 12:5 17:3 19:5 / O 24:2 13:4 8:1 7:2 6:2 5:3 4:1");
  return game;
}

TEST(ReplayHistory, WritesEveryTurnInTheMoversPointsAndTheCubeWhereItChanges) {
  const ReplayedHistory replayed = ReplayHistory(GameAfterTheHistory(), JoinLines(kHistory));
  ASSERT_TRUE(replayed.leads_to_game);
  EXPECT_EQ(replayed.turns, 6);
  // X's spikes are turned round by 25 - n, so 1-5 becomes 24/20, and the bar counts as 25. O's
  // spikes keep their numbers. X has the left half of a row and O the right; O began, so row 1 is
  // empty on the left. The cube changes just before O's 2-1, which puts Doubles in O's half of row
  // 2 and Takes in X's half of row 3.
  EXPECT_EQ(replayed.match_file, JoinLines({
                                     " 0 point match",
                                     "",
                                     " Game 1",
                                     " ANN LEE : 0                      BOB RAY : 0",
                                     "  1)                              61: 13/7 8/7",
                                     "  2) 43: 24/20 24/21              Doubles => 2",
                                     "  3) Takes                        21: 6/4 6/5",
                                     "  4) 66:                          31: 8/5 6/5",
                                     "  5) 52: 25/23",
                                     "",
                                 }));
}

TEST(ReplayHistory, AResignationIsTheDiceAloneAndTheOpponentsWin) {
  GameRecord resigned = GameAfterTheHistory();
  resigned.Finished = true;
  // A finished game has nobody on turn. The cube is at 4 because two challenges were accepted, 1
  // to 2 to 4.
  resigned.TurnPlayer.clear();
  resigned.CubeValue = 4;
  std::vector<std::string> history = kHistory;
  // O accepts X's challenge and resigns: X wins a gammon at 4.
  history[5] = "1/2/2027 X 5-2 b-2 challenged";
  history.push_back("1/2/2027 O 4-3 resigned accepted:4");
  const ReplayedHistory replayed = ReplayHistory(resigned, JoinLines(history));
  ASSERT_TRUE(replayed.leads_to_game);
  const std::vector<std::string> lines = SplitLines(replayed.match_file);
  // The first eight lines are four of heading and rows 1 to 4. A gammon counts double, so X wins 2
  // * 4 = 8 points.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, lines.end()),
            (std::vector<std::string>{"  5) 52: 25/23                    Doubles => 4",
                                      "  6) Takes                        ", "      Wins 8 points", ""}));
}

TEST(ReplayHistory, NamesAreWrittenWithoutControlCharacters) {
  GameRecord game = GameAfterTheHistory();
  game.PlayerO = "THE COMPUTER\x7f";
  // The player on turn must still be PlayerO, or the replay would not lead to this record.
  game.TurnPlayer = game.PlayerO;
  const ReplayedHistory replayed = ReplayHistory(game, JoinLines(kHistory));
  ASSERT_TRUE(replayed.leads_to_game);
  EXPECT_EQ(SplitLines(replayed.match_file)[3], " ANN LEE : 0                      THE COMPUTER : 0");
}

TEST(ReplayHistory, AGameJustJoinedHasNoTurnsAndLeadsToItsStart) {
  GameRecord joined;
  joined.TurnPlayer = "BOB RAY";
  joined.PlayerX = "ANN LEE";
  joined.PlayerO = "BOB RAY";
  joined.board = StartPosition();
  // Blank lines are no turns, so both texts are an empty history, which fits only a record at the
  // start position.
  for (const char* history : {"", "\r\n  \r\n"}) {
    const ReplayedHistory replayed = ReplayHistory(joined, history);
    EXPECT_TRUE(replayed.leads_to_game);
    EXPECT_EQ(replayed.turns, 0);
  }
}

TEST(ReplayHistory, AHistoryThatDoesNotLeadToTheGameFileIsRefused) {
  const auto with_line = [](std::size_t at, const char* line) {
    std::vector<std::string> lines = kHistory;
    lines[at] = line;
    return JoinLines(lines);
  };
  GameRecord moved_by_hand = GameAfterTheHistory();
  // One X piece goes from 12 to 11. X still has 15 pieces, so counting them would not show the
  // change.
  moved_by_hand.board.SpikeCount[12] = 4;
  moved_by_hand.board.SpikeCount[11] = 1;
  moved_by_hand.board.SpikeOwner[11] = kSideX;
  GameRecord other_cube = GameAfterTheHistory();
  other_cube.CubeValue = 4;
  GameRecord other_turn = GameAfterTheHistory();
  other_turn.TurnPlayer = "ANN LEE";
  // The first three cases spoil the record, the others the history. In the refused move 8-5 uses
  // the 3, and 6-4 needs a 2 where only the 1 is left.
  const struct {
    const char* name;
    GameRecord game;
    std::string history;
  } cases[] = {
      {"board edited by hand", moved_by_hand, JoinLines(kHistory)},
      {"cube edited by hand", other_cube, JoinLines(kHistory)},
      {"player on turn edited", other_turn, JoinLines(kHistory)},
      {"no history for a game in play", GameAfterTheHistory(), ""},
      {"a turn missing", GameAfterTheHistory(), JoinLines({kHistory.begin(), kHistory.end() - 1})},
      {"a line that does not read", GameAfterTheHistory(), with_line(4, "1/2/2027 O 3-1 8-5 6-5 maybe")},
      {"the wrong side to move", GameAfterTheHistory(), with_line(0, "1/2/2027 X 6-1 13-7 8-7")},
      {"a move the rules refuse", GameAfterTheHistory(), with_line(4, "1/2/2027 O 3-1 8-5 6-4")},
      {"no move where one was", GameAfterTheHistory(), with_line(4, "1/2/2027 O 3-1 none")},
      {"a resignation in a game that goes on", GameAfterTheHistory(), with_line(5, "1/2/2027 X 5-2 resigned")},
      {"the cube of an acceptance", GameAfterTheHistory(),
       with_line(2, "1/2/2027 O 2-1 6-4 6-5 accepted:4 challenged")},
      {"an answer to no challenge", GameAfterTheHistory(), with_line(4, "1/2/2027 O 3-1 8-5 6-5 declined")},
      {"a pending challenge unanswered", GameAfterTheHistory(), with_line(3, "1/2/2027 X 6-6 none")},
  };
  for (const auto& c : cases) {
    const ReplayedHistory replayed = ReplayHistory(c.game, c.history);
    EXPECT_FALSE(replayed.leads_to_game) << c.name;
    EXPECT_EQ(replayed.match_file, "") << c.name;
  }
}

}  // namespace
