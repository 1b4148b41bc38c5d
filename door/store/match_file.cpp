#include "door/store/match_file.h"

#include <vector>

#include "common/text.h"
#include "common/text_file.h"
#include "door/play/doubling.h"
#include "door/play/move_check.h"
#include "door/play/turn_history.h"
#include "door/play/turn_rules.h"
#include "door/store/game_file.h"

namespace {

// The left column (X) starts after "  1) ", the right one (O) after the
// left's width and a blank; the longest entry ("66: 25/19 25/19 25/19
// 25/19") takes 27.
constexpr std::size_t kNumberWidth = 5;
constexpr std::size_t kColumnWidth = 28;
constexpr int kBarPoint = 25;
constexpr int kOffPoint = 0;

// One entry of a column: a roll with its moves, a double, a take, a win.
struct Entry {
  Side side = kSideX;
  std::string text;
};

const std::string& NameOf(const GameRecord& game, Side side) { return side == kSideX ? game.PlayerX : game.PlayerO; }

// A spike in the mover's own numbers: O counts the board's spikes, X from
// the other end.
int PointOf(Side mover, int spike) { return mover == kSideO ? spike : kBarPoint - spike; }

std::string MoveInPoints(Side mover, const PlayedMove& move) {
  const int from = move.from == kFromBar ? kBarPoint : PointOf(mover, move.from);
  const int to = move.to == kBorneOff ? kOffPoint : PointOf(mover, move.to);
  return std::to_string(from) + "/" + std::to_string(to);
}

std::string RollEntry(Side mover, const TurnRecord& turn) {
  std::string text = std::to_string(turn.dice.Die2) + std::to_string(turn.dice.Die1) + ":";
  for (const PlayedMove& move : turn.moves) {
    text += ' ';
    text += MoveInPoints(mover, move);
  }
  return text;
}

std::string WinEntry(std::int32_t points) {
  return "Wins " + std::to_string(points) + (points == 1 ? " point" : " points");
}

// The line of the history's move words, as a caller types them.
std::optional<std::string> MoveLineOf(const TurnRecord& turn) {
  if (turn.moves.empty()) return std::nullopt;
  std::string line;
  for (const PlayedMove& move : turn.moves) {
    if (!line.empty()) line += ' ';
    line += MoveText(move);
  }
  return line;
}

// The history keeps "challenged" and no word for a challenge question
// answered no: a question that the game asked and the line does not answer
// yes was answered no.
TurnAnswers AnswersAsAsked(const GameRecord& game, TurnAnswers answers) {
  GameRecord after = game;
  ApplyChallengeAnswer(after, answers.to_challenge);
  if (answers.own_challenge == ChallengeAnswer::NotAsked && OwnChallengeIsAsked(after)) {
    answers.own_challenge = ChallengeAnswer::No;
  }
  return answers;
}

// The game before its first turn: O, who joined, is to move.
GameRecord JoinedGame(const GameRecord& game) {
  GameRecord joined;
  joined.TurnPlayer = game.PlayerO;
  joined.PlayerX = game.PlayerX;
  joined.PlayerO = game.PlayerO;
  joined.board = StartBoard();
  return joined;
}

// Plays one turn of the history on the game; false when the door's rules
// would not have played it so.
bool ReplayTurn(GameRecord& game, const TurnRecord& turn, std::vector<Entry>& entries) {
  const Side mover = turn.side == 'X' ? kSideX : kSideO;
  if (game.Finished || game.TurnPlayer != NameOf(game, mover)) return false;
  const TurnAnswers answers = AnswersAsAsked(game, turn.answers);
  if (!AnswersFit(game, answers)) return false;
  const Roll roll = turn.dice;
  const std::optional<std::string> line = MoveLineOf(turn);
  // A turn written without a move or resignation had none to play (the
  // answers leave the board as it is).
  if (!line && !turn.resigned && HasAnyMove(MakeTurnState(roll.Die1, roll.Die2, mover), game.board)) return false;
  const TurnPlay play = PlayTurn(game, mover, roll, TurnChoices{answers, line, turn.resigned}, turn.date);
  if (!play.outcome || play.outcome->record.moves != turn.moves) return false;
  if (answers.to_challenge == ChallengeAnswer::Yes) {
    if (turn.cube != play.outcome->game.CubeValue) return false;
    entries.push_back({mover, "Doubles => " + std::to_string(turn.cube)});
    entries.push_back({OtherSide(mover), "Takes"});
  }
  // A resignation leaves its dice out: gnubg would play a forced move with
  // them. It reads the opponent's win alone as a resignation before the roll.
  if (!turn.resigned) entries.push_back({mover, RollEntry(mover, turn)});
  // A win by the mover's last piece, or the opponent's when the mover resigned.
  if (const auto& win = play.outcome->win) entries.push_back({win->side, WinEntry(win->points)});
  game = play.outcome->game;
  return true;
}

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// The entries laid out in the two columns, numbered by move; a win stands
// on a line of its own, unnumbered, in the winner's column.
std::vector<std::string> MoveLines(const std::vector<Entry>& entries) {
  std::vector<std::string> lines;
  std::string left;  // the left entry of the line being filled
  bool open = false;
  int number = 0;
  const auto prefix = [&number] {
    std::string text = std::to_string(++number) + ")";
    return std::string(kNumberWidth - 1 - text.size(), ' ') + text + " ";
  };
  const auto close_line = [&] {
    if (open) lines.push_back(prefix() + left);
    open = false;
    left.clear();
  };
  for (const Entry& entry : entries) {
    if (entry.text.starts_with("Wins ")) {
      // X's take of O's double, when O resigns: gnubg reads a line that
      // ends inside the left column as one more double of O's, so the
      // take's line runs out to the right column, empty.
      if (open && left == "Takes") left = Padded(left, kColumnWidth) + " ";
      close_line();
      const std::size_t column = entry.side == kSideX ? kNumberWidth + 1 : kNumberWidth + kColumnWidth + 1;
      lines.push_back(std::string(column, ' ') + entry.text);
    } else if (entry.side == kSideX) {
      close_line();
      left = entry.text;
      open = true;
    } else {
      lines.push_back(prefix() + Padded(left, kColumnWidth) + " " + entry.text);
      open = false;
      left.clear();
    }
  }
  close_line();
  return lines;
}

std::string MatchText(const GameRecord& game, const std::vector<Entry>& entries) {
  // The computer's mark (a DEL) and any other control character left out.
  const std::string x = WithoutControlCharacters(game.PlayerX);
  const std::string o = WithoutControlCharacters(game.PlayerO);
  std::vector<std::string> lines = {" 0 point match", "", " Game 1",
                                    Padded(" " + x + " : 0", kNumberWidth + kColumnWidth + 1) + o + " : 0"};
  for (std::string& line : MoveLines(entries)) lines.push_back(std::move(line));
  lines.emplace_back();
  return JoinLines(lines);
}

}  // namespace

std::string MatchFileName(std::string_view number_text) { return "Vgame" + std::string(number_text) + ".mat"; }

ReplayedHistory ReplayHistory(const GameRecord& game, std::string_view history) {
  ReplayedHistory replayed;
  GameRecord replay = JoinedGame(game);
  std::vector<Entry> entries;
  bool read = true;
  for (const std::string& line : SplitLines(history)) {
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    const std::optional<TurnRecord> turn = ParseTurnLine(line);
    ++replayed.turns;
    read = read && turn && ReplayTurn(replay, *turn, entries);
  }
  replay.LastPlayed = game.LastPlayed;
  replayed.leads_to_game = read && replay == game;
  if (replayed.leads_to_game) replayed.match_file = MatchText(game, entries);
  return replayed;
}
