// A game file and its history "Vgame<N>.his" from any bytes, replayed for
// "vellgame --export": the replay never fails; a history that does not lead
// to the game gives no match file, and one that does gives a match file of
// CR LF lines, each within 79 columns, that starts with its header and
// holds no control character.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/run_time_error.h"
#include "common/text_file.h"
#include "door/store/game_file.h"
#include "door/store/match_file.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string game_file = input.ConsumeRandomLengthString(2000);
  const std::string history = input.ConsumeRemainingBytesAsString();

  GameRecord game;
  try {
    game = ParseGameLines(SplitLines(game_file, kGameFileLimits), "Vgame1.gam");
  } catch (const RunTimeError& error) {
    FUZZ_REQUIRE(error.Number() == 106);
    return 0;
  }
  const ReplayedHistory replayed = ReplayHistory(game, history);
  if (!replayed.leads_to_game) {
    FUZZ_REQUIRE(replayed.match_file.empty());
    return 0;
  }
  FUZZ_REQUIRE(replayed.match_file.rfind(" 0 point match\r\n\r\n Game 1\r\n", 0) == 0);
  FUZZ_REQUIRE(replayed.match_file.ends_with("\r\n"));
  const std::vector<std::string> lines = SplitLines(replayed.match_file);
  FUZZ_REQUIRE(JoinLines(lines) == replayed.match_file);
  for (const std::string& line : lines) {
    FUZZ_REQUIRE(line.size() <= 79);
    for (const char c : line) FUZZ_REQUIRE(static_cast<unsigned char>(c) >= 32 && c != 127);
  }
  return 0;
}
