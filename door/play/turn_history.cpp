/*
 * Turns a TurnRecord into its history line and back, and words the same record for the screen.
 * ParseTurnLine mirrors FormatTurnLine word for word, so a change to the order or spelling in one
 * needs the same change in the other. AppendTurn and LastTurn work on a history's whole text,
 * which the caller reads and writes; no file is touched here. Reading is strict: a word that is
 * out of place or out of range refuses the line instead of yielding half a turn.
 */
#include "door/play/turn_history.h"

#include <cassert>
#include <cstddef>

#include "common/text.h"
#include "common/text_file.h"

namespace {

constexpr std::size_t kScreenColumns = 79;
constexpr int kMostMoves = 4;
constexpr std::string_view kNoMove = "none";
constexpr std::string_view kResigned = "resigned";
constexpr std::string_view kAccepted = "accepted:";
constexpr std::string_view kDeclined = "declined";
constexpr std::string_view kChallenged = "challenged";

// The blank-separated words of a line; empty words (two blanks) kept, so
// that such a line does not read.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  for (;;) {
    // For the last word blank is npos; blank - start is then still huge and substr stops at the
    // end of the line.
    const std::size_t blank = line.find(' ', start);
    words.push_back(line.substr(start, blank - start));
    if (blank == std::string_view::npos) return words;
    start = blank + 1;
  }
}

