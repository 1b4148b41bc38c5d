/*
 * Checks what the sysop's terminal shows and what its keyboard sends. The first tests use
 * LocalScreen alone, whose methods return the bytes for the terminal instead of writing them, so
 * exact strings can be compared. Open sets a scrolling area that spares the bottom row for the
 * status line, Translate filters the caller's bytes and redraws that line after a clear, and
 * HideStatus or Close gives the row back. The LocalCall tests run the same through
 * OpenLocalChannel on a pseudo-terminal, where terminal modes, hot keys, window size and hang-up
 * come in.
 */
#include "door/kit/local_screen.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include "common/cp437.h"
#include "common/hangup.h"
#include "door/kit/channels.h"
#include "tests/kit/pseudo_terminal.h"
#include "tests/support/test_door.h"

namespace {

// Kept apart from the text that follows it, because a hex escape takes in every hex digit behind
// it: "\x1bc" would be read as a single character, not as ESC and c.
const std::string kEsc = "\x1b";
// Cursor home, then erase to the end of the screen. A form feed, the caller's ESC [2J and
// kCallerClear all come out as this one form.
const std::string kClear = kEsc + "[H" + kEsc + "[J";

// With the status line off, a clear is not followed by a redraw, so the result holds the
// translated bytes alone.
LocalScreenOptions Plain() { return LocalScreenOptions{.status_line = false}; }

struct TranslateCase {
  const char* name;
  LocalScreenOptions options;
  std::string caller_bytes;
  std::string shown;
};

// A failing case is reported by its name.
void PrintTo(const TranslateCase& c, std::ostream* out) { *out << c.name; }

class LocalScreenTranslation : public testing::TestWithParam<TranslateCase> {};

TEST_P(LocalScreenTranslation, ShowsTheCallersBytesForTheTerminal) {
  const TranslateCase& c = GetParam();
  LocalScreen whole(c.options, 25, 80);
  EXPECT_EQ(whole.Translate(c.caller_bytes), c.shown);
  // Byte by byte, the same.
  LocalScreen pieces(c.options, 25, 80);
  std::string shown;
  // Cuts every sequence at every point, so the screen has to keep an unfinished one from call to
  // call. Only the joined output is compared, since a call in the middle of a sequence may have
  // nothing to show yet.
  for (const char byte : c.caller_bytes) shown += pieces.Translate(std::string_view(&byte, 1));
  EXPECT_EQ(shown, c.shown);
}

LocalScreenOptions Utf8() { return LocalScreenOptions{.utf8 = true, .status_line = false}; }
LocalScreenOptions Mono() { return LocalScreenOptions{.colour = false, .status_line = false}; }
LocalScreenOptions Quiet() { return LocalScreenOptions{.quiet = true, .status_line = false}; }

// Sequences that set the scrolling area or reset the terminal are left out, because they would
// undo the area that protects the status row. Without colour, the sequences ending in m go but a
// clear stays. A broken sequence is dropped up to the byte that breaks it: of ESC [12, CR and Z,
// the CR and Z are shown.
INSTANTIATE_TEST_SUITE_P(
    Bytes, LocalScreenTranslation,
    testing::Values(
        TranslateCase{"TextAndLineEnds", Plain(), "Command: 1\r\n\b \b\t", "Command: 1\r\n\b \b\t"},
        TranslateCase{"FormFeedClears", Plain(), "a\fb", "a" + kClear + "b"},
        TranslateCase{"CallersClearSequenceClears", Plain(), kEsc + "[2Jx", kClear + "x"},
        TranslateCase{"TheDoorsClearClearsOnce", Plain(), "a" + kCallerClear + "b", "a" + kClear + "b"},
        TranslateCase{"TwoClearsClearTwice", Plain(), kCallerClear + "a" + kCallerClear, kClear + "a" + kClear},
        TranslateCase{"CursorHomeAfterTextKept", Plain(), "a" + kEsc + "[H", "a" + kEsc + "[H"},
        TranslateCase{"ColoursKept", Plain(), kEsc + "[1;33m" + kEsc + "[44mX", kEsc + "[1;33m" + kEsc + "[44mX"},
        TranslateCase{"ColoursRemovedWhenMono", Mono(), kEsc + "[1;33m" + kEsc + "[44mX\f", "X" + kClear},
        TranslateCase{"BellKept", Plain(), "\a!", "\a!"}, TranslateCase{"BellLeftOutWhenQuiet", Quiet(), "\a!", "!"},
        TranslateCase{"Cp437AsUtf8", Utf8(), std::string("\xdb\xfe\xc9\xcd") + "a", "█■╔═a"},
        TranslateCase{"Cp437AsItIsWithoutUtf8", Plain(), "\xdb\xfe", "\xdb\xfe"},
        TranslateCase{"OtherControlsLeftOut", Plain(),
                      std::string("a\x01\x0e\x0f\x7f"
                                  "b"),
                      "ab"},
        TranslateCase{"ScrollingAreaAndResetLeftOut", Plain(), kEsc + "[1;5r" + kEsc + "cA", "A"},
        TranslateCase{"CursorSequencesKept", Plain(), kEsc + "[K" + kEsc + "[2A", kEsc + "[K" + kEsc + "[2A"},
        TranslateCase{"BrokenSequenceLeftOut", Plain(), kEsc + "[12\rZ", "\rZ"}),
    [](const testing::TestParamInfo<TranslateCase>& info) { return info.param.name; });

TEST(LocalScreenStatus, TextShowsDoorCallerAndTimeInTheWidth) {
  const StatusLine status{"Backgammon V1.0", "JOHN SMITH", 57};
  const std::string text = LocalScreen::StatusText(status, 79);
  ASSERT_EQ(text.size(), 79u);
  EXPECT_EQ(text.substr(0, 30), " Backgammon V1.0   JOHN SMITH ");
  // The time stands at the right edge: its 18 characters start at column 61 of 79, and blanks fill
  // the gap after the 30 on the left.
  EXPECT_EQ(text.substr(79 - 18), "Time left: 57 min ");
  // Negative minutes mean that there is no limit.
  EXPECT_EQ(LocalScreen::StatusText(StatusLine{"D", "C", -1}, 30), " D   C          No time limit ");
  // With 12 columns the time has no room and the left part is cut: one blank, the 10 letters of
  // Backgammon and one blank.
  EXPECT_EQ(LocalScreen::StatusText(status, 12), " Backgammon ");
}

TEST(LocalScreenStatus, SitsOnTheBottomRowBelowTheScrollingArea) {
  LocalScreen screen(LocalScreenOptions{.status_foreground = 15, .status_background = 1}, 25, 80);
  // Rows 1 to 24 scroll and row 25 stays put. Setting the area moves the cursor to the top left,
  // so its place is saved with ESC 7 before and restored with ESC 8 after.
  EXPECT_EQ(screen.Open(), kClear + kEsc + "7" + kEsc + "[1;24r" + kEsc + "8");
  const std::string drawn = screen.ShowStatus(StatusLine{"Backgammon V1.0", "JOHN", 3});
  EXPECT_EQ(drawn.substr(0, 9), kEsc + "7" + kEsc + "[25;1H");
  // Colour 15 is 7 plus 8 for bright, hence 1;37. Background 1 is blue in the PC's order, but ANSI
  // numbers blue 4, hence 44.
  EXPECT_NE(drawn.find(kEsc + "[1;37m" + kEsc + "[44m Backgammon V1.0   JOHN"), std::string::npos);
  // ESC 8 brings back the colours along with the cursor, so the caller's text goes on as if
  // nothing had been drawn.
  EXPECT_EQ(drawn.substr(drawn.size() - 6), kEsc + "[0m" + kEsc + "8");
  // A clear screen keeps the status line: it is drawn again.
  EXPECT_EQ(screen.Translate("\f"), kClear + drawn);
  EXPECT_EQ(screen.Translate("x" + kEsc + "[2J"), "x" + kClear + drawn);
  EXPECT_EQ(screen.Translate("y" + kCallerClear), "y" + kClear + drawn);
  // Erasing to the end of the screen ignores the scrolling area and wipes the status row too, so
  // this also needs a redraw.
  EXPECT_EQ(screen.Translate(kEsc + "[J"), kEsc + "[J" + drawn);
}

TEST(LocalScreenStatus, HideGivesTheWholeScreenBack) {
  LocalScreen screen(LocalScreenOptions{}, 25, 80);
  (void)screen.Open();
  (void)screen.ShowStatus(StatusLine{"D", "C", 1});
  // ESC [r without numbers lets the whole screen scroll again. Colours are reset before the row is
  // erased, because many terminals fill an erased row with the current background.
  EXPECT_EQ(screen.HideStatus(), kEsc + "7" + kEsc + "[r" + kEsc + "[25;1H" + kEsc + "[0m" + kEsc + "[2K" + kEsc + "8");
  // Once hidden, the line stays away: showing it again gives nothing, a clear no longer redraws
  // it, and Close has no scrolling area left to undo.
  EXPECT_EQ(screen.ShowStatus(StatusLine{"D", "C", 1}), "");
  EXPECT_EQ(screen.Translate("\f"), kClear);
  EXPECT_EQ(screen.Close(), kEsc + "[0m");
}

TEST(LocalScreenStatus, MonoShowsItReversed) {
  LocalScreen screen(LocalScreenOptions{.colour = false}, 10, 40);
  const std::string drawn = screen.ShowStatus(StatusLine{"D", "C", 1});
  EXPECT_NE(drawn.find(kEsc + "[10;1H" + kEsc + "[0;7m D   C"), std::string::npos);
}

TEST(LocalScreenStatus, CloseUndoesTheScrollingArea) {
  LocalScreen screen(LocalScreenOptions{}, 30, 100);
  (void)screen.Open();
  EXPECT_EQ(screen.Close(), kEsc + "[0m" + kEsc + "7" + kEsc + "[r" + kEsc + "[30;1H" + kEsc + "[2K" + kEsc + "8");
}

TEST(LocalScreenStatus, ResizeMovesTheStatusLine) {
  LocalScreen screen(LocalScreenOptions{}, 25, 80);
  (void)screen.Open();
  (void)screen.ShowStatus(StatusLine{"D", "C", 1});
  // The size is unchanged, so nothing is sent.
  EXPECT_EQ(screen.Resize(25, 80), "");
  const std::string moved = screen.Resize(40, 100);
  // The old row 25 now lies in the middle of the screen and must be wiped, or its text would stay
  // there. Then the area grows to 39 rows and the line is drawn on row 40.
  EXPECT_NE(moved.find(kEsc + "[25;1H" + kEsc + "[2K"), std::string::npos);
  EXPECT_NE(moved.find(kEsc + "[1;39r"), std::string::npos);
  EXPECT_NE(moved.find(kEsc + "[40;1H"), std::string::npos);
}

}  // namespace

