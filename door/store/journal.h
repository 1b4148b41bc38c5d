// The journal "Vellgame.jnl": the whole new contents of every file that one
// change writes and the names of the files it erases. Its form, in bytes:
//
//   Vellgame journal 1 CR LF
//   write Vgame3.gam 412 CR LF   then the 412 bytes of the new file, CR LF
//   erase Vgame3.rol CR LF
//   end 2 0123456789abcdef CR LF
//
// one "write" or "erase" line per file in the order they are applied, and a
// last line with the number of entries and the FNV-1a 64-bit sum (16
// lower-case hexadecimal digits) of every byte before "end". A file name is
// a plain name of the data directory: no path, no blank, no control
// character. Everything here works on bytes in memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kJournalName = "Vellgame.jnl";

struct JournalEntry {
  enum class Kind { Write, Erase };
  Kind kind = Kind::Write;
  std::string name;
  std::string content;  // the whole new file; empty for an erasure

  bool operator==(const JournalEntry&) const = default;
};

// True when the name can stand in a journal: not empty, at most 255
// characters, no "/" , blank or control character, not "." or "..", and not
// a name of the journal or the lock file themselves.
[[nodiscard]] bool IsJournalFileName(std::string_view name);

[[nodiscard]] std::string EncodeJournal(const std::vector<JournalEntry>& entries);

// The entries of a whole journal, or nullopt when the bytes are not one
// (a wrong first line, an entry cut short, a bad name, a wrong count or sum,
// bytes after the last line); then damage says what is wrong.
[[nodiscard]] std::optional<std::vector<JournalEntry>> DecodeJournal(std::string_view bytes, std::string& damage);
