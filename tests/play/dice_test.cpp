// The door's own dice: every value, and no value favoured.
#include <gtest/gtest.h>

#include <array>

#include "door/play/clock_dice.h"

namespace {

TEST(ClockDice, ThrowsEveryValueAboutEquallyOften) {
  ClockDice dice;
  std::array<int, 7> seen{};
  constexpr int kThrows = 6000;
  for (int i = 0; i < kThrows; ++i) {
    const auto [first, second] = dice.Throw();
    ASSERT_GE(first, 1);
    ASSERT_LE(first, 6);
    ASSERT_GE(second, 1);
    ASSERT_LE(second, 6);
    ++seen[static_cast<std::size_t>(first)];
    ++seen[static_cast<std::size_t>(second)];
  }
  // 2000 expected per value; 1700 to 2300 is more than six standard deviations.
  for (int value = 1; value <= 6; ++value) {
    EXPECT_GT(seen[static_cast<std::size_t>(value)], 1700) << value;
    EXPECT_LT(seen[static_cast<std::size_t>(value)], 2300) << value;
  }
}

TEST(ClockDice, RollsInTheSameInstantDiffer) {
  // Reseeding from the clock alone would give equal rolls within one tick.
  ClockDice dice;
  int equal = 0;
  auto last = dice.Throw();
  for (int i = 0; i < 200; ++i) {
    const auto next = dice.Throw();
    if (next == last) ++equal;
    last = next;
  }
  EXPECT_LT(equal, 30);  // 1 in 36 by chance: about 6 expected
}

}  // namespace
