// The doubling answers of a turn applied to the game: an accepted challenge
// doubles the cube, the own answer decides the challenge that the game
// carries to the opponent's turn.
#pragma once

#include "door/play/game_record.h"
#include "door/play/turn_answers.h"

// Challenges are offered and answered only up to this cube; it ends at 64.
inline constexpr int kLastCubeToDouble = 32;

// True when the game asks the opponent's pending challenge at the turn's start.
[[nodiscard]] bool ChallengeIsPending(const GameRecord& game);
// True when the game asks the mover's own challenge question (the cube as
// it stands after the answer to a pending challenge).
[[nodiscard]] bool OwnChallengeIsAsked(const GameRecord& game);

// The answer to the pending challenge: yes doubles the cube and clears it.
void ApplyChallengeAnswer(GameRecord& game, ChallengeAnswer answer);
// The own answer replaces the challenge flag; not asked leaves it.
void ApplyOwnChallenge(GameRecord& game, ChallengeAnswer answer);

// True when the answers are the ones that the game's questions can have had:
// an answer exactly where the question is asked.
[[nodiscard]] bool AnswersFit(const GameRecord& game, const TurnAnswers& answers);
// Both answers in the order of the turn.
void ApplyAnswers(GameRecord& game, const TurnAnswers& answers);
