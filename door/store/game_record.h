// One game as the door holds it in memory: the image of its game file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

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

struct GameRecord {
  std::string Finished = "False";       // line 1: "True" once a side has borne off 15
  std::string LastPlayed;               // line 2: month/day/year of the last write
  std::string TurnPlayer;               // line 3: the player to move; empty when waiting or over
  std::string PlayerX;                  // line 4: the starter
  std::string PlayerO;                  // line 5: the joiner; empty while waiting
  std::uint8_t CubeValue = 1;           // line 6
  std::string DoubleOffered = "False";  // line 7: the last mover challenged to double
  Board board;                          // lines 8 to 35

  bool operator==(const GameRecord&) const = default;
};
