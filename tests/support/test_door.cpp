/*
 * Gives each test a real directory that goes away with its object, dice that fall as scripted, and
 * a door joined to both. File contents pass through the byte functions, with the line functions
 * joining or splitting around them. The session starts on a fixed date, so results do not depend
 * on the day.
 */
#include "tests/support/test_door.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "common/text_file.h"

TempDir::TempDir() {
  // mkdtemp overwrites the six X's in place, so path_ is taken from pattern only afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "vell-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code remove_all reports failure without throwing, which a destructor must not
  // do.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::WriteLines(std::string_view name, const std::vector<std::string>& lines) const {
  WriteBytes(name, JoinLines(lines));
}

void TempDir::WriteBytes(std::string_view name, std::string_view bytes) const {
  std::ofstream out(path_ / std::string(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::ReadBytes(std::string_view name) const {
  std::ifstream in(path_ / std::string(name), std::ios::binary);
  EXPECT_TRUE(in.good()) << "missing file " << name;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::vector<std::string> TempDir::ReadLines(std::string_view name) const { return SplitLines(ReadBytes(name)); }

bool TempDir::Has(std::string_view name) const { return std::filesystem::exists(path_ / std::string(name)); }

Roll ScriptedDice::Throw() {
  // Running out of throws is an error, so an unplanned roll cannot pass unnoticed.
  if (next_ >= throws_.size()) throw std::runtime_error("ScriptedDice: no throw left");
  const auto [first, second] = throws_[next_++];
  return Roll::Of(first, second);
}

TestDoor::TestDoor(std::string first, std::string last, DoorSettings settings)
    : door(caller, clock, files, settings), session{door, files, dice, Date{1992, 9, 14}} {
  door.first_name = std::move(first);
  door.last_name = std::move(last);
  door.door_name = "Backgammon V1.0";
}