// A decimal number without leading zeros in the range, as the line writes it.
std::optional<int> WrittenNumber(std::string_view text, int lowest, int highest) {
  // The length is checked before ReadNumber16, so at most 999 reaches it. "07" is refused because
  // std::to_string would not have written it.
  if (!IsDecimalDigits(text) || text.size() > 3 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  const int value = ReadNumber16(text);
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

// month/day/year: three decimal parts of at most four digits.
bool IsDate(std::string_view text) {
  const auto [month, rest] = SplitAt('/', text);
  const auto [day, year] = SplitAt('/', rest);
  const auto is_part = [](std::string_view part) { return IsDecimalDigits(part) && part.size() <= 4; };
  // Only the shape is checked, not the calendar: 13/45/1992 passes. A further slash lands in the
  // year and fails the digit test.
  return is_part(month) && is_part(day) && is_part(year);
}

// The bar and off the board are both 0 in a PlayedMove, so the letter passed by the caller tells
// them apart: "b" for a from-spike, "h" for a to-spike.
std::string SpikeText(int spike, int off_board, char letter) {
  return spike == off_board ? std::string(1, letter) : std::to_string(spike);
}

// The reverse of SpikeText. The letter gives 0, while a written "0" is refused by the range from
// 1, so each end has one spelling.
std::optional<int> ReadSpike(std::string_view text, char letter) {
  if (text.size() == 1 && text[0] == letter) return 0;
  return WrittenNumber(text, 1, 24);
}

std::optional<PlayedMove> ReadMove(std::string_view word) {
  const std::size_t dash = word.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const auto from = ReadSpike(word.substr(0, dash), 'b');
  const auto to = ReadSpike(word.substr(dash + 1), 'h');
  // Tested against nullopt, not against the value: the 0 of a "b" or an "h" is a good result.
  // "h-5" fails, as "h" is not a from-spike.
  if (!from || !to) return std::nullopt;
  return PlayedMove{*from, *to};
}

// Die2 holds the larger die, so it goes first: Die1 = 5 and Die2 = 6 give "6-5".
std::string Dice(const TurnRecord& turn) {
  return std::to_string(turn.dice.Die2) + "-" + std::to_string(turn.dice.Die1);
}

}  // namespace

std::string HistoryFileName(int game_number) { return "Vgame" + std::to_string(game_number) + ".his"; }

std::string MoveText(const PlayedMove& move) {
  return SpikeText(move.from, kFromBar, 'b') + "-" + SpikeText(move.to, kBorneOff, 'h');
}

std::string FormatTurnLine(const TurnRecord& turn) {
  assert(1 <= turn.dice.Die1 && turn.dice.Die1 <= turn.dice.Die2 && turn.dice.Die2 <= 6);
  assert(turn.side == 'X' || turn.side == 'O');
  std::string line = turn.date + " " + turn.side + " " + Dice(turn);
  // Each word appended after its blank: " " + text at -O3 trips a false
  // -Wrestrict in GCC 12.
  const auto add = [&line](std::string_view word) {
    line += ' ';
    line += word;
  };
  // Asked before the empty move list, since a resigned turn has no moves either and would
  // otherwise be written as "none".
  if (turn.resigned) {
    add(kResigned);
  } else if (turn.moves.empty()) {
    add(kNoMove);
  }
  for (const PlayedMove& move : turn.moves) add(MoveText(move));
  // The cube is written only with an accepted challenge; for other turns a parsed record keeps the
  // default cube of 1.
  if (turn.answers.to_challenge == ChallengeAnswer::Yes) add(std::string(kAccepted) + std::to_string(turn.cube));
  if (turn.answers.to_challenge == ChallengeAnswer::No) add(kDeclined);
  if (turn.answers.own_challenge == ChallengeAnswer::Yes) add(kChallenged);
  return line;
}

std::optional<TurnRecord> ParseTurnLine(std::string_view line) {
  const std::vector<std::string_view> words = Words(line);
  // Date, side, dice and at least one word for the move. This also makes the fixed indexes up to
  // words[3] below valid.
  if (words.size() < 4 || !IsDate(words[0])) return std::nullopt;
  TurnRecord turn;
  turn.date = words[0];
  if (words[1] != "X" && words[1] != "O") return std::nullopt;
  turn.side = words[1][0];
  const std::string_view dice = words[2];
  if (dice.size() != 3 || dice[1] != '-') return std::nullopt;
  const auto high = WrittenNumber(dice.substr(0, 1), 1, 6);
  const auto low = WrittenNumber(dice.substr(2, 1), 1, 6);
  if (!high || !low || *high < *low) return std::nullopt;
  turn.dice = Roll::Of(*low, *high);

  std::size_t next = 3;
  if (words[next] == kNoMove) {
    ++next;
  } else if (words[next] == kResigned) {
    turn.resigned = true;
    ++next;
  } else {
    // Stops at the first word that is no move and leaves it to the event tests. In "24-18 18-13
    // declined" two moves are taken and next stands on "declined"; a fifth move stays unread and
    // fails the final test.
    for (; next < words.size() && turn.moves.size() < kMostMoves; ++next) {
      const auto move = ReadMove(words[next]);
      if (!move) break;
      turn.moves.push_back(*move);
    }
    if (turn.moves.empty()) return std::nullopt;
  }
  // The events, in the order the turn asks the questions.
  if (next < words.size() && words[next].starts_with(kAccepted)) {
    const auto cube = WrittenNumber(words[next].substr(kAccepted.size()), 2, 64);
    if (!cube) return std::nullopt;
    turn.answers.to_challenge = ChallengeAnswer::Yes;
    turn.cube = *cube;
    ++next;
  } else if (next < words.size() && words[next] == kDeclined) {
    turn.answers.to_challenge = ChallengeAnswer::No;
    ++next;
  }
  if (next < words.size() && words[next] == kChallenged) {
    turn.answers.own_challenge = ChallengeAnswer::Yes;
    ++next;
  }
  // Each word must have been used by now. This refuses unknown words, a second event of one kind
  // and events in the wrong order, such as "challenged declined".
  if (next != words.size()) return std::nullopt;
  return turn;
}

// Earlier lines are carried over without being parsed as turns, so one that does not read does not
// stop a new turn from being added.
std::string AppendTurn(std::string_view history, const TurnRecord& turn) {
  std::vector<std::string> lines = SplitLines(history);
  lines.push_back(FormatTurnLine(turn));
  return JoinLines(lines);
}

std::optional<TurnRecord> LastTurn(std::string_view history) {
  const std::vector<std::string> lines = SplitLines(history);
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (line->find_first_not_of(' ') == std::string::npos) continue;
    // The first line with text, counted from the end, decides. Going further back after a damaged
    // line would present an older turn as the last one.
    return ParseTurnLine(*line);
  }
  return std::nullopt;
}

std::string LastTurnText(const TurnRecord& turn, std::string_view name) {
  if (turn.resigned) return "Last turn: " + std::string(name) + " resigned.";
  std::string told = " rolled " + Dice(turn);
  if (turn.moves.empty()) {
    told += " and had no move.";
  } else {
    told += " and moved";
    for (const PlayedMove& move : turn.moves) {
      told += ' ';
      told += MoveText(move);
    }
    told += ".";
  }
  const std::string named = "Last turn: " + std::string(name) + told;
  // Four moves such as " 24-18" leave room for a name of 22 characters: the rest of the line takes
  // 57, and 57 + 22 = 79. With 23 the side's letter replaces the name.
  if (named.size() <= kScreenColumns) return named;
  return "Last turn: Player " + std::string(1, turn.side) + told;
}
