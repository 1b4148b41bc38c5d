// The computer's doubling. A refused challenge costs nothing in this game
// (the game goes on at the same cube), so with the network's equity E for
// the side to roll, per point of the cube:
//  - it accepts when taking is worth more than refusing, 2 x cube x E above
//    cube x E: when E > 0;
//  - it challenges, at the start of its turn and before its roll, only when
//    clearly ahead (E at least 0.5) and when after each of its 21 rolls and
//    its chosen line the other side's equity is below 0, so that the right
//    answer to the challenge is a refusal, which costs the computer nothing,
//    while an acceptance pays it double.
// With the older hand-made evaluation: accepts as the favourite, challenges
// at a winning chance of 70 %. Never past a cube of 32; it ends at 64.
#pragma once

#include <cstdint>

#include "door/engine/choose_line.h"
#include "door/play/board.h"

// Answer to the other side's challenge, the computer's side to roll.
[[nodiscard]] bool AcceptsChallenge(const Board& board, Side computer, std::uint8_t cube,
                                    Evaluator evaluator = Evaluator::kNet);

// The computer's own challenge at the start of its turn.
[[nodiscard]] bool ChallengesToDouble(const Board& board, Side computer, std::uint8_t cube,
                                      Evaluator evaluator = Evaluator::kNet);
