#include "door/computer/computer_turn_plan.h"

#include <cassert>

#include "door/engine/cube_decision.h"
#include "door/play/doubling.h"

namespace {

ChallengeAnswer AnswerOf(bool yes) { return yes ? ChallengeAnswer::Yes : ChallengeAnswer::No; }

}  // namespace

TurnChoices ComputerChoices(const GameRecord& game, const ComputerPlayer& computer, Roll roll) {
  const Side side = SideOf(game, computer.NameInGames());
  TurnChoices choices;
  // The caller's challenge: a refused one costs nothing.
  GameRecord after = game;
  if (ChallengeIsPending(after)) {
    choices.answers.to_challenge = AnswerOf(AcceptsChallenge(after.board, side, after.CubeValue));
    ApplyChallengeAnswer(after, choices.answers.to_challenge);
  }
  // Its own challenge, with the cube as the answer left it.
  if (OwnChallengeIsAsked(after)) {
    choices.answers.own_challenge = AnswerOf(ChallengesToDouble(after.board, side, after.CubeValue));
  }
  const TurnState turn = MakeTurnState(roll.Die1, roll.Die2, side);
  if (const std::optional<PlayableLine> move = ComputerMove(game.board, turn, computer.engine)) {
    choices.line = move->line;
  }
  return choices;
}

ComputerTurnPlan PlanComputerTurn(const GameRecord& game, const ComputerPlayer& computer, Roll roll,
                                  const std::string& date) {
  const TurnChoices choices = ComputerChoices(game, computer, roll);
  TurnPlay play = PlayTurn(game, SideOf(game, computer.NameInGames()), roll, choices, date);
  // The engine offers only lines that the validator accepts.
  assert(play.outcome);
  TurnOutcome outcome = std::move(play.outcome.value());
  // Its wins are credited under its name as the screens show it, without
  // the games' mark.
  if (outcome.win) outcome.win->winner = computer.name;
  return ComputerTurnPlan{std::move(outcome), choices.line.value_or("")};
}
