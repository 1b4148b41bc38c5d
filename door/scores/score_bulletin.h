// The score bulletin of "vellgame --bulletin DIR": the first screen of the
// score listing (the 40 highest entries of "Vellgame.sco", two columns of
// 20) as two display files for the BBS's bulletins, both replaced whole.
#pragma once

#include <string>
#include <vector>

#include "common/data_dir.h"
#include "door/store/score_file.h"

// ANSI, code page 437, in the score listing's colours.
inline constexpr const char* kAnsiBulletinName = "VScores.ans";
// Plain ASCII: no escape sequence, every other byte outside 32..126 a "?".
inline constexpr const char* kTextBulletinName = "VScores.asc";

struct ScoreBulletin {
  std::string ansi;
  std::string text;
};

// Both files for the entries in file order (the highest first); CR LF line
// ends, no blanks before them, and no rows after the last entry. The ANSI
// file ends with the colours reset for what the BBS shows next.
[[nodiscard]] ScoreBulletin MakeScoreBulletin(const std::vector<ScoreEntry>& entries);

// Reads the score file of files under the lock for reading and replaces
// both bulletins in directory. Every failure throws RunTimeError.
void WriteScoreBulletin(const DataDir& files, const DataDir& directory);
