// The computer's move with the outside engine: its answer is taken only when
// the door's validator accepts it; a missing program, nonsense, a refused
// move or no answer in time give the built-in engine's move.
#include "door/computer/computer_move.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "door/computer/program_run.h"
#include "door/engine/choose_line.h"
#include "door/play/move_check.h"
#include "tests/play/board_diagram.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Gives each test a folder of its own, in which Script puts small shell programs that answer, fail
// or hang as the test needs. The folder goes away with all its scripts in TearDown.
class FakeEngines : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X characters, so it needs a writable buffer, and
    // afterwards pattern holds the real folder.
    std::string pattern = (fs::temp_directory_path() / "vell-engine-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A shell script standing in for the program.
  std::string Script(const std::string& name, const std::string& body) {
    const fs::path path = folder_ / name;
    // The stream is a temporary that closes at the end of the statement, so the script is complete
    // before it is made executable and run.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
    return path.string();
  }

  fs::path folder_;
};

const Board kStart = StartPosition();
const TurnState kThreeOne = MakeTurnState(3, 1, kSideO);

// Reads the result unchecked, which is sound because a 3-1 can be played from the start position.
std::string BuiltInBoard() { return DescribeBoard(ChooseLine(kStart, kThreeOne)->board); }

TEST_F(FakeEngines, AnAcceptedAnswerIsPlayed) {
  // cat takes in all the commands before the answer is printed, so the script does not exit while
  // its input is still being written.
  const std::string program = Script("gnubg", "cat >/dev/null; echo '    1. Cubeful 2-ply    24/21 24/23   Eq.: +0.1'");
  const std::optional<PlayableLine> line = ComputerMove(kStart, kThreeOne, {program, milliseconds(4000)});
  ASSERT_TRUE(line.has_value());
  // The line is played again through the validator and judged by its board: 24/21 24/23 takes both
  // pieces off 24 and leaves one each on 21 and 23.
  const MoveResult check = TryMoveLine(kStart, kThreeOne, line->line);
  ASSERT_TRUE(check.MoveOk) << line->line;
  EXPECT_EQ(DescribeBoard(check.board), DescribeBoard(MakeBoard("X 1:2 12:5 17:3 19:5 / O 23:1 21:1 13:5 8:3 6:5")));
}

TEST_F(FakeEngines, EveryFailureFallsBackToTheBuiltInEngine) {
  struct Failure {
    const char* name;
    std::string program;
  };
  const std::vector<Failure> failures = {
      {"no such program", (folder_ / "missing").string()},
      {"nonsense", Script("nonsense", "cat >/dev/null; echo 'Segmentation fault (core dumped)'")},
      {"a move the validator refuses",
       Script("refused", "cat >/dev/null; echo '  1. Cubeful 2-ply  24/20 13/10  Eq.: 0'")},
      {"a move for other dice", Script("other", "cat >/dev/null; echo '  1. Cubeful 2-ply  13/7 8/7  Eq.: 0'")},
      {"an exit with a failure",
       Script("failing", "cat >/dev/null; echo '  1. Cubeful 2-ply  24/21 24/23  Eq.: 0'; exit 3")},
      {"killed by a signal", Script("killed", "kill -9 $$")},
      {"no input read, no output", Script("silent", "exit 0")},
      {"an answer longer than a hint can hold",
       Script("flooding",
              "cat >/dev/null; echo '  1. Cubeful 2-ply  24/21 24/23  Eq.: 0'; "
              "head -c 1048576 /dev/zero | tr '\\0' x")},
  };
  for (const Failure& failure : failures) {
    const std::optional<PlayableLine> line = ComputerMove(kStart, kThreeOne, {failure.program, milliseconds(4000)});
    ASSERT_TRUE(line.has_value()) << failure.name;
    EXPECT_EQ(DescribeBoard(line->board), BuiltInBoard()) << failure.name;
  }
}

