// The game file "Vgame" + N + ".gam": 35 lines (11 while the game waits for
// its second player), loaded into and saved from a GameRecord.
#pragma once

#include <string>
#include <vector>

#include "common/data_dir.h"
#include "door/session.h"
#include "door/store/game_record.h"

// "Vgame7.gam" for game 7.
std::string GameFileName(int game_number);

// The record that the file's lines hold (missing lines read as empty text).
// A number line that does not start with a number throws RunTimeError 106.
GameRecord ParseGameLines(const std::vector<std::string>& lines, const std::string& file_name);
// The 35 lines of the record, line 2 being today.
std::vector<std::string> GameLines(const GameRecord& game, const Date& today);

GameRecord LoadGame(const DataDir& files, int game_number);
// Replaces the game file whole with the record, dated today.
void SaveGame(const DataDir& files, int game_number, const GameRecord& game, const Date& today);
