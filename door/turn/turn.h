// One turn of a game: the answer to a pending challenge, the caller's own
// challenge, the roll, the no-move test, the move loop and the end of the
// turn (the hand-over or the win).
#pragma once

#include <string>

#include "door/kit/door.h"
#include "door/play/turn_answers.h"
#include "door/play/turn_rules.h"
#include "door/session.h"
#include "door/store/game_changes.h"

// The caller's turn in the game. The game is loaded, its board has been shown
// with blank dice, its TurnPlayer is session.PlayerName and the caller has
// said yes. On return the game file holds the turn, unless the game was
// changed on another node meanwhile (the caller is told so) or the call ended.
// The dice and the doubling answers are kept in the side file before the
// dice are shown: a call that ends before the end of the turn leaves the game
// file as it was, and the next visit takes the turn with that roll and those
// answers, asking neither question again. The result is the commit's: the
// game as saved and the caller's status after the turn.
TurnCommit TakeTurn(Session& session, const GameRecord& game, int game_number);

// The caller's own challenge question; once the cube is past 32, only a key
// (and NotAsked).
[[nodiscard]] ChallengeAnswer OfferDouble(Door& door, GameRecord& game, const std::string& opponent);

// The end of the turn: the outcome committed (CommitTurn), then the win's
// banner, or, when another node has changed or removed the game meanwhile
// and nothing was written, the caller told so and a key awaited. Nothing is
// shown while the lock is held.
[[nodiscard]] TurnCommit EndTurn(Session& session, const TurnOutcome& outcome, int game_number, const GameRecord& as_loaded);
