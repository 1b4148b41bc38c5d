// The program-wide state of one door run: the caller, the date, the limits,
// the status summary. Owned by the start-up and passed by reference.
#pragma once

#include <cstdint>
#include <string>

#include "common/data_dir.h"
#include "common/date.h"
#include "door/computer/computer_player.h"
#include "door/kit/door.h"
#include "door/store/status_scan.h"

class DiceSource;

constexpr std::int16_t MaxGameNumber = kHighestGameNumber;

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
  // The computer opponent; off unless the sysop switched it on.
  ComputerPlayer computer;
};
