// Games against the computer: the start question, its turn after the
// caller's in a transaction of its own, a turn left waiting played once by
// the next scan or selection, its win and the caller's, the names it keeps
// to itself. With the computer off nothing of this shows.
#include <gtest/gtest.h>

#include "door/shell/scan_status.h"
#include "door/shell/select_game.h"
#include "door/shell/start_join.h"
#include "door/store/game_index.h"
#include "tests/store/store_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// The line below the board that tells the last turn, in its colour.
std::string LastTurn(const std::string& text) { return Fg(11) + text + "\r\n" + Fg(15); }

// The computer's name in the games it plays: with a mark that no caller's
// name can hold.
const std::string kComputerInGames = "THE COMPUTER\x7f";

const std::string kQuestion = "\r\n" + Fg(14) + "Play this game against THE COMPUTER? (y/N)";

// A game in play between JOHN SMITH (X) and THE COMPUTER (O) with the board
// "X spike:count ... / O spike:count ...", home counts last.
Lines ComputerGame(const std::string& turn, const std::vector<std::pair<int, std::string>>& spikes, int home_x,
                   int home_o) {
  Lines lines = PlayingGame("JOHN SMITH", kComputerInGames, turn);
  for (int spike = 1; spike <= 24; ++spike) lines[static_cast<std::size_t>(10 + spike)] = "0.0";
  for (const auto& [spike, text] : spikes) lines[static_cast<std::size_t>(10 + spike)] = text;
  lines[9] = std::to_string(home_x);
  lines[10] = std::to_string(home_o);
  return lines;
}

class ComputerGameTest : public StoreTest {
 protected:
  ComputerGameTest() {
    Scores({});
    t.session.computer.name = "THE COMPUTER";
  }
  bool Contains(const std::string& bytes, const std::string& part) { return bytes.find(part) != std::string::npos; }
};

TEST_F(ComputerGameTest, OnYesTheComputerJoinsAsOAndTakesTheFirstTurn) {
  Index({"0", "end"});
  t.dice.Add(3, 1);
  t.caller.Type("yyk");
  StartNewGame(t.session);
  const std::string bytes = t.caller.Take();
  EXPECT_TRUE(bytes.starts_with(kStartAsk + "Yes!\r\n" + kStartSorting + kQuestion + " Yes!\r\n")) << bytes;
  EXPECT_TRUE(
      Contains(bytes, LastTurn("Last turn: THE COMPUTER rolled 3-1 and moved 8-5 6-5.") + "\r\nHit any key...\r\n"))
      << bytes;
  EXPECT_TRUE(t.caller.AllTyped());
  const GameRecord game = LoadGame(t.files, 1);
  EXPECT_EQ(game.PlayerO, kComputerInGames);
  EXPECT_EQ(game.TurnPlayer, "JOHN SMITH");
  EXPECT_EQ(t.dir.ReadLines("Vgame1.his"), (Lines{"9/14/1992 O 3-1 8-5 6-5"}));
  EXPECT_EQ(t.session.status.MyTurnList, "  1");
}

TEST_F(ComputerGameTest, OnAnyOtherKeyTheGameWaitsForACaller) {
  Index({"0", "end"});
  t.caller.Type("yn");
  StartNewGame(t.session);
  EXPECT_EQ(t.caller.Take(), kStartAsk + "Yes!\r\n" + kStartSorting + kQuestion + " No!\r\n");
  EXPECT_EQ(GameNow(1), WaitingGame("JOHN SMITH"));
}

TEST_F(ComputerGameTest, WithTheComputerOffTheStartIsAsBefore) {
  t.session.computer = {};
  Index({"0", "end"});
  t.caller.Type("yy");
  StartNewGame(t.session);
  EXPECT_EQ(t.caller.Take(), kStartAsk + "Yes!\r\n" + kStartSorting);
  EXPECT_FALSE(t.caller.AllTyped());
  EXPECT_EQ(GameNow(1), WaitingGame("JOHN SMITH"));
  EXPECT_FALSE(t.dir.Has("Vgame1.his"));
}

