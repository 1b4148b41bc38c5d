// The side file of a roll: written for one game file, read back only for
// exactly that game file; stale and damaged files read as no kept roll.
#include "door/play/kept_roll.h"

#include <gtest/gtest.h>

namespace {

constexpr std::string_view kGameFile = "False\r\n9/7/1992\r\nMARY JONES\r\nJOHN SMITH\r\nMARY JONES\r\n2\r\nTrue\r\n";
// Has one answer given and one not asked, so the written form shows both a word and the "-" that
// stands for no answer.
const KeptRoll kRoll{2, 5, {ChallengeAnswer::Yes, ChallengeAnswer::NotAsked}};

TEST(KeptRoll, IsWrittenAsDocumentedAndReadBackForItsGameFile) {
  const std::string side_file = FormatKeptRoll(kRoll, kGameFile);
  // The expected text is spelled out by hand, so a change of the file format fails here even if
  // writer and reader change together. The length line counts the bytes of the game file copy that
  // follows it.
  EXPECT_EQ(side_file,
            "Kept roll\r\n2 5\r\nyes\r\n-\r\n" + std::to_string(kGameFile.size()) + "\r\n" + std::string(kGameFile));
  EXPECT_EQ(ReadKeptRoll(side_file, kGameFile), kRoll);
  // Equal dice must read back, although a larger die before a smaller one is refused as damage
  // further down.
  const KeptRoll doubles{6, 6, {ChallengeAnswer::No, ChallengeAnswer::Yes}};
  EXPECT_EQ(ReadKeptRoll(FormatKeptRoll(doubles, kGameFile), kGameFile), doubles);
  EXPECT_EQ(RollFileName(7), "Vgame7.rol");
}

TEST(KeptRoll, BelongsOnlyToTheExactGameFile) {
  const std::string side_file = FormatKeptRoll(kRoll, kGameFile);
  std::string other(kGameFile);
  // Index 9 is the day: "False" and its line end fill 0 to 6, then come "9" and "/". The length
  // stays the same, so comparing lengths alone would not notice this change.
  other[9] = '8';  // another date: the turn was taken since
  // The other variants are longer by a line end, shorter by the first character, empty, and longer
  // by one end-of-file byte.
  for (const std::string& game_file : {other, std::string(kGameFile) + "\r\n", std::string(kGameFile.substr(1)),
                                       std::string(), std::string(kGameFile) + "\x1a"}) {
    EXPECT_FALSE(ReadKeptRoll(side_file, game_file)) << game_file;
  }
}

TEST(KeptRoll, DamagedFilesDoNotRead) {
  const std::string whole = FormatKeptRoll(kRoll, kGameFile);
  const std::string copy_length = std::to_string(kGameFile.size());
  const std::string game(kGameFile);
  const std::string damaged[] = {
      "",
      whole.substr(0, whole.size() - 1),
      whole.substr(0, 20),
      "Kept roll\n2 5\nyes\n-\n" + copy_length + "\n" + game,
      "kept roll\r\n2 5\r\nyes\r\n-\r\n" + copy_length + "\r\n" + game,
      "Kept roll\r\n5 2\r\nyes\r\n-\r\n" + copy_length + "\r\n" + game,
      "Kept roll\r\n0 5\r\nyes\r\n-\r\n" + copy_length + "\r\n" + game,
      "Kept roll\r\n2 7\r\nyes\r\n-\r\n" + copy_length + "\r\n" + game,
      "Kept roll\r\n2  5\r\nyes\r\n-\r\n" + copy_length + "\r\n" + game,
      "Kept roll\r\n2 5\r\nY\r\n-\r\n" + copy_length + "\r\n" + game,
      "Kept roll\r\n2 5\r\nyes\r\nmaybe\r\n" + copy_length + "\r\n" + game,
      "Kept roll\r\n2 5\r\nyes\r\n-\r\n-" + copy_length + "\r\n" + game,
      "Kept roll\r\n2 5\r\nyes\r\n-\r\n99999999999\r\n" + game,
      "\x1a\xff\xfe binary garbage \r\n\r\n\r\n\r\n\r\n" + game,
      // What a power loss can leave of an unflushed file: its length in zeros.
      std::string(whole.size(), '\0'),
  };
  for (const std::string& side_file : damaged) EXPECT_FALSE(ReadKeptRoll(side_file, kGameFile)) << side_file;
}

}  // namespace
