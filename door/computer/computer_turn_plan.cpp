/*
 * Works out a complete computer turn on a copy of the game record. The order matters: the pending
 * challenge is answered first, since accepting it doubles the cube that the computer's own
 * challenge is then judged by. The move follows, and its board decides between a win and handing
 * the turn over. The history record is filled along the way.
 */
#include "door/computer/computer_turn_plan.h"

#include "door/engine/cube_decision.h"
#include "door/play/move_check.h"
#include "door/play/move_parse.h"

namespace {

// A double from 32 makes 64; above 32 no challenge is answered or made.
constexpr int kLastCubeToDouble = 32;

bool HasWon(const Board& board, Side side) { return (side == kSideX ? board.HomeX : board.HomeO) == kPiecesPerSide; }

}  // namespace

Side ComputerSide(const GameRecord& game, const std::string& computer_name) {
  // Any name other than PlayerX's gives O, so the caller must know that the computer is in this
  // game.
  return game.PlayerX == computer_name ? kSideX : kSideO;
}

ComputerTurnPlan PlanComputerTurn(const GameRecord& game, const ComputerPlayer& computer, int die1, int die2,
                                  const std::string& date) {
  ComputerTurnPlan plan{game};
  GameRecord& after = plan.game;
  const Side side = ComputerSide(game, computer.name);
  // The caller's challenge: a refused one costs nothing.
  if (after.DoubleOffered == "True" && after.CubeValue <= kLastCubeToDouble) {
    const bool accepts = AcceptsChallenge(after.board, side, after.CubeValue);
    // A refusal leaves the cube and the offer as they are; the computer's own decision below then
    // overwrites the offer.
    plan.answered = accepts ? ChallengeAnswer::Yes : ChallengeAnswer::No;
    if (accepts) {
      // Accepting at 32 gives 64, which skips the computer's own challenge below, so the offer
      // stays "False".
      after.CubeValue = static_cast<std::uint8_t>(after.CubeValue * 2);
      after.DoubleOffered = "False";
    }
  }
  // Its own challenge replaces whatever was offered, as a caller's answer does.
  ChallengeAnswer own = ChallengeAnswer::NotAsked;
  if (after.CubeValue <= kLastCubeToDouble) {
    const bool challenges = ChallengesToDouble(after.board, side, after.CubeValue);
    own = challenges ? ChallengeAnswer::Yes : ChallengeAnswer::No;
    after.DoubleOffered = challenges ? "True" : "False";
  }

  const TurnState turn = MakeTurnState(die1, die2, side);
  plan.record.date = date;
  plan.record.side = side == kSideX ? 'X' : 'O';
  plan.record.high_die = turn.Die2;
  plan.record.low_die = turn.Die1;
  plan.record.answers = TurnAnswers{plan.answered, own};
  // Recorded after an accepted double, so it is the new value; the computer's own challenge does
  // not change it yet.
  plan.record.cube = after.CubeValue;
  if (const std::optional<PlayableLine> move = ComputerMove(game.board, turn, computer.engine)) {
    MoveVerdict verdict;
    // The line is parsed again to get its single moves for the history, and PlayedMoves is given
    // the board from before the move.
    const MoveList moves = ParseMoveLine(move->line, turn.MovesAllowed, verdict);
    plan.record.moves = PlayedMoves(moves, turn, game.board);
    plan.line = move->line;
    after.board = move->board;
  }
  // Without a move the board is unchanged, the line stays empty and the turn still passes on.
  plan.won = HasWon(after.board, side);
  if (plan.won) {
    after.Finished = "True";
    after.TurnPlayer.clear();
  } else {
    after.TurnPlayer = side == kSideX ? after.PlayerO : after.PlayerX;
  }
  return plan;
}
