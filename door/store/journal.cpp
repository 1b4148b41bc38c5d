/*
 * Turns a list of file writes and erasures into one self-checking run of bytes, and back.
 * EncodeJournal puts the entries between a header and an end line that carries their count and a
 * sum over everything before it. DecodeJournal walks the same layout with a Reader and hands out
 * entries only once that end line has matched, so a journal cut short yields nothing rather than
 * its first entries. The two functions must change together.
 */
#include "door/store/journal.h"

#include <charconv>
#include <cstdint>

namespace {

constexpr std::string_view kHeader = "Vellgame journal 1\r\n";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kLongestName = 255;
constexpr int kSumDigits = 16;

std::uint64_t Fnv1a64(std::string_view bytes) {
  std::uint64_t sum = 14695981039346656037ULL;
  // The cast keeps bytes above 127 from being sign-extended into the upper bits of the sum.
  for (const char c : bytes) {
    sum ^= static_cast<unsigned char>(c);
    sum *= 1099511628211ULL;
  }
  return sum;
}

std::string Hex16(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(kSumDigits, '0');
  // Fills from the last digit backwards, so small values keep their leading zeros: 0x1F gives
  // fourteen zeros and then "1f".
  for (int i = kSumDigits - 1; i >= 0; --i) {
    text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    value >>= 4;
  }
  return text;
}

// Decimal digits only, as the journal writes them.
std::optional<std::size_t> Count(std::string_view text) {
  // Twelve digits at most, which with a 64-bit size_t also keeps the additions in Reader::Bytes
  // from wrapping.
  if (text.empty() || text.size() > 12) return std::nullopt;
  std::size_t value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits followed by anything else, as in "12x", are refused rather than read as 12.
  if (error != std::errc() || stop != text.data() + text.size()) return std::nullopt;
  return value;
}

// Reads the journal from the front; every reader step fails with a reason.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes) {}

  // The next line without its CR LF; nullopt when no CR LF follows.
  std::optional<std::string_view> Line() {
    const auto end = rest_.find(kLineEnd);
    if (end == std::string_view::npos) return std::nullopt;
    const auto line = rest_.substr(0, end);
    rest_.remove_prefix(end + kLineEnd.size());
    return line;
  }

  // The next count bytes and the CR LF after them.
  std::optional<std::string_view> Bytes(std::size_t count) {
    // The size test comes first, so substr never starts past the end. On failure nothing is
    // consumed.
    if (rest_.size() < count + kLineEnd.size() || rest_.substr(count, kLineEnd.size()) != kLineEnd) {
      return std::nullopt;
    }
    const auto bytes = rest_.substr(0, count);
    rest_.remove_prefix(count + kLineEnd.size());
    return bytes;
  }

  std::size_t Left() const { return rest_.size(); }

 private:
  // A view of the caller's bytes, as are the results of Line and Bytes; DecodeJournal copies what
  // it keeps into strings.
  std::string_view rest_;
};

std::optional<std::vector<JournalEntry>> Damaged(std::string& damage, std::string reason) {
  damage = std::move(reason);
  return std::nullopt;
}

}  // namespace

bool IsJournalFileName(std::string_view name) {
  if (name.empty() || name.size() > kLongestName || name == "." || name == "..") return false;
  for (const char c : name) {
    // Compared as unsigned, so bytes above 127 pass instead of counting as negative and falling
    // under the blank.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte == '/' || byte == 127) return false;
  }
  // Ignores ASCII case, so "VELLGAME.JNL" is refused as well as the exact spelling.
  const auto same = [name](std::string_view other) {
    if (name.size() != other.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
      const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
      if (lower(name[i]) != lower(other[i])) return false;
    }
    return true;
  };
  return !same(kJournalName) && !same("Vellgame.lck");
}

std::string EncodeJournal(const std::vector<JournalEntry>& entries) {
  std::string bytes(kHeader);
  for (const auto& entry : entries) {
    if (entry.kind == JournalEntry::Kind::Write) {
      // The length goes in front because the contents may themselves hold CR LF or text like "end
      // "; contents "abc" are stored as length 3, CR LF, abc, CR LF. Names are not checked here,
      // and one that IsJournalFileName refuses makes a journal that DecodeJournal rejects.
      bytes += "write " + entry.name + " " + std::to_string(entry.content.size()) + "\r\n";
      bytes += entry.content;
      bytes += kLineEnd;
    } else {
      bytes += "erase " + entry.name + "\r\n";
    }
  }
  // Taken before the end line is appended, so it covers the header and all entries but not itself.
  const std::uint64_t sum = Fnv1a64(bytes);
  bytes += "end " + std::to_string(entries.size()) + " " + Hex16(sum) + "\r\n";
  return bytes;
}

std::optional<std::vector<JournalEntry>> DecodeJournal(std::string_view bytes, std::string& damage) {
  if (!bytes.starts_with(kHeader)) return Damaged(damage, "not a journal of this door");
  Reader reader(bytes.substr(kHeader.size()));
  std::vector<JournalEntry> entries;
  for (;;) {
    // The reader holds a suffix of bytes, so this difference is the offset where the coming line
    // begins; for the end line it marks where the summed bytes stop.
    const std::size_t line_start = bytes.size() - reader.Left();
    const auto line = reader.Line();
    if (!line) return Damaged(damage, "cut short after " + std::to_string(entries.size()) + " entries");
    if (line->starts_with("end ")) {
      const auto fields = line->substr(4);
      // Without a blank, the whole text goes to Count and the npos test below rejects the line
      // before blank is used again.
      const auto blank = fields.find(' ');
      const auto count = Count(fields.substr(0, blank));
      if (blank == std::string_view::npos || !count || *count != entries.size()) {
        return Damaged(damage, "the entry count does not match");
      }
      if (fields.substr(blank + 1) != Hex16(Fnv1a64(bytes.substr(0, line_start)))) {
        return Damaged(damage, "the sum does not match");
      }
      if (reader.Left() != 0) return Damaged(damage, "bytes after the end line");
      return entries;
    }
    JournalEntry entry;
    if (line->starts_with("erase ")) {
      entry.kind = JournalEntry::Kind::Erase;
      entry.name = std::string(line->substr(6));
    } else if (line->starts_with("write ")) {
      const auto fields = line->substr(6);
      // The last blank splits off the length, so a name containing blanks stays whole and is then
      // refused by the name check.
      const auto blank = fields.rfind(' ');
      const auto length = blank == std::string_view::npos ? std::nullopt : Count(fields.substr(blank + 1));
      if (!length) return Damaged(damage, "a write line without its length");
      entry.name = std::string(fields.substr(0, blank));
      const auto content = reader.Bytes(*length);
      if (!content) return Damaged(damage, "the contents of " + entry.name + " are cut short");
      entry.content = std::string(*content);
    } else {
      return Damaged(damage, "a line that is no entry");
    }
    if (!IsJournalFileName(entry.name)) return Damaged(damage, "a file name that is not a plain name");
    entries.push_back(std::move(entry));
  }
}
