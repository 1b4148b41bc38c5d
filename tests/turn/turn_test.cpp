// A whole turn through the scripted caller: the challenges and the cube, the
// roll, the no-move turn, the help, refused and legal lines, the win, the
// hand-over, and a game changed on another node meanwhile.
#include "door/turn/turn.h"

#include <gtest/gtest.h>

#include <string_view>

#include <filesystem>

#include "door/store/game_file.h"
#include "tests/play/board_diagram.h"
#include "tests/support/test_door.h"
#include "tests/turn/screen_markup.h"

namespace {

// Plays whole turns against game files in a test directory and judges them by what the caller saw
// and what the files hold afterwards. Stored writes a game and loads it back, the test queues a
// throw, Play types all keys ahead and runs TakeTurn, and Saved reads the file again. Throws and
// keys must be queued before TakeTurn starts, since it takes them as it goes and ends with
// CallEnded when the keys run out. The key strings therefore spell out the exact order of prompts
// in each turn.
constexpr int kGame = 3;
// Seven days before 9/14/1992, the date a played turn writes, so a changed LastPlayed shows that
// the turn was saved.
const Date kLastWeek{1992, 9, 7};

class Turn : public testing::Test {
 protected:
  Turn() : t("MARY", "JONES") {
    // MARY JONES is PlayerO in the games stored below; a test that plays X must change this name
    // before calling Play.
    t.session.PlayerName = "MARY JONES";
    // The first line goes from 0 to 1 in the tests where a game is finished and has to stay 0
    // where none is.
    t.dir.WriteLines("Vellgame.gam", {"0", "3", "end"});
    // Names and points alternate line by line. The one entry lets the tests see where a winner is
    // placed beside it.
    t.dir.WriteLines("Vellgame.sco", {"DRAVENHOLT", "100"});
  }

  // The game as its file holds it, stored a week ago, O to move.
  GameRecord Stored(const Board& board, std::uint8_t cube = 1, const char* double_offered = "False",
                    const char* turn_player = "MARY JONES") {
    GameRecord game;
    game.TurnPlayer = turn_player;
    game.PlayerX = "JOHN SMITH";
    game.PlayerO = "MARY JONES";
    game.CubeValue = cube;
    // The string_view compares the characters and not the pointers; any text other than exactly
    // "True" means no challenge is open.
    game.DoubleOffered = std::string_view(double_offered) == "True";
    game.board = board;
    SaveGame(t.files, kGame, game, kLastWeek);
    // The record is read back from the file, so the turn starts from what loading yields and not
    // from the fields set above.
    return LoadGame(t.files, kGame);
  }

  // Plays the turn with the keys; returns what the caller saw.
  std::string Play(GameRecord game, std::string_view keys) {
    // The counter runs on over several calls, so only the difference belongs to this turn. With
    // the keys "n8-5 6-5\r " the limit is 10 writes, one for each character.
    const int writes_before = t.caller.writes;
    t.caller.Type(keys);
    // TakeTurn works on this function's own copy, so the test's record still holds the game as it
    // was loaded.
    TakeTurn(t.session, game, kGame);
    // A key left over means that a prompt the test counted on never came.
    EXPECT_TRUE(t.caller.AllTyped()) << "keys left over";
    // Each screen goes out whole: at most one write for every key awaited.
    EXPECT_LE(t.caller.writes - writes_before, static_cast<int>(keys.size()));
    const std::string seen = SentAsUtf8(t.caller.Take());
    EXPECT_EQ(seen.find("<More>"), std::string::npos) << "a turn screen ran past its page";
    return seen;
  }

  // Reads the file anew at each call, so it shows what was saved and not what TakeTurn left in
  // memory.
  GameRecord Saved() { return LoadGame(t.files, kGame); }

