// The computer's network: its inputs, the door's scoring of its outputs, and
// the weights compiled into the door.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "door/engine/net_choice.h"
#include "door/engine/shipped_net.h"
#include "tests/play/board_diagram.h"

namespace {

// The board seen from the other side: spike s becomes 25 - s, X becomes O.
Board Mirrored(const Board& board) {
  Board mirrored;
  for (int spike = 1; spike <= kSpikeCount; ++spike) {
    const Side owner = static_cast<Side>(board.SpikeOwner[spike]);
    mirrored.SpikeOwner[25 - spike] = owner == kNobody ? kNobody : OtherSide(owner);
    mirrored.SpikeCount[25 - spike] = board.SpikeCount[spike];
  }
  mirrored.BarX = board.BarO;
  mirrored.BarO = board.BarX;
  mirrored.HomeX = board.HomeO;
  mirrored.HomeO = board.HomeX;
  return mirrored;
}

std::vector<float> Dense(const NetInputs& inputs) {
  std::vector<float> dense(kNetInputs, 0.0F);
  for (int u = 0; u < inputs.count; ++u)
    dense[static_cast<std::size_t>(inputs.units[u].index)] += inputs.units[u].value;
  return dense;
}

TEST(NetInputs, CountPiecesByDistanceFromBearingOffForTheSideToRoll) {
  // O to roll: its six point is distance 6; X's 19 is X's distance 6.
  const std::vector<float> o = Dense(EncodeBoard(MakeBoard("X bar:1 19:7 23:1 home:6 / O 6:5 12:1 home:9"), kSideO));
  const std::vector<float> expected_o_six = {1, 1, 1, 1};  // five pieces: 1, 1, 1, (5 - 3) / 2
  EXPECT_EQ(std::vector<float>(o.begin() + 20, o.begin() + 24), expected_o_six);
  EXPECT_EQ(o[44], 1);                // O's blot at distance 12
  EXPECT_FLOAT_EQ(o[97], 9.0F / 15);  // O's pieces borne off
  const int x = kNetInputsPerSide;
  const std::vector<float> expected_x_six = {1, 1, 1, 2};  // seven pieces
  EXPECT_EQ(std::vector<float>(o.begin() + x + 20, o.begin() + x + 24), expected_x_six);
  EXPECT_EQ(o[x + 4], 1);            // X's blot on 23: distance 2
  EXPECT_FLOAT_EQ(o[x + 96], 0.5F);  // X's piece on the bar
  EXPECT_FLOAT_EQ(o[x + 97], 6.0F / 15);
  EXPECT_FLOAT_EQ(o[98], 0);              // no O piece behind X's blot on 23
  EXPECT_FLOAT_EQ(o[x + 98], 1.0F / 36);  // X enters from the bar and reaches O's blot on 12 with 4-4 alone
}

TEST(NetInputs, HitShareCountsTheRollsThatHitALonePiece) {
  struct HitCase {
    const char* name;
    const char* board;  // O shoots
    int rolls;          // of 36
  };
  const std::vector<HitCase> cases = {
      {"six away", "X 7:1 1:14 / O 13:15", 17},
      {"one away", "X 12:1 1:14 / O 13:15", 11},
      {"eight away", "X 5:1 1:14 / O 13:15", 6},
      {"eight away, the point four away held: 4-4 and 2-2 blocked", "X 5:1 9:2 1:12 / O 13:15", 4},
      {"from the bar only the entering piece hits", "X 22:1 4:1 1:13 / O bar:1 6:14", 14},
      {"no lone piece", "X 7:2 1:13 / O 13:15", 0},
  };
  for (const HitCase& c : cases) {
    EXPECT_FLOAT_EQ(HitShare(MakeBoard(c.board), kSideO), static_cast<float>(c.rolls) / 36) << c.name;
    EXPECT_FLOAT_EQ(HitShare(Mirrored(MakeBoard(c.board)), kSideX), static_cast<float>(c.rolls) / 36) << c.name;
  }
}

TEST(NetInputs, AreTheSameForTheMirroredBoardWithTheSidesSwapped) {
  for (const char* diagram :
       {"X 1:2 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5", "X bar:2 3:1 20:6 22:3 home:3 / O 1:3 5:4 7:2 home:6"}) {
    const Board board = MakeBoard(diagram);
    EXPECT_EQ(Dense(EncodeBoard(board, kSideX)), Dense(EncodeBoard(Mirrored(board), kSideO))) << diagram;
    EXPECT_EQ(Dense(EncodeBoard(board, kSideO)), Dense(EncodeBoard(Mirrored(board), kSideX))) << diagram;
  }
}

TEST(NetEquity, ScoresAGammonTwiceAndTheDoorsBackgammonThrice) {
  struct EquityCase {
    const char* name;
    NetChances chances;
    double equity;
  };
  const std::vector<EquityCase> cases = {
      {"a plain win", {1, 0, 0, 0, 0}, 1},
      {"a gammon", {1, 1, 0, 0, 0}, 2},
      {"a backgammon", {1, 1, 1, 0, 0}, 3},
      {"a plain loss", {0, 0, 0, 0, 0}, -1},
      {"lost to a backgammon", {0, 0, 0, 1, 1}, -3},
      {"even, a quarter gammons each way", {0.5F, 0.25F, 0, 0.25F, 0}, 0},
      {"gammon chances above the win chance count as the win chance", {0.25F, 0.5F, 0.5F, 0, 0}, -0.5 + 0.25 + 0.25},
  };
  for (const EquityCase& c : cases) {
    EXPECT_NEAR(Equity(c.chances), c.equity, 1e-6) << c.name;
    EXPECT_NEAR(Equity(Flipped(c.chances)), -c.equity, 1e-6) << c.name;
  }
}

TEST(NetEquity, AFinishedGameIsWorthWhatTheDoorCredits) {
  struct FinishedCase {
    const char* name;
    const char* board;
    Side to_roll;
    double equity;  // for the side to roll, which has lost
  };
  const std::vector<FinishedCase> cases = {
      {"pieces borne off: a plain win", "X home:15 / O 1:14 home:1", kSideO, -1},
      {"none borne off: a gammon", "X home:15 / O 1:15", kSideO, -2},
      {"none borne off and one on the bar: the backgammon", "X home:15 / O bar:1 1:14", kSideO, -3},
      {"pieces in the winner's home board do not count", "X home:15 / O 20:2 10:13", kSideO, -2},
      {"O has won", "X 3:15 / O home:15", kSideX, -2},
  };
  for (const FinishedCase& c : cases) {
    NetChances chances;
    ASSERT_TRUE(FinishedGameChances(MakeBoard(c.board), c.to_roll, chances)) << c.name;
    EXPECT_NEAR(Equity(chances), c.equity, 1e-6) << c.name;
  }
  NetChances chances;
  EXPECT_FALSE(FinishedGameChances(StartPosition(), kSideO, chances));
}

// FNV-1a of door/engine/net_weights.bin as committed: a change of the file
// must change this line too (and the note in shipped_net.h).
constexpr std::uint64_t kShippedChecksum = 0x08dbd4ad24f0c874ULL;

TEST(ShippedNet, IsTheCommittedWeightsFile) {
  EXPECT_EQ(ShippedNetChecksum(), kShippedChecksum);
  std::ifstream file(std::string(VELL_SOURCE_DIR) + "/door/engine/net_weights.bin", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), sizeof(NetWeights));
  EXPECT_EQ(std::memcmp(bytes.data(), &ShippedNet(), sizeof(NetWeights)), 0);
}

TEST(ShippedNet, JudgesPlainPositionsAsAPlayerWould) {
  const NetWeights& net = ShippedNet();
  const double start = Equity(ChancesToRoll(net, StartPosition(), kSideO));
  EXPECT_GT(start, -0.2);
  EXPECT_LT(start, 0.3);
  // O bears off its last two pieces with any roll.
  EXPECT_GT(ChancesToRoll(net, MakeBoard("X 13:15 / O 1:1 2:1 home:13"), kSideO)[kWin], 0.95);
  // X closed out with three on the bar and none borne off: O wins, often a gammon.
  const NetChances closed_out =
      ChancesToRoll(net, MakeBoard("X bar:3 12:5 17:7 / O 1:2 2:2 3:2 4:2 5:2 6:2 7:3"), kSideX);
  EXPECT_LT(closed_out[kWin], 0.1);
  EXPECT_GT(closed_out[kLoseGammon], 0.3);
}

}  // namespace
