// One turn of a game: the answer to a pending challenge, the caller's own
// challenge, the roll, the no-move test, the move loop and the end of the
// turn (the hand-over or the win).
#pragma once

#include <string>

#include "door/kit/door.h"
#include "door/play/turn_answers.h"
#include "door/play/turn_rules.h"
#include "door/session.h"

// The caller's turn in the game. The game is loaded, its board has been shown
// with blank dice, its TurnPlayer is session.PlayerName and the caller has
// said yes. On return the game file holds the turn, unless the game was
// changed on another node meanwhile (the caller is told so) or the call ended.
// The dice and the doubling answers are kept in the side file before the
// dice are shown: a call that ends before the end of the turn leaves the game
// file as it was, and the next visit takes the turn with that roll and those
// answers, asking neither question again.
void TakeTurn(Session& session, const GameRecord& game, int game_number);

// The caller's own challenge question; once the cube is past 32, only a key
// (and NotAsked).
ChallengeAnswer OfferDouble(Door& door, GameRecord& game, const std::string& opponent);

// The end of the turn, under the data-directory lock: when the game file
// still holds the game as it was loaded (as_loaded), the win is recorded,
// the game after the turn saved dated today, the turn added to the game's
// history and the kept roll erased; true then. When another node has
// changed or removed the game meanwhile nothing is written, the caller is
// told so and a key awaited; false then.
bool EndTurn(Session& session, TurnOutcome& outcome, int game_number, const GameRecord& as_loaded);
