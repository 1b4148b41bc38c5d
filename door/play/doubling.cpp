/*
 * Applies a turn's doubling answers to the game record in a fixed order: the reply to the pending
 * challenge first, then the mover's own. That order matters because a yes changes the cube, and
 * the cube decides whether the second question is asked.
 */
#include "door/play/doubling.h"

#include <cstdint>

bool ChallengeIsPending(const GameRecord& game) {
  return game.DoubleOffered && game.CubeValue <= kLastCubeToDouble;
}

bool OwnChallengeIsAsked(const GameRecord& game) { return game.CubeValue <= kLastCubeToDouble; }

void ApplyChallengeAnswer(GameRecord& game, ChallengeAnswer answer) {
  if (answer != ChallengeAnswer::Yes) return;
  game.CubeValue = static_cast<std::uint8_t>(game.CubeValue * 2);
  game.DoubleOffered = false;
}

void ApplyOwnChallenge(GameRecord& game, ChallengeAnswer answer) {
  if (answer == ChallengeAnswer::NotAsked) return;
  game.DoubleOffered = answer == ChallengeAnswer::Yes;
}

bool AnswersFit(const GameRecord& game, const TurnAnswers& answers) {
  const auto answered = [](ChallengeAnswer answer) { return answer != ChallengeAnswer::NotAsked; };
  if (answered(answers.to_challenge) != ChallengeIsPending(game)) return false;
  // Works on a copy so the check leaves the game alone: a yes at cube 32 makes it 64, so an own
  // answer no longer fits.
  GameRecord after = game;
  ApplyChallengeAnswer(after, answers.to_challenge);
  return answered(answers.own_challenge) == OwnChallengeIsAsked(after);
}

void ApplyAnswers(GameRecord& game, const TurnAnswers& answers) {
  ApplyChallengeAnswer(game, answers.to_challenge);
  ApplyOwnChallenge(game, answers.own_challenge);
}
