#include "door/kit/local_screen.h"

#include <gtest/gtest.h>

#include "common/cp437.h"

namespace {

const std::string kEsc = "\x1b";
const std::string kClear = kEsc + "[H" + kEsc + "[J";

LocalScreenOptions Plain() { return LocalScreenOptions{.status_line = false}; }

struct TranslateCase {
  const char* name;
  LocalScreenOptions options;
  std::string caller_bytes;
  std::string shown;
};

class LocalScreenTranslation : public testing::TestWithParam<TranslateCase> {};

TEST_P(LocalScreenTranslation, ShowsTheCallersBytesForTheTerminal) {
  const TranslateCase& c = GetParam();
  LocalScreen whole(c.options, 25, 80);
  EXPECT_EQ(whole.Translate(c.caller_bytes), c.shown);
  // Byte by byte, the same.
  LocalScreen pieces(c.options, 25, 80);
  std::string shown;
  for (const char byte : c.caller_bytes) shown += pieces.Translate(std::string_view(&byte, 1));
  EXPECT_EQ(shown, c.shown);
}

LocalScreenOptions Utf8() { return LocalScreenOptions{.utf8 = true, .status_line = false}; }
LocalScreenOptions Mono() { return LocalScreenOptions{.colour = false, .status_line = false}; }
LocalScreenOptions Quiet() { return LocalScreenOptions{.quiet = true, .status_line = false}; }

INSTANTIATE_TEST_SUITE_P(
    Bytes, LocalScreenTranslation,
    testing::Values(
        TranslateCase{"TextAndLineEnds", Plain(), "Command: 1\r\n\b \b\t", "Command: 1\r\n\b \b\t"},
        TranslateCase{"FormFeedClears", Plain(), "a\fb", "a" + kClear + "b"},
        TranslateCase{"CallersClearSequenceClears", Plain(), kEsc + "[2Jx", kClear + "x"},
        TranslateCase{"ColoursKept", Plain(), kEsc + "[1;33m" + kEsc + "[44mX", kEsc + "[1;33m" + kEsc + "[44mX"},
        TranslateCase{"ColoursRemovedWhenMono", Mono(), kEsc + "[1;33m" + kEsc + "[44mX\f", "X" + kClear},
        TranslateCase{"BellKept", Plain(), "\a!", "\a!"},
        TranslateCase{"BellLeftOutWhenQuiet", Quiet(), "\a!", "!"},
        TranslateCase{"Cp437AsUtf8", Utf8(), std::string("\xdb\xfe\xc9\xcd") + "a", "█■╔═a"},
        TranslateCase{"Cp437AsItIsWithoutUtf8", Plain(), "\xdb\xfe", "\xdb\xfe"},
        TranslateCase{"OtherControlsLeftOut", Plain(), std::string("a\x01\x0e\x0f\x7f" "b"), "ab"},
        TranslateCase{"ScrollingAreaAndResetLeftOut", Plain(), kEsc + "[1;5r" + kEsc + "cA", "A"},
        TranslateCase{"CursorSequencesKept", Plain(), kEsc + "[K" + kEsc + "[2A", kEsc + "[K" + kEsc + "[2A"},
        TranslateCase{"BrokenSequenceLeftOut", Plain(), kEsc + "[12\rZ", "\rZ"}),
    [](const testing::TestParamInfo<TranslateCase>& info) { return info.param.name; });

TEST(LocalScreenStatus, TextShowsDoorCallerAndTimeInTheWidth) {
  const StatusLine status{"Backgammon V1.0", "JOHN SMITH", 57};
  const std::string text = LocalScreen::StatusText(status, 79);
  ASSERT_EQ(text.size(), 79u);
  EXPECT_EQ(text.substr(0, 30), " Backgammon V1.0   JOHN SMITH ");
  EXPECT_EQ(text.substr(79 - 18), "Time left: 57 min ");
  EXPECT_EQ(LocalScreen::StatusText(StatusLine{"D", "C", -1}, 30), " D   C          No time limit ");
  EXPECT_EQ(LocalScreen::StatusText(status, 12), " Backgammon ");
}

TEST(LocalScreenStatus, SitsOnTheBottomRowBelowTheScrollingArea) {
  LocalScreen screen(LocalScreenOptions{.status_foreground = 15, .status_background = 1}, 25, 80);
  EXPECT_EQ(screen.Open(), kClear + kEsc + "7" + kEsc + "[1;24r" + kEsc + "8");
  const std::string drawn = screen.ShowStatus(StatusLine{"Backgammon V1.0", "JOHN", 3});
  EXPECT_EQ(drawn.substr(0, 9), kEsc + "7" + kEsc + "[25;1H");
  EXPECT_NE(drawn.find(kEsc + "[1;37m" + kEsc + "[44m Backgammon V1.0   JOHN"), std::string::npos);
  EXPECT_EQ(drawn.substr(drawn.size() - 6), kEsc + "[0m" + kEsc + "8");
  // A clear screen keeps the status line: it is drawn again.
  EXPECT_EQ(screen.Translate("\f"), kClear + drawn);
}

TEST(LocalScreenStatus, HideGivesTheWholeScreenBack) {
  LocalScreen screen(LocalScreenOptions{}, 25, 80);
  screen.Open();
  screen.ShowStatus(StatusLine{"D", "C", 1});
  EXPECT_EQ(screen.HideStatus(), kEsc + "7" + kEsc + "[r" + kEsc + "[25;1H" + kEsc + "[0m" + kEsc + "[2K" + kEsc + "8");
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
  screen.Open();
  EXPECT_EQ(screen.Close(), kEsc + "[0m" + kEsc + "7" + kEsc + "[r" + kEsc + "[30;1H" + kEsc + "[2K" + kEsc + "8");
}

TEST(LocalScreenStatus, ResizeMovesTheStatusLine) {
  LocalScreen screen(LocalScreenOptions{}, 25, 80);
  screen.Open();
  screen.ShowStatus(StatusLine{"D", "C", 1});
  EXPECT_EQ(screen.Resize(25, 80), "");
  const std::string moved = screen.Resize(40, 100);
  EXPECT_NE(moved.find(kEsc + "[25;1H" + kEsc + "[2K"), std::string::npos);
  EXPECT_NE(moved.find(kEsc + "[1;39r"), std::string::npos);
  EXPECT_NE(moved.find(kEsc + "[40;1H"), std::string::npos);
}

}  // namespace
