// Every drop-file layout read from bytes a BBS (or anyone who can write to
// its node directory) left behind. A file the kit cannot use is a
// KitStartError; any other end is a finding. What the kit takes from a file
// is normalised: caller names in upper case without control characters, at
// most 30 characters, and a time left that can be meant.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "door/kit/caller_names.h"
#include "door/kit/door_start.h"
#include "door/kit/drop_file.h"
#include "fuzz/fuzz_check.h"

namespace {

bool IsNormalisedName(const std::string& name) {
  if (name.size() > kCallerNameLimit) return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127 || (byte >= 'a' && byte <= 'z')) return false;
  }
  // Trimmed before the cut to 30, so only the front is sure to be no blank.
  return name.empty() || name.front() != ' ';
}

constexpr DropFileType kTypes[] = {
    DropFileType::SfDoors,  DropFileType::DoorSys, DropFileType::PcBoard12, DropFileType::PcBoard14,
    DropFileType::PcBoard,  DropFileType::DorInfo, DropFileType::Chain,     DropFileType::CallInfo,
    DropFileType::InfoBbs,  DropFileType::Jumper,  DropFileType::Door32,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto type = kTypes[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kTypes) - 1)];
  DropFileOptions options;
  options.color1 = input.ConsumeBool();
  const std::string content = input.ConsumeRemainingBytesAsString();

  (void)DropFileTypeOfName(content);
  try {
    const DropFileCall call = ParseDropFile(type, content, DropFileName(type, 1), options);
    FUZZ_REQUIRE(IsNormalisedName(call.first_name) && IsNormalisedName(call.last_name));
    FUZZ_REQUIRE(!call.first_name.empty() || !call.last_name.empty());
    if (call.minutes_left) FUZZ_REQUIRE(*call.minutes_left >= 0 && *call.minutes_left <= kLongestDropFileMinutes);
  } catch (const KitStartError& error) {
    FUZZ_REQUIRE(!error.Text().empty() && error.ExitCode() != 0);
  }
  return 0;
}
