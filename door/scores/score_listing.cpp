#include "door/scores/score_listing.h"

#include <string_view>

#include "common/text.h"
#include "door/kit/colours.h"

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
  std::string text = WithoutControlCharacters(entry.Name);
  if (text.size() < kNameField) text.append(kNameField - text.size(), ' ');
  if (score.size() < kScoreField) text.append(kScoreField - score.size(), ' ');
  return text;
}

// One side of a row: the name in its colour, the score in its own.
void WriteSide(Door& door, std::string_view gap, const ScoreEntry& entry, bool ends_row) {
  const std::string score = std::to_string(entry.Score);
  door.DoorSetForeground(kNameColour);
  door.DoorWrite(std::string(gap) + NameAndScorePadding(entry, score));
  door.DoorSetForeground(kScoreColour);
  if (ends_row) {
    door.DoorWriteLine(score);
  } else {
    door.DoorWrite(score);
  }
}

}  // namespace

void ShowScorePage(Door& door, ScorePage& page) {
  door.DoorClearScreen();
  door.DoorSetForeground(kTitleColour);
  door.DoorWriteLine(kTitle);
  door.DoorWriteLine(" ");
  for (std::size_t row = 0; row < kScorePageRows; ++row) {
    const ScoreEntry& left = page.slots[row];
    const ScoreEntry& right = page.slots[row + kScorePageRows];
    if (left.Name.empty()) {
      door.DoorWrite(kEmptyLeft);
    } else {
      WriteSide(door, "", left, false);
    }
    if (right.Name.empty()) {
      door.DoorWriteLine(kEmptyRight);
    } else {
      WriteSide(door, kRightGap, right, true);
    }
  }
  page = ScorePage{};
  door.DoorReadKey();
}

void ViewScores(Session& session) {
  Door& door = session.door;
  ScorePage page;
  door.DoorClearScreen();
  door.DoorSetForeground(kScreenColour);
  const auto lines = session.files.ReadLines(kScoreFile, kScoreFileLimits);
  const std::size_t entries = ScoreEntryCount(lines);
  for (std::size_t i = 0; i < entries; ++i) {
    if (page.Full()) ShowScorePage(door, page);
    page.Add(ReadScoreEntry(lines, i, kScoreFile));
  }
  if (page.count > 0) ShowScorePage(door, page);
}
