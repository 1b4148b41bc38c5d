// A game file as the door loads it: any bytes that can stand in a
// "Vgame<n>.gam" (a crash, another program, a hand edit). Loading either
// gives a record or the run-time error 106 of a number line that holds no
// number. A loaded record saves as a whole file that loads back as the same
// record (but for the date), and whose 35 lines each stay one line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/run_time_error.h"
#include "common/text_file.h"
#include "door/store/game_file.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = SplitLines(content);

  const GameHead head = ParseGameHead(lines);
  FUZZ_REQUIRE(head.TurnPlayer.size() <= kNameLength && head.PlayerX.size() <= kNameLength &&
          head.PlayerO.size() <= kNameLength);

  GameRecord game;
  try {
    game = ParseGameLines(lines, "Vgame1.gam");
  } catch (const RunTimeError& error) {
    FUZZ_REQUIRE(error.Number() == 106);
    return 0;
  }
  FUZZ_REQUIRE(game.TurnPlayer.size() <= kNameLength && game.PlayerX.size() <= kNameLength &&
          game.PlayerO.size() <= kNameLength);
  FUZZ_REQUIRE(game.PlayerX == head.PlayerX && game.PlayerO == head.PlayerO && game.TurnPlayer == head.TurnPlayer);

  const Date today{1992, 9, 14};
  const std::vector<std::string> saved = GameLines(game, today);
  FUZZ_REQUIRE(saved.size() == 35);
  const std::vector<std::string> reread = SplitLines(JoinLines(saved));
  FUZZ_REQUIRE(reread == saved);
  GameRecord again = ParseGameLines(reread, "Vgame1.gam");
  FUZZ_REQUIRE(again.LastPlayed == "9/14/1992");
  again.LastPlayed = game.LastPlayed;
  FUZZ_REQUIRE(again == game);
  return 0;
}