  TestDoor t;
};

// The first "n" declines JOHN SMITH's challenge and leaves the cube at 4 instead of 8. The "y"
// answers the player's own question, and that answer is what the saved DoubleOffered holds.
TEST_F(Turn, RefusedChallengeCostsNothingAndTheOwnAnswerDecides) {
  const GameRecord game = Stored(StartPosition(), 4, "True");
  t.dice.Add(3, 1);
  const std::string seen = Play(game,
                                "n"
                                "y"
                                "8-5 6-5\r"
                                " ");
  EXPECT_NE(seen.find("JOHN SMITH has challenged the double.  Do you accept? (y/N)"), std::string::npos);
  EXPECT_NE(seen.find("Would you like to challenge JOHN SMITH to double? (y/N)"), std::string::npos);
  const GameRecord saved = Saved();
  EXPECT_EQ(saved.CubeValue, 4);
  EXPECT_TRUE(saved.DoubleOffered);
  EXPECT_EQ(saved.TurnPlayer, "JOHN SMITH");
  EXPECT_EQ(saved.LastPlayed, "9/14/1992");
  // The 3 takes a piece from 8 to 5 and the 1 takes one from 6 to 5, so 8 drops from three to two,
  // 6 from five to four, and 5 holds two.
  EXPECT_EQ(saved.board, MakeBoard("X 1:2 12:5 17:3 19:5 / O 24:2 13:5 8:2 6:4 5:2"));
}

TEST_F(Turn, ChallengeFollowsTheBoardAndTheOwnQuestionIsWhite) {
  const GameRecord game = Stored(StartPosition(), 4, "True");
  t.dice.Add(3, 1);
  const std::string seen = Play(game,
                                "n"
                                "n"
                                "8-5 6-5\r"
                                " ");
  // A match of rfind at position 0 means that the text starts with it.
  EXPECT_EQ(seen.rfind(Expand("{clear}{2}        Hollerwick BBS Backgammon\r\n"), 0), 0u);
  // Both questions stand under the same board; the screen is cleared only after the second answer,
  // for the board with the roll.
  const std::string questions = Expand(
      "Player O is {15}MARY JONES\r\n\r\n"
      "JOHN SMITH has challenged the double.  Do you accept? (y/N)\r\n"
      "Would you like to challenge JOHN SMITH to double? (y/N){clear}");
  const auto at = seen.find(questions);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(seen.find("Player O is "), at) << "the challenge comes after the first board";
  EXPECT_EQ(seen.substr(0, at).find("■"), std::string::npos) << "the first board shows blank dice";
  EXPECT_FALSE(Saved().DoubleOffered);
}

// With no challenge to answer, no board is drawn before the question; the first one comes after
// the answer.
TEST_F(Turn, WithoutAChallengeTheTurnOpensWithTheOwnQuestion) {
  const GameRecord game = Stored(StartPosition());
  t.dice.Add(3, 1);
  const std::string seen = Play(game,
                                "y"
                                "8-5 6-5\r"
                                " ");
  const std::string opening =
      Expand("\r\n{15}Would you like to challenge JOHN SMITH to double? (y/N){clear}{2}        Hollerwick");
  EXPECT_EQ(seen.rfind(opening, 0), 0u);
  EXPECT_TRUE(Saved().DoubleOffered);
  // Offering a double does not move the cube; it doubles only when the other player accepts at the
  // start of their own turn.
  EXPECT_EQ(Saved().CubeValue, 1);
}

// Accepting doubles 32 to 64, where the player's own question is left out. The second key, a
// space, answers the "Hit any key" line shown in its place.
TEST_F(Turn, AcceptedAt32TheCubeReaches64AndNoChallengeIsOffered) {
  const GameRecord game = Stored(StartPosition(), 32, "True");
  t.dice.Add(3, 1);
  const std::string seen = Play(game,
                                "Y"
                                " "
                                "8-5 6-5\r"
                                " ");
  EXPECT_NE(seen.find("\r\n  Hit any key to continue"), std::string::npos);
  EXPECT_EQ(seen.find("Would you like to challenge"), std::string::npos);
  const GameRecord saved = Saved();
  EXPECT_EQ(saved.CubeValue, 64);
  // The accepted challenge is used up, and since no new one could be made the flag is cleared.
  EXPECT_FALSE(saved.DoubleOffered);
}

// The flag is stored as True although no challenge can be answered at 64. With no question asked
// it stays as it was, and the cube does not go to 128.
TEST_F(Turn, AtCube64NeitherQuestionIsAsked) {
  const GameRecord game = Stored(StartPosition(), 64, "True");
  t.dice.Add(3, 1);
  const std::string seen = Play(game,
                                " "
                                "8-5 6-5\r"
                                " ");
  EXPECT_EQ(seen.find("has challenged"), std::string::npos);
  EXPECT_EQ(seen.find("Would you like to challenge"), std::string::npos);
  // The turn opens with the line and its key, before any board is drawn.
  EXPECT_EQ(seen.rfind(Expand("\r\n  Hit any key to continue{clear}{2}        Hollerwick"), 0), 0u);
  EXPECT_TRUE(Saved().DoubleOffered);
  EXPECT_EQ(Saved().CubeValue, 64);
}

TEST_F(Turn, RollWithoutAMoveShowsTheBoardAndHandsTheTurnOver) {
  // O must enter from the bar first. A throw of 4 enters on 21 and a 2 on 23, counted as 25 minus
  // the die, and X holds both with two pieces.
  const Board blocked = MakeBoard("X 19:2 20:2 21:2 22:2 23:2 24:5 / O bar:1 1:14");
  const GameRecord game = Stored(blocked);
  t.dice.Add(4, 2);
  const std::string seen = Play(game,
                                "n"
                                " ");
  const std::string no_move = "Player O is " + Expand("{15}") + "MARY JONES\r\nSorry but you have no move!";
  // The distance from the last match to the end equals the length of the text only when nothing
  // follows it.
  EXPECT_EQ(seen.size() - seen.rfind(no_move), no_move.size()) << "the message ends the screen";
  EXPECT_NE(seen.find("■ ■"), std::string::npos) << "the board shows the roll";
  const GameRecord saved = Saved();
  EXPECT_EQ(saved.TurnPlayer, "JOHN SMITH");
  EXPECT_EQ(saved.LastPlayed, "9/14/1992");
  // The position is unchanged, yet the turn passes on and the date is renewed, so a turn without a
  // move is saved like any other.
  EXPECT_EQ(saved.board, blocked);
}

TEST_F(Turn, HelpThenTheSameRollAgain) {
  const GameRecord game = Stored(StartPosition());
  t.dice.Add(6, 1);  // one roll only: a second would find no throw left
  const std::string seen = Play(game,
                                "n"
                                "?\r"
                                " "
                                "13-7 8-7\r"
                                " ");
  EXPECT_NE(seen.find("Entering Moves:"), std::string::npos);
  const std::string prompt = "Please enter your move (or '?' for help): ";
  const auto help = seen.find("Entering Moves:");
  // The search starts at the help text, so the prompt shown before the help cannot satisfy it.
  EXPECT_NE(seen.find(prompt, help), std::string::npos) << "asked again after the help";
  EXPECT_EQ(Saved().board, MakeBoard("X 1:2 12:5 17:3 19:5 / O 24:2 13:4 8:2 7:2 6:5"));
}

TEST_F(Turn, RefusedLineThenALegalLine) {
  const GameRecord game = Stored(StartPosition());
  // The dice come as 1 and 6 while the accepted line plays the 6 first, so their order does not
  // bind the order of the moves.
  t.dice.Add(1, 6);
  const std::string seen = Play(game,
                                "n"
                                "13-7 13-7\r"
                                " "
                                "13-7 8-7\r"
                                " ");
  const std::string prompt = Expand("MARY JONES\r\n\r\n\r\n{5}Please enter your move (or '?' for help): {15}");
  // The first 13-7 uses the 6. The second would need another 6 when only the 1 is left, so the
  // message names Move Two.
  EXPECT_NE(seen.find(prompt + "13-7 13-7\r\nYour move does not match the dice amount in Move Two"), std::string::npos);
  const GameRecord saved = Saved();
  // Spike 13 goes from five pieces to four, not three: the refused line moved nothing, not even
  // its valid first half.
  EXPECT_EQ(saved.board, MakeBoard("X 1:2 12:5 17:3 19:5 / O 24:2 13:4 8:2 7:2 6:5"));
  EXPECT_EQ(saved.TurnPlayer, "JOHN SMITH");
  // The legal line ends with the final board, then the key.
  const std::string end = "MARY JONES\r\n\r\nHit any key...\r\n";
  EXPECT_EQ(seen.size() - seen.rfind(end), end.size());
}

// X moves towards higher numbers: 17-20 uses the 3 and 19-20 uses the 1.
TEST_F(Turn, XHandsTheTurnToO) {
  t.session.PlayerName = "JOHN SMITH";
  const GameRecord game = Stored(StartPosition(), 1, "False", "JOHN SMITH");
  t.dice.Add(3, 1);
  Play(game,
       "n"
       "17-20 19-20\r"
       " ");
  EXPECT_EQ(Saved().TurnPlayer, "MARY JONES");
}

TEST_F(Turn, WinningLineRecordsTheWinAndFinishesTheGame) {
  t.session.PlayerName = "JOHN SMITH";
  const GameRecord game = Stored(MakeBoard("X 24:1 home:14 / O 1:15"), 2, "False", "JOHN SMITH");
  // The 1 bears off the last piece from 24, and the game ends there with the 6 unplayed.
  t.dice.Add(1, 6);
  const std::string seen = Play(game,
                                "n"
                                "24-h\r"
                                " ");
  EXPECT_NE(seen.find("Just a second while I write you score and sort the score file!"), std::string::npos);
  EXPECT_EQ(seen.size() - seen.rfind("\r\nHit any key...\r\n"), std::string("\r\nHit any key...\r\n").size());
  // A gammon at cube 2: four points.
  EXPECT_EQ(t.dir.ReadLines("Vellgame.sco"), (std::vector<std::string>{"DRAVENHOLT", "100", "JOHN SMITH", "4"}));
  EXPECT_EQ(t.dir.ReadLines("Vellgame.gam").front(), "1");
  const GameRecord saved = Saved();
  EXPECT_TRUE(saved.Finished);
  // An empty name leaves neither player to move in a finished game.
  EXPECT_EQ(saved.TurnPlayer, "");
  EXPECT_EQ(saved.board, MakeBoard("X home:15 / O 1:15"));
  EXPECT_EQ(saved.LastPlayed, "9/14/1992");
}

TEST_F(Turn, ResignEndsTheGameForTheOpponentInOneChange) {
  // MARY (O) accepts the challenge at 2 and resigns with nothing borne off
  // and a piece on the bar: JOHN wins a backgammon at 4.
  const Board board = MakeBoard("X 1:2 12:5 17:3 19:5 / O bar:1 24:1 13:5 8:3 6:5");
  const GameRecord game = Stored(board, 2, "True");
  // With 95 points JOHN SMITH stands below DRAVENHOLT; the 12 from this game, three times the cube
  // of 4, lift him to 107 and must turn the order round.
  t.dir.WriteLines("Vellgame.sco", {"DRAVENHOLT", "100", "JOHN SMITH", "95"});
  // The 5 can enter on 20, which is empty, so the move prompt appears and the word can be typed
  // there.
  t.dice.Add(6, 5);
  const std::string seen = Play(game,
                                "y"
                                "n"
                                "  ReSign \r"
                                "y"
                                " ");
  // The word is accepted in mixed case and with spaces around it, while the screen echoes it just
  // as typed.
  const std::string question = "  ReSign \r\nResign this game and give JOHN SMITH 12 points? (y/N)";
  const std::string end = question + "\r\nJOHN SMITH has won this game.\r\nHit any key...\r\n";
  EXPECT_EQ(seen.size() - seen.rfind(end), end.size()) << "the question, then the two lines end the screen";
  EXPECT_EQ(seen.find("CONGRATULATIONS"), std::string::npos);
  EXPECT_EQ(seen.find("Sorting Game Scores"), std::string::npos);
  EXPECT_EQ(t.dir.ReadLines("Vellgame.sco"), (std::vector<std::string>{"JOHN SMITH", "107", "DRAVENHOLT", "100"}));
  EXPECT_EQ(t.dir.ReadLines("Vellgame.gam").front(), "1");
  const GameRecord saved = Saved();
  EXPECT_TRUE(saved.Finished);
  EXPECT_EQ(saved.TurnPlayer, "");
  EXPECT_EQ(saved.CubeValue, 4);
  EXPECT_EQ(saved.board, board);
  EXPECT_EQ(saved.LastPlayed, "9/14/1992");
  // The history gives the throw, then the resignation in place of moves, then the accepted cube
  // value; the refused own challenge adds nothing.
  EXPECT_EQ(t.dir.ReadLines("Vgame3.his"), (std::vector<std::string>{"9/14/1992 O 6-5 resigned accepted:4"}));
  // The kept roll goes away with the finished turn.
  EXPECT_FALSE(t.dir.Has("Vgame3.rol"));
}

TEST_F(Turn, ResignAnsweredNoGoesBackToTheSameRollAndWritesNothing) {
  const GameRecord game = Stored(StartPosition());
  t.dice.Add(6, 1);  // one roll only: a second would find no throw left
  const std::string seen = Play(game,
                                "n"
                                "resign\r"
                                "N"
                                "13-7 8-7\r"
                                " ");
  const std::string prompt = "Please enter your move (or '?' for help): ";
  // Nothing is borne off and the bar is empty, so the price is twice the cube of 1. The pieces on
  // 24 do not raise it to three.
  const auto question = seen.find("resign\r\nResign this game and give JOHN SMITH 2 points? (y/N)");
  ASSERT_NE(question, std::string::npos);
  EXPECT_NE(seen.find(prompt, question), std::string::npos) << "asked again after the question";
  EXPECT_EQ(Saved().board, MakeBoard("X 1:2 12:5 17:3 19:5 / O 24:2 13:4 8:2 7:2 6:5"));
  EXPECT_EQ(t.dir.ReadLines("Vellgame.sco"), (std::vector<std::string>{"DRAVENHOLT", "100"}));
  // One line only: the resignation that was taken back leaves no trace in the history.
  EXPECT_EQ(t.dir.ReadLines("Vgame3.his"), (std::vector<std::string>{"9/14/1992 O 6-1 13-7 8-7"}));
}

TEST_F(Turn, ResigningAfterBearingOffGivesOnePoint) {
  // One piece at home makes it a single game, worth the cube of 1, and the question then says
  // "point" instead of "points".
  const GameRecord game = Stored(MakeBoard("X 19:15 / O 1:14 home:1"));
  t.dice.Add(2, 1);
  const std::string seen = Play(game,
                                "n"
                                "resign\r"
                                "y"
                                " ");
  EXPECT_NE(seen.find("Resign this game and give JOHN SMITH 1 point? (y/N)"), std::string::npos);
  EXPECT_EQ(t.dir.ReadLines("Vellgame.sco"), (std::vector<std::string>{"DRAVENHOLT", "100", "JOHN SMITH", "1"}));
}

TEST_F(Turn, GameChangedOnAnotherNodeIsNotOverwritten) {
  const GameRecord game = Stored(StartPosition());
  // Another node plays this game after it was loaded here.
  GameRecord elsewhere = game;
  elsewhere.TurnPlayer = "JOHN SMITH";
  // This is the very position that 8-5 6-5 leads to, so the turn is turned away even when both
  // nodes reach the same board.
  elsewhere.board = MakeBoard("X 1:2 12:5 17:3 19:5 / O 24:2 13:5 8:2 6:4 5:2");
  SaveGame(t.files, kGame, elsewhere, Date{1992, 9, 14});
  // Taken after the other node's save, because that is the content which has to survive.
  const std::string before = t.dir.ReadBytes("Vgame3.gam");
  t.dice.Add(3, 1);
  const std::string seen = Play(game,
                                "n"
                                "8-5 6-5\r"
                                " ");
  EXPECT_EQ(t.dir.ReadBytes("Vgame3.gam"), before);
  const std::string notice = "\r\nThis game was changed on another node; your turn was not saved.\r\n";
  EXPECT_EQ(seen.size() - seen.rfind(notice), notice.size());
  EXPECT_EQ(seen.find("Hit any key..."), std::string::npos);
}

TEST_F(Turn, GameRemovedOnAnotherNodeIsNotWrittenAgain) {
  t.session.PlayerName = "JOHN SMITH";
  const GameRecord game = Stored(MakeBoard("X 24:1 home:14 / O 1:15"), 1, "False", "JOHN SMITH");
  // The file goes after the record was loaded, so the turn itself can still be played to its
  // winning move and only the saving finds the game gone.
  t.files.Remove("Vgame3.gam");
  t.dice.Add(1, 6);
  const std::string seen = Play(game,
                                "n"
                                "24-h\r"
                                " ");
  EXPECT_FALSE(t.dir.Has("Vgame3.gam"));
  EXPECT_NE(seen.find("This game was changed on another node; your turn was not saved."), std::string::npos);
  // No win is recorded for a game that is gone.
  EXPECT_EQ(t.dir.ReadLines("Vellgame.sco"), (std::vector<std::string>{"DRAVENHOLT", "100"}));
  EXPECT_EQ(t.dir.ReadLines("Vellgame.gam").front(), "0");
}

TEST_F(Turn, BrokenOffTurnLeavesTheGameFileAsItWas) {
  // The caller drops the line at each prompt of the turn in turn: the
  // challenge, the own challenge, the move line, a refused line's key, the
  // help's key. Only the roll is kept, once it has been thrown.
  const struct {
    const char* keys;
    // True once both questions are answered, since the dice are thrown right after the second: "y"
    // leaves the own question open, "yy" reaches the move prompt.
    bool rolled;
  } cases[] = {{"", false}, {"y", false}, {"yy", true}, {"yy13-", true}, {"yy13-7 13-7\r", true}, {"yy?\r", true}};
  for (const auto& c : cases) {
    const GameRecord game = Stored(StartPosition(), 8, "True");
    // A roll kept from the case before would be taken up again without the questions, and its file
    // would also spoil the check for cases that end before the throw.
    std::filesystem::remove(t.dir.Path() / "Vgame3.rol");
    const std::string before = t.dir.ReadBytes("Vgame3.gam");
    // Each case gets its own single throw, so one left unused by an early hang-up does not pass to
    // the next case.
    ScriptedDice dice{{6, 1}};
    Session session{t.door, t.files, dice, t.session.Today};
    session.PlayerName = "MARY JONES";
    t.caller.Type(c.keys);
    GameRecord playing = game;
    EXPECT_THROW(TakeTurn(session, playing, kGame), CallEnded) << c.keys;
    // The accepted challenge would make the cube 16, but nothing of it reaches the game file until
    // the turn is complete.
    EXPECT_EQ(t.dir.ReadBytes("Vgame3.gam"), before) << c.keys;
    EXPECT_EQ(t.dir.ReadLines("Vellgame.gam").front(), "0");
    EXPECT_EQ(t.dir.Has("Vgame3.rol"), c.rolled) << c.keys;
    EXPECT_FALSE(t.dir.Has("Vgame3.his")) << c.keys;
  }
}

}  // namespace
