/*
 * Binds one evaluator into both callbacks of an engine, so its move choice and challenge answers
 * share the same evaluation; lookups build the list afresh and copy out the match.
 */
#include "bench/grade/graded_engine.h"

#include "door/engine/choose_line.h"
#include "door/engine/cube_decision.h"

namespace {

GradedEngine WithEvaluator(const std::string& name, Evaluator evaluator) {
  return {name, [evaluator](const Board& board, const TurnState& turn) { return ChooseLine(board, turn, evaluator); },
          [evaluator](const Board& board, Side side, std::uint8_t cube) {
            return AcceptsChallenge(board, side, cube, evaluator);
          }};
}

}  // namespace

std::vector<GradedEngine> GradedEngines() {
  return {WithEvaluator("net", Evaluator::kNet), WithEvaluator("heuristic", Evaluator::kHeuristic)};
}

std::optional<GradedEngine> FindGradedEngine(const std::string& name) {
  for (GradedEngine& engine : GradedEngines()) {
    if (engine.name == name) return engine;
  }
  return std::nullopt;
}

// Dereferences unchecked, so the list must keep an entry named exactly "heuristic".
GradedEngine HeuristicEngine() { return *FindGradedEngine("heuristic"); }
