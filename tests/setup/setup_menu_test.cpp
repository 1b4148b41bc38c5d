/*
 * Drives the setup menu and its item editors with scripted keys and checks the settings they store
 * and the screens they draw. ShowSetupMenu draws the menu, RunItemEditor puts one item's box over
 * it and stores the answer, and RunSetupMenu joins the two in a loop until a key ends it.
 * ScriptedConsole keeps a copy of the screen at each key wait, so a test can look at a box before
 * its answer was typed. Running out of keys throws ConsoleClosed.
 */
#include "setup/setup_menu.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/setup/scripted_console.h"

namespace {

ControlSettings Defaults() {
  ControlSettings settings;
  SetDefaultSettings(settings);
  return settings;
}

// Trailing blanks off, as the sysop reads a row.
std::string Trimmed(std::string text) {
  // For a text of blanks alone the search gives npos, and adding 1 wraps it to 0, so the whole
  // text goes.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

const SetupItem& Item(char key) {
  for (const auto& item : SetupItems()) {
    if (item.key == key) return item;
  }
  // A key that no item has ends the test here instead of running some other editor.
  throw std::out_of_range("no item");
}

// Runs one item's editor on the menu with the keys; returns the settings.
ControlSettings Edit(char key, std::string_view keys, ControlSettings settings = Defaults()) {
  ScriptedConsole console(keys);
  ShowSetupMenu(console, settings);
  RunItemEditor(console, Item(key), settings);
  // An editor that stops early, or does not wait for a key it should, leaves keys behind and fails
  // here.
  EXPECT_EQ(console.KeysLeft(), 0u) << "item " << key << " keys " << keys;
  return settings;
}

}  // namespace

TEST(ColourName, NamesTheSixteenColours) {
  const char* names[16] = {"Black",     "Blue",          "Green",     "Cyan",       "Red",         "Magenta",
                           "Brown",     "Light Gray",    "Dark Gray", "Light Blue", "Light Green", "Light Cyan",
                           "Light Red", "Light Magenta", "Yellow",    "White"};
  for (int number = 0; number < 16; ++number) EXPECT_EQ(ColourName(number), names[number]);
  // 270 is 256 + 14, so the low byte gives 14. In the same way -1 becomes 255 and 300 becomes 44,
  // which have no name and are shown as numbers.
  EXPECT_EQ(ColourName(256 + 14), "Yellow") << "only the low 8 bits count";
  EXPECT_EQ(ColourName(-1), "Color 255");
  EXPECT_EQ(ColourName(300), "Color 44");
}

TEST(ShowSetupMenu, ShowsTheDefaultsOnRowsFourToTwentyOne) {
  ScriptedConsole console;
  ShowSetupMenu(console, Defaults());
  const auto& screen = console.Screen();
  const std::vector<std::string> rows = {
      "             1...SysOp's first name: SysopFirstName",
      "             2...SusOp's last name: SysopLastName",
      "             3...BBS name: BBSNameHere",
      "             4...Set no color option on BBS side: No",
      "             5...BBS Type: SPITFIRE",
      "             6...Comport: Not Specified",
      "             7...Use Internal Communication Routines? No",
      "             8...Quiet the game bell? Yes",
      "             9...Display status line: Yes",
      "             A...Set Color1 option? No",
      "             B...Use the 43rd Line? No",
      "             C...Fore ground color on status line: Yellow",
      "             D...Back ground color on status line: Blue",
      "             E...Maximum minutes to allow user in door: 60",
      "             F...Maximum days to keep inactive games: 30",
      "             G...Maximum games to allow caller into: Don't care",
      "             Q...Quit and save",
      "             X...Exit and don't save",
  };
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(Trimmed(screen.RowText(row)), "");
  // The first item stands on row 4 and the eighteenth on row 21.
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Trimmed(screen.RowText(4 + static_cast<int>(i))), rows[i]);
  EXPECT_EQ(Trimmed(screen.RowText(22)), "");
  EXPECT_EQ(screen.RowText(23).substr(0, 27), "                Selection: ");
  // The prompt is 27 characters long, so the answer would start in column 28.
  EXPECT_EQ(screen.CursorColumn(), 28);
  EXPECT_EQ(screen.CursorRow(), 23);
}

