/*
 * Turns a kept roll into the text of its side file and reads it back. Writer and reader share the
 * marker, the line ending and the answer words, so a change of layout has to be made in both
 * functions. Reading is strict: one part that does not fit gives nullopt, never a partly filled
 * roll.
 */
#include "door/play/kept_roll.h"

#include <cassert>
#include <vector>

#include "common/text.h"

namespace {

constexpr std::string_view kMarker = "Kept roll";
constexpr std::string_view kLineEnd = "\r\n";
// Marker, dice, two answers and the length; the copy starts right after the fifth line end.
constexpr int kHeadLines = 5;
// Far above any game file; a longer length is damage.
constexpr std::size_t kLongestCopy = 1 << 16;

std::string_view AnswerWord(ChallengeAnswer answer) {
  switch (answer) {
    case ChallengeAnswer::Yes: return "yes";
    case ChallengeAnswer::No: return "no";
    case ChallengeAnswer::NotAsked: return "-";
  }
  return "-";
}

// Compares with the words that AnswerWord writes, so the two directions cannot drift apart; the
// match is exact, and "Yes" is not read.
std::optional<ChallengeAnswer> ReadAnswer(std::string_view word) {
  for (const ChallengeAnswer answer : {ChallengeAnswer::Yes, ChallengeAnswer::No, ChallengeAnswer::NotAsked}) {
    if (word == AnswerWord(answer)) return answer;
  }
  return std::nullopt;
}

std::optional<int> ReadDie(std::string_view text) {
  if (text.size() != 1 || text[0] < '1' || text[0] > '6') return std::nullopt;
  return text[0] - '0';
}

}  // namespace

std::string RollFileName(int game_number) { return "Vgame" + std::to_string(game_number) + ".rol"; }

std::string FormatKeptRoll(const KeptRoll& kept, std::string_view game_file) {
  // The reader takes the dice only with the smaller first.
  assert(1 <= kept.roll.Die1 && kept.roll.Die1 <= kept.roll.Die2 && kept.roll.Die2 <= 6);
  std::string file(kMarker);
  file += kLineEnd;
  file += std::to_string(kept.roll.Die1) + " " + std::to_string(kept.roll.Die2);
  file += kLineEnd;
  file += AnswerWord(kept.answers.to_challenge);
  file += kLineEnd;
  file += AnswerWord(kept.answers.own_challenge);
  file += kLineEnd;
  file += std::to_string(game_file.size());
  file += kLineEnd;
  // The copy goes in last with nothing after it, because the reader takes all that remains as the
  // copy.
  file += game_file;
  return file;
}

std::optional<KeptRoll> ReadKeptRoll(std::string_view side_file, std::string_view game_file) {
  std::vector<std::string_view> head;
  std::string_view rest = side_file;
  while (head.size() < kHeadLines) {
    const std::size_t end = rest.find(kLineEnd);
    if (end == std::string_view::npos) return std::nullopt;
    head.push_back(rest.substr(0, end));
    rest.remove_prefix(end + kLineEnd.size());
  }
  if (head[0] != kMarker) return std::nullopt;
  const auto [first, second] = SplitAt(' ', head[1]);
  const auto die1 = ReadDie(first);
  const auto die2 = ReadDie(second);
  const auto to_challenge = ReadAnswer(head[2]);
  const auto own_challenge = ReadAnswer(head[3]);
  if (!die1 || !die2 || *die1 > *die2 || !to_challenge || !own_challenge) return std::nullopt;
  // The digit limit comes before the conversion: five digits give at most 99999, which the next
  // check can then hold against kLongestCopy.
  if (!IsDecimalDigits(head[4]) || head[4].size() > 5) return std::nullopt;
  const auto length = static_cast<std::size_t>(ReadNumber32(head[4]));
  // The stated length must match the bytes left, which exposes a truncated side file, and those
  // bytes must equal the current game file.
  if (length > kLongestCopy || length != rest.size() || rest != game_file) return std::nullopt;
  return KeptRoll{{*die1, *die2}, {*to_challenge, *own_challenge}};
}
