/*
 * Builds the main menu's status in two stages: a scan reads the game index and the head of every
 * listed game, then SummaryFor sorts the numbers into lists from that scan alone. Files that a
 * just-committed change wrote are taken from its entries, and the others are read from the
 * directory. ScoreOf works apart from the scan, on score lines handed to it.
 */
#include "door/store/status_scan.h"

#include "common/run_time_error.h"
#include "common/text.h"
#include "door/store/game_index.h"
#include "door/store/score_file.h"

namespace {

// The entry of the change that wrote the file, or none.
const JournalEntry* WrittenBy(const std::vector<JournalEntry>& written, std::string_view name) {
  for (const JournalEntry& entry : written) {
    // An Erase entry is passed over, so an erased file is looked for in the directory. The result
    // points into the caller's vector and holds only while that vector is unchanged.
    if (entry.kind == JournalEntry::Kind::Write && entry.name == name) return &entry;
  }
  return nullptr;
}

std::optional<GameHead> HeadAsWritten(const DataDir& files, const std::vector<JournalEntry>& written,
                                      std::string_view number) {
  // The text comes from an index line or is the empty number that ScanGames adds, so it is checked
  // before a file name is made of it for the lookup.
  if (IsGameNumberText(number)) {
    if (const JournalEntry* entry = WrittenBy(written, GameFileName(number))) {
      return ParseGameHead(SplitLines(entry->content, kGameHeadLimits));
    }
  }
  return ReadGameHeadIfExists(files, number);
}

// Appends to a list text, which never grows past 255 characters.
void Append(std::string& list, const std::string& text) { list = Truncated(list + text, kListLength); }

}  // namespace

std::string MakePlayerName(const std::string& first_name, const std::string& last_name) {
  // The cut agrees with the 30 characters that ScoreOf keeps of a name line, so a long name still
  // equals its entry.
  return Truncated(last_name.empty() ? first_name : first_name + " " + last_name, kNameLength);
}

std::vector<std::string> LinesAsWritten(const DataDir& files, const std::vector<JournalEntry>& written,
                                        std::string_view name, LineLimits limits) {
  if (const JournalEntry* entry = WrittenBy(written, name)) return SplitLines(entry->content, limits);
  return files.ReadLines(name, limits);
}

GameScan ScanGames(const DataDir& files) { return ScanGames(files, {}); }

GameScan ScanGames(const DataDir& files, const std::vector<JournalEntry>& written) {
  const auto index = LinesAsWritten(files, written, kGameIndexName, kGameIndexLimits);
  GameScan scan;
  scan.GamesFinishedTotal = GamesFinishedOf(index);
  auto listed = ListGames(index);
  // Past the last line every line reads as empty text: the list ends with
  // the game of the empty number, whose file cannot exist.
  if (!listed.has_end) listed.numbers.emplace_back();
  for (const auto& number : listed.numbers) {
    const auto head = HeadAsWritten(files, written, number);
    if (!head) throw RunTimeError(RunTimeCode::FileNotFound, GameFileName(number), "listed game file not found");
    scan.games.push_back(ListedGame{number, *head});
  }
  return scan;
}

StatusSummary SummaryFor(const GameScan& scan, const std::string& player_name) {
  StatusSummary status;
  status.GamesFinishedTotal = scan.GamesFinishedTotal;
  for (const auto& [number, head] : scan.games) {
    if (head.Finished == "True") {
      Append(status.FinishedList, number + " ");
    } else {
      Append(status.ActiveList, " " + number);
    }
    if (head.TurnPlayer == player_name) Append(status.MyTurnList, " " + number);
    // A player who holds both sides gets the number twice.
    if (head.PlayerX == player_name) Append(status.MyGamesList, " " + number);
    if (head.PlayerO == player_name) Append(status.MyGamesList, " " + number);
    if (head.PlayerO.empty()) Append(status.NeedPlayersList, " " + number);
  }
  return status;
}

std::int32_t ScoreOf(const std::vector<std::string>& score_lines, const std::string& player_name) {
  std::int32_t score = 0;
  // Names stand at even positions. For "ANN", "5", "BOB", "7", "ANN" the score of ANN is first 5,
  // then 0 from the last line.
  for (std::size_t i = 0; i < score_lines.size(); i += 2) {
    if (Truncated(score_lines[i], kScoreNameLength) != player_name) continue;
    // A last name line without its score line reads the score as empty text.
    score = i + 1 < score_lines.size() ? DecimalNumber32(score_lines[i + 1]) : 0;
  }
  return score;
}
