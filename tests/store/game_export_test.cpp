/*
 * Exports the games of one directory as .mat files into another and checks which games get a file.
 * A game is written when its history leads to the position in its game file; if it does not, the
 * game is named in left_out. The fixture holds one game that can be exported and three that
 * cannot, for different reasons.
 */
#include "door/store/game_export.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "door/store/game_file.h"
#include "tests/support/test_door.h"

namespace {

// spikes_changed holds pairs of a number and its new content: "24", "2.1" puts 2.1 at index 34,
// which is 10 + 24. A number without content at the end is ignored.
std::vector<std::string> InPlay(const char* turn, std::vector<std::string> spikes_changed = {}) {
  std::vector<std::string> lines = JoinedGameLines("ANN LEE", "BOB RAY", Date{2027, 1, 2});
  lines[2] = turn;
  for (std::size_t at = 0; at + 1 < spikes_changed.size(); at += 2) {
    lines[10 + std::stoul(spikes_changed[at])] = spikes_changed[at + 1];
  }
  return lines;
}

class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data.WriteLines("Vellgame.gam", {"0", "1", "2", "3", "4", "end"});
    // Game 1: BOB's first turn, as its history tells.
    data.WriteLines("Vgame1.gam", InPlay("ANN LEE", {"24", "2.1", "15", "2.1"}));
    data.WriteLines("Vgame1.his", {"1/2/2027 O 6-3 24-18 18-15"});
    // Game 2 waits for a player; game 3 was just joined.
    data.WriteLines("Vgame2.gam", {"False", "1/2/2027", "", "ANN LEE", "", "1", "False", "0", "0", "0", "0"});
    data.WriteLines("Vgame3.gam", InPlay("BOB RAY"));
    // Game 4 was played before its history was kept.
    data.WriteLines("Vgame4.gam", InPlay("ANN LEE", {"13", "2.4", "7", "2.1"}));
  }

  ExportReport Export() { return ExportGames(DataDir(data.Path()), DataDir(out.Path())); }

  TempDir data;
  TempDir out;
};

// Games 2 and 3 have no turns and are left out without a line; only game 4, moved but without a
// history, is reported. The older Vgame1.mat is longer than the new one, so lines left from it
// would show.
TEST_F(ExportTest, WritesTheGamesWithTurnsAndNamesTheOnesItLeavesOut) {
  out.WriteLines("Vgame1.mat", {"an older export, longer than the new one", "", "", "", "", "", "", ""});
  out.WriteLines("notes.txt", {"kept"});
  const ExportReport report = Export();
  EXPECT_EQ(report.written, 1);
  EXPECT_EQ(report.left_out,
            (std::vector<std::string>{"vellgame: game 4 left out: Vgame4.his does not lead to Vgame4.gam"}));
  EXPECT_EQ(out.ReadLines("Vgame1.mat"),
            (std::vector<std::string>{" 0 point match", "", " Game 1", " ANN LEE : 0                      BOB RAY : 0",
                                      "  1)                              63: 24/18 18/15", ""}));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(out.Path())) names.push_back(entry.path().filename());
  // directory_iterator gives no fixed order. Capitals sort before small letters, so Vgame1.mat
  // comes first.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Vgame1.mat", "notes.txt"}));
}

TEST_F(ExportTest, AHistoryThatCannotBeReadLeavesItsGameOut) {
  std::filesystem::remove(data.Path() / "Vgame1.his");
  std::filesystem::create_directory(data.Path() / "Vgame1.his");
  const ExportReport report = Export();
  EXPECT_EQ(report.written, 0);
  // ASSERT, because the next line reads the first element. Game 1 now joins game 4, which makes
  // two.
  ASSERT_EQ(report.left_out.size(), 2u);
  EXPECT_EQ(report.left_out[0], "vellgame: game 1 left out: Vgame1.his does not lead to Vgame1.gam");
}

// A target that cannot be written ends the export with an exception, where a bad history costs
// only its own game. Only the start of the message is compared, and it must stay on one line.
TEST_F(ExportTest, AFileThatCannotBeWrittenIsOneLineThatNamesIt) {
  std::filesystem::create_directory(out.Path() / "Vgame1.mat");
  try {
    Export();
    ADD_FAILURE() << "written";
  } catch (const ExportDirectoryError& error) {
    const std::string line = error.what();
    EXPECT_TRUE(line.starts_with((out.Path() / "Vgame1.mat").string() + " cannot be written: ")) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }
}

}  // namespace
