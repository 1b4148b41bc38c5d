/*
 * Checks how DataDir finds, reads, replaces, creates, erases and locks the files of one directory.
 * Most tests put files into a fresh TempDir directly, act on them through a DataDir on the same
 * path, and then look at the directory again without it. The largest test runs a table of odd
 * files through ReadOdd, once refusing links and once following them, and takes BytesRead before
 * and after to show that a huge file is not read whole.
 */
#include "common/data_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>
#include <variant>

#include "common/run_time_error.h"
#include "common/text_file.h"
#include "tests/support/test_door.h"

TEST(DataDir, FindsNamesWithoutRegardToCase) {
  TempDir dir;
  dir.WriteLines("Vellgame.ctl", {"MAXDAYS 5"});
  const DataDir files(dir.Path());
  EXPECT_TRUE(files.Exists("vellgame.ctl"));
  EXPECT_EQ(files.ReadLines("VELLGAME.CTL"), std::vector<std::string>{"MAXDAYS 5"});
  EXPECT_FALSE(files.Exists(""));
  EXPECT_FALSE(files.Exists("missing.txt"));
}

TEST(DataDir, ReplaceKeepsTheExistingSpellingAndLeavesNoTemporary) {
  TempDir dir;
  dir.WriteLines("Vgame3.gam", {"old"});
  const DataDir files(dir.Path());
  files.ReplaceLines("vgame3.gam", {"new", "lines"});
  EXPECT_EQ(dir.ReadLines("Vgame3.gam"), (std::vector<std::string>{"new", "lines"}));
  // Counting every entry catches a temporary left behind as well as a second file under the
  // caller's spelling.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(DataDir, CreateNewNeverTouchesAnExistingFile) {
  TempDir dir;
  dir.WriteLines("Vellgame.sco", {"JOHN", "5"});
  const DataDir files(dir.Path());
  // The name differs from the file on disk only in case, which counts as existing: the answer is
  // false and the old lines stay.
  EXPECT_FALSE(files.CreateNew("vellgame.sco", "DRAVENHOLT\r\n100\r\n"));
  EXPECT_EQ(dir.ReadLines("Vellgame.sco"), (std::vector<std::string>{"JOHN", "5"}));
  EXPECT_TRUE(files.CreateNew("Vellgame.gam", "0\r\nend\r\n"));
  EXPECT_EQ(dir.ReadLines("Vellgame.gam"), (std::vector<std::string>{"0", "end"}));
}

TEST(DataDir, MissingFilesAreRunTimeErrorTwo) {
  TempDir dir;
  const DataDir files(dir.Path());
  try {
    (void)files.Read("Vellgame.gam");
    FAIL();
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Number(), 2);
    // The error carries the name as the caller gave it.
    EXPECT_EQ(error.File(), "Vellgame.gam");
  }
  EXPECT_THROW(files.Remove("Vgame1.gam"), RunTimeError);
  // The same lack of a file is no error here: the caller gets no value instead of an exception.
  EXPECT_EQ(files.ReadIfExists("nothing"), std::nullopt);
}

TEST(DataDir, ReplaceIntoAMissingDirectoryIsARunTimeError) {
  const DataDir files("/nonexistent-vell-dir");
  EXPECT_THROW(files.Replace("x", "y"), RunTimeError);
}

TEST(DataDir, LockExcludesAnotherHolder) {
  // flock() locks belong to an open file, so a second open in another thread
  // waits just as another node's process would.
  TempDir dir;
  const DataDir files(dir.Path());
  auto lock = std::make_unique<DataDirLock>(files.Lock());
  std::atomic<bool> entered{false};
  std::thread other([&] {
    auto inner = files.Lock();
    entered = true;
  });
  // Gives the other thread time to reach the lock. If it is slower than that, the check still
  // holds, so a loaded machine cannot fail it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(entered);
  // Must come before the join, which would otherwise wait for a thread that waits for this lock.
  lock.reset();
  other.join();
  EXPECT_TRUE(entered);
}

