/*
 * Cuts a typed line into from and to tokens and rejects what can be judged without the board or
 * the dice. The whole line is screened for foreign characters first; then each move is split and
 * its tokens checked until one fails. The checks share one MoveVerdict and do nothing once it
 * holds a failure, so the first message stands.
 */
#include "door/play/move_parse.h"

#include <iterator>
#include <string>
#include <tuple>
#include <utility>

#include "common/text.h"

namespace {

constexpr int kLastSpike = 24;
// Any number above this is no spike either; reading stops growing there.
constexpr int kNumberCap = 1000;
constexpr int kMostMoveSpan = 6;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsMoveLetter(char c) { return c == 'B' || c == 'H' || c == 'b' || c == 'h'; }

bool IsLineCharacter(char c) { return c == ' ' || c == '-' || IsDigit(c) || IsMoveLetter(c); }

constexpr std::string_view kParseSuffix[] = {"", " in move 1", " in move 2", " in move 3", " in move 4"};
// One suffix for each move of a line (index 0: the line as a whole).
static_assert(std::size(kParseSuffix) == std::tuple_size_v<decltype(MoveList::MoveFrom)>);

}  // namespace

std::optional<int> SpikeNumber(std::string_view token) {
  if (token.empty()) return std::nullopt;
  int value = 0;
  for (const char c : token) {
    if (!IsDigit(c)) return std::nullopt;
    // Growth stops at 1000 or more, so "99999" reads as 9999 and no length of input can overflow
    // the int. The loop still runs on to find a non-digit.
    if (value < kNumberCap) value = value * 10 + (c - '0');
  }
  return value;
}

bool IsLetterToken(std::string_view token, char lower_letter) {
  return token.size() == 1 && (token[0] == lower_letter || token[0] == lower_letter - 'a' + 'A');
}

void CheckSpikeToken(std::string_view token, MoveVerdict& verdict) {
  if (token.empty() || !verdict.MoveOk) return;
  for (const char c : token) {
    if (!IsDigit(c) && !IsMoveLetter(c)) {
      verdict.Fail("Invalid Move Format");
      return;
    }
  }
  if (token.size() == 1 && IsMoveLetter(token[0])) return;
  // Mixed tokens such as "b7" or "bh" pass the character test but are no number; they become 0
  // here and are reported as a spike that does not exist.
  const int spike = SpikeNumber(token).value_or(0);
  if (spike < 1 || spike > kLastSpike) verdict.Fail("Spike " + std::string(token) + " does not exist");
}

void CheckMoveDistance(std::string_view from, std::string_view to, MoveVerdict& verdict) {
  if (!verdict.MoveOk) return;
  const auto from_spike = SpikeNumber(from);
  const auto to_spike = SpikeNumber(to);
  // Moves with a letter or an empty token have no span to measure here. From 1 to 7 passes with 6,
  // from 1 to 8 fails with 7.
  if (!from_spike || !to_spike) return;
  const int span = *to_spike > *from_spike ? *to_spike - *from_spike : *from_spike - *to_spike;
  if (span > kMostMoveSpan) verdict.Fail("Your move is not possible");
}

bool IsResignLine(std::string_view MoveLine) {
  const std::size_t first = MoveLine.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  return UpperAscii(MoveLine.substr(first, MoveLine.find_last_not_of(' ') + 1 - first)) == "RESIGN";
}

MoveList ParseMoveLine(std::string_view MoveLine, int MovesAllowed, MoveVerdict& verdict) {
  MoveList moves;
  // Clears the text only, not MoveOk: the caller passes a verdict without a failure, or the loop
  // below does not run.
  verdict.MoveError.clear();
  if (MoveLine.empty()) {
    verdict.Fail("You didn't enter a move!");
    return moves;
  }
  for (const char c : MoveLine) {
    if (!IsLineCharacter(c)) {
      verdict.Fail("Invalid move format!");
      return moves;
    }
  }
  std::string rest(MoveLine);
  for (int k = 1; k <= 4 && verdict.MoveOk; ++k) {
    // Without doubles the line is read up to its second move, and text after that is not examined
    // beyond the character test above.
    if ((k == 3 && MovesAllowed <= 2) || (k == 4 && MovesAllowed <= 3)) break;
    auto [move, tail] = SplitAt(' ', rest);
    rest = std::move(tail);
    std::tie(moves.MoveFrom[k], moves.MoveTo[k]) = SplitAt('-', move);
    CheckSpikeToken(moves.MoveFrom[k], verdict);
    CheckSpikeToken(moves.MoveTo[k], verdict);
    CheckMoveDistance(moves.MoveFrom[k], moves.MoveTo[k], verdict);
    if (!verdict.MoveOk) verdict.MoveError += kParseSuffix[k];
  }
  return moves;
}
