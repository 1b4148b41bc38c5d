// The program-wide state of one door run: the caller, the date, the limits,
// the status summary. Owned by the start-up and passed by reference.
#pragma once

#include <cstdint>
#include <string>

#include "common/data_dir.h"
#include "door/kit/door.h"

class DiceSource;

struct Date {
  std::uint16_t year = 0;
  std::uint16_t month = 0;
  std::uint16_t day = 0;
};

// month/day/year without leading zeros, as game files carry it: 9/14/1992.
inline std::string FormatDate(const Date& date) {
  return std::to_string(date.month) + "/" + std::to_string(date.day) + "/" + std::to_string(date.year);
}

// What the main menu shows; built by ScanStatus.
struct StatusSummary {
  std::int32_t GamesFinishedTotal = 0;
  std::string FinishedList;      // "1 2 " : each number followed by a blank
  std::string ActiveList = " ";  // " 3 4": a blank, then each number after a blank
  std::string NeedPlayersList = " ";
  std::string MyGamesList = " ";
  std::string MyTurnList = " ";
};

constexpr std::int16_t MaxGameNumber = 99;
constexpr std::int32_t BasePoints = 1;

struct Session {
  Door& door;
  const DataDir& files;
  DiceSource& dice;
  Date Today;
  std::int16_t MaxDays = 0;
  std::int16_t MaxGames = 0;
  std::string PlayerName;
  std::int32_t PlayerScore = 0;
  StatusSummary status;
};
