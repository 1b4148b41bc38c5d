// A whole door run in memory for tests: a temporary data directory, the
// scripted caller, a fake clock, scripted dice and the session.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/data_dir.h"
#include "door/kit/door.h"
#include "door/play/dice.h"
#include "door/session.h"
#include "tests/support/screen_bytes.h"
#include "tests/support/scripted_channel.h"

// A fresh directory under the system's temporary directory, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Writes a file whose lines end with CR LF.
  void WriteLines(std::string_view name, const std::vector<std::string>& lines) const;
  // Writes bytes as they are.
  void WriteBytes(std::string_view name, std::string_view bytes) const;
  // The file's lines (CR LF or LF); fails the test when it is missing.
  std::vector<std::string> ReadLines(std::string_view name) const;
  std::string ReadBytes(std::string_view name) const;
  bool Has(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

class ScriptedDice final : public DiceSource {
 public:
  ScriptedDice(std::initializer_list<std::pair<int, int>> throws) : throws_(throws) {}
  void Add(int die1, int die2) { throws_.emplace_back(die1, die2); }
  Roll Throw() override;

 private:
  std::vector<std::pair<int, int>> throws_;
  std::size_t next_ = 0;
};

struct TestDoor {
  explicit TestDoor(std::string first = "JOHN", std::string last = "SMITH", DoorSettings settings = {});

  TempDir dir;
  FakeClock clock;
  ScriptedChannel caller{clock};
  DataDir files{dir.Path()};
  Door door;
  ScriptedDice dice{};
  Session session;
};
