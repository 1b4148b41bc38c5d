/*
 * Draws a full-screen menu of settings and edits one of them at a time in a small window laid over
 * it. A single table of items drives both halves: an item holds its key, its texts, its window
 * edges and a pointer to the settings member that it shows and changes, and its kind picks how the
 * value is displayed and how it is typed. The menu loop redraws everything, reads one key and
 * hands the matching item to the editor, which writes the new value straight into the caller's
 * settings. Nothing is saved or undone here; the loop only returns which ending was chosen.
 */
#include "setup/setup_menu.h"

#include <iterator>
#include <optional>

#include "common/pc_colours.h"
#include "common/text.h"

namespace {

// Editor windows share this top left corner, and an item sets only its right and bottom edges.
// Both edges are included, so right 60 and bottom 12 give a window of 51 columns by 8 rows.
constexpr int kWindowLeft = 10;
constexpr int kWindowTop = 5;
// PC colour numbers as ColourName lists them: the menu is 7 on 0, light gray on black, and an
// editor is 14 on 1, yellow on blue.
constexpr int kMenuBackground = 0;
constexpr int kMenuForeground = 7;
constexpr int kEditorBackground = 1;
constexpr int kEditorForeground = 14;

// The order is the meaning: the key typed minus '1' is the index, so '4' picks entry 3, "PCB14".
// It must stay in step with the numbered list in the help of item 5, which the assertion below
// can't check because it compares only the count.
constexpr std::string_view kBbsTypes[] = {
    "SPITFIRE", "DOORSYS", "PCB12", "PCB14", "RBBS", "QUICK", "WWIV", "WILDCAT", "PHOENIX",
};
// One type for each of the editor's keys 1 to 9.
static_assert(std::size(kBbsTypes) == '9' - '1' + 1);

// Every other key counts as no, Enter included, so leaving a yes/no editor with Enter switches the
// flag off even when it was on.
bool IsYes(char key) { return key == 'y' || key == 'Y'; }

std::string YesNo(bool on) { return on ? "Yes" : "No"; }

// The menu shows the items in the order they are added here. The kind decides which member pointer
// is followed: text for kText and kBbsType, flag for kFlag, number for kComPort, kNumber and
// kColour. An item must set the one its kind uses, since neither ShownValue nor RunItemEditor
// checks for a null pointer.
std::vector<SetupItem> BuildItems() {
  using C = ControlSettings;
  std::vector<SetupItem> items;
  // The bottom edge follows from the lines that RunItemEditor writes. Here row 5 is blank, the
  // help takes rows 6 to 8, two blank rows follow, and the prompt stands on row 11. Bottom 12
  // leaves one row for the line end that ReadLine writes after Enter; without it the window would
  // scroll. A longer help text needs a larger bottom.
  items.push_back({.key = '1',
                   .row_text = "             1...SysOp's first name: ",
                   .kind = EditorKind::kText,
                   .text = &C::SysopFirst,
                   .right = 60,
                   .bottom = 12,
                   .help = {" Please enter the first name of the SysOp that you",
                            " want the users to see when they enter the game,", " and also use for a local logon."},
                   .prompt = "          First Name: "});
  items.push_back({.key = '2',
                   .row_text = "             2...SusOp's last name: ",
                   .kind = EditorKind::kText,
                   .text = &C::SysopLast,
                   .right = 59,
                   .bottom = 12,
                   .help = {" Please enter the last name of the SysOp that you",
                            " want the the users to see when they enter the", " game, and also use for a local logon."},
                   .prompt = "          Last Name: "});
  items.push_back({.key = '3',
                   .row_text = "             3...BBS name: ",
                   .kind = EditorKind::kText,
                   .text = &C::BbsName,
                   .right = 57,
                   .bottom = 11,
                   .help = {" Enter your BBS name that the users will see at", " logon."},
                   .prompt = "          BBS Name: "});
  items.push_back(
      {.key = '4',
       .row_text = "             4...Set no color option on BBS side: ",
       .kind = EditorKind::kFlag,
       .flag = &C::Mono,
       .right = 59,
       .bottom = 12,
       .help = {" If you are running a monocrome monitor on your", " BBS then setting this option will disable color",
                " on the BBS side, but will not alter the color on", " the caller's end."},
       .prompt = " Disable color on the BBS side? (Y/N): "});
  items.push_back(
      {.key = '5',
       .row_text = "             5...BBS Type: ",
       .kind = EditorKind::kBbsType,
       .text = &C::BbsType,
       // Wide enough for its list and for the value of menu row 7 behind
       // it, which would otherwise stand beside the list as if part of it.
       .right = 57,
       .bottom = 13,
       .help = {" 1...Spitfire            6...Quick", " 2...GAP (Door.Sys)      7...WWIV (Chain.Txt)",
                " 3...PC Board v1.2       8...Wildcat", " 4...PC Board v1.4       9...Phoenix", " 5...RBBS"},
       .prompt = " Select BBS Type (1 - 9):"});
  // Zero is stored for "no port", and zero_shown makes the menu print words for it instead of "0".
  items.push_back(
      {.key = '6',
       .row_text = "             6...Comport: ",
       .kind = EditorKind::kComPort,
       .number = &C::ComPort,
       .zero_shown = "Not Specified",
       .right = 60,
       .bottom = 18,
       .help = {" For certain BBS types the file that passes", " caller information to the door does not",
                " include the serial port that your modem is", " connected to.  You do not need to set this option",
                " if your BBS passes the serial port to the door.", " If you are not sure if the BBS will pass this",
                " information, then setting this option to serial", " port in use will NOT affect the door operation.",
                " Enter a zero for to deselect this option."},
       .prompt = "   Comport Your Modem Is Connected To: "});
  items.push_back(
      {.key = '7',
       .row_text = "             7...Use Internal Communication Routines? ",
       .kind = EditorKind::kFlag,
       .flag = &C::Internal,
       .right = 58,
       .bottom = 13,
       .help = {" Setting this option on will allow the door game", " to use its internal communications routines.",
                " If you are NOT using a fossil driver then it", " highly recommended that set this option to",
                " yes."},
       .prompt = "    Use the internal routines? "});
  items.push_back(
      {.key = '8',
       .row_text = "             8...Quiet the game bell? ",
       .kind = EditorKind::kFlag,
       .flag = &C::Quiet,
       .right = 60,
       .bottom = 14,
       .help = {" Occasionally a door game will send a beep to the",
                " caller to let them know of some particular event.",
                " Turning this option off will disable the beep on", " the BBS side.  If your BBS is run in the same",
                " room that you sleep then I recommend that you", " turn the beep off!"},
       .prompt = "     Quiet the BBS?"});
  items.push_back(
      {.key = '9',
       .row_text = "             9...Display status line: ",
       .kind = EditorKind::kFlag,
       .flag = &C::Status,
       .right = 60,
       .bottom = 12,
       .help = {" A status line appears on the bottom line of the", " screen to inform the sysop of the name of the",
                " caller and the door game begin run.  You can turn",
                " off the status line by setting this option off."},
       .prompt = "      Display the status line?"});
  items.push_back(
      {.key = 'A',
       .row_text = "             A...Set Color1 option? ",
       .kind = EditorKind::kFlag,
       .flag = &C::Color1,
       .right = 60,
       .bottom = 13,
       .help = {" Tells the door to use ANSI graphics when", " certain information is passed via a DOORINFOx.DEF",
                " file.  If you are running a FORCE or QUICKBBS", " then turn this option on.  RBBS does not require",
                " this option."},
       .prompt = "      Are you using FORCE or QUICKBBS?"});
  items.push_back(
      {.key = 'B',
       .row_text = "             B...Use the 43rd Line? ",
       .kind = EditorKind::kFlag,
       .flag = &C::Line43,
       .right = 57,
       .bottom = 12,
       .help = {" This option will load in the EGA 43-line mode.", " You MUST have an EGA adapted for this option.",
                " The enhanced screen allows the you to see much", " more information on the screen."},
       .prompt = "      Use the 43rd line?"});
  // The colour list adds to the height: help on rows 6 to 8, a blank, six list lines on rows 10 to
  // 15, a blank, and the prompt on row 17 of a window that ends at 18.
  items.push_back({.key = 'C',
                   .row_text = "             C...Fore ground color on status line: ",
                   .kind = EditorKind::kColour,
                   .number = &C::StatFore,
                   .right = 61,
                   .bottom = 18,
                   .help = {" If you have set the status line on, then you",
                            " can select the color of the text that will", " appear on the status line."},
                   .colour_list = {"   0...Black       6...Brown        11...Lt Cyan",
                                   "   1...Blue        7...Lt Gray      12...Lt Red",
                                   "   2...Green       8...Dark Gray    13...Lt Magenta",
                                   "   3...Cyan        9...Lt Blue      14...Yellow",
                                   "   4...Red        10...Lt Green     15...White", "   5...Magenta"},
                   .prompt = "             Text Color: ",
                   .fallback = 14,
                   .highest = 15});
  // The highest colour is 7 because a background has only the eight dark colours; typing 8 here
  // gives the fallback 1, while the text colour above accepts it.
  items.push_back({.key = 'D',
                   .row_text = "             D...Back ground color on status line: ",
                   .kind = EditorKind::kColour,
                   .number = &C::StatBack,
                   .right = 55,
                   .bottom = 16,
                   .help = {" If you have set the status line on, then you",
                            " can select the color of the back ground that", " the text that will appear on."},
                   .colour_list = {"          0...Black       4...Red", "          1...Blue        5...Magenta",
                                   "          2...Green       6...Brown", "          3...Cyan        7...Lt Gray"},
                   .prompt = "             Back ground color: ",
                   .fallback = 1,
                   .highest = 7});
  // Without a zero_shown text, a stored 0 appears in the menu as "0". The fallback 60 replaces a
  // line that is no number, not a number that is merely large or small.
  items.push_back({.key = 'E',
                   .row_text = "             E...Maximum minutes to allow user in door: ",
                   .kind = EditorKind::kNumber,
                   .number = &C::MaxTime,
                   .right = 54,
                   .bottom = 13,
                   .help = {" This sets the maximum minutes that a caller",
                            " can be in the door before returning him to", " the BBS.  No matter what is set here the",
                            " caller will be returned to the BBS when his", " time allowed on the BBS has expired."},
                   .prompt = "      Maximum minutes in door: ",
                   .fallback = 60});
  items.push_back(
      {.key = 'F',
       .row_text = "             F...Maximum days to keep inactive games: ",
       .kind = EditorKind::kNumber,
       .number = &C::MaxDays,
       .right = 56,
       .bottom = 13,
       .help = {" This will tell the door game to delete ", " inactive games after the amount of days that",
                " you specify here.  This keeps the disk drive", " from being cluttered with a bunch of inactive",
                " games.  Days are counted on the calendar."},
       .prompt = "      Maximum days before deletion: ",
       .fallback = 30});
  // The fallback equals the value for no limit, so a line that is no number lifts the limit and
  // the menu then shows "Don't care".
  items.push_back(
      {.key = 'G',
       .row_text = "             G...Maximum games to allow caller into: ",
       .kind = EditorKind::kNumber,
       .number = &C::MaxGames,
       .zero_shown = "Don't care",
       .right = 57,
       .bottom = 12,
       .help = {" This will set the maximum amount of games that", " a caller can be in at any one time.  Setting",
                " this option to zero will allow the caller to", " in an unlimited amount of games."},
       .prompt = "      Maximum games allowed: ",
       .fallback = 0});
  return items;
}

// The menu key's item: "1" to "9", "A" to "G" in either case.
const SetupItem* ItemForKey(char key) {
  // Only a to g are folded, for example 'c' - 'a' + 'A' is 'C'. Digits and other keys pass through
  // unchanged.
  const char upper = key >= 'a' && key <= 'g' ? static_cast<char>(key - 'a' + 'A') : key;
  for (const auto& item : SetupItems()) {
    if (item.key == upper) return &item;
  }
  // A null result makes the menu loop ignore the key and draw the menu again.
  return nullptr;
}

// A typed number for a number item: the value, or the fallback when the line
// is no number or, for a colour, lies outside 0 to the highest colour.
std::int16_t TypedNumber(const SetupItem& item, std::string_view line) {
  const std::optional<std::int64_t> typed = ParseNumber(line);
  // The previous setting is not kept when the line is no number; the item's fallback overwrites
  // it.
  if (!typed) return item.fallback;
  if (item.kind == EditorKind::kColour) {
    // The range is checked on the number as typed, so that 65536 is no 0.
    const bool in_range = *typed >= 0 && *typed <= item.highest;
    // The check comes before the narrowing, so the cast can't change the value: for the text
    // colour, 15 is kept and 16 or -1 becomes 14.
    return in_range ? static_cast<std::int16_t>(*typed) : item.fallback;
  }
  // Plain numbers get no range check here. The line itself is passed on, and fitting it into 16
  // bits is left to ReadNumber16.
  return ReadNumber16(line);
}

}  // namespace

