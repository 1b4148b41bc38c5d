/*
 * Draws the whole board screen from top to bottom, one line after another without placing the
 * cursor, and supplies the dice faces shown on it. Each line is put together from left to right
 * out of pieces of fixed width, so the constants, count fields and number texts must agree in
 * width or the columns drift apart. The helpers set their own colours before they write. A caller
 * takes faces from FacesOf or BlankDiceFaces and hands them to DrawBoard with the game.
 */
#include "door/turn/board_screen.h"

#include <string_view>

#include "common/cp437.h"
#include "common/pc_colours.h"
#include "common/text.h"
#include "door/turn/bbs_name.h"

namespace {

// The cube's background: 9 acts as blue.
constexpr int kCubeBackground = 9;

// Counted from 0, the crossings stand at columns 4 to 24 in steps of 4 for the left spikes, 30 for
// the bar and 36 to 56 for the right spikes, with the outer edge at 60. The piece rows put their
// letters in the same columns.
constexpr std::string_view kTopBorder = "╔═══╦═══╦═══╦═══╦═══╦═══╦═════╦═════╦═══╦═══╦═══╦═══╦═══╦═══╗   "_cp437;
constexpr std::string_view kBottomBorder = "╚═══╩═══╩═══╩═══╩═══╩═══╩═════╩═════╩═══╩═══╩═══╩═══╩═══╩═══╝ "_cp437;
constexpr std::string_view kEdge = "║   "_cp437;
constexpr std::string_view kMiddleBar = "  ║     "_cp437;
constexpr std::string_view kBareSpike = "║   "_cp437;
constexpr std::string_view kMiddleLine = "║                             ║                             ║    "_cp437;
constexpr std::string_view kNumbersEdge = "║  "_cp437;
constexpr std::string_view kUpperNumbersBar = "║     "_cp437;
constexpr std::string_view kLowerNumbersBar = "║    "_cp437;
constexpr std::string_view kNumbersEnd = "║"_cp437;

constexpr std::string_view kPip = "■"_cp437;

// The header line "<BBS name> Backgammon" stays within 79 columns.
constexpr std::size_t kHeaderNameWidth = 60;

// Blank before a number below 10, so that it takes two columns.
std::string_view PadBelowTen(int value) { return value < 10 ? " " : ""; }

// The field is four columns wide and its last digit lands on the spike's column: after the 3
// blanks that DrawBoard writes first, a count of 5 has its digit at column 4, and a count of 12
// ends there too.
void WriteCountField(Door& door, const Board& board, int spike) {
  const int owner = board.SpikeOwner[spike];
  const int count = board.SpikeCount[spike];
  door.DoorSetForeground(owner == kNobody ? kYellow : owner == kSideX ? kLightGreen : kWhite);
  door.DoorWrite(PadBelowTen(count));
  door.DoorWrite(std::to_string(count) + "  ");
}

// Row r of a spike: a piece letter when the spike holds at least r pieces.
void WritePieceCell(Door& door, const Board& board, int spike, int row) {
  // Row 1 is the one next to the outer border. A spike of 2 pieces shows letters in rows 1 and 2
  // and the bare line in 3 and 4; one of 6 fills all four rows, and the count field tells the
  // rest.
  if (board.SpikeCount[spike] >= row) {
    const bool is_x = board.SpikeOwner[spike] == kSideX;
    door.DoorSetForeground(is_x ? kLightGreen : kWhite);
    door.DoorWrite(is_x ? "X   " : "O   ");
  } else {
    door.DoorSetForeground(kYellow);
    door.DoorWrite(kBareSpike);
  }
}

// Eight columns in all, with the last digit at column 30, above or below the middle bar.
void WriteBarField(Door& door, int colour, int pieces) {
  door.DoorSetForeground(colour);
  door.DoorWrite(PadBelowTen(pieces));
  door.DoorWrite("  " + std::to_string(pieces) + "    ");
}

// One row of pieces: the left spikes, the bar, the right spikes, the die.
void WritePieceRow(Door& door, const Board& board, const int (&left)[6], const int (&right)[6], int row,
                   const std::string& face_row) {
  door.DoorSetForeground(kYellow);
  door.DoorWrite(kEdge);
  for (const int spike : left) WritePieceCell(door, board, spike, row);
  door.DoorSetForeground(kYellow);
  door.DoorWrite(kMiddleBar);
  for (const int spike : right) WritePieceCell(door, board, spike, row);
  door.DoorSetForeground(kYellow);
  door.DoorWrite(kEdge);
  door.DoorSetBackground(kBlue);
  door.DoorSetForeground(kWhite);
  door.DoorWriteLine(face_row);
  // Without this the next line would be drawn on the die's blue.
  door.DoorSetBackground(kBlack);
}

// The two bar texts differ by one blank because 19 starts a column before 6; both right halves
// then end their first number at column 36.
void WriteNumbersLine(Door& door, std::string_view left, std::string_view bar, std::string_view right) {
  door.DoorSetForeground(kYellow);
  door.DoorWrite(kNumbersEdge);
  door.DoorSetForeground(kLightMagenta);
  door.DoorWrite(left);
  door.DoorSetForeground(kYellow);
  door.DoorWrite(bar);
  door.DoorSetForeground(kLightMagenta);
  door.DoorWrite(right);
  door.DoorSetForeground(kYellow);
  door.DoorWriteLine(kNumbersEnd);
}

// The spikes in screen order from left to right. Those above each other add up to 25, such as 12
// and 13 or 1 and 24.
constexpr int kTopLeft[6] = {12, 11, 10, 9, 8, 7};
constexpr int kTopRight[6] = {6, 5, 4, 3, 2, 1};
constexpr int kBottomLeft[6] = {13, 14, 15, 16, 17, 18};
constexpr int kBottomRight[6] = {19, 20, 21, 22, 23, 24};

}  // namespace

