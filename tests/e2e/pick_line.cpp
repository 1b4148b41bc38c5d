// For the end-to-end tests: reads a game file, the player to move and the
// dice, and prints a move line that the door accepts (the one that takes the
// side's pieces farthest), or nothing when the roll has no move.
//   vell_pick_line GAMEFILE PLAYERNAME DIE1 DIE2

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "door/play/move_check.h"
#include "door/play/move_parse.h"
#include "door/store/game_file.h"

namespace {

// How far the side still has to go: lower is better.
int Distance(const Board& board, Side side) {
  int total = 0;
  for (int spike = 1; spike <= kSpikeCount; ++spike) {
    if (board.SpikeOwner[spike] != side) continue;
    total += board.SpikeCount[spike] * (side == kSideX ? 25 - spike : spike);
  }
  total += 25 * (side == kSideX ? board.BarX : board.BarO);
  return total;
}

struct Search {
  const TurnState& turn;
  std::string best_line;
  int best_distance = 1 << 30;
  bool found = false;

  void Explore(const Board& board, const std::string& line, int depth) {
    if (!line.empty()) {
      const MoveResult result = TryMoveLine(board_at_start, turn, line);
      if (result.MoveOk) {
        const int distance = Distance(result.board, turn.MovingSide);
        if (!found || distance < best_distance) {
          found = true;
          best_distance = distance;
          best_line = line;
        }
      }
    }
    if (depth == turn.MovesAllowed) return;
    std::vector<std::string> sources = {"b"};
    for (int spike = 1; spike <= kSpikeCount; ++spike) {
      if (board.SpikeOwner[spike] == turn.MovingSide) sources.push_back(std::to_string(spike));
    }
    for (const auto& from : sources) {
      for (int target = 0; target <= kSpikeCount; ++target) {
        const std::string to = target == 0 ? "h" : std::to_string(target);
        const std::string next = line.empty() ? from + "-" + to : line + " " + from + "-" + to;
        // Keep only prefixes whose moves all pass on their own.
        MoveVerdict verdict;
        MoveList moves = ParseMoveLine(next, turn.MovesAllowed, verdict);
        if (!verdict.MoveOk) continue;
        TrialPass pass(board_at_start);
        for (int k = 1; k <= turn.MovesAllowed && verdict.MoveOk; ++k) {
          ValidateMove(moves.MoveFrom[k], moves.MoveTo[k], turn, pass, verdict);
        }
        if (!verdict.MoveOk || pass.MovesMade != depth + 1) continue;
        Explore(pass.TrialBoard, next, depth + 1);
      }
    }
  }

  Board board_at_start;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: vell_pick_line GAMEFILE PLAYERNAME DIE1 DIE2\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  const GameRecord game = ParseGameLines(SplitLines(content.str()), argv[1]);
  const Side side = game.PlayerX == argv[2] ? kSideX : kSideO;
  const TurnState turn = MakeTurnState(std::stoi(argv[3]), std::stoi(argv[4]), side);
  if (!HasAnyMove(turn, game.board)) return 0;
  Search search{turn};
  search.board_at_start = game.board;
  search.Explore(game.board, "", 0);
  if (!search.found) {
    std::cerr << "no accepted line although a move exists\n";
    return 1;
  }
  std::cout << search.best_line << "\n";
  return 0;
}
