// The engines that the grading can judge, by name: the door's move choice
// and its answer to a challenge. Another evaluation joins by one entry in
// GradedEngines().
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "door/engine/playable_lines.h"

struct GradedEngine {
  std::string name;
  // The line the engine plays; nullopt when the roll offers no move.
  std::function<std::optional<PlayableLine>(const Board&, const TurnState&)> choose;
  // Its answer to the other side's challenge, its own side to roll.
  std::function<bool(const Board&, Side, std::uint8_t cube)> accepts;
};

// "net", the door's self-taught network (the default), and "heuristic",
// the hand-made evaluation that the door played with before it.
std::vector<GradedEngine> GradedEngines();

// The engine of that name, or nullopt.
std::optional<GradedEngine> FindGradedEngine(const std::string& name);

// The hand-made engine, for the side-by-side figures.
GradedEngine HeuristicEngine();
