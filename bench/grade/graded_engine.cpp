#include "bench/grade/graded_engine.h"

#include "door/engine/choose_line.h"
#include "door/engine/cube_decision.h"

std::vector<GradedEngine> GradedEngines() {
  return {
      {"heuristic", ChooseLine, AcceptsChallenge},
  };
}

std::optional<GradedEngine> FindGradedEngine(const std::string& name) {
  for (GradedEngine& engine : GradedEngines()) {
    if (engine.name == name) return engine;
  }
  return std::nullopt;
}

GradedEngine TodaysEngine() { return GradedEngines().front(); }