std::string ColourName(int number) {
  static constexpr std::string_view kNames[] = {
      "Black",     "Blue",       "Green",       "Cyan",       "Red",       "Magenta",       "Brown",  "Light Gray",
      "Dark Gray", "Light Blue", "Light Green", "Light Cyan", "Light Red", "Light Magenta", "Yellow", "White",
  };
  // A name for each PC colour.
  static_assert(std::size(kNames) == kWhite + 1);
  // Keeping the low eight bits also makes the index non-negative: 270 becomes 14, "Yellow", and -1
  // becomes 255, which has no name and is shown as "Color 255".
  const int low = number & 0xFF;
  if (low < static_cast<int>(std::size(kNames))) return std::string(kNames[low]);
  // Only a hand-edited file holds such a colour; show the number the kit takes.
  return "Color " + std::to_string(low);
}

const std::vector<SetupItem>& SetupItems() {
  // Built on the first call and kept until the program ends, so the references and the item
  // pointers that ItemForKey returns stay valid between menu rounds.
  static const std::vector<SetupItem> items = BuildItems();
  return items;
}

// Turns the setting behind an item into the text for its menu row; it reads the settings afresh,
// so an edit shows at the next redraw.
std::string ShownValue(const SetupItem& item, const ControlSettings& settings) {
  switch (item.kind) {
    case EditorKind::kText:
    case EditorKind::kBbsType: return settings.*item.text;
    case EditorKind::kFlag: return YesNo(settings.*item.flag);
    case EditorKind::kColour: return ColourName(settings.*item.number);
    case EditorKind::kComPort:
    case EditorKind::kNumber: {
      const std::int16_t value = settings.*item.number;
      // Zero gets words only where the item has them: a ComPort of 0 reads "Not Specified", while
      // a MaxTime of 0 falls through to "0".
      if (value == 0 && !item.zero_shown.empty()) return std::string(item.zero_shown);
      return std::to_string(value);
    }
  }
  // Reached only if kind holds a value outside the enumerators handled above, each of which
  // returns.
  return {};
}

