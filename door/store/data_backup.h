// A consistent copy of the data directory, for "vellgame --backup DIR":
// every file the door keeps, read under the lock as one picture (a change
// that a stopped run left in the journal finished first), written beside
// the old copy and put in its place only once all of it is on disk.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "common/data_dir.h"
#include "common/run_time_error.h"

// The names of the door's files that exist in files, in the spelling found:
// the control file, the game index, the score file, the two texts, and the
// game file, kept roll and history of every game 1 to 99.
std::vector<std::string> DataFileNames(const DataDir& files);

// What keeps directory from taking the copy of files, as one line naming
// it: what OutputDirectoryFault finds, or that it is the data directory
// itself (a copy there would put stale files over the live ones). Empty
// when it can take it.
std::string BackupDirectoryFault(const DataDir& files, const std::string& directory);

// A file that could not be copied whole (a full disk, a read error, a
// directory in its place in the backup): the old copy is as it was.
class BackupError : public RunTimeError {
 public:
  using RunTimeError::RunTimeError;
};

// Copies those files into backup and erases there every other file of the
// door's names, so that backup holds the data directory as it stood at one
// moment. Every file is copied whole with its mode; the control file and
// the texts, which sysops link, are copied as links when they are links
// (never what they point to). A kept roll or history that the door itself
// skips (a link, a directory, one it may not read) is skipped with a line on
// report. The new copies are written under temporary names and flushed, and
// only then renamed over the old ones. Returns the number of files copied.
// A file not copied whole is BackupError naming it; damage that stops the
// door too (a link in a game file's place) is RunTimeError. The data
// directory is only read.
int BackUpDataFiles(const DataDir& files, const DataDir& backup, std::ostream& report);
