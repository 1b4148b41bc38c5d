// The two doubling answers of a turn: to the opponent's pending challenge and
// to the caller's own challenge question.
#pragma once

enum class ChallengeAnswer : char { NotAsked, Yes, No };

struct TurnAnswers {
  ChallengeAnswer to_challenge = ChallengeAnswer::NotAsked;   // accept the opponent's challenge?
  ChallengeAnswer own_challenge = ChallengeAnswer::NotAsked;  // challenge the opponent?

  bool operator==(const TurnAnswers&) const = default;
};
