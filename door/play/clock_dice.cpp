#include "door/play/clock_dice.h"

#include <chrono>
#include <cstdint>
#include <random>

Roll ClockDice::Throw() {
  // A new generator for every roll: the clock alone would let a caller who
  // knows the time work the roll out, so the system's random device is mixed in.
  const auto ticks = static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  std::random_device device;
  std::seed_seq seeds{static_cast<std::uint32_t>(ticks),
                      static_cast<std::uint32_t>(ticks >> 32),
                      device(),
                      device(),
                      device(),
                      device()};
  std::mt19937 generator(seeds);
  std::uniform_int_distribution<int> die(1, 6);
  const int first = die(generator);
  const int second = die(generator);
  return Roll::Of(first, second);
}
