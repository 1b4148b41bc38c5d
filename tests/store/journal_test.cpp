/*
 * Checks the journal, a text form for a list of file writes and erases. EncodeJournal turns
 * entries into bytes, and DecodeJournal gives them back only when the whole text holds together,
 * otherwise no value and a reason in damage. The tests fix the exact form, read it back, damage it
 * in several ways and check which file names an entry may carry.
 */
#include "door/store/journal.h"

#include <gtest/gtest.h>

namespace {

using Kind = JournalEntry::Kind;

const std::vector<JournalEntry> kChange = {
    {Kind::Write, "Vellgame.gam", "0\r\n3\r\nend\r\n"},
    {Kind::Write, "Vgame3.gam", "False\r\n9/14/1992\r\n"},
    {Kind::Write, "Empty.txt", ""},
    {Kind::Erase, "Vgame3.rol", ""},
};

TEST(Journal, WritesTheDocumentedForm) {
  // The 3 counts the bytes of "x\r\n", and one more line end follows the contents. The last line
  // holds the number of entries and a sum.
  EXPECT_EQ(EncodeJournal({{Kind::Write, "A.gam", "x\r\n"}, {Kind::Erase, "B.gam", ""}}),
            "Vellgame journal 1\r\n"
            "write A.gam 3\r\nx\r\n\r\n"
            "erase B.gam\r\n"
            "end 2 d082732cddfdf086\r\n");
}

TEST(Journal, ReadsBackWhatItWrote) {
  std::string damage;
  for (const auto& entries : {kChange, std::vector<JournalEntry>{}}) {
    const auto read = DecodeJournal(EncodeJournal(entries), damage);
    ASSERT_TRUE(read.has_value()) << damage;
    EXPECT_EQ(*read, entries);
  }
  // Contents hold any bytes, lines that look like entries included.
  const std::vector<JournalEntry> tricky = {{Kind::Write, "X", "end 0 0\r\nerase Y\r\n\x1a\0"}};
  // The length in the write line decides where contents stop, so an "end" or "erase" line inside
  // them is plain data.
  EXPECT_EQ(DecodeJournal(EncodeJournal(tricky), damage), tricky);
}

TEST(Journal, AJournalThatIsNotWholeIsDamaged) {
  const std::string whole = EncodeJournal(kChange);
  const auto swapped = [&](std::string from, std::string to) {
    std::string bytes = whole;
    // The text to replace must occur in the journal, since replace throws when find returns npos.
    // Only its first place changes, in a copy that leaves whole intact for the next case.
    bytes.replace(bytes.find(from), from.size(), to);
    return bytes;
  };
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"another header", "Vellgame journal 2\r\n" + whole.substr(20)},
      {"cut before the end line", whole.substr(0, whole.rfind("end "))},
      {"cut inside a content", whole.substr(0, 40)},
      {"cut inside the end line", whole.substr(0, whole.size() - 3)},
      {"a byte of a content changed", swapped("9/14/1992", "9/15/1992")},
      {"a length changed", swapped("Vgame3.gam 18", "Vgame3.gam 17")},
      {"an entry too many counted", swapped("end 4", "end 5")},
      {"bytes after the end", whole + "x"},
      {"no entry", swapped("erase Vgame3.rol", "remove Vgame3.rol")},
  };
  for (const auto& c : cases) {
    std::string damage;
    EXPECT_FALSE(DecodeJournal(c.bytes, damage).has_value()) << c.name;
    EXPECT_FALSE(damage.empty()) << c.name;
  }
}

TEST(Journal, NamesArePlainNamesOfTheDataDirectory) {
  const struct {
    const char* name;
    bool plain;
  } cases[] = {
      {"Vgame3.gam", true},    {"Vellgame.sco", true},  {"", false},    {".", false},    {"..", false},
      {"../x", false},         {"/etc/passwd", false},  {"a b", false}, {"a\tb", false}, {"a\rb", false},
      {"Vellgame.jnl", false}, {"VELLGAME.LCK", false},
  };
  // A blank is refused because blanks part the fields of an entry line, and slashes and ".."
  // because they lead out of the directory. The journal's own name and VELLGAME.LCK are refused
  // too.
  for (const auto& c : cases) EXPECT_EQ(IsJournalFileName(c.name), c.plain) << c.name;
  // A sum that matches does not make a bad name good.
  std::string damage;
  EXPECT_FALSE(DecodeJournal(EncodeJournal({{Kind::Erase, "../Vgame1.gam", ""}}), damage).has_value());
}

}  // namespace