TEST(ShowSetupMenu, ShowsValuesAsTheyAreHeld) {
  auto settings = Defaults();
  settings.SysopFirst = "";
  settings.BbsType = "whatever";
  settings.ComPort = -2;
  settings.MaxTime = -5;
  settings.MaxGames = 3;
  // The editor takes just 0 to 7 for the background, but the menu still names a 9 that was already
  // in the settings.
  settings.StatBack = 9;
  ScriptedConsole console;
  ShowSetupMenu(console, settings);
  const auto& screen = console.Screen();
  // The label takes 37 columns, so 43 blanks fill the row to 80; an empty name shows as nothing,
  // not as the default.
  EXPECT_EQ(screen.RowText(4), "             1...SysOp's first name: " + std::string(43, ' '));
  EXPECT_EQ(Trimmed(screen.RowText(8)), "             5...BBS Type: whatever");
  EXPECT_EQ(Trimmed(screen.RowText(9)), "             6...Comport: -2");
  EXPECT_EQ(Trimmed(screen.RowText(16)), "             D...Back ground color on status line: Light Blue");
  EXPECT_EQ(Trimmed(screen.RowText(17)), "             E...Maximum minutes to allow user in door: -5");
  EXPECT_EQ(Trimmed(screen.RowText(19)), "             G...Maximum games to allow caller into: 3");
}

TEST(SetupItems, EachWindowIsOneColumnWiderThanItsLongestLine) {
  for (const auto& item : SetupItems()) {
    std::size_t longest = 0;
    for (const auto line : item.help) longest = std::max(longest, line.size());
    for (const auto line : item.colour_list) longest = std::max(longest, line.size());
    // The BBS types' box also covers menu row 7 to its value's end (column 57).
    const std::size_t width = item.key == '5' ? 57 - 10 + 1 : longest + 1;
    // Boxes start in column 10 and both edges belong to them, hence the + 1.
    EXPECT_EQ(static_cast<std::size_t>(item.right - 10 + 1), width) << "item " << item.key;
    EXPECT_GE(width, longest + 1) << "item " << item.key;
  }
}

TEST(RunItemEditor, TheBbsTypeBoxShowsItsWholeListAndCoversTheMenuRowsBehindIt) {
  auto settings = Defaults();
  settings.Internal = true;  // menu row 7 ends in column 57
  ScriptedConsole console("2");
  ShowSetupMenu(console, settings);
  RunItemEditor(console, Item('5'), settings);
  // ShowSetupMenu reads no key, so the first wait is the editor's own, with the box drawn and
  // nothing typed yet.
  const auto& screen = console.Waits().front();
  EXPECT_EQ(Trimmed(screen.RowText(7)), "          2...GAP (Door.Sys)      7...WWIV (Chain.Txt)");
  for (int row = 5; row <= 13; ++row) {
    EXPECT_EQ(Trimmed(screen.Text(row, 58, 80)), "") << "row " << row;
    // Column 57 must belong to the box, or the last letter of the Yes on the menu row behind would
    // show beside it.
    EXPECT_EQ(screen.At(57, row).background, 1) << "row " << row;
  }
  EXPECT_EQ(Trimmed(screen.RowText(14)), "             B...Use the 43rd Line? No");
  EXPECT_EQ(settings.BbsType, "DOORSYS");
}

