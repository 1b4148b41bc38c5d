// The history of a game "Vgame<N>.his" and the kept roll "Vgame<N>.rol" from
// any bytes: reading never fails; a line that reads as a turn is written back
// as exactly that line, the "Last turn:" text of it fits 79 columns for any
// name of at most 30 characters, and a history with a turn added tells that
// turn last; a side file that reads as a kept roll for the game file is
// exactly the file that the roll and the game file give.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "door/play/kept_roll.h"
#include "door/play/turn_history.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string name = input.ConsumeRandomLengthString(30);
  const std::string game_file = input.ConsumeRandomLengthString(1000);
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  for (const std::string& line : SplitLines(bytes)) {
    const auto turn = ParseTurnLine(line);
    if (!turn) continue;
    FUZZ_REQUIRE(FormatTurnLine(*turn) == line);
    FUZZ_REQUIRE(turn->dice.Die2 >= turn->dice.Die1 && turn->dice.Die1 >= 1 && turn->dice.Die2 <= 6);
    FUZZ_REQUIRE(turn->moves.size() <= 4);
    const std::string told = LastTurnText(*turn, name);
    FUZZ_REQUIRE(told.size() <= 79 && told.rfind("Last turn: ", 0) == 0);
    FUZZ_REQUIRE(LastTurn(AppendTurn(bytes, *turn)) == turn);
  }
  if (const auto last = LastTurn(bytes)) FUZZ_REQUIRE(ParseTurnLine(FormatTurnLine(*last)) == last);

  if (const auto kept = ReadKeptRoll(bytes, game_file)) {
    FUZZ_REQUIRE(kept->roll.Die1 >= 1 && kept->roll.Die1 <= kept->roll.Die2 && kept->roll.Die2 <= 6);
    FUZZ_REQUIRE(FormatKeptRoll(*kept, game_file) == bytes);
  }
  return 0;
}
