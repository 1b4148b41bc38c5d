// The control file as each of its three readers takes it: the kit's reader,
// the door's game limits and the setup program's settings. None may crash;
// the kit keeps its values in their ranges; and what the setup program
// writes from the settings it read reads back as the same settings.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/control_settings.h"
#include "common/text_file.h"
#include "door/kit/door_start.h"
#include "door/kit/kit_control.h"
#include "door/store/read_limits.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = SplitLines(content);

  try {
    const KitSettings kit = ReadKitControl(lines);
    FUZZ_REQUIRE(kit.max_time >= 0 && kit.max_time <= 65535);
    FUZZ_REQUIRE(kit.com_port >= 0 && kit.com_port <= 255);
    FUZZ_REQUIRE(kit.stat_fore >= 0 && kit.stat_fore <= 255 && kit.stat_back >= 0 && kit.stat_back <= 255);
    FUZZ_REQUIRE(kit.sysop_first.size() <= kKitValueLimit && kit.sysop_last.size() <= kKitValueLimit &&
            kit.bbs_name.size() <= kKitValueLimit);
  } catch (const KitStartError& error) {
    // "ERROR: Invalid parameter": the defined answer to a bad BBSTYPE or STATUS.
    FUZZ_REQUIRE(error.ExitCode() == 0 && error.Bells());
  }

  (void)ParseLimits(lines);

  ControlSettings settings;
  SetDefaultSettings(settings);
  ApplyControlLines(lines, settings);
  const std::vector<std::string> written = ControlLines(settings);
  FUZZ_REQUIRE(written.size() == 16);
  ControlSettings again;
  SetDefaultSettings(again);
  ApplyControlLines(SplitLines(JoinLines(written)), again);
  FUZZ_REQUIRE(again == settings);
  // The door's limits read from the setup program's file are its numbers.
  const GameLimits limits = ParseLimits(SplitLines(JoinLines(written)));
  FUZZ_REQUIRE(limits.MaxDays == settings.MaxDays && limits.MaxGames == settings.MaxGames);
  return 0;
}