DiceFaces BlankDiceFaces() {
  DiceFaces faces;
  for (int row = 2; row <= 4; ++row) {
    // Three blanks rather than empty text, so that the die still shows as a blue field without
    // pips.
    faces.Die1Face[row] = "   ";
    faces.Die2Face[row] = "   ";
  }
  return faces;
}

std::array<std::string, 5> DieFace(int value) {
  // Rows 2 to 4 of each value; "*" stands for a pip.
  static constexpr std::string_view kRows[7][3] = {
      {"   ", "   ", "   "}, {"   ", " * ", "   "}, {"*  ", "   ", "  *"}, {"*  ", " * ", "  *"},
      {"* *", "   ", "* *"}, {"* *", " * ", "* *"}, {"* *", "* *", "* *"},
  };
  // A value outside 1 to 6 gives the blank face instead of reading past the table.
  const int index = value >= 1 && value <= 6 ? value : 0;
  std::array<std::string, 5> face;
  for (int row = 2; row <= 4; ++row) {
    // A 5 gives "* *", " * ", "* *" in rows 2 to 4, with the pip character in place of each star.
    // Rows 0 and 1 stay empty.
    for (const char c : kRows[index][row - 2]) face[row] += c == '*' ? kPip : std::string_view(&c, 1);
  }
  return face;
}

DiceFaces FacesOf(Roll roll) {
  DiceFaces faces;
  faces.Die1Face = DieFace(roll.Die1);
  faces.Die2Face = DieFace(roll.Die2);
  return faces;
}

void DrawBoard(Door& door, const GameRecord& game, const DiceFaces& faces) {
  const Board& board = game.board;
  door.DoorClearScreen();
  door.DoorSetForeground(kGreen);
  // At most 8 blanks, 60 characters of name and 11 of " Backgammon", which makes 79.
  door.DoorWriteLine("        " + ScreenBbsName(door.BbsName(), kHeaderNameWidth) + " Backgammon");
  door.DoorWriteLine();

  door.DoorWrite("   ");
  for (const int spike : kTopLeft) WriteCountField(door, board, spike);
  // The upper bar field belongs to X and the lower one to O, while the home counts are the other
  // way round: O's at the top, X's at the bottom.
  WriteBarField(door, kLightGreen, board.BarX);
  for (const int spike : kTopRight) WriteCountField(door, board, spike);
  door.DoorSetForeground(kWhite);
  door.DoorWriteLine("   Home");

  door.DoorSetForeground(kYellow);
  door.DoorWrite(kTopBorder);
  door.DoorSetForeground(kWhite);
  door.DoorWrite(PadBelowTen(board.HomeO));
  door.DoorWriteLine(std::to_string(board.HomeO));

  for (int row = 1; row <= 4; ++row) WritePieceRow(door, board, kTopLeft, kTopRight, row, faces.Die1Face[row]);

  WriteNumbersLine(door, "12  11  10   9   8   7     ", kUpperNumbersBar, "6   5   4   3   2   1   ");

  door.DoorSetForeground(kYellow);
  door.DoorWrite(kMiddleLine);
  door.DoorSetBackground(kCubeBackground);
  door.DoorSetForeground(kWhite);
  door.DoorWrite(PadBelowTen(game.CubeValue));
  door.DoorWriteLine(std::to_string(game.CubeValue));
  door.DoorSetBackground(kBlack);

  WriteNumbersLine(door, "13  14  15  16  17  18     ", kLowerNumbersBar, "19  20  21  22  23  24   ");

  // The bottom half from the middle outwards; the die's pip rows first.
  constexpr int kFaceRowOf[5] = {0, 1, 4, 3, 2};
  // The bottom spikes grow upwards from the lower border, so row 4 is drawn first. The face must
  // not be turned over with them: rows 4, 3, 2 take face rows 2, 3, 4, otherwise the diagonal of a
  // 2 or 3 would lean the other way from the upper die's.
  for (int row = 4; row >= 1; --row) {
    WritePieceRow(door, board, kBottomLeft, kBottomRight, row, faces.Die2Face[kFaceRowOf[row]]);
  }

  door.DoorSetForeground(kYellow);
  door.DoorWrite(kBottomBorder);
  // The bottom border is two blanks shorter than the top one, and the two written before the
  // number make up for it, so both home counts end at column 65.
  door.DoorWrite(PadBelowTen(board.HomeX));
  door.DoorSetForeground(kLightGreen);
  door.DoorWriteLine("  " + std::to_string(board.HomeX));

  door.DoorSetForeground(kYellow);
  door.DoorWrite("   ");
  for (const int spike : kBottomLeft) WriteCountField(door, board, spike);
  WriteBarField(door, kWhite, board.BarO);
  for (const int spike : kBottomRight) WriteCountField(door, board, spike);
  door.DoorSetForeground(kLightGreen);
  door.DoorWriteLine("   Home");

  door.DoorSetForeground(kYellow);
  door.DoorWrite("    Player X is ");
  door.DoorSetForeground(kLightGreen);
  door.DoorWrite(WithoutControlCharacters(game.PlayerX) + "   ");
  door.DoorSetForeground(kYellow);
  door.DoorWrite("       Player O is ");
  door.DoorSetForeground(kWhite);
  door.DoorWriteLine(WithoutControlCharacters(game.PlayerO));
}
