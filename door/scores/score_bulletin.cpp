#include "door/scores/score_bulletin.h"

#include <algorithm>
#include <optional>

#include "door/kit/door.h"
#include "door/scores/score_listing.h"
#include "door/store/game_changes.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kResetColours = "\x1b[0m";

// The line without the blanks at its end.
void EndLine(std::string& out, std::size_t line_start) {
  const std::size_t last = out.find_last_not_of(' ');
  out.erase(last == std::string::npos || last < line_start ? line_start : last + 1);
  out += kLineEnd;
}

char PlainByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 32 && byte <= 126 ? c : '?';
}

}  // namespace

ScoreBulletin MakeScoreBulletin(const std::vector<ScoreEntry>& entries) {
  ScorePage page;
  for (const ScoreEntry& entry : entries) {
    if (page.Full()) break;
    page.Add(entry);
  }
  const std::vector<ListingRun> runs = ScorePageRuns(page, std::min(page.count, kScorePageRows));

  // The listing's colours as it sends them: a colour request equal to the
  // last one is left out. No colour request falls among the blanks that a
  // line end cuts off: every run that sets a colour starts with its text.
  ScoreBulletin bulletin;
  std::optional<int> colour;
  std::size_t ansi_line_start = 0;
  std::size_t text_line_start = 0;
  for (const ListingRun& run : runs) {
    if (run.colour && run.colour != colour) {
      bulletin.ansi += ForegroundSequence(*run.colour);
      colour = run.colour;
    }
    bulletin.ansi += run.text;
    for (const char c : run.text) bulletin.text += PlainByte(c);
    if (run.ends_line) {
      EndLine(bulletin.ansi, ansi_line_start);
      EndLine(bulletin.text, text_line_start);
      ansi_line_start = bulletin.ansi.size();
      text_line_start = bulletin.text.size();
    }
  }
  bulletin.ansi += kResetColours;
  return bulletin;
}

void WriteScoreBulletin(const DataDir& files, const DataDir& directory) {
  std::vector<ScoreEntry> entries = ReadScores(files);
  // Free slots (empty names) are not shown.
  std::erase_if(entries, [](const ScoreEntry& entry) { return entry.Name.empty(); });
  const ScoreBulletin bulletin = MakeScoreBulletin(entries);
  directory.Replace(kAnsiBulletinName, bulletin.ansi);
  directory.Replace(kTextBulletinName, bulletin.text);
}
