// The end of a turn as one change: the re-check of the game file, the win
// credited to its winner in the sorted score file and counted in the index,
// the game, the history and the kept roll, and the status read under the
// same lock.
#include "door/store/game_changes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "common/run_time_error.h"
#include "door/store/game_index.h"
#include "tests/store/store_fixture.h"

namespace {

// The date of the commit, which the saved game carries in its second line as 9/15/1992.
const Date kToday{1992, 9, 15};

// Game 1 is in play with JOHN SMITH as X and on turn, and is loaded only after it has been
// written. No score file is made here: a test writes the one it needs, or goes without to get the
// error.
class CommitTurnTest : public StoreTest {
 protected:
  CommitTurnTest() {
    Index({"0", "1", "end"});
    Game(1, PlayingGame("JOHN SMITH", "JANE DOE", "JOHN SMITH"));
    as_loaded = LoadGameIfThere(t.files, 1).value();
  }

  // The caller, X, bears off the last piece for the points.
  TurnOutcome Won(std::int32_t points) const {
    // Starts from the loaded record, so the outcome differs from it only by what the winning turn
    // changed. The record below comes out in the history as "9/15/1992 X 6-1 19-h", where h stands
    // for kBorneOff.
    TurnOutcome outcome{as_loaded, {}, Win{kSideX, "JOHN SMITH", points}};
    outcome.game.Finished = true;
    outcome.game.TurnPlayer.clear();
    outcome.game.board.HomeX = kPiecesPerSide;
    outcome.record = TurnRecord{"9/15/1992", 'X', Roll::Of(6, 1), {{19, kBorneOff}}, {}, 1};
    return outcome;
  }

  // as_loaded is passed beside the outcome so that CommitTurn can compare it with the file as it
  // stands now. The last argument says whose status comes back, which need not be the winner.
  TurnCommit Commit(const TurnOutcome& outcome) {
    return CommitTurn(t.files, 1, as_loaded, outcome, kToday, "JOHN SMITH");
  }

  // Gives 0 when the commit went through, so a missing error shows as a wrong number. Other
  // exceptions are not caught.
  int RunTimeErrorOfCommit(const TurnOutcome& outcome) {
    try {
      static_cast<void>(Commit(outcome));
    } catch (const RunTimeError& error) {
      return error.Number();
    }
    return 0;
  }

