// The control file's BBS name on the title box, the menu heading and the
// board's header line: centred where our own name stands, cut to fit, and
// our own name while the file names none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cp437.h"
#include "door/shell/main_menu.h"
#include "door/shell/screens.h"
#include "door/turn/board_screen.h"
#include "tests/support/test_door.h"

namespace {

const std::string kBorder(std::string_view("█"_cp437));
const std::string kLong = std::string(50, 'L') + std::string(50, 'R');  // 100 characters

struct NameCase {
  std::string control_name;
  std::string title_line;  // line 2 of the title box
  std::string heading;     // first line of the menu heading
  std::string board;       // the board's first line
};

const std::vector<NameCase> kCases = {
    {"Ann's Place", kBorder + std::string(31, ' ') + "Ann's Place" + std::string(35, ' ') + kBorder,
     std::string(31, ' ') + "Ann's Place", "        Ann's Place Backgammon"},
    // Cut: 75 characters between a blank on each side in the box (77
    // inside), 74 in the heading, 60 before " Backgammon" (79 columns).
    {kLong, kBorder + " " + kLong.substr(0, 75) + " " + kBorder, kLong.substr(0, 74),
     "        " + kLong.substr(0, 60) + " Backgammon"},
    // Too long to centre where our name stands: one blank before it still.
    {std::string(73, 'M'), kBorder + " " + std::string(73, 'M') + "   " + kBorder, std::string(73, 'M'),
     "        " + std::string(60, 'M') + " Backgammon"},
    {"BBSNameHere", kBorder + std::string(30, ' ') + "Hollerwick BBS" + std::string(33, ' ') + kBorder,
     std::string(30, ' ') + "Hollerwick BBS", "        Hollerwick BBS Backgammon"},
    {"", kBorder + std::string(30, ' ') + "Hollerwick BBS" + std::string(33, ' ') + kBorder,
     std::string(30, ' ') + "Hollerwick BBS", "        Hollerwick BBS Backgammon"},
    // A control character would move the caller's cursor: it is left out.
    {"Tab\tBoard\x1b", kBorder + std::string(33, ' ') + "TabBoard" + std::string(36, ' ') + kBorder,
     std::string(33, ' ') + "TabBoard", "        TabBoard Backgammon"},
};

std::string FirstLine(const std::string& sent) {
  const std::string after_clear = sent.substr(sent.find("\x1b[H") + 3);
  const std::string line = after_clear.substr(0, after_clear.find("\r\n"));
  return line.substr(line.find('m') + 1);  // after the colour
}

TEST(BbsName, TitleBoxHoldsTheNameInLineTwoAndKeepsItsWidth) {
  for (const NameCase& c : kCases) {
    const auto lines = TitleLines(c.control_name);
    EXPECT_EQ(lines[1], c.title_line) << c.control_name;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].size(), 79u) << c.control_name << " line " << i;
      if (i != 1) {
        EXPECT_EQ(lines[i], kTitleLines[i]);
      }
    }
  }
}

TEST(BbsName, MenuHeadingAndBoardHeaderShowTheControlFilesName) {
  for (const NameCase& c : kCases) {
    DoorSettings settings;
    settings.bbs_name = c.control_name;
    TestDoor t("JOHN", "SMITH", settings);
    ShowMainMenu(t.session);
    const std::string menu = t.caller.Take();
    EXPECT_EQ(FirstLine(menu), c.heading) << c.control_name;
    // The rest of the menu is the same for every name.
    EXPECT_NE(menu.find("\r\n" + std::string(kHeadingLines[1]) + "\r\n"), std::string::npos);

    DrawBoard(t.door, GameRecord{}, BlankDiceFaces());
    EXPECT_EQ(FirstLine(t.caller.Take()), c.board) << c.control_name;
  }
}

}  // namespace
