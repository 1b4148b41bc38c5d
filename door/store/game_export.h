// "vellgame --export DIR": the history of every listed game that has one,
// read under the reading lock as one picture, replayed and written into the
// export directory as its match file (match_file.h), each file replaced
// whole. Nothing else is written, and the data directory only read.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "common/data_dir.h"

// A file of the export directory cannot be written (the caller has checked
// the directory with OutputDirectoryFault first).
class ExportDirectoryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ExportReport {
  int written = 0;
  // One line for each game whose history does not lead from the start
  // position to its game file, naming it; the game is not written.
  std::vector<std::string> left_out;
};

// Writes "Vgame" + N + ".mat" into into for each listed game with at least
// one turn in its history. A failure of the data directory throws
// RunTimeError; one of the export directory ExportDirectoryError (a line
// that names the file, without its end).
ExportReport ExportGames(const DataDir& files, const DataDir& into);