// Expects the window and colours to be set already. Three blank rows, sixteen items, the two
// endings and a blank put the selection prompt on row 23 of 25, as long as no value wraps; with
// more than two further rows the screen would scroll and lose its top.
void ShowSetupMenu(Console& console, const ControlSettings& settings) {
  console.ClearWindow();
  console.WriteLine();
  console.WriteLine();
  console.WriteLine();
  for (const auto& item : SetupItems()) {
    console.Write(item.row_text);
    console.WriteLine(ShownValue(item, settings));
  }
  console.WriteLine("             Q...Quit and save");
  console.WriteLine("             X...Exit and don't save");
  console.WriteLine();
  // No line end follows, so the cursor waits right after the prompt for the key.
  console.Write("                Selection: ");
}

// Edits change settings at once, so they are still in it when kLeave is returned; the caller must
// drop them in that case. A ConsoleClosed thrown while a key is awaited passes through this loop
// to the caller, likewise with the edits made so far.
MenuEnd RunSetupMenu(Console& console, ControlSettings& settings) {
  for (;;) {
    // Window and colours are set anew in each round because the editor leaves its own behind. They
    // must come before the menu is drawn: clearing affects only the current window and fills it
    // with the current background.
    console.SetWindow(Window{1, 1, ScreenBuffer::kColumns, ScreenBuffer::kRows});
    console.SetBackground(kMenuBackground);
    console.SetForeground(kMenuForeground);
    ShowSetupMenu(console, settings);
    const char key = console.ReadKey();
    if (key == 'Q' || key == 'q') return MenuEnd::kSave;
    // Capital Z leaves too, though the menu doesn't list it; a small z matches no item and only
    // redraws.
    if (key == 'X' || key == 'x' || key == 'Z') return MenuEnd::kLeave;
    if (const SetupItem* item = ItemForKey(key)) RunItemEditor(console, *item, settings);
  }
}

