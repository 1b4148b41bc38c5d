/*
 * Drives SelectGame from typed keys to sent bytes. The fixture lays out four games that differ in
 * whose turn it is; the tests type an answer, run the screen and compare what the caller saw,
 * often with a board painted by a second door. Keys have to be queued before the call, because a
 * read with none left ends it with CallEnded. The later tests add history files, from which the
 * line about the last turn is told.
 */
#include "door/shell/select_game.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "door/kit/channel.h"
#include "door/store/game_file.h"
#include "door/turn/board_screen.h"
#include "tests/support/test_door.h"

namespace {

const Date kStarted{1992, 9, 1};

// What the board of the game looks like with blank dice.
std::string BoardOf(const GameRecord& game) {
  // A door of its own keeps these bytes out of the tested caller's output, so the result can be
  // spliced into an expected text.
  TestDoor painter;
  DrawBoard(painter.door, game, BlankDiceFaces());
  return painter.caller.Take();
}

struct SelectGameTest : ::testing::Test {
  SelectGameTest() {
    t.session.PlayerName = "JOHN SMITH";
    // JoinedGameLines takes the starter, who plays X, and then the joiner, who plays O and has the
    // first turn. That makes game 5 the only one in which the caller is to move; game 6 has no
    // second player yet.
    t.files.ReplaceLines("Vgame5.gam", JoinedGameLines("MARY JONES", "JOHN SMITH", kStarted));
    t.files.ReplaceLines("Vgame6.gam", NewGameLines("MARY JONES", kStarted));
    // Game 3 is finished (no one to move); in game 4 the opponent is to move.
    auto finished = JoinedGameLines("JOHN SMITH", "MARY JONES", kStarted);
    finished[0] = "True";
    finished[2] = "";
    t.files.ReplaceLines("Vgame3.gam", finished);
    t.files.ReplaceLines("Vgame4.gam", JoinedGameLines("JOHN SMITH", "MARY JONES", kStarted));
  }
  TestDoor t;
};

TEST_F(SelectGameTest, EnterAloneReturnsWithoutAMessage) {
  t.caller.Type("\r");
  SelectGame(t.session);
  EXPECT_EQ(t.caller.Take(), "\r\n Select which game: \r\n");
}

TEST_F(SelectGameTest, AnswersThatNameNoGameFileAreRefused) {
  // A folder of a game file's name is no game file either.
  std::filesystem::create_directory(t.dir.Path() / "Vgame8.gam");
  // The answers built around 5 would reach game 5, which exists, if they were trimmed, read as
  // numbers or used as a path. 7 has no file at all. The k feeds the key wait after the message.
  for (const char* answer : {"xyz", "05", " 5", "+5", "../5", "5/", "7", "8"}) {
    t.caller.Type(std::string(answer) + "\rk");
    SelectGame(t.session);
    EXPECT_EQ(t.caller.Take(), "\r\n Select which game: " + std::string(answer) + "\r\n\r\n That game does not exist!")
        << answer;
    EXPECT_TRUE(t.caller.AllTyped());
  }
}

TEST_F(SelectGameTest, AGameWhereItIsNotTheCallersTurnIsOnlyShown) {
  // 6 waits for its second player, 3 is finished, in 4 the opponent moves.
  for (const int number : {6, 3, 4}) {
    // Whole bytes are compared, so even a save that changed nothing but the date would show.
    const std::string before = t.dir.ReadBytes(GameFileName(number));
    t.caller.Type(std::to_string(number) + "\rk");
    SelectGame(t.session);
    const GameRecord game = LoadGame(t.files, number);
    EXPECT_EQ(t.caller.Take(), "\r\n Select which game: " + std::to_string(number) + "\r\n" + BoardOf(game) +
                                   "\r\nHit any key to continue...")
        << number;
    EXPECT_TRUE(t.caller.AllTyped()) << number;
    EXPECT_EQ(t.dir.ReadBytes(GameFileName(number)), before) << number;
  }
}

TEST_F(SelectGameTest, DecliningTheTurnLeavesTheGameFileAsItWas) {
  const std::string before = t.dir.ReadBytes("Vgame5.gam");
  t.caller.Type("5\rn");
  SelectGame(t.session);
  const GameRecord game = LoadGame(t.files, 5);
  EXPECT_EQ(t.caller.Take(), "\r\n Select which game: 5\r\n" + BoardOf(game) + "\r\n\x1b[0;35m" +
                                 "Do you want to take your turn now? No\r\n");
  EXPECT_EQ(t.dir.ReadBytes("Vgame5.gam"), before);
}

TEST_F(SelectGameTest, TakingTheTurnScansTheStatusAgain) {
  // JOHN SMITH (O) is to move with a piece on the bar, and X holds the
  // spikes that a roll of 3 and 5 enters on (22 and 20): no move.
  auto lines = JoinedGameLines("MARY JONES", "JOHN SMITH", kStarted);
  // Line 9 is O's bar; spike n stands on line 11 + n.
  lines[8] = "1";
  // Both sides keep fifteen pieces: O's piece on the bar came from spike 6 (5 - 1 = 4), and X's
  // four on 20 and 22 came from spike 12 (5 - 4 = 1). O enters on 25 minus the die, and two X
  // pieces block each of the two spikes.
  lines[10 + 6] = "2.4";
  lines[10 + 12] = "1.1";
  lines[10 + 20] = "1.2";
  lines[10 + 22] = "1.2";
  t.files.ReplaceLines("Vgame5.gam", lines);
  // Only game 5 is in the index, so games 3, 4 and 6 stay out of the rescanned lists although
  // their files exist.
  t.files.ReplaceLines("Vellgame.gam", {"0", "5", "end"});
  t.files.ReplaceLines("Vellgame.sco", {"JOHN SMITH", "4"});
  // This entry is out of date once the turn has passed to the opponent. The scan has to drop it
  // here and still list game 5 in MyGamesList.
  t.session.status.MyTurnList = "  5";
  t.dice.Add(3, 5);
  // The y takes the turn and the n turns down the question that the turn itself asks.
  t.caller.Type("5\ryn");
  t.caller.Type("k");
  SelectGame(t.session);
  EXPECT_TRUE(t.caller.AllTyped());
  EXPECT_NE(t.caller.Take().find("Do you want to take your turn now? Yes!\r\n"), std::string::npos);
  EXPECT_EQ(LoadGame(t.files, 5).TurnPlayer, "MARY JONES");
  EXPECT_EQ(t.session.status.MyTurnList, " ");
  EXPECT_EQ(t.session.status.MyGamesList, "  5");
  EXPECT_EQ(t.session.PlayerScore, 4);
}

TEST_F(SelectGameTest, TheLastTurnStandsOnOneLineBelowTheBoard) {
  // Only the last history line is told. Its side letter becomes a name: in game 4 X is JOHN SMITH
  // and O is MARY JONES. The b and h of a move stay as written, and a trailing word such as
  // accepted:2 is left out.
  const struct {
    const char* name;
    int game;
    const char* history;
    const char* told;
  } cases[] = {
      {"moves", 4, "9/1/1992 O 6-5 24-18 18-13\r\n9/2/1992 X 6-5 1-7 7-12\r\n",
       "Last turn: JOHN SMITH rolled 6-5 and moved 1-7 7-12."},
      {"bar and home", 4, "9/2/1992 O 5-3 b-20 6-h accepted:2\r\n",
       "Last turn: MARY JONES rolled 5-3 and moved b-20 6-h."},
      {"no move", 3, "9/2/1992 O 4-4 none\r\n", "Last turn: MARY JONES rolled 4-4 and had no move."},
  };
  for (const auto& c : cases) {
    t.files.Replace("Vgame" + std::to_string(c.game) + ".his", c.history);
    t.caller.Type(std::to_string(c.game) + "\rk");
    SelectGame(t.session);
    const GameRecord game = LoadGame(t.files, c.game);
    EXPECT_EQ(t.caller.Take(), "\r\n Select which game: " + std::to_string(c.game) + "\r\n" + BoardOf(game) +
                                   "\x1b[1;36m" + c.told + "\r\n\x1b[1;37m\r\nHit any key to continue...")
        << c.name;
  }
}

TEST_F(SelectGameTest, WithoutAReadableHistoryTheScreenIsAsBefore) {
  // No history, an empty one, a damaged last line, a folder of that name.
  t.files.Replace("Vgame3.his", "");
  // The readable first line must not be told in place of the damaged last one.
  t.files.Replace("Vgame4.his", "9/2/1992 X 6-5 1-7 7-12\r\n9/3/1992 O 6-5 oops\r\n");
  std::filesystem::create_directory(t.dir.Path() / "Vgame6.his");
  // The n declines the question of game 5 and serves as the any key of the other three.
  for (const int number : {5, 3, 4, 6}) {
    t.caller.Type(std::to_string(number) + "\rn");
    SelectGame(t.session);
    const GameRecord game = LoadGame(t.files, number);
    const std::string question =
        number == 5 ? "\x1b[0;35mDo you want to take your turn now? No\r\n" : "Hit any key to continue...";
    EXPECT_EQ(t.caller.Take(),
              "\r\n Select which game: " + std::to_string(number) + "\r\n" + BoardOf(game) + "\r\n" + question)
        << number;
  }
}

TEST_F(SelectGameTest, TheLongestLastTurnKeepsTheQuestionOnTheScreen) {
  // A 30-character name and four moves: one line of at most 79 columns, the
  // question on screen line 21, and the turn's own question after it on 23.
  const std::string name(30, 'Q');
  t.files.ReplaceLines("Vgame5.gam", JoinedGameLines(name, "JOHN SMITH", kStarted));
  // With the name in full the line would take 11 + 30 + 22 + 20 = 83 columns, more than the 79
  // allowed. The side is told as Player X instead, which gives 11 + 8 + 22 + 20 = 61.
  t.files.Replace("Vgame5.his", "9/2/1992 X 6-6 1-7 1-7 12-18 12-18\r\n");
  t.dice.Add(3, 1);
  t.caller.Type("5\ryn");
  // No key is left after the n, so the turn breaks off at its next read, and what was sent up to
  // there can be measured.
  EXPECT_THROW(SelectGame(t.session), CallEnded);
  const std::string seen = t.caller.Take();
  EXPECT_EQ(seen.find("<More>"), std::string::npos);
  const std::string told = "Last turn: Player X rolled 6-6 and moved 1-7 1-7 12-18 12-18.";
  const std::size_t board_start = seen.find('\f');
  const std::size_t question = seen.find("Do you want to take your turn now? ");
  const std::size_t own_question = seen.find("Would you like to challenge");
  // Both texts have to be there before lines are counted: a position of npos would count to the
  // end of the output.
  ASSERT_NE(seen.find(told), std::string::npos);
  ASSERT_NE(own_question, std::string::npos);
  // Counts the line ends that begin before the second position; the step of 2 passes the pair just
  // found. When no more are found the search gives npos, which is not below any position, and the
  // loop ends.
  const auto line_ends = [&](std::size_t from, std::size_t to) {
    int count = 0;
    for (std::size_t at = seen.find("\r\n", from); at < to; at = seen.find("\r\n", at + 2)) ++count;
    return count;
  };
  EXPECT_EQ(line_ends(board_start, question), 20) << "18 board lines, the last turn and the empty line";
  EXPECT_EQ(line_ends(board_start, own_question), 22);
}

}  // namespace
