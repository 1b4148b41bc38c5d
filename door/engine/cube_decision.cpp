#include "door/engine/cube_decision.h"

#include "door/engine/position_value.h"
#include "door/play/doubling.h"

namespace {

constexpr double kFavourite = 0.5;
constexpr double kClearlyAhead = 0.70;

}  // namespace

bool AcceptsChallenge(const Board& board, Side computer, std::uint8_t cube) {
  return cube <= kLastCubeToDouble && WinChance(board, computer) > kFavourite;
}

bool ChallengesToDouble(const Board& board, Side computer, std::uint8_t cube) {
  return cube <= kLastCubeToDouble && WinChance(board, computer) >= kClearlyAhead;
}