// Leaves its window and colours in place when it returns; RunSetupMenu restores the full screen.
// There is no cancel key: each way of returning normally has stored a value.
void RunItemEditor(Console& console, const SetupItem& item, ControlSettings& settings) {
  console.SetBackground(kEditorBackground);
  console.SetForeground(kEditorForeground);
  // The window must be set before the clear, or the whole menu would be wiped instead of the part
  // under the editor. Setting it also puts the cursor at its top left corner, where the text
  // starts.
  console.SetWindow(Window{kWindowLeft, kWindowTop, item.right, item.bottom});
  console.ClearWindow();
  console.WriteLine();
  for (const auto line : item.help) console.WriteLine(line);
  if (!item.colour_list.empty()) {
    console.WriteLine();
    for (const auto line : item.colour_list) console.WriteLine(line);
  }
  console.WriteLine();
  // Only text items get this second blank row, and their bottom edges count it.
  if (item.kind == EditorKind::kText) console.WriteLine();
  console.Write(item.prompt);

  switch (item.kind) {
    // An empty line is stored as an empty text; the old value is neither offered nor kept. Up to
    // kLineLimit characters are accepted, and a long line wraps inside the window.
    case EditorKind::kText: settings.*item.text = console.ReadLine(); return;
    // One key answers without Enter, and it isn't echoed; the result is seen in the redrawn menu.
    case EditorKind::kFlag: settings.*item.flag = IsYes(console.ReadKey()); return;
    case EditorKind::kBbsType:
      // Unlike the other one-key editors this one has no default: keys outside 1 to 9 are ignored,
      // and the loop ends only with a choice or with ConsoleClosed.
      for (;;) {
        const char key = console.ReadKey();
        if (key >= '1' && key <= '9') {
          settings.*item.text = std::string(kBbsTypes[key - '1']);
          return;
        }
      }
    case EditorKind::kComPort: {
      const char key = console.ReadKey();
      // '3' - '0' stores 3; any key other than 1 to 4, Enter included, stores 0 and so deselects
      // the port.
      settings.*item.number = static_cast<std::int16_t>(key >= '1' && key <= '4' ? key - '0' : 0);
      return;
    }
    case EditorKind::kNumber:
    // Both kinds read a whole line, since their values can have several digits; TypedNumber
    // applies the colour range by kind.
    case EditorKind::kColour: settings.*item.number = TypedNumber(item, console.ReadLine()); return;
  }
}
