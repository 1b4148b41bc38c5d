// One move as the board applied it: from a spike or the bar, to a spike or
// off the board. What the history keeps and the "Last turn:" line shows.
#pragma once

// The bar as a from-spike ("b") and a piece borne off as a to-spike ("h").
inline constexpr int kFromBar = 0;
inline constexpr int kBorneOff = 0;

struct PlayedMove {
  int from = 0;  // 1 to 24, or kFromBar
  int to = 0;    // 1 to 24, or kBorneOff

  bool operator==(const PlayedMove&) const = default;
};
