// A game's history as a match file ("Jellyfish .mat"), the form that GNU
// Backgammon reads with "import mat" and other analysis programs import:
//
//    0 point match
//
//    Game 1
//    ANN LEE : 0                         BOB RAY : 0
//     1)                                  65: 24/18 18/13
//     2) 31: 8/5 6/5                      Doubles => 2
//     3) Takes                            64: 24/18 13/9
//         Wins 2 points
//
// X (the starter) in the left column, O (who joined and moves first) in the
// right; each turn its dice (the larger first) and its moves in the mover's
// own point numbers (24 farthest from home, 25 the bar, 0 borne off), a
// turn without a move its dice alone. The door's challenge is answered at
// the start of the opponent's next turn, so an accepted one is written where
// the cube changes: a double to the new value by the player who accepted and
// a take by the challenger, just before the accepter's roll, and every roll
// is played at the door's cube. A declined challenge changes nothing and is
// left out. A won game ends with "Wins N points" in the winner's column;
// a resignation is the opponent's "Wins N points" in place of the
// resigner's roll, which GNU Backgammon reads as a resignation.
// Lines end with CR LF. Pure: the game and its history in, the text out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "door/play/game_record.h"

// "Vgame7.mat" for the number text 7.
std::string MatchFileName(std::string_view number_text);

// The history read and replayed.
struct ReplayedHistory {
  // True when every line reads as a turn and the door's rules, played turn
  // by turn from the start position, lead to exactly the game (its board,
  // cube, challenge, player on turn, end).
  bool leads_to_game = false;
  int turns = 0;           // the turns the history holds
  std::string match_file;  // the match file, when it leads to the game
};

// Replays the history (the content of "Vgame" + N + ".his", empty when
// there is none) of the joined game.
ReplayedHistory ReplayHistory(const GameRecord& game, std::string_view history);