TEST(DataDir, StaleTemporariesAreErasedAndNothingElse) {
  TempDir dir;
  dir.WriteBytes(".vell-123-0.tmp", "half a file");
  dir.WriteBytes(".vell-456-1.tmp", "a write in progress");
  dir.WriteBytes("Vgame1.gam", "False\r\n");
  dir.WriteBytes(".vell-notes.txt", "not ours");
  // Two hours old against a limit of one hour. Only .vell-123-0.tmp is both old and named like a
  // temporary, so the count is 1: .vell-456-1.tmp is too young, and the other two are old but have
  // other names.
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
  std::filesystem::last_write_time(dir.Path() / ".vell-123-0.tmp", old);
  std::filesystem::last_write_time(dir.Path() / "Vgame1.gam", old);
  std::filesystem::last_write_time(dir.Path() / ".vell-notes.txt", old);
  EXPECT_EQ(DataDir(dir.Path()).RemoveStaleTemporaries(std::chrono::hours(1)), 1);
  EXPECT_FALSE(dir.Has(".vell-123-0.tmp"));
  EXPECT_TRUE(dir.Has(".vell-456-1.tmp"));
  EXPECT_TRUE(dir.Has("Vgame1.gam"));
  EXPECT_TRUE(dir.Has(".vell-notes.txt"));
}

