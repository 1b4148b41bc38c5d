/*
 * Translates between the door's board and the text that GNU Backgammon reads and prints.
 * GnubgCommands writes the position and dice as seen by the mover and asks for one hint.
 * GnubgBestMove finds that hint in the output and replays it step by step on a copy of the board.
 * The replay catches malformed text and impossible steps but does not check the dice, so the
 * caller still has to match the result against the lines it accepts.
 */
#include "door/computer/gnubg_text.h"

#include <array>
#include <charconv>
#include <sstream>
#include <vector>

#include "common/text.h"

namespace {

// These numbers serve move texts only; in the board command the mover's bar is slot 0 and slot 25
// is the opponent's.
constexpr int kBarPoint = 25;
constexpr int kOffPoint = 0;

// The program numbers the points from the mover's side: 1 to 24 toward its
// home, the bar 25. X on spike s is at point 25 - s, O on spike s at s.
int SpikeOfPoint(Side side, int point) { return side == kSideX ? 25 - point : point; }

Side Opponent(Side side) { return side == kSideX ? kSideO : kSideX; }

// Returns a reference, so that Step can change the count on the board itself.
std::uint8_t& BarOf(Board& board, Side side) { return side == kSideX ? board.BarX : board.BarO; }
std::uint8_t& HomeOf(Board& board, Side side) { return side == kSideX ? board.HomeX : board.HomeO; }

// A point of a move: a number 1 to 24, "bar" or "off"; nullopt otherwise.
std::optional<int> ReadPoint(std::string_view word) {
  if (word == "bar") return kBarPoint;
  if (word == "off") return kOffPoint;
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be a number, so "7x" fails; 0 and 25 fail too, since those places are
  // written as words.
  if (error != std::errc() || end != word.data() + word.size() || value < 1 || value > 24) return std::nullopt;
  return value;
}

// One step of a piece from point to point, hitting a lone piece where it
// lands; false when the step cannot be made on this board.
bool Step(Board& board, Side side, int from, int to) {
  // Points fall toward home, with the bar at 25 and off at 0, so every real step goes down.
  if (to >= from) return false;
  if (from == kBarPoint) {
    if (BarOf(board, side) == 0) return false;
    --BarOf(board, side);
  } else {
    const int spike = SpikeOfPoint(side, from);
    if (board.SpikeOwner[spike] != side || board.SpikeCount[spike] == 0) return false;
    // An emptied spike must lose its owner, or it would still look occupied when boards are
    // compared.
    if (--board.SpikeCount[spike] == 0) board.SpikeOwner[spike] = kNobody;
  }
  if (to == kOffPoint) {
    ++HomeOf(board, side);
    return true;
  }
  const int spike = SpikeOfPoint(side, to);
  const Side other = Opponent(side);
  if (board.SpikeOwner[spike] == other) {
    // Two or more opposing pieces block the spike. The origin has already been changed by now, so
    // after false the board must be thrown away.
    if (board.SpikeCount[spike] > 1) return false;
    ++BarOf(board, other);
    // The lone piece has gone to its owner's bar; the count restarts at 0 so that the arriving
    // piece makes it 1.
    board.SpikeCount[spike] = 0;
  }
  board.SpikeOwner[spike] = side;
  ++board.SpikeCount[spike];
  return true;
}

// One move word such as "13/7", "bar/22*", "24/18*/16", "6/off" or "8/5(2)".
bool ApplyMoveWord(Board& board, Side side, std::string_view word) {
  int times = 1;
  if (const auto open = word.find('('); open != std::string_view::npos) {
    // In "8/5(2)" the bracket is at 3 and the size is 6, so the count is the one character at 4,
    // and the word becomes "8/5".
    if (word.back() != ')' || open + 2 >= word.size()) return false;
    const std::string_view count = word.substr(open + 1, word.size() - open - 2);
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), times);
    // A side moves at most four pieces in a turn, which a double allows.
    if (error != std::errc() || end != count.data() + count.size() || times < 1 || times > 4) return false;
    word = word.substr(0, open);
  }
  std::vector<int> points;
  std::string rest(word);
  while (!rest.empty()) {
    auto [part, tail] = SplitAt('/', rest);
    rest = std::move(tail);
    // The star is only notation: Step finds out from the board whether a piece is hit.
    if (!part.empty() && part.back() == '*') part.pop_back();
    const std::optional<int> point = ReadPoint(part);
    if (!point) return false;
    points.push_back(*point);
  }
  // "13/" leaves a single point, which is no move.
  if (points.size() < 2) return false;
  for (int k = 0; k < times; ++k) {
    for (std::size_t p = 1; p < points.size(); ++p) {
      if (!Step(board, side, points[p - 1], points[p])) return false;
    }
  }
  return true;
}

// The move text of the hint's first line: "    1. Cubeful 2-ply    24/16     Eq.: +0.201".
std::optional<std::string> FirstHintMove(std::string_view output) {
  std::istringstream lines{std::string(output)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string rank, kind, depth;
    // Other output, and lines with fewer than three words, are passed over until the one ranked
    // "1." appears.
    if (!(words >> rank >> kind >> depth) || rank != "1.") continue;
    std::string move;
    std::string word;
    while (words >> word && word != "Eq.:") move += (move.empty() ? "" : " ") + word;
    // If the words run out before "Eq.:", the line is not in the expected form and no move is
    // taken from it.
    if (word != "Eq.:" || move.empty()) return std::nullopt;
    return move;
  }
  return std::nullopt;
}

}  // namespace

std::string GnubgCommands(const Board& board, const TurnState& turn) {
  const Side side = turn.MovingSide;
  const Side other = Opponent(side);
  // Slot 0 is the mover's bar, 1 to 24 are the points from the mover's side, and 25 is the
  // opponent's bar. The mover's pieces count as positive and the opponent's as negative; empty
  // points stay 0.
  std::array<int, 26> simple{};
  simple[0] = side == kSideX ? board.BarX : board.BarO;
  for (int point = 1; point <= 24; ++point) {
    // With X to move, point 24 is spike 1 and point 1 is spike 24; for O the numbers agree.
    const int spike = SpikeOfPoint(side, point);
    const int count = board.SpikeCount[spike];
    if (board.SpikeOwner[spike] == side) simple[static_cast<std::size_t>(point)] = count;
    if (board.SpikeOwner[spike] == other) simple[static_cast<std::size_t>(point)] = -count;
  }
  simple[25] = -(other == kSideX ? board.BarX : board.BarO);
  std::string commands =
      "set player 0 human\nset player 1 human\nnew game\nset evaluation chequerplay evaluation plies 2\n"
      "set board simple";
  for (const int value : simple) {
    commands += ' ';
    commands += std::to_string(value);
  }
  // The dice come after the board, and the hint is asked for once both are set.
  commands += "\nset dice " + std::to_string(turn.Die1) + " " + std::to_string(turn.Die2) + "\nhint 1\n";
  return commands;
}

std::optional<Board> GnubgBestMove(std::string_view output, const Board& board, const TurnState& turn) {
  const std::optional<std::string> move = FirstHintMove(output);
  if (!move) return std::nullopt;
  // The words are applied to a copy, each on the board left by the one before it, so a failure
  // halfway leaves the caller's board untouched.
  Board after = board;
  std::istringstream words(*move);
  std::string word;
  while (words >> word) {
    if (!ApplyMoveWord(after, turn.MovingSide, word)) return std::nullopt;
  }
  return after;
}
