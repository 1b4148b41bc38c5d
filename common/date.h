// A calendar date, as the game files carry it.
#pragma once

#include <cstdint>
#include <string>

struct Date {
  std::uint16_t year = 0;
  std::uint16_t month = 0;
  std::uint16_t day = 0;
};

// month/day/year without leading zeros, as game files carry it: 9/14/1992.
[[nodiscard]] inline std::string FormatDate(const Date& date) {
  return std::to_string(date.month) + "/" + std::to_string(date.day) + "/" + std::to_string(date.year);
}