  // Gives the names as they are spelled on the disk, so VELLGAME.SCO and Vellgame.sco can be told
  // apart and a file left behind shows up in a comparison of the whole set.
  std::set<std::string> FilesInDirectory() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(t.dir.Path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // The game as the caller read it before the turn.
  GameRecord as_loaded;
};

TEST_F(CommitTurnTest, AWinIsOneChangeOfTheScoresTheIndexTheGameAndTheHistory) {
  Scores({"DRAVENHOLT", "100"});
  // A kept roll belongs to the turn that ends here, so the commit has to delete it.
  t.dir.WriteBytes("Vgame1.rol", "a kept roll");
  const TurnCommit commit = Commit(Won(2));
  EXPECT_EQ(commit.saved, TurnSaved::Done);
  EXPECT_EQ(t.dir.ReadLines("Vellgame.sco"), (std::vector<std::string>{"DRAVENHOLT", "100", "JOHN SMITH", "2"}));
  // The first entry counts the wins and goes from 0 to 1; the game stays listed.
  EXPECT_EQ(IndexNow(), (std::vector<std::string>{"1", "1", "end"}));
  EXPECT_EQ(GameNow(1)[0], "True");
  EXPECT_EQ(GameNow(1)[1], "9/15/1992");
  EXPECT_EQ(t.dir.ReadBytes("Vgame1.his"), "9/15/1992 X 6-1 19-h\r\n");
  EXPECT_FALSE(t.dir.Has("Vgame1.rol"));
  EXPECT_EQ(commit.game, LoadGameIfThere(t.files, 1));
  // The status taken from the change is the one a fresh read gives.
  const PlayerStatus fresh = ReadPlayerStatus(t.files, "JOHN SMITH");
  EXPECT_EQ(commit.status->score, 2);
  EXPECT_EQ(commit.status->score, fresh.score);
  EXPECT_EQ(SummaryFor(commit.status->games, "JOHN SMITH"), SummaryFor(fresh.games, "JOHN SMITH"));
}

// The file gives the turn to JANE DOE, as_loaded to JOHN SMITH, so neither score, game nor history
// is written. The status still comes back, read from the changed file: a list of " " means that no
// game waits for him.
TEST_F(CommitTurnTest, AGameChangedElsewhereIsNotWrittenAndTheStatusIsReadAsItStands) {
  Scores({"DRAVENHOLT", "100"});
  auto other = PlayingGame("JOHN SMITH", "JANE DOE", "JANE DOE");
  Game(1, other);
  const TurnCommit commit = Commit(Won(1));
  EXPECT_EQ(commit.saved, TurnSaved::ChangedElsewhere);
  EXPECT_EQ(GameNow(1), other);
  EXPECT_EQ(t.dir.ReadLines("Vellgame.sco"), (std::vector<std::string>{"DRAVENHOLT", "100"}));
  EXPECT_FALSE(t.dir.Has("Vgame1.his"));
  EXPECT_EQ(SummaryFor(commit.status->games, "JOHN SMITH").MyTurnList, " ");
}

// Scores run downwards, and a new name goes behind those it equals: JOHN SMITH with 1 stands after
// BOB with 1 and before ZED with 0.
TEST_F(CommitTurnTest, ANewPlayerIsAppendedBehindEqualScores) {
  Scores({"DRAVENHOLT", "100", "BOB", "1", "ZED", "0"});
  EXPECT_EQ(Commit(Won(1)).status->score, 1);
  EXPECT_EQ(t.dir.ReadBytes("Vellgame.sco"), "DRAVENHOLT\r\n100\r\nBOB\r\n1\r\nJOHN SMITH\r\n1\r\nZED\r\n0\r\n");
}

// 98 + 3 = 101 passes 100, so the winner's two lines also move to the front.
TEST_F(CommitTurnTest, TheWinnerIsCreditedFromTheFileAsItStandsNow) {
  // Another node credited JOHN SMITH since the caller's last status read.
  Scores({"DRAVENHOLT", "100", "JOHN SMITH", "98"});
  EXPECT_EQ(Commit(Won(3)).status->score, 101);
  EXPECT_EQ(t.dir.ReadLines("Vellgame.sco"), (std::vector<std::string>{"JOHN SMITH", "101", "DRAVENHOLT", "100"}));
}

// The status is still that of JOHN SMITH, who has no entry and so gets 0, while the 4 points go to
// the name in the win.
TEST_F(CommitTurnTest, AnyNameIsCreditedTheSameWay) {
  Scores({"DRAVENHOLT", "100"});
  TurnOutcome outcome = Won(4);
  outcome.win->winner = "THE COMPUTER";
  EXPECT_EQ(Commit(outcome).status->score, 0);
  EXPECT_EQ(t.dir.ReadLines("Vellgame.sco"), (std::vector<std::string>{"DRAVENHOLT", "100", "THE COMPUTER", "4"}));
}

// The empty line must not be read as a name without a score.
TEST_F(CommitTurnTest, ATrailingBlankLineIsDroppedByTheRewrite) {
  t.dir.WriteBytes("Vellgame.sco", "DRAVENHOLT\r\n100\r\n\r\n");
  static_cast<void>(Commit(Won(192)));
  EXPECT_EQ(t.dir.ReadLines("Vellgame.sco"), (std::vector<std::string>{"JOHN SMITH", "192", "DRAVENHOLT", "100"}));
}

TEST_F(CommitTurnTest, ALeftoverTemporaryCopyBlocksNothingAndIsLeftAlone) {
  Scores({"DRAVENHOLT", "100"});
  t.dir.WriteLines("VellSco.sco", {"OLD", "7"});
  static_cast<void>(Commit(Won(4)));
  EXPECT_EQ(t.dir.ReadLines("Vellgame.sco"), (std::vector<std::string>{"DRAVENHOLT", "100", "JOHN SMITH", "4"}));
  EXPECT_EQ(t.dir.ReadLines("VellSco.sco"), (std::vector<std::string>{"OLD", "7"}));
  // The whole set is compared, so a journal or temporary file that the commit left behind would
  // fail here. Vellgame.lck is expected to remain.
  EXPECT_EQ(FilesInDirectory(), (std::set<std::string>{"Vellgame.gam", "Vellgame.lck", "Vellgame.sco", "VellSco.sco",
                                                       "Vgame1.gam", "Vgame1.his"}));
}

// Where case matters in file names, writing under the usual spelling would leave two score files
// side by side.
TEST_F(CommitTurnTest, TheScoreFileIsReplacedUnderItsOwnSpelling) {
  t.dir.WriteLines("VELLGAME.SCO", {"DRAVENHOLT", "100"});
  static_cast<void>(Commit(Won(1)));
  EXPECT_TRUE(t.dir.Has("VELLGAME.SCO"));
  EXPECT_EQ(FilesInDirectory().count("Vellgame.sco"), 0u);
  EXPECT_EQ(t.dir.ReadLines("VELLGAME.SCO"), (std::vector<std::string>{"DRAVENHOLT", "100", "JOHN SMITH", "1"}));
}

// The error has to come before the first write, or the game would be finished with the win
// credited to no one.
TEST_F(CommitTurnTest, AMissingScoreFileIsRunTimeError2AndNothingIsWritten) {
  const auto game_before = GameNow(1);
  EXPECT_EQ(RunTimeErrorOfCommit(Won(1)), 2);
  EXPECT_EQ(GameNow(1), game_before);
  EXPECT_EQ(IndexNow(), (std::vector<std::string>{"0", "1", "end"}));
  EXPECT_FALSE(t.dir.Has("Vellgame.sco"));
}

// The score is a 1 and two capital letters O. It belongs to another player than the winner, and
// the commit is refused all the same.
TEST_F(CommitTurnTest, AScoreThatIsNoNumberIsRunTimeError106AndTheFileStaysWhole) {
  const std::string before = "DRAVENHOLT\r\n1OO\r\nJOHN SMITH\r\n5\r\n";
  t.dir.WriteBytes("Vellgame.sco", before);
  EXPECT_EQ(RunTimeErrorOfCommit(Won(1)), 106);
  EXPECT_EQ(t.dir.ReadBytes("Vellgame.sco"), before);
  EXPECT_EQ(GameNow(1)[0], "False");
}

}  // namespace