TEST_F(ComputerGameTest, ACallerUnderTheComputersNameCannotPlayIt) {
  Index({"0", "end"});
  WatchedDoor w{t, "THE", "COMPUTER"};
  w.session.computer.name = "THE COMPUTER";
  t.caller.Type("yk");
  StartNewGame(w.session);
  EXPECT_EQ(t.caller.Take(), kStartAsk + "Yes!\r\n" + kStartSorting + "\r\n" + Fg(14) +
                                 "Your name is the computer's name, so you cannot play against THE COMPUTER.\r\n");
  EXPECT_TRUE(t.caller.AllTyped());
  EXPECT_EQ(GameNow(1), WaitingGame("THE COMPUTER"));
  // Nobody is offered that game, and the caller joins none.
  t.caller.Type("1\rk");
  JoinGame(t.session);
  const std::string bytes = t.caller.Take();
  EXPECT_TRUE(Contains(bytes, "Games you can join: " + Fg(11) + "\r\n")) << bytes;
  EXPECT_TRUE(Contains(bytes, " Sorry but you can't join that game!")) << bytes;
  EXPECT_EQ(GameNow(1), WaitingGame("THE COMPUTER"));
}

TEST_F(ComputerGameTest, TheComputerMovesRightAfterTheCallersTurn) {
  Index({"0", "5", "end"});
  Game(5, PlayingGame("JOHN SMITH", kComputerInGames, "JOHN SMITH"));
  t.dice.Add(3, 1);
  t.dice.Add(6, 5);
  t.caller.Type("5\ryn17-20 19-20\rkk");
  SelectGame(t.session);
  EXPECT_TRUE(t.caller.AllTyped());
  const std::string bytes = t.caller.Take();
  EXPECT_TRUE(
      Contains(bytes, LastTurn("Last turn: THE COMPUTER rolled 6-5 and moved 24-18 18-13.") + "\r\nHit any key...\r\n"))
      << bytes;
  const GameRecord game = LoadGame(t.files, 5);
  EXPECT_EQ(game.TurnPlayer, "JOHN SMITH");
  EXPECT_EQ(game.board.SpikeCount[20], 2);
  EXPECT_EQ(game.board.SpikeCount[13], 6);
  EXPECT_EQ(t.session.status.MyTurnList, "  5");
}

TEST_F(ComputerGameTest, ATurnLeftWaitingIsPlayedOnceByTheNextStatusScan) {
  // As after a kill between the caller's transaction and the computer's.
  Index({"0", "5", "end"});
  Game(5, PlayingGame("JOHN SMITH", kComputerInGames, kComputerInGames));
  t.dice.Add(6, 5);
  ScanStatus(t.session);
  EXPECT_EQ(t.caller.Take(), "");
  EXPECT_EQ(LoadGame(t.files, 5).TurnPlayer, "JOHN SMITH");
  EXPECT_EQ(t.session.status.MyTurnList, "  5");
  const std::string after = t.dir.ReadBytes("Vgame5.gam");
  // A second scan finds nothing to play (the dice have no second throw).
  ScanStatus(t.session);
  EXPECT_EQ(t.dir.ReadBytes("Vgame5.gam"), after);
  EXPECT_EQ(t.dir.ReadLines("Vgame5.his").size(), 1u);
}

TEST_F(ComputerGameTest, ATurnLeftWaitingIsPlayedBeforeTheSelectedBoardIsShown) {
  Index({"0", "5", "end"});
  Game(5, PlayingGame("JOHN SMITH", kComputerInGames, kComputerInGames));
  t.dice.Add(6, 5);
  t.caller.Type("5\rn");
  SelectGame(t.session);
  EXPECT_TRUE(Contains(t.caller.Take(), "Do you want to take your turn now? No\r\n"));
  EXPECT_EQ(LoadGame(t.files, 5).TurnPlayer, "JOHN SMITH");
}

// Made on a node without the computer: the caller THE COMPUTER joined JOHN
// SMITH's game and has the turn. The computer plays no turn of theirs.
TEST_F(ComputerGameTest, ACallerNamedLikeTheComputerKeepsTheirTurns) {
  Index({"0", "5", "end"});
  Game(5, PlayingGame("JOHN SMITH", "THE COMPUTER", "THE COMPUTER"));
  const std::string before = t.dir.ReadBytes("Vgame5.gam");
  t.dice.Add(6, 5);
  ScanStatus(t.session);
  EXPECT_EQ(t.dir.ReadBytes("Vgame5.gam"), before);
  EXPECT_FALSE(t.dir.Has("Vgame5.his"));
  WatchedDoor w{t, "THE", "COMPUTER"};
  w.session.computer.name = "THE COMPUTER";
  ScanStatus(w.session);
  EXPECT_EQ(t.dir.ReadBytes("Vgame5.gam"), before);
  EXPECT_EQ(w.session.status.MyTurnList, "  5");
}