// The local call: the sysop at a terminal (a pseudo-terminal here).
namespace {

using namespace std::chrono_literals;

class LocalCall : public testing::Test {
 protected:
  LocalCall() {
    winsize size{};
    size.ws_row = 30;
    size.ws_col = 100;
    // Must come before a test opens its channel, which takes its rows from here: 30 rows give a
    // scrolling area of 1 to 29 and a status line on row 30.
    ioctl(terminal.slave, TIOCSWINSZ, &size);
  }
  // Keeps a hang-up noted in one test from reaching the next. TearDown also runs when an ASSERT
  // has left the test early.
  void TearDown() override { ForgetHangup(); }
  PseudoTerminal terminal;
};

TEST_F(LocalCall, TheScreenGetsTheStatusLineAndTheKeyboardTheHotKeys) {
  const termios cooked = terminal.Mode();
  {
    // The inner block ends the channel's life before the last checks, which look at what closing
    // it sends and restores.
    auto channel = OpenLocalChannel(terminal.slave, terminal.slave,
                                    LocalScreenOptions{.utf8 = true, .status_foreground = 14, .status_background = 1});
    // Typed keys must not show by themselves, must arrive without waiting for Enter, and Ctrl-C
    // must come in as a byte instead of a signal.
    EXPECT_FALSE(terminal.Mode().c_lflag & (ECHO | ICANON | ISIG));
    EXPECT_EQ(terminal.Received(), kClear + kEsc + "7" + kEsc + "[1;29r" + kEsc + "8");
    channel->Send(
        "\f\xdb"
        "A\a");
    channel->Flush();
    // Received gives only what has arrived since the previous call, so the opening bytes checked
    // above are not in here.
    EXPECT_EQ(terminal.Received(), kClear + "█A\a");
    channel->ShowStatus(StatusLine{"Backgammon V1.0", "SYSOP", 60});
    const std::string status = terminal.Received();
    EXPECT_EQ(status.substr(0, 9), kEsc + "7" + kEsc + "[30;1H");
    EXPECT_NE(status.find(kEsc + "[1;33m" + kEsc + "[44m Backgammon V1.0   SYSOP"), std::string::npos);

    terminal.Type("\x1b[A\x1b[B\x1bhx\x1b[C");
    const InputEvent::Kind kinds[] = {InputEvent::Kind::MoreTime, InputEvent::Kind::LessTime,
                                      InputEvent::Kind::HotKeyHelp, InputEvent::Kind::Key, InputEvent::Kind::Key};
    // Hot keys carry key 0, and the right arrow arrives as 4, the same control character a
    // caller's arrow gives.
    const unsigned char keys[] = {0, 0, 0, 'x', 4};
    for (int i = 0; i < 5; ++i) {
      const auto event = channel->Read(1s);
      ASSERT_TRUE(event) << i;
      EXPECT_EQ(event->kind, kinds[i]) << i;
      EXPECT_EQ(event->key, keys[i]) << i;
    }
    channel->HideStatus();
    EXPECT_EQ(terminal.Received(),
              kEsc + "7" + kEsc + "[r" + kEsc + "[30;1H" + kEsc + "[0m" + kEsc + "[2K" + kEsc + "8");
  }
  // The end gives the terminal back as it was.
  EXPECT_EQ(terminal.Received(), kEsc + "[0m");
  EXPECT_EQ(terminal.Mode().c_lflag, cooked.c_lflag);
  EXPECT_EQ(terminal.Mode().c_oflag, cooked.c_oflag);
}

TEST_F(LocalCall, TheEndUndoesTheScrollingArea) {
  {
    auto channel = OpenLocalChannel(terminal.slave, terminal.slave, LocalScreenOptions{});
    // Takes the opening bytes away, so that the check below sees the closing ones alone.
    terminal.Received();
  }
  EXPECT_EQ(terminal.Received(), kEsc + "[0m" + kEsc + "7" + kEsc + "[r" + kEsc + "[30;1H" + kEsc + "[2K" + kEsc + "8");
}

TEST_F(LocalCall, AResizedWindowGetsItsStatusLineMoved) {
  auto channel = OpenLocalChannel(terminal.slave, terminal.slave, LocalScreenOptions{});
  channel->ShowStatus(StatusLine{"D", "C", 5});
  terminal.Received();
  winsize size{};
  size.ws_row = 40;
  size.ws_col = 100;
  // Nothing tells the channel about the new size; it has to notice by itself by the time the text
  // is flushed. The text comes out first, then the moved status line.
  ioctl(terminal.slave, TIOCSWINSZ, &size);
  channel->Send("x");
  channel->Flush();
  const std::string shown = terminal.Received();
  EXPECT_EQ(shown.substr(0, 1), "x");
  EXPECT_NE(shown.find(kEsc + "[1;39r"), std::string::npos);
  EXPECT_NE(shown.find(kEsc + "[40;1H"), std::string::npos);
}

TEST_F(LocalCall, TheTerminalsBackspaceKeyIsThePcsBackspace) {
  termios mode = terminal.Mode();
  mode.c_cc[VERASE] = 127;
  tcsetattr(terminal.slave, TCSANOW, &mode);
  auto channel = OpenLocalChannel(terminal.slave, terminal.slave, LocalScreenOptions{.status_line = false});
  terminal.Type("a\x7f");
  EXPECT_EQ(channel->Read(1s)->key, 'a');
  EXPECT_EQ(channel->Read(1s)->key, 8);
}

TEST_F(LocalCall, ClosingTheTerminalEndsTheCall) {
  auto channel = OpenLocalChannel(terminal.slave, terminal.slave, LocalScreenOptions{});
  terminal.Type("k");
  EXPECT_EQ(channel->Read(1s)->key, 'k');
  terminal.CloseMaster();
  // The end of the terminal must surface as CallEnded, not as an empty result like that of a wait
  // without a key.
  EXPECT_THROW(channel->Read(5s), CallEnded);
}

TEST_F(LocalCall, TheDoorRunsOnIt) {
  auto channel = OpenLocalChannel(terminal.slave, terminal.slave, LocalScreenOptions{.status_line = false});
  SteadyCallClock clock;
  TempDir dir;
  DataDir files(dir.Path());
  Door door(*channel, clock, files, DoorSettings{});
  door.DoorSetForeground(14);
  door.DoorWrite("Command: ");
  terminal.Type("7");
  EXPECT_EQ(door.DoorReadKey(), '7');
  // There is no Flush here: the prompt must have gone out by the time DoorReadKey returns. Colour
  // 14 is the PC's 6 plus 8 for bright, which ANSI writes as 1;33.
  EXPECT_EQ(terminal.Received(), kEsc + "[1;33mCommand: ");
}

}  // namespace
