// The disk cost of a turn, as the door pays it: keeping the roll (the kept
// roll's file, under the exclusive lock) and the end of the turn (the game
// file, its history one line longer and the kept roll erased: one
// transaction under the exclusive lock), timed apart over many turns in a
// data directory under the system's temporary directory (on this machine
// the same disk as the BBS's data).
//   vell_commit_perf [RUNS] [DIRECTORY]

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/data_dir.h"
#include "common/text_file.h"
#include "door/play/kept_roll.h"
#include "door/store/game_file.h"
#include "door/store/store_lock.h"
#include "door/store/transaction.h"
#include "door/store/turn_side_files.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  const std::filesystem::path parent = argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::temp_directory_path();
  std::string pattern = (parent / "vell-commit-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::filesystem::path folder = pattern;
  const DataDir files(folder);
  const Date today{2027, 1, 2};
  const std::vector<std::string> lines = JoinedGameLines("ANN LEE", "BOB RAY", today);
  const std::string game_file = JoinLines(lines);
  const GameRecord as_loaded = ParseGameLines(lines, GameFileName(1));
  std::string history;
  std::vector<double> keep;
  std::vector<double> end;
  for (int run = 0; run < runs; ++run) {
    files.Replace(GameFileName(1), game_file);
    auto start = Clock::now();
    KeepRoll(files, 1, as_loaded, KeptRoll{Roll::Of(3, 5), {}});
    keep.push_back(Since(start));
    history += "1/2/2027 X 3-5 13/8 13/10\r\n";
    start = Clock::now();
    {
      const DataDirLock lock = LockForChange(files);
      Transaction change;
      change.Write(GameFileName(1), game_file);
      change.Write(HistoryFileName(1), history);
      change.EraseIfThere(files, RollFileName(1));
      change.Commit(files);
    }
    end.push_back(Since(start));
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::printf("A turn's writes on %s (%d turns, medians)\n\n", parent.c_str(), runs);
  std::printf("keeping the roll (one file)                    %7.3f ms\n", Median(keep));
  std::printf("the end of the turn (game, history, roll)      %7.3f ms\n", Median(end));
  std::printf("the turn's writes together                     %7.3f ms\n", Median(keep) + Median(end));
  return 0;
}
