// The journal "Vellgame.jnl" from any bytes: it reads whole or not at all.
// A journal that reads names only plain file names, and written again it
// reads as the same entries.

#include <cstdint>
#include <string>
#include <string_view>

#include "door/store/journal.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string damage;
  const auto entries = DecodeJournal(bytes, damage);
  if (!entries) {
    FUZZ_REQUIRE(!damage.empty());
    return 0;
  }
  for (const auto& entry : *entries) FUZZ_REQUIRE(IsJournalFileName(entry.name));
  std::string again;
  FUZZ_REQUIRE(DecodeJournal(EncodeJournal(*entries), again) == entries);
  return 0;
}