// The ceiling is far above the limit, so that a loaded machine never breaks
// it; what it catches is a wait for the program's own end.
TEST_F(FakeEngines, NoAnswerInTimeFallsBackWithinTheLimit) {
  const std::vector<std::string> programs = {
      Script("sleeping", "sleep 600"),
      Script("closing", "cat >/dev/null; exec >&-; sleep 600"),
  };
  for (const std::string& program : programs) {
    const auto start = std::chrono::steady_clock::now();
    const std::optional<PlayableLine> line = ComputerMove(kStart, kThreeOne, {program, milliseconds(300)});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60)) << program;
    ASSERT_TRUE(line.has_value()) << program;
    EXPECT_EQ(DescribeBoard(line->board), BuiltInBoard()) << program;
  }
}

// True once the process is gone or has ended (a zombie that nobody reaps).
bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pid_field, name, state;
  return !(stat >> pid_field >> name >> state) || state == "Z";
}

// A child that the program leaves running keeps the answer's pipe open: the
// answer is taken when the program ends, and the child is ended with it.
TEST_F(FakeEngines, AChildLeftRunningNeitherDelaysTheAnswerNorOutlivesIt) {
  const fs::path child_id = folder_ / "child";
  const std::string program = Script("forking", "cat >/dev/null; sleep 600 & echo $! >" + child_id.string() +
                                                    "; echo '    1. Cubeful 2-ply    24/21 24/23   Eq.: +0.1'");
  const std::optional<PlayableLine> line = ComputerMove(kStart, kThreeOne, {program, milliseconds(30000)});
  ASSERT_TRUE(line.has_value());
  EXPECT_NE(DescribeBoard(line->board), BuiltInBoard());
  pid_t child = 0;
  ASSERT_TRUE(std::ifstream(child_id) >> child);
  for (int tries = 0; tries < 1000 && !Ended(child); ++tries) ::usleep(10000);
  EXPECT_TRUE(Ended(child));
}

TEST_F(FakeEngines, TheProgramIsFoundOnThePathFirst) {
  const std::string program = Script("gnubg", "exit 0");
  // The path is searched folder by folder, past one that does not exist, and wins over the extra
  // folders. Those are tried next, and an empty string means that the program is nowhere.
  EXPECT_EQ(FindProgram("gnubg", "/nonexistent:" + folder_.string(), {"/usr/games"}), program);
  EXPECT_EQ(FindProgram("gnubg", "/nonexistent", {folder_.string()}), program);
  EXPECT_EQ(FindProgram("gnubg", "", {"/nonexistent"}), "");
}

// The real program, where it is installed: its move is one the validator
// accepts, for a few positions and rolls of both sides.
TEST(Gnubg, ItsMovesAreAcceptedByTheValidator) {
  const std::string program = FindProgram("gnubg", "", {"/usr/games", "/usr/bin", "/usr/local/bin"});
  if (program.empty()) GTEST_SKIP() << "GNU Backgammon is not installed";
  struct Turn {
    const char* board;
    int die1;
    int die2;
    Side side;
  };
  // The turns cover an ordinary roll, a double, a piece of X that must enter from the bar, and O
  // bearing off with a 4 when its highest piece is on 3.
  const std::vector<Turn> turns = {
      {"X 1:2 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5", 3, 1, kSideO},
      {"X 1:2 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5", 6, 6, kSideX},
      {"X bar:1 1:1 12:5 17:3 19:5 / O 24:1 22:1 13:5 8:3 6:5", 5, 2, kSideX},
      {"X 22:3 23:4 24:3 home:5 / O 1:5 2:5 3:5", 4, 2, kSideO},
  };
  for (const Turn& t : turns) {
    const Board board = MakeBoard(t.board);
    const TurnState turn = MakeTurnState(t.die1, t.die2, t.side);
    // Asks GnubgMove directly: ComputerMove would cover a failure with the built-in engine's move.
    const std::optional<PlayableLine> line = GnubgMove(board, turn, program, milliseconds(8000));
    ASSERT_TRUE(line.has_value()) << t.board;
    EXPECT_TRUE(TryMoveLine(board, turn, line->line).MoveOk) << t.board << ": " << line->line;
  }
}

}  // namespace
