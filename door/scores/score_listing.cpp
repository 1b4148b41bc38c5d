/*
 * Lays the score file out in pages and sends them to the caller's screen. ViewScores fills a
 * ScorePage entry by entry, ScorePageRuns turns it into coloured pieces of text, and ShowScorePage
 * sends those and empties the page for the next entries. The score bulletin is built from the same
 * runs, so a change to the layout here shows in its files too.
 */
#include "door/scores/score_listing.h"

#include <algorithm>
#include <string_view>

#include "common/pc_colours.h"
#include "common/text.h"
#include "door/store/game_changes.h"

namespace {

constexpr int kScreenColour = kWhite;
constexpr int kTitleColour = kYellow;
constexpr int kNameColour = kLightGreen;
constexpr int kScoreColour = kLightBlue;

constexpr std::string_view kTitle = "                                Backgammon Scores";
constexpr std::string_view kRightGap = "    ";
constexpr std::string_view kEmptyLeft = " ";
constexpr std::string_view kEmptyRight = "                      ";

constexpr std::size_t kNameField = 30;
constexpr std::size_t kScoreField = 5;

// The name padded to its field, then the blanks that right-align the score.
std::string NameAndScorePadding(const ScoreEntry& entry, std::string_view score) {
  // Cleaned before it is measured, so the padding counts the text that is really sent.
  std::string text = WithoutControlCharacters(entry.Name);
  // The size tests keep the unsigned subtractions from wrapping. "ANN" with 120 gets 27 blanks and
  // then 2, so the score ends in column 35; a longer name is not cut and pushes its score to the
  // right.
  if (text.size() < kNameField) text.append(kNameField - text.size(), ' ');
  if (score.size() < kScoreField) text.append(kScoreField - score.size(), ' ');
  return text;
}

// One side of a row: the name in its colour, the score in its own.
void AddSide(std::vector<ListingRun>& runs, std::string_view gap, const ScoreEntry& entry, bool ends_row) {
  const std::string score = std::to_string(entry.Score);
  runs.push_back({kNameColour, std::string(gap) + NameAndScorePadding(entry, score), false});
  runs.push_back({kScoreColour, score, ends_row});
}

}  // namespace

std::vector<ListingRun> ScorePageRuns(const ScorePage& page, std::size_t rows) {
  std::vector<ListingRun> runs;
  runs.push_back({kTitleColour, std::string(kTitle), true});
  runs.push_back({std::nullopt, " ", true});
  // The cap keeps row + 20 inside the 40 slots. Row 0 pairs places 1 and 21, row 19 places 20 and
  // 40.
  for (std::size_t row = 0; row < std::min(rows, kScorePageRows); ++row) {
    const ScoreEntry& left = page.slots[row];
    const ScoreEntry& right = page.slots[row + kScorePageRows];
    if (left.Name.empty()) {
      runs.push_back({std::nullopt, std::string(kEmptyLeft), false});
    } else {
      AddSide(runs, "", left, false);
    }
    if (right.Name.empty()) {
      runs.push_back({std::nullopt, std::string(kEmptyRight), true});
    } else {
      AddSide(runs, kRightGap, right, true);
    }
  }
  return runs;
}

void ShowScorePage(Door& door, ScorePage& page) {
  door.DoorClearScreen();
  for (const ListingRun& run : ScorePageRuns(page)) {
    if (run.colour) door.DoorSetForeground(*run.colour);
    if (run.ends_line) {
      door.DoorWriteLine(run.text);
    } else {
      door.DoorWrite(run.text);
    }
  }
  // Puts count back to 0; without this the next Add in ViewScores would write past the last slot.
  page = ScorePage{};
  door.DoorReadKey();
}

void ViewScores(Session& session) {
  Door& door = session.door;
  ScorePage page;
  door.DoorClearScreen();
  door.DoorSetForeground(kScreenColour);
  const auto lines = ReadScoreFileLines(session.files);
  const std::size_t entries = ScoreEntryCount(lines);
  for (std::size_t i = 0; i < entries; ++i) {
    // Tested before the entry is added, so a full page is shown here only when another entry
    // follows. 40 entries give one screen, from the call after the loop; 41 give two.
    if (page.Full()) ShowScorePage(door, page);
    page.Add(ReadScoreEntry(lines, i, kScoreFile));
  }
  if (page.count > 0) ShowScorePage(door, page);
}
