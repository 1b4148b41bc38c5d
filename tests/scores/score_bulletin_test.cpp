/*
 * Checks the score bulletin, which is made from a list of entries in two forms, coloured and plain
 * ASCII. MakeScoreBulletin is compared with exact bytes and then with what ShowScorePage sends for
 * the same entries, so the layout and colours of the two must change together. The last tests run
 * WriteScoreBulletin from a data directory into a separate bulletin directory and look at the
 * files it leaves and the errors it raises.
 */
#include "door/scores/score_bulletin.h"

#include <gtest/gtest.h>

#include "common/run_time_error.h"
#include "door/scores/score_listing.h"
#include "tests/support/test_door.h"

namespace {

const std::string kEsc = "\x1b";
const std::string kYellow = kEsc + "[1;33m";
const std::string kLightGreen = kEsc + "[1;32m";
const std::string kLightBlue = kEsc + "[1;34m";
const std::string kReset = kEsc + "[0m";
const std::string kTitle = "                                Backgammon Scores";

// "PLAYER 1" .. "PLAYER n" with the scores n down to 1.
std::vector<ScoreEntry> Players(int n) {
  std::vector<ScoreEntry> entries;
  for (int i = 1; i <= n; ++i) entries.push_back({"PLAYER " + std::to_string(i), n - i + 1});
  return entries;
}

std::string Padded(const std::string& text, std::size_t width) {
  // The comparison comes first because the sizes are unsigned: a text longer than the width would
  // otherwise wrap to a huge count. Such a text is returned uncut.
  return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

// One side of a row as text: the name in 30, the score right-aligned in 5.
std::string Side(const std::string& name, int score) {
  const std::string text = std::to_string(score);
  // Works for scores of at most five characters; with six, 5 minus the size would wrap round.
  return Padded(name, 30) + std::string(5 - text.size(), ' ') + text;
}

// The lines of a file with CR LF line ends; fails on a bare LF.
std::vector<std::string> CrLfLines(const std::string& file) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = file.find("\r\n"); end != std::string::npos; end = file.find("\r\n", start)) {
    lines.push_back(file.substr(start, end - start));
    EXPECT_EQ(lines.back().find('\n'), std::string::npos);
    start = end + 2;
  }
  // What follows the last line end is kept, so a file that ends in CR LF gives a final empty
  // string. The line counts in the tests include it.
  lines.push_back(file.substr(start));
  return lines;
}

TEST(ScoreBulletin, OneEntryInTheListingsColours) {
  const ScoreBulletin bulletin = MakeScoreBulletin({{"DRAVENHOLT", 100}});
  // The name is padded to 32 because the two blanks that right-align 100 in five places come
  // before the colour change.
  EXPECT_EQ(bulletin.ansi,
            kYellow + kTitle + "\r\n\r\n" + kLightGreen + Padded("DRAVENHOLT", 32) + kLightBlue + "100\r\n" + kReset);
  EXPECT_EQ(bulletin.text, kTitle + "\r\n\r\n" + Side("DRAVENHOLT", 100) + "\r\n");
}

TEST(ScoreBulletin, NoEntriesIsTheTitleAlone) {
  const ScoreBulletin bulletin = MakeScoreBulletin({});
  EXPECT_EQ(bulletin.ansi, kYellow + kTitle + "\r\n\r\n" + kReset);
  EXPECT_EQ(bulletin.text, kTitle + "\r\n\r\n");
}

TEST(ScoreBulletin, TheFortyHighestInTwoColumnsAndNoMore) {
  const ScoreBulletin bulletin = MakeScoreBulletin(Players(45));
  const auto lines = CrLfLines(bulletin.text);
  ASSERT_EQ(lines.size(), 23u);  // title, blank, 20 rows, and nothing after the last line end
  // Entries run down the columns, so a row pairs entry i with entry i + 20. Of 45 players, number
  // 21 has 45 - 21 + 1 = 25 points.
  EXPECT_EQ(lines[2], Side("PLAYER 1", 45) + "    " + Side("PLAYER 21", 25));
  EXPECT_EQ(lines[21], Side("PLAYER 20", 26) + "    " + Side("PLAYER 40", 6));
  EXPECT_EQ(lines[22], "");
  EXPECT_EQ(bulletin.text.find("PLAYER 41"), std::string::npos);
  EXPECT_EQ(bulletin.ansi.find("PLAYER 41"), std::string::npos);
}

TEST(ScoreBulletin, RowsStopAtTheLastEntryWithoutTrailingBlanks) {
  const ScoreBulletin bulletin = MakeScoreBulletin(Players(3));
  const auto lines = CrLfLines(bulletin.text);
  ASSERT_EQ(lines.size(), 6u);
  for (const auto& line : lines) EXPECT_FALSE(line.ends_with(" ")) << line;
  const auto ansi_lines = CrLfLines(bulletin.ansi);
  ASSERT_EQ(ansi_lines.size(), 6u);
  // A one-digit score has four blanks before it, which with the 30 of the name makes 34.
  EXPECT_EQ(ansi_lines[3], kLightGreen + Padded("PLAYER 2", 34) + kLightBlue + "2");
  EXPECT_EQ(ansi_lines[5], kReset);
}

