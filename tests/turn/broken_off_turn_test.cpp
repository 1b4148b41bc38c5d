// A turn broken off after the roll keeps its dice and its doubling answers:
// the next visits ask no question, show the same roll and play it; a kept
// roll that belongs to other game-file contents, or that does not read,
// is ignored and replaced. The turn's line goes into the game's history.
#include <gtest/gtest.h>

#include <string_view>

#include <filesystem>

#include "door/play/kept_roll.h"
#include "door/play/turn_history.h"
#include "door/store/game_file.h"
#include "door/turn/turn.h"
#include "tests/play/board_diagram.h"
#include "tests/support/test_door.h"
#include "tests/turn/screen_markup.h"

namespace {

constexpr int kGame = 3;
const Date kLastWeek{1992, 9, 7};
constexpr const char* kRollFile = "Vgame3.rol";
constexpr const char* kHistoryFile = "Vgame3.his";

class BrokenOffTurn : public testing::Test {
 protected:
  BrokenOffTurn() : t("MARY", "JONES") {
    t.dir.WriteLines("Vellgame.gam", {"0", "3", "end"});
    t.dir.WriteLines("Vellgame.sco", {"DRAVENHOLT", "100"});
  }

  // Game 3 as its file holds it, MARY JONES (O) to move.
  void Store(const Board& board, std::uint8_t cube = 1, const char* double_offered = "False") {
    GameRecord game;
    game.TurnPlayer = "MARY JONES";
    game.PlayerX = "JOHN SMITH";
    game.PlayerO = "MARY JONES";
    game.CubeValue = cube;
    game.DoubleOffered = std::string_view(double_offered) == "True";
    game.board = board;
    SaveGame(t.files, kGame, game, kLastWeek);
    std::filesystem::remove(t.dir.Path() / kRollFile);
    std::filesystem::remove(t.dir.Path() / kHistoryFile);
  }

  // One visit's turn with the keys and the dice; what the caller saw. A
  // visit whose keys run out ends with the call, as a hang-up does.
  std::string Visit(std::string_view keys, ScriptedDice dice, bool ends_the_call) {
    Session session{t.door, t.files, dice, t.session.Today};
    session.PlayerName = "MARY JONES";
    GameRecord game = LoadGame(t.files, kGame);
    t.caller.Type(keys);
    if (ends_the_call) {
      EXPECT_THROW(TakeTurn(session, game, kGame), CallEnded) << keys;
    } else {
      TakeTurn(session, game, kGame);
    }
    EXPECT_TRUE(t.caller.AllTyped()) << keys;
    const std::string seen = SentAsUtf8(t.caller.Take());
    EXPECT_EQ(seen.find("<More>"), std::string::npos) << "a turn screen ran past its page";
    return seen;
  }