namespace {

// What a read of an odd file gives: its lines, nothing (no such file), or a
// run-time error whose reason holds the text.
struct OddRead {
  // Has no value both for a missing file and after an error; the error number tells the two apart.
  std::optional<std::vector<std::string>> lines;
  int error = 0;
  std::string reason;
};

OddRead ReadOdd(const DataDir& files, std::string_view name, Links links) {
  OddRead read;
  try {
    // At most 35 lines of at most 255 characters each, the limits on which the expected lines of
    // the table are built.
    read.lines = files.ReadLinesIfExists(name, LineLimits{35, 255}, links);
  } catch (const RunTimeError& error) {
    read.error = error.Number();
    read.reason = error.Reason();
    EXPECT_EQ(error.File(), name);
  }
  return read;
}

// The bytes this process has read so far, as the kernel counts them.
std::uint64_t BytesRead() {
  // The file holds pairs of a key and a number, read one pair at a time. The rchar count covers
  // what read calls return, also from the page cache, so a file just written counts too. The
  // result is 0 where the file cannot be read.
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

std::string TenMegabytes() {
  std::string content;
  // With its line end a line is 100 bytes, so the content comes to exactly 10,000,000 bytes in
  // 100,000 lines.
  const std::string line = std::string(98, '7') + "\r\n";
  while (content.size() < 10'000'000) content += line;
  return content;
}

}  // namespace

TEST(DataDir, OddFilesInADataFilesPlaceAreReadWithinLimitsOrRefusedAtOnce) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> make;  // makes "Vgame1.gam"
    // What a reader that refuses links and one that follows them get: the
    // lines, or the reason of run-time error 5 (empty for "no such file").
    std::variant<Lines, std::string> refused;
    std::variant<Lines, std::string> followed;
  };
  std::string binary;
  // 7919 is odd, so each run of 256 bytes holds every byte value once. Ctrl-Z (26) first comes at
  // i = 134, before any line feed, and ends the content there: the expected result is one line of
  // 134 bytes.
  for (int i = 0; i < 5000; ++i) binary += static_cast<char>((i * 7919) % 256);
  const std::string ten_megabytes = TenMegabytes();
  const Lines first_lines(35, std::string(98, '7'));
  const Lines binary_lines = [&] {
    Lines lines = SplitLines(binary);
    lines.resize(std::min<std::size_t>(lines.size(), 35));
    for (auto& line : lines) line.resize(std::min<std::size_t>(line.size(), 255));
    return lines;
  }();
  const auto write = [](std::string content) {
    // The inner function keeps its own copy of the content, because it is called long after the
    // parameter is gone.
    return [content](const TempDir& dir) { dir.WriteBytes("Vgame1.gam", content); };
  };
  const auto link_to = [](std::string target) {
    return [target](const TempDir& dir) { std::filesystem::create_symlink(target, dir.Path() / "Vgame1.gam"); };
  };
  // Lies outside the directory under test and must live until the loop over the cases is done,
  // since one link points into it.
  TempDir elsewhere;
  elsewhere.WriteLines("secret.txt", {"not for callers"});
  // For anything but a link both readers get the same. For a link, the one that refuses names the
  // link itself, while the one that follows goes by the target: its lines, its kind, or no such
  // file when it dangles.
  const std::vector<Case> cases = {
      {"empty", write(""), Lines{}, Lines{}},
      {"one huge line", write(std::string(3'000'000, 'x')), Lines{std::string(255, 'x')}, Lines{std::string(255, 'x')}},
      {"8 GiB with a hole",
       [](const TempDir& dir) {
         dir.WriteBytes("Vgame1.gam", "");
         // The added length is a hole that reads as zero bytes without a line end, so the result
         // is a single line cut to 255 of them. The wide type is needed because 8 << 30 does not
         // fit an int.
         std::filesystem::resize_file(dir.Path() / "Vgame1.gam", std::uintmax_t{8} << 30);
       },
       Lines{std::string(255, '\0')}, Lines{std::string(255, '\0')}},
      {"10 MB", write(ten_megabytes), first_lines, first_lines},
      {"binary", write(binary), binary_lines, binary_lines},
      {"a directory", [](const TempDir& dir) { std::filesystem::create_directory(dir.Path() / "Vgame1.gam"); },
       "not a regular file: a directory", "not a regular file: a directory"},
      {"a FIFO", [](const TempDir& dir) { ASSERT_EQ(::mkfifo((dir.Path() / "Vgame1.gam").c_str(), 0644), 0); },
       "not a regular file: a FIFO", "not a regular file: a FIFO"},
      {"a dangling link", link_to("/nonexistent-vell-target"), "not a regular file: a symbolic link", ""},
      {"a link to a regular file elsewhere", link_to((elsewhere.Path() / "secret.txt").string()),
       "not a regular file: a symbolic link", Lines{"not for callers"}},
      {"a link to an endless device", link_to("/dev/zero"), "not a regular file: a symbolic link",
       "not a regular file: a character device"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    c.make(dir);
    const DataDir files(dir.Path());
    const std::pair<Links, const std::variant<Lines, std::string>*> readers[] = {{Links::Refused, &c.refused},
                                                                                 {Links::Followed, &c.followed}};
    for (const auto& [links, expected] : readers) {
      const char* how = links == Links::Refused ? "refusing links" : "following links";
      // 35 full lines are 9 KB: one read of the file, not the whole file.
      const std::uint64_t read_before = BytesRead();
      // Must return at once for the FIFO too: nobody writes to it, so a plain blocking open for
      // reading would never come back.
      const OddRead read = ReadOdd(files, "vgame1.gam", links);
      // The ceiling of 1 MiB leaves room for what BytesRead itself reads and is still far below
      // the 10 MB file.
      EXPECT_LT(BytesRead() - read_before, 1U << 20) << c.name << ", " << how;
      if (const auto* lines = std::get_if<Lines>(expected)) {
        EXPECT_EQ(read.error, 0) << c.name << ", " << how << ": " << read.reason;
        EXPECT_EQ(read.lines, *lines) << c.name << ", " << how;
      } else if (const auto& reason = std::get<std::string>(*expected); reason.empty()) {
        EXPECT_EQ(read.error, 0) << c.name << ", " << how;
        EXPECT_EQ(read.lines, std::nullopt) << c.name << ", " << how;
      } else {
        EXPECT_EQ(read.error, 5) << c.name << ", " << how;
        EXPECT_EQ(read.reason, reason) << c.name << ", " << how;
      }
    }
    // Exists follows links and counts only regular files: true for the link to secret.txt, false
    // for the directory, the FIFO, the dangling link and the device.
    const bool regular_behind = std::holds_alternative<Lines>(c.followed);
    EXPECT_EQ(files.Exists("Vgame1.gam"), regular_behind) << c.name;
  }
}

TEST(DataDir, WholeFileReadsStopAtTheirLimit) {
  TempDir dir;
  dir.WriteBytes("big.jnl", TenMegabytes());
  const DataDir files(dir.Path());
  // Holds only while kWholeFileLimit is no more than the file's 10,000,000 bytes; likewise
  // kTextFileLimits.lines below must not exceed its 100,000 lines.
  EXPECT_EQ(files.Read("big.jnl").size(), kWholeFileLimit);
  EXPECT_EQ(files.ReadIfExists("big.jnl", 100, Links::Refused)->size(), 100U);
  EXPECT_EQ(files.ReadLines("big.jnl").size(), kTextFileLimits.lines);
}
