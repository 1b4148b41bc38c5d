// The board as the network's inputs, seen by the side to roll: for each
// side (the side to roll first), each point by its distance from bearing off
// (1 to 24) gives four units - at least one piece, at least two, at least
// three, and (n - 3) / 2 above three - then the bar (n / 2), the pieces
// borne off (n / 15), and the share of the 36 rolls with which the side could
// hit a lone piece of the other side. Most units are zero, so the inputs are
// a short list.
#pragma once

#include <array>

#include "door/engine/net_shape.h"
#include "door/play/board.h"

struct NetInputs {
  struct Unit {
    int index;
    float value;
  };
  // A point gives no more units than it holds pieces: at most 15 a side,
  // with the bar, the home and the hits.
  std::array<Unit, 2 * (kPiecesPerSide + 3)> units;
  int count = 0;
};

[[nodiscard]] NetInputs EncodeBoard(const Board& board, Side to_roll);

// The share of the 36 rolls with which the shooter can hit a lone piece of
// the other side: a die at a time, never landing on a point that the other
// side holds with two or more pieces; while the shooter has a piece on the
// bar, only with the piece that enters.
[[nodiscard]] float HitShare(const Board& board, Side shooter);