TEST(RunItemEditor, DrawsItsBlueBoxOverTheMenu) {
  auto settings = Defaults();
  // The label ends in column 36 and the 40 letters reach column 76. The box covers up to column
  // 57, so 19 of them, columns 58 to 76, stay visible.
  settings.SysopLast = std::string(40, 'L');  // row 5 reaches column 76
  ScriptedConsole console("\r");
  ShowSetupMenu(console, settings);
  RunItemEditor(console, Item('3'), settings);
  const auto& screen = console.Waits().front();
  EXPECT_EQ(Trimmed(screen.RowText(4)), "             1...SysOp's first name: SysopFirstName");
  EXPECT_EQ(screen.Text(5, 1, 9), std::string(9, ' '));
  EXPECT_EQ(screen.Text(5, 10, 57), std::string(48, ' '));
  EXPECT_EQ(screen.Text(5, 58, 77), std::string(19, 'L') + " ") << "the menu shows on beside the box";
  EXPECT_EQ(Trimmed(screen.Text(6, 10, 57)), " Enter your BBS name that the users will see at");
  EXPECT_EQ(Trimmed(screen.Text(7, 10, 57)), " logon.");
  EXPECT_EQ(Trimmed(screen.Text(8, 10, 57)), "");
  EXPECT_EQ(Trimmed(screen.Text(9, 10, 57)), "");
  EXPECT_EQ(screen.Text(10, 10, 29), "          BBS Name: ");
  EXPECT_EQ(screen.CursorColumn(), 30);
  EXPECT_EQ(screen.CursorRow(), 10);
  // At takes the column first, while Text takes the row first. Column 10, row 5 is the box's top
  // left corner; column 57 is its right edge, and column 58 still has the menu's colours.
  EXPECT_EQ(screen.At(10, 5), (Cell{' ', 14, 1}));
  EXPECT_EQ(screen.At(57, 11), (Cell{' ', 14, 1}));
  EXPECT_EQ(screen.At(58, 11), (Cell{' ', 7, 0}));
  EXPECT_EQ(Trimmed(screen.RowText(12)), "             9...Display status line: Yes");
  // Enter alone stores an empty name; it does not keep the old one.
  EXPECT_EQ(settings.BbsName, "");
}

TEST(RunItemEditor, ColourItemsShowTheirListBeforeThePrompt) {
  ScriptedConsole console("3\r");
  auto settings = Defaults();
  RunItemEditor(console, Item('C'), settings);
  // The menu was not drawn here, so the screen holds the box alone. The list takes rows 10 to 15,
  // with an empty row before it and one after it.
  const auto& screen = console.Waits().front();
  EXPECT_EQ(Trimmed(screen.Text(8, 10, 61)), " appear on the status line.");
  EXPECT_EQ(Trimmed(screen.Text(9, 10, 61)), "");
  EXPECT_EQ(Trimmed(screen.Text(10, 10, 61)), "   0...Black       6...Brown        11...Lt Cyan");
  EXPECT_EQ(Trimmed(screen.Text(15, 10, 61)), "   5...Magenta");
  EXPECT_EQ(Trimmed(screen.Text(16, 10, 61)), "");
  EXPECT_EQ(screen.Text(17, 10, 34), "             Text Color: ");
  EXPECT_EQ(settings.StatFore, 3);
}

TEST(RunItemEditor, AKeyItemPromptsOnTheRowAfterOneEmptyLine) {
  ScriptedConsole console("y");
  auto settings = Defaults();
  RunItemEditor(console, Item('4'), settings);
  const auto& screen = console.Waits().front();
  EXPECT_EQ(Trimmed(screen.Text(9, 10, 59)), " the caller's end.");
  EXPECT_EQ(Trimmed(screen.Text(10, 10, 59)), "");
  EXPECT_EQ(screen.Text(11, 10, 48), " Disable color on the BBS side? (Y/N): ");
  EXPECT_TRUE(settings.Mono);
}

// The colour items fall back to their default for anything outside their range, 0 to 15 for the
// text and 0 to 7 for the background. The other numbers have no range: -5 is stored as typed, and
// just text that is no number gives the default.
TEST(RunItemEditor, TypedNumbersTheirFallbacksAndRanges) {
  struct Case {
    char item;
    const char* typed;
    std::int16_t ControlSettings::*field;
    std::int16_t expected;
  };
  using C = ControlSettings;
  // A leading blank and $ for hexadecimal are accepted, a trailing blank is not. 65535 does not
  // fit the signed 16-bit field and is stored as -1. For the colour 65536 gives 14 and not 0, so
  // the range is checked before the value is narrowed.
  const Case cases[] = {
      {'C', "16", &C::StatFore, 14},    {'C', "-1", &C::StatFore, 14},   {'C', "abc", &C::StatFore, 14},
      {'C', "3 ", &C::StatFore, 14},    {'C', "", &C::StatFore, 14},     {'C', "0", &C::StatFore, 0},
      {'C', "15", &C::StatFore, 15},    {'C', " 7", &C::StatFore, 7},    {'C', "$F", &C::StatFore, 15},
      {'C', "65536", &C::StatFore, 14}, {'D', "8", &C::StatBack, 1},     {'D', "7", &C::StatBack, 7},
      {'D', "0", &C::StatBack, 0},      {'D', "x", &C::StatBack, 1},     {'E', "0", &C::MaxTime, 0},
      {'E', "-5", &C::MaxTime, -5},     {'E', "", &C::MaxTime, 60},      {'E', "90", &C::MaxTime, 90},
      {'E', "1 0", &C::MaxTime, 60},    {'E', "65535", &C::MaxTime, -1}, {'F', "", &C::MaxDays, 30},
      {'F', "0", &C::MaxDays, 0},       {'F', "7d", &C::MaxDays, 30},    {'G', "", &C::MaxGames, 0},
      {'G', "3", &C::MaxGames, 3},      {'G', "-2", &C::MaxGames, -2},
  };
  for (const auto& c : cases) {
    auto start = Defaults();
    // None of the expected values is 5, so an editor that left the field alone would fail.
    start.*c.field = 5;  // every answer must store a value
    const auto settings = Edit(c.item, std::string(c.typed) + "\r", start);
    EXPECT_EQ(settings.*c.field, c.expected) << c.item << " \"" << c.typed << '"';
  }
}

