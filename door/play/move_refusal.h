// Inside the move rules: why a single move is refused, kept as a code until
// a message is needed, so that searching for playable moves builds no text.
#pragma once

#include <string>
#include <string_view>

#include "door/play/move_state.h"

enum class Refusal {
  None,
  OffBarFirst,
  NotASpikeMove,
  NoSuchSpike,
  DiceAmount,
  WrongDirection,
  DontOwnFrom,
  OtherOwnsTo,
  BarEmpty,
  BarTargetHeld,
  BarWrongSpike,
  BarDiceAmount,
  PiecesOutsideHome,
  WrongPieces,
  CantMoveHomeFrom,
  CantReachHome,
  OtherPiecesFirst,
  NotEnoughDiceLeft,
};

// What became of one move: applied, ignored, or refused (with the token
// that the message names).
struct Tried {
  Refusal refusal = Refusal::None;
  std::string_view token;
  bool applied = false;
};

[[nodiscard]] std::string RefusalMessage(Refusal refusal, std::string_view token);

[[nodiscard]] Tried TryMove(std::string_view from, std::string_view to, const TurnState& turn, TrialPass& pass);
[[nodiscard]] Tried TryBearOff(std::string_view from, const TurnState& turn, TrialPass& pass);
[[nodiscard]] Refusal BearOffDiceRule(Side side, int f, const TurnState& turn, TrialPass& pass);

// The side's pieces on the bar of the board.
[[nodiscard]] int BarOf(const Board& board, Side side);
