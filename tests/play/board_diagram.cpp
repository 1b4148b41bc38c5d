/*
 * Turns board diagrams into Board values and back, and checks a board for faults, so that tests
 * can state and compare positions as text. MakeBoard splits the text at white space, remembers the
 * side named last and hands each "where:count" word to Place, which writes it into the board.
 * Neither of them checks the piece totals; BoardFault does that as a separate step. DescribeBoard
 * reads the same fields in a fixed order, and PrintTo uses it for test failures.
 */
#include "tests/play/board_diagram.h"

#include <sstream>
#include <stdexcept>

namespace {

// Assigns the count and does not add to it, so when a diagram names a place twice for one side the
// last count stands. A spike named for both sides ends up with the later one.
void Place(Board& board, Side side, std::string_view where, int pieces) {
  if (where == "bar") {
    (side == kSideX ? board.BarX : board.BarO) = static_cast<std::uint8_t>(pieces);
  } else if (where == "home") {
    (side == kSideX ? board.HomeX : board.HomeO) = static_cast<std::uint8_t>(pieces);
  } else {
    // A word that does not start with a number makes std::stoi throw std::invalid_argument too, so
    // an unknown place name fails the test loudly.
    const int spike = std::stoi(std::string(where));
    if (spike < 1 || spike > kSpikeCount) throw std::invalid_argument("no spike " + std::string(where));
    board.SpikeOwner[spike] = side;
    board.SpikeCount[spike] = static_cast<std::int16_t>(pieces);
  }
}

}  // namespace

Board MakeBoard(std::string_view diagram) {
  Board board;
  std::istringstream words{std::string(diagram)};
  std::string word;
  // Words before the first side letter count as X's.
  Side side = kSideX;
  while (words >> word) {
    if (word == "X") {
      side = kSideX;
    } else if (word == "O") {
      side = kSideO;
    } else if (word != "/") {
      const auto colon = word.find(':');
      if (colon == std::string::npos) throw std::invalid_argument("bad diagram word " + word);
      Place(board, side, std::string_view(word).substr(0, colon), std::stoi(word.substr(colon + 1)));
    }
  }
  return board;
}

// Both sides have 2 + 5 + 3 + 5 = 15 pieces, and O's spikes are 25 less X's: 1 and 24, 12 and 13,
// 17 and 8, 19 and 6.
Board StartPosition() { return MakeBoard("X 1:2 12:5 17:3 19:5 / O 24:2 13:5 8:3 6:5"); }

std::string DescribeBoard(const Board& board) {
  std::ostringstream out;
  for (const Side side : {kSideX, kSideO}) {
    out << (side == kSideX ? "X" : " / O");
    for (int spike = 1; spike <= kSpikeCount; ++spike) {
      if (board.SpikeOwner[spike] == side) out << ' ' << spike << ':' << board.SpikeCount[spike];
    }
    const int bar = side == kSideX ? board.BarX : board.BarO;
    const int home = side == kSideX ? board.HomeX : board.HomeO;
    if (bar != 0) out << " bar:" << bar;
    if (home != 0) out << " home:" << home;
  }
  // Shows spikes that the loop above passes over because neither side owns them, so a damaged
  // board does not print like a sound one. Three pieces without an owner on spike 7 give "
  // ?7:0/3".
  for (int spike = 1; spike <= kSpikeCount; ++spike) {
    const int owner = board.SpikeOwner[spike];
    if (owner != kSideX && owner != kSideO && (owner != 0 || board.SpikeCount[spike] != 0)) {
      out << " ?" << spike << ':' << owner << '/' << board.SpikeCount[spike];
    }
  }
  return out.str();
}

std::string BoardFault(const Board& board) {
  int pieces[3] = {0, board.BarX + board.HomeX, board.BarO + board.HomeO};
  for (int spike = 1; spike <= kSpikeCount; ++spike) {
    const int owner = board.SpikeOwner[spike];
    const int count = board.SpikeCount[spike];
    // Has to come before the count is added up, because the owner is the index into the three
    // totals.
    if (owner < 0 || owner > 2) return "spike " + std::to_string(spike) + " has owner " + std::to_string(owner);
    if ((owner == kNobody) != (count == 0)) return "spike " + std::to_string(spike) + " owner and count disagree";
    if (count < 0) return "spike " + std::to_string(spike) + " has a negative count";
    pieces[owner] += count;
  }
  if (pieces[kSideX] != kPiecesPerSide) return "X has " + std::to_string(pieces[kSideX]) + " pieces";
  if (pieces[kSideO] != kPiecesPerSide) return "O has " + std::to_string(pieces[kSideO]) + " pieces";
  return {};
}

void PrintTo(const Board& board, std::ostream* out) { *out << DescribeBoard(board); }
