// The move line as typed: the character checks, the split into at most four
// moves, and the format and distance checks of each move's two tokens.
#pragma once

#include <optional>
#include <string_view>

#include "door/play/move_state.h"

// A token read as a decimal spike number: digits only, leading zeros allowed
// ("07" is 7). nullopt for a letter, an empty token or any other text. Very
// long numbers read as some number above 24.
[[nodiscard]] std::optional<int> SpikeNumber(std::string_view token);

// True when the token is the single letter, in either case ("b" or "B").
[[nodiscard]] bool IsLetterToken(std::string_view token, char lower_letter);

// Format check of one token: digits, or the single letter "b" / "h" in
// either case, naming a spike 1 to 24 when it is a number.
void CheckSpikeToken(std::string_view token, MoveVerdict& verdict);

// Two numbered spikes more than 6 apart cannot be one move.
void CheckMoveDistance(std::string_view from, std::string_view to, MoveVerdict& verdict);

// True when the typed line is the word "resign" in any letter case, blanks
// before and after it ignored: the mover gives up the game instead.
[[nodiscard]] bool IsResignLine(std::string_view MoveLine);

// Splits the line into its moves (two, or four with doubles) and checks them;
// a failure names its move (" in move 2").
MoveList ParseMoveLine(std::string_view MoveLine, int MovesAllowed, MoveVerdict& verdict);
