// The rules of one turn, the caller's and the computer's alike: the answers
// to the cube, the move, and the end of the turn (the hand-over, or the win
// and its points). Pure: the game in, the game after it out; the screens
// and the engine only supply the choices, the data library commits the
// outcome.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "door/play/board.h"
#include "door/play/dice.h"
#include "door/play/game_record.h"
#include "door/play/turn_answers.h"
#include "door/play/turn_history.h"

// The points of a win at cube 1 before its kind is counted.
inline constexpr std::int32_t BasePoints = 1;

// What the mover chose in the turn.
struct TurnChoices {
  // The doubling answers; each where the game asks that question
  // (AnswersFit), NotAsked elsewhere.
  TurnAnswers answers;
  // The move line as typed or as the engine chose it; nullopt when the roll
  // offers no move, or when the mover resigns.
  std::optional<std::string> line;
  // The mover gives up the game at the move prompt: the opponent wins what
  // the board as it stands is worth (WinPoints with the mover as the loser).
  bool resign = false;
};

// The end of a won game: who won it and what it is worth.
struct Win {
  Side side = kSideX;
  std::string winner;  // the winner's name as the game file holds it
  std::int32_t points = 0;

  bool operator==(const Win&) const = default;
};

// The turn played out.
struct TurnOutcome {
  GameRecord game;         // after the turn: TurnPlayer handed over, or the game finished
  TurnRecord record;       // the turn's line for the history
  std::optional<Win> win;  // set when the turn ended the game

  bool operator==(const TurnOutcome&) const = default;
};

// The outcome, or the validator's message for a line that is refused.
struct TurnPlay {
  std::optional<TurnOutcome> outcome;
  std::string refusal;
};

// The points of the side's win at the cube: CubeValue x BasePoints, twice
// that for a gammon (the loser has borne off nothing), three times for a
// backgammon (a gammon with a loser's piece still on the bar; pieces in the
// winner's home board do not count).
[[nodiscard]] std::int32_t WinPoints(const Board& board, Side winner, int cube);

// The points the opponent of the mover wins when the mover resigns with
// the game as it stands (its answers applied).
[[nodiscard]] std::int32_t ResignationPoints(const GameRecord& game, Side mover);

// The mover's turn in the game as loaded, with the roll and the choices.
// The date is the game file's form of today, for the history. A line that
// the validator refuses gives its message and no outcome.
[[nodiscard]] TurnPlay PlayTurn(const GameRecord& as_loaded, Side mover, Roll roll, const TurnChoices& choices,
                                std::string_view date);

// The mover's side in the game: X when the name started it, else O.
[[nodiscard]] Side SideOf(const GameRecord& game, const std::string& name);