TEST(RunItemEditor, YesOnlyForYOrCapitalY) {
  using C = ControlSettings;
  const std::pair<char, bool ControlSettings::*> flags[] = {
      {'4', &C::Mono}, {'7', &C::Internal}, {'8', &C::Quiet}, {'9', &C::Status}, {'A', &C::Color1}, {'B', &C::Line43},
  };
  for (const auto& [item, field] : flags) {
    for (const char* keys : {"y", "Y", "n", "\r", "N", "1", "\x1b"}) {
      auto start = Defaults();
      // The flag starts as the opposite of the expected answer, so a key that stores nothing is
      // noticed. Enter and Escape count as no here; they do not cancel.
      start.*field = keys[0] != 'y' && keys[0] != 'Y';
      const auto settings = Edit(item, keys, start);
      EXPECT_EQ(settings.*field, keys[0] == 'y' || keys[0] == 'Y') << item << " " << keys;
    }
  }
}

TEST(RunItemEditor, BbsTypeWaitsForOneToNine) {
  const char* types[9] = {"SPITFIRE", "DOORSYS", "PCB12", "PCB14", "RBBS", "QUICK", "WWIV", "WILDCAT", "PHOENIX"};
  for (char key = '1'; key <= '9'; ++key) {
    // The four keys before the digit must be read and ignored. Enter and Escape neither leave the
    // editor nor pick a default.
    EXPECT_EQ(Edit('5', std::string("0a\r\x1b") + key).BbsType, types[key - '1']) << key;
  }
}

TEST(RunItemEditor, ComPortTakesOneToFourAndAnyOtherKeyAsNone) {
  const std::pair<const char*, std::int16_t> cases[] = {{"1", 1}, {"4", 4}, {"5", 0}, {"0", 0}, {"\r", 0}, {"x", 0}};
  for (const auto& [key, port] : cases) {
    auto start = Defaults();
    // Starts at 3, which no case expects, so a key outside 1 to 4 has to store 0 and may not keep
    // the old port.
    start.ComPort = 3;
    EXPECT_EQ(Edit('6', key, start).ComPort, port) << key;
  }
}

TEST(RunItemEditor, TextItemsTakeTheLineAsTyped) {
  EXPECT_EQ(Edit('1', "Mary Ann\r").SysopFirst, "Mary Ann");
  EXPECT_EQ(Edit('1', "\r").SysopFirst, "");
  // Blanks at both ends are part of the answer and are stored.
  EXPECT_EQ(Edit('2', "  Smith \r").SysopLast, "  Smith ");
  EXPECT_EQ(Edit('3', "The Board\r").BbsName, "The Board");
}

