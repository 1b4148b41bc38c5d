// A consistent copy of the data directory, for "vellgame --backup DIR":
// every file the door keeps, read under the lock as one picture (a change
// that a stopped run left in the journal finished first), then written into
// the backup directory, each file replaced whole.
#pragma once

#include <string>
#include <vector>

#include "common/data_dir.h"

// The names of the door's files that exist in files, in the spelling found:
// the control file, the game index, the score file, the two texts, and the
// game file, kept roll and history of every game 1 to 99.
std::vector<std::string> DataFileNames(const DataDir& files);

// What keeps directory from taking the copy of files, as one line naming
// it: what OutputDirectoryFault finds, or that it is the data directory
// itself (a copy there would put stale files over the live ones). Empty
// when it can take it.
std::string BackupDirectoryFault(const DataDir& files, const std::string& directory);

// Copies those files into backup and erases there every other file of the
// door's names, so that backup holds the data directory as it stood at one
// moment. Returns the number of files copied. Every failure throws
// RunTimeError; the data directory is only read.
int BackUpDataFiles(const DataDir& files, const DataDir& backup);
