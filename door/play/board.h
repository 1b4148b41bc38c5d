// The pieces on the board: who owns each spike and how many stand there, the
// bars and the pieces borne off.
#pragma once

#include <array>
#include <cstdint>

// Owner codes of a spike; X starts the game, O joins it.
enum Side : std::int16_t { kNobody = 0, kSideX = 1, kSideO = 2 };

constexpr int kSpikeCount = 24;
constexpr int kPiecesPerSide = 15;

// The pieces: 24 spikes (indexed 1 to 24; index 0 unused), the bars and the
// borne-off counts.
struct Board {
  std::array<std::int16_t, kSpikeCount + 1> SpikeOwner{};
  std::array<std::int16_t, kSpikeCount + 1> SpikeCount{};
  std::uint8_t BarX = 0;
  std::uint8_t BarO = 0;
  std::uint8_t HomeX = 0;
  std::uint8_t HomeO = 0;

  bool operator==(const Board&) const = default;
};

// True when the side has borne off its last piece: the game is won.
[[nodiscard]] constexpr bool HasWon(const Board& board, Side side) {
  return (side == kSideX ? board.HomeX : board.HomeO) == kPiecesPerSide;
}