TEST(RunItemEditor, ALongAnswerWrapsAndScrollsInsideTheWindow) {
  ScriptedConsole console(std::string(200, '7'));
  auto settings = Defaults();
  ShowSetupMenu(console, settings);
  // No Enter is typed, so the editor reads all 200 digits and then finds the script empty. That
  // many need more than four rows of the 48-column window, so the answer has to wrap.
  EXPECT_THROW(RunItemEditor(console, Item('G'), settings), ConsoleClosed);
  const auto& screen = console.Screen();
  // The window is 10 to 57, rows 5 to 12: the text never leaves it.
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(screen.Text(row, 1, 9).find('7'), std::string::npos) << row;
    EXPECT_EQ(screen.Text(row, 58, 80).find('7'), std::string::npos) << row;
  }
  EXPECT_EQ(Trimmed(screen.RowText(13)), "             A...Set Color1 option? No");
  EXPECT_EQ(Trimmed(screen.RowText(4)), "             1...SysOp's first name: SysopFirstName");
}

TEST(RunSetupMenu, KeysAndWhatTheyDo) {
  struct Case {
    const char* keys;
    MenuEnd end;
    std::size_t waits;
  };
  // Capital Z leaves the menu but small z is ignored, unlike q and x, which work in both cases.
  // Ignored keys cost one wait each: z, H, 0, !, Enter and X make 6. In "ayX" the menu waits for a
  // and X and the editor for y, which makes 3.
  const Case cases[] = {
      {"Q", MenuEnd::kSave, 1},    {"q", MenuEnd::kSave, 1},  {"X", MenuEnd::kLeave, 1},
      {"x", MenuEnd::kLeave, 1},   {"Z", MenuEnd::kLeave, 1}, {"zH0!\rX", MenuEnd::kLeave, 6},
      {"ayX", MenuEnd::kLeave, 3},
  };
  for (const auto& c : cases) {
    ScriptedConsole console(c.keys);
    auto settings = Defaults();
    EXPECT_EQ(RunSetupMenu(console, settings), c.end) << c.keys;
    EXPECT_EQ(console.Waits().size(), c.waits) << c.keys;
  }
}

TEST(RunSetupMenu, LowerCaseLettersOpenTheirItemsAndTheMenuShowsTheNewValue) {
  // Items answered with one key take no Enter, typed numbers do. An Enter after the y would go to
  // the menu as a key of its own.
  ScriptedConsole console(
      "ayby"
      "g0\r"
      "c0\r"
      "64"
      "X");
  auto settings = Defaults();
  EXPECT_EQ(RunSetupMenu(console, settings), MenuEnd::kLeave);
  EXPECT_TRUE(settings.Color1);
  EXPECT_TRUE(settings.Line43);
  // The last wait is the one for X, when the menu has been drawn again with the new values.
  const auto& last = console.Waits().back();
  EXPECT_EQ(Trimmed(last.RowText(13)), "             A...Set Color1 option? Yes");
  EXPECT_EQ(Trimmed(last.RowText(14)), "             B...Use the 43rd Line? Yes");
  EXPECT_EQ(Trimmed(last.RowText(15)), "             C...Fore ground color on status line: Black");
  // The 0 typed for G is shown in words, not as a number.
  EXPECT_EQ(Trimmed(last.RowText(19)), "             G...Maximum games to allow caller into: Don't care");
  EXPECT_EQ(Trimmed(last.RowText(9)), "             6...Comport: 4");
  // The menu came back whole after every editor: no box is left on it.
  EXPECT_EQ(last.At(10, 5), (Cell{' ', 7, 0}));
}

// The two flags have neighbouring rows and editors of the same kind; A must still show No when B
// alone was answered.
TEST(RunSetupMenu, ItemBAloneChangesRowB) {
  ScriptedConsole console("ByX");
  auto settings = Defaults();
  (void)RunSetupMenu(console, settings);
  const auto& last = console.Waits().back();
  EXPECT_EQ(Trimmed(last.RowText(13)), "             A...Set Color1 option? No");
  EXPECT_EQ(Trimmed(last.RowText(14)), "             B...Use the 43rd Line? Yes");
}

TEST(RunSetupMenu, MonoAnsweredWithAnyKeyButYIsOff) {
  for (const char* key : {"n", "\r", "x"}) {
    ScriptedConsole console(std::string("4") + key + "X");
    auto settings = Defaults();
    // Starts switched on, so the No in the menu can come just from the answer.
    settings.Mono = true;
    (void)RunSetupMenu(console, settings);
    EXPECT_FALSE(settings.Mono);
    EXPECT_EQ(Trimmed(console.Waits().back().RowText(7)), "             4...Set no color option on BBS side: No");
  }
}