TEST_F(ComputerGameTest, TheComputersWinIsCreditedAndCounted) {
  Index({"3", "5", "end"});
  Game(5, ComputerGame("JOHN SMITH", {{12, "1.15"}, {1, "2.1"}}, 0, 14));
  t.dice.Add(1, 2);
  t.dice.Add(3, 4);
  t.caller.Type("5\ryn12-13 12-14\rkk");
  SelectGame(t.session);
  EXPECT_TRUE(t.caller.AllTyped());
  const std::string bytes = t.caller.Take();
  EXPECT_TRUE(Contains(bytes, "THE COMPUTER has won this game.\r\nHit any key...\r\n")) << bytes;
  EXPECT_FALSE(Contains(bytes, "Just a second while I write you score")) << bytes;
  const GameRecord game = LoadGame(t.files, 5);
  EXPECT_TRUE(game.Finished);
  EXPECT_EQ(game.TurnPlayer, "");
  // A gammon at cube 1.
  EXPECT_EQ(t.dir.ReadLines("Vellgame.sco"), (Lines{"THE COMPUTER", "2"}));
  EXPECT_EQ(IndexNow(), (Lines{"4", "5", "end"}));
}

TEST_F(ComputerGameTest, ItsAnswerAndItsWinFitTheScreenWithoutAPause) {
  Index({"3", "5", "end"});
  Lines lines = ComputerGame("JOHN SMITH", {{12, "1.15"}, {1, "2.1"}}, 0, 14);
  lines[6] = "True";  // the computer challenged: the caller accepts (cube 2) and challenges back
  Game(5, lines);
  t.dice.Add(1, 2);
  t.dice.Add(3, 4);
  t.caller.Type("5\ryyy12-13 12-14\rkk");
  SelectGame(t.session);
  EXPECT_TRUE(t.caller.AllTyped());
  const std::string bytes = t.caller.Take();
  EXPECT_TRUE(Contains(bytes, "THE COMPUTER accepted your challenge to double.\r\nTHE COMPUTER has won this game.\r\n"))
      << bytes;
  EXPECT_FALSE(Contains(bytes, "<More>")) << bytes;
  // A gammon at the cube it doubled again: 4 x 2.
  EXPECT_EQ(t.dir.ReadLines("Vellgame.sco"), (Lines{"THE COMPUTER", "8"}));
}

TEST_F(ComputerGameTest, ACallersResignationCreditsTheComputerWhichPlaysNoMore) {
  Index({"3", "5", "end"});
  Game(5, PlayingGame("JOHN SMITH", kComputerInGames, "JOHN SMITH"));
  t.dice.Add(3, 1);  // the caller's roll only: the computer throws no more
  t.caller.Type("5\ryn resign\ryk");
  SelectGame(t.session);
  EXPECT_TRUE(t.caller.AllTyped());
  const std::string bytes = t.caller.Take();
  EXPECT_TRUE(Contains(bytes,
                       "Resign this game and give THE COMPUTER 2 points? (y/N)\r\n"
                       "THE COMPUTER has won this game.\r\nHit any key...\r\n"))
      << bytes;
  const GameRecord game = LoadGame(t.files, 5);
  EXPECT_TRUE(game.Finished);
  EXPECT_EQ(game.TurnPlayer, "");
  EXPECT_EQ(t.dir.ReadLines("Vgame5.his"), (Lines{"9/14/1992 X 3-1 resigned"}));
  EXPECT_EQ(t.dir.ReadLines("Vellgame.sco"), (Lines{"THE COMPUTER", "2"}));
  EXPECT_EQ(IndexNow(), (Lines{"4", "5", "end"}));
}

TEST_F(ComputerGameTest, TheCallersWinAgainstTheComputerIsAnyWin) {
  Index({"3", "5", "end"});
  Game(5, ComputerGame("JOHN SMITH", {{24, "1.1"}, {1, "2.15"}}, 14, 0));
  t.dice.Add(1, 2);
  t.caller.Type("5\ryn24-h\rk");
  SelectGame(t.session);
  EXPECT_TRUE(t.caller.AllTyped());
  EXPECT_TRUE(Contains(t.caller.Take(), "Just a second while I write you score"));
  EXPECT_TRUE(LoadGame(t.files, 5).Finished);
  EXPECT_EQ(t.dir.ReadLines("Vellgame.sco"), (Lines{"JOHN SMITH", "2"}));
  EXPECT_EQ(IndexNow(), (Lines{"4", "5", "end"}));
}

}  // namespace