  TestDoor t;
};

// The board of the turn shows the cube and the dice 6 (above) and 1 (below).
void ExpectKeptBoard(const std::string& seen, const char* cube, const std::string& context) {
  const std::vector<std::string> lines = ScreenLines(seen);
  ASSERT_GE(lines.size(), 18u) << context;
  EXPECT_NE(lines[9].find(cube), std::string::npos) << context << ": " << lines[9];
  EXPECT_EQ(seen.find("has challenged"), std::string::npos) << context;
  EXPECT_EQ(seen.find("Would you like to challenge"), std::string::npos) << context;
  EXPECT_EQ(seen.find('\f'), 0u) << context << ": the turn opens with its board";
}

TEST_F(BrokenOffTurn, TheRollAndTheAnswersHoldForThreeVisitsWhereverTheCallEnds) {
  // The call ends at the move prompt, in the middle of typing, at a refused
  // line's message and on the help screen; three visits in a row.
  for (const char* hang_up : {"", "13-", "13-7 13-7\r", "?\r"}) {
    SCOPED_TRACE(hang_up);
    Store(StartPosition(), 8, "True");
    const std::string before = t.dir.ReadBytes("Vgame3.gam");
    // JOHN SMITH's challenge accepted, and MARY JONES challenges back.
    const std::string first = Visit("yy" + std::string(hang_up), ScriptedDice{{6, 1}}, true);
    EXPECT_NE(first.find("has challenged the double"), std::string::npos);
    EXPECT_EQ(t.dir.ReadBytes("Vgame3.gam"), before);
    ASSERT_TRUE(t.dir.Has(kRollFile));
    for (int again = 1; again <= 3; ++again) {
      // No throw left: a new roll would fail the test.
      const std::string seen = Visit(hang_up, ScriptedDice{}, true);
      ExpectKeptBoard(seen, "16", "visit " + std::to_string(again + 1));
      EXPECT_EQ(ScreenLines(seen), ScreenLines(first.substr(first.find("(y/N)\f") + 5)))
          << "the same screens as the first visit after its roll";
      EXPECT_EQ(t.dir.ReadBytes("Vgame3.gam"), before);
    }
    Visit("13-7 8-7\r ", ScriptedDice{}, false);
    const GameRecord saved = LoadGame(t.files, kGame);
    EXPECT_EQ(saved.CubeValue, 16) << "doubled once";
    EXPECT_TRUE(saved.DoubleOffered);
    EXPECT_EQ(saved.TurnPlayer, "JOHN SMITH");
    EXPECT_EQ(saved.board, MakeBoard("X 1:2 12:5 17:3 19:5 / O 24:2 13:4 8:2 7:2 6:5"));
    EXPECT_FALSE(t.dir.Has(kRollFile));
    EXPECT_EQ(t.dir.ReadBytes(kHistoryFile), "9/14/1992 O 6-1 13-7 8-7 accepted:16 challenged\r\n");
  }
}

TEST_F(BrokenOffTurn, ARefusedChallengeAndANoStayAsAnswered) {
  Store(StartPosition(), 2, "True");
  Visit("nn", ScriptedDice{{3, 1}}, true);
  ExpectKeptBoard(Visit("", ScriptedDice{}, true), " 2", "second visit");
  Visit("8-5 6-5\r ", ScriptedDice{}, false);
  const GameRecord saved = LoadGame(t.files, kGame);
  EXPECT_EQ(saved.CubeValue, 2);
  EXPECT_FALSE(saved.DoubleOffered);
  EXPECT_EQ(t.dir.ReadBytes(kHistoryFile), "9/14/1992 O 3-1 8-5 6-5 declined\r\n");
}

TEST_F(BrokenOffTurn, ARollWithoutAMoveShowsTheSameRollAndTheMessageAgain) {
  const Board blocked = MakeBoard("X 19:2 20:2 21:2 22:2 23:2 24:5 / O bar:1 1:14");
  Store(blocked);
  // The call ends while "Sorry but you have no move!" waits for its key.
  const std::string first = Visit("n", ScriptedDice{{4, 2}}, true);
  const std::string again = Visit(" ", ScriptedDice{}, false);
  const std::string no_move = "Player O is " + Expand("{15}") + "MARY JONES\r\nSorry but you have no move!";
  EXPECT_EQ(again.size() - again.rfind(no_move), no_move.size());
  EXPECT_EQ(ScreenLines(again), ScreenLines(first.substr(first.find('\f'))));
  const GameRecord saved = LoadGame(t.files, kGame);
  EXPECT_EQ(saved.TurnPlayer, "JOHN SMITH");
  EXPECT_EQ(saved.board, blocked);
  EXPECT_FALSE(t.dir.Has(kRollFile));
  EXPECT_EQ(t.dir.ReadBytes(kHistoryFile), "9/14/1992 O 4-2 none\r\n");
}

TEST_F(BrokenOffTurn, AKeptRollOfOtherContentsOrThatDoesNotReadIsIgnoredAndReplaced) {
  Store(StartPosition());
  const std::string game_file = t.dir.ReadBytes("Vgame3.gam");
  std::string other_date = game_file;
  other_date.replace(other_date.find("9/7/1992"), 8, "9/8/1992");
  const KeptRoll sixes{6, 6, {ChallengeAnswer::NotAsked, ChallengeAnswer::Yes}};
  const struct {
    const char* name;
    std::string side_file;
  } cases[] = {
      {"stale", FormatKeptRoll(sixes, other_date)},
      {"garbage", "\xff\xfe\x1a garbage\r\n"},
      {"cut short", FormatKeptRoll(sixes, game_file).substr(0, 30)},
      // Bound to this very game file, but answering a challenge it does not hold.
      {"answers that do not fit", FormatKeptRoll({6, 6, {ChallengeAnswer::Yes, ChallengeAnswer::Yes}}, game_file)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Store(StartPosition());
    t.dir.WriteBytes(kRollFile, c.side_file);
    const std::string seen = Visit("n", ScriptedDice{{3, 1}}, true);
    EXPECT_NE(seen.find("Would you like to challenge JOHN SMITH to double? (y/N)"), std::string::npos);
    EXPECT_EQ(ReadKeptRoll(t.dir.ReadBytes(kRollFile), game_file),
              (KeptRoll{1, 3, {ChallengeAnswer::NotAsked, ChallengeAnswer::No}}));
  }
  // A folder in the way of the kept roll or of the history stops neither
  // the turn nor the changes after it; the history then goes without the line.
  for (const char* in_the_way : {kRollFile, kHistoryFile}) {
    SCOPED_TRACE(in_the_way);
    Store(StartPosition());
    std::filesystem::create_directory(t.dir.Path() / in_the_way);
    Visit("n8-5 6-5\r ", ScriptedDice{{3, 1}}, false);
    EXPECT_EQ(LoadGame(t.files, kGame).TurnPlayer, "JOHN SMITH");
    EXPECT_FALSE(t.dir.Has("Vellgame.jnl"));
    EXPECT_TRUE(std::filesystem::is_directory(t.dir.Path() / in_the_way));
    std::filesystem::remove(t.dir.Path() / in_the_way);
  }
}

TEST_F(BrokenOffTurn, TheHistoryTellsTheBarAndBearingOff) {
  const struct {
    const char* name;
    const char* board;
    std::pair<int, int> dice;
    const char* line;
    const char* history;
  } cases[] = {
      {"from the bar",
       "X 1:2 12:5 17:3 19:5 / O bar:1 13:5 8:3 5:6",
       {5, 3},
       "b-20 13-10",
       "9/14/1992 O 5-3 b-20 13-10\r\n"},
      {"bearing off", "X 1:2 12:5 17:3 19:5 / O 1:5 2:5 3:3 home:2", {2, 1}, "2-h 1-H", "9/14/1992 O 2-1 2-h 1-h\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Store(MakeBoard(c.board));
    Visit("n" + std::string(c.line) + "\r ", ScriptedDice{c.dice}, false);
    EXPECT_EQ(t.dir.ReadBytes(kHistoryFile), c.history);
  }
  // Turns add lines in order.
  Store(MakeBoard(cases[1].board));
  t.dir.WriteBytes(kHistoryFile, "9/13/1992 X 6-5 1-7 7-12\r\n");
  Visit("n2-h 1-h\r ", ScriptedDice{{2, 1}}, false);
  EXPECT_EQ(t.dir.ReadBytes(kHistoryFile), "9/13/1992 X 6-5 1-7 7-12\r\n9/14/1992 O 2-1 2-h 1-h\r\n");
}

}  // namespace