TEST(ScoreBulletin, ThePlainFileHoldsPrintableAsciiOnly) {
  const ScoreBulletin bulletin = MakeScoreBulletin({{"J\x9aRGEN M\x81LLER", 7}});
  // Each byte outside ASCII becomes one question mark, so the columns keep their width; the
  // coloured form keeps the bytes.
  EXPECT_EQ(CrLfLines(bulletin.text)[2], Side("J?RGEN M?LLER", 7));
  EXPECT_NE(bulletin.ansi.find("J\x9aRGEN M\x81LLER"), std::string::npos);
}

// The bulletin is the listing's first screen: the same lines, blanks at
// the ends left out, and the same colour sequences in the same order.
TEST(ScoreBulletin, MatchesTheFirstScreenOfTheScoreListing) {
  TestDoor t;
  ScorePage page;
  // 33 entries fill the left column and 13 rows of the right one, so full and half rows are both
  // compared.
  for (auto& entry : Players(33)) page.Add(std::move(entry));
  t.caller.Type("k");
  ShowScorePage(t.door, page);
  const std::string listing = t.caller.Take();
  const ScoreBulletin bulletin = MakeScoreBulletin(Players(33));

  // Starts at the title's colour and drops whatever was sent before it.
  std::string screen = listing.substr(listing.find(kYellow));
  std::string sequences;
  std::string text;
  for (std::size_t i = 0; i < screen.size(); ++i) {
    if (screen[i] == '\x1b') {
      const std::size_t end = EscapeEnd(screen, i);
      sequences += screen.substr(i, end + 1 - i);
      i = end;
    } else {
      text += screen[i];
    }
  }
  std::string trimmed;
  for (std::string line : CrLfLines(text)) {
    while (line.ends_with(" ")) line.pop_back();
    // The empty piece after the last line end gets a CR LF too, which makes trimmed longer than
    // the bulletin; hence the prefix check below.
    trimmed += line + "\r\n";
  }
  // The listing fills 20 rows; the bulletin stops after the last entry.
  EXPECT_TRUE(trimmed.starts_with(bulletin.text)) << bulletin.text;
  std::string bulletin_sequences;
  for (std::size_t i = 0; i < bulletin.ansi.size(); ++i) {
    if (bulletin.ansi[i] == '\x1b') {
      const std::size_t end = EscapeEnd(bulletin.ansi, i);
      bulletin_sequences += bulletin.ansi.substr(i, end + 1 - i);
      i = end;
    }
  }
  EXPECT_EQ(bulletin_sequences, sequences + kReset);
}

TEST(ScoreBulletin, WritesBothFilesWholeAndLeavesTheDataAlone) {
  TempDir data;
  TempDir bulletins;
  data.WriteLines("Vellgame.sco", {"DRAVENHOLT", "100", "MARY SMITH", "12"});
  // Longer than the new bulletin, so an overwrite in place would leave a tail of x.
  bulletins.WriteBytes("VScores.ans", std::string(5000, 'x'));
  const std::string before = data.ReadBytes("Vellgame.sco");
  WriteScoreBulletin(DataDir(data.Path()), DataDir(bulletins.Path()));
  const ScoreBulletin expected = MakeScoreBulletin({{"DRAVENHOLT", 100}, {"MARY SMITH", 12}});
  EXPECT_EQ(bulletins.ReadBytes("VScores.ans"), expected.ansi);
  EXPECT_EQ(bulletins.ReadBytes("VScores.asc"), expected.text);
  EXPECT_EQ(data.ReadBytes("Vellgame.sco"), before);
}

TEST(ScoreBulletin, AMissingScoreFileOrDirectoryIsARunTimeError) {
  TempDir data;
  TempDir bulletins;
  try {
    WriteScoreBulletin(DataDir(data.Path()), DataDir(bulletins.Path()));
    // ADD_FAILURE does not leave the test, so the second half still runs.
    ADD_FAILURE() << "no score file was taken";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Number(), 2);
  }
  EXPECT_FALSE(bulletins.Has("VScores.ans"));
  data.WriteLines("Vellgame.sco", {"DRAVENHOLT", "100"});
  try {
    WriteScoreBulletin(DataDir(data.Path()), DataDir(bulletins.Path() / "missing"));
    ADD_FAILURE() << "a missing directory was taken";
  } catch (const RunTimeError& error) {
    // The file layer reports a missing directory as a missing file.
    EXPECT_EQ(error.Number(), 2);
  }
}

}  // namespace
