// The roll of a turn in play, "Vgame" + N + ".rol": stored when the dice are
// rolled, before they are shown, so that a turn broken off (the line dropped,
// the time up) is taken again with the same dice and the same doubling
// answers. Written as
//
//   Kept roll
//   2 5            the dice, the smaller first
//   yes            the answer to the opponent's challenge: yes, no or -
//   no             the answer to the own challenge question: yes, no or -
//   412            the length of the copy that follows
//   <the game file's 412 bytes, exactly as they were at the roll>
//
// each line ended with CR LF, "-" for a question that was not asked. The
// copy binds the roll to the game file: once the game file holds anything
// else (the turn was taken, the game removed and its number reused), the
// kept roll is no longer the turn's and is ignored, as is a file that does
// not read so.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "door/play/dice.h"
#include "door/play/turn_answers.h"

struct KeptRoll {
  Roll roll;
  TurnAnswers answers;

  bool operator==(const KeptRoll&) const = default;
};

// "Vgame7.rol" for game 7.
[[nodiscard]] std::string RollFileName(int game_number);

// The side file of the roll, bound to the game file's bytes.
[[nodiscard]] std::string FormatKeptRoll(const KeptRoll& kept, std::string_view game_file);
// The roll that the side file keeps for exactly this game file; nullopt when
// the file keeps it for other contents or does not read as a kept roll.
[[nodiscard]] std::optional<KeptRoll> ReadKeptRoll(std::string_view side_file, std::string_view game_file);
