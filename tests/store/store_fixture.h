// Small data directories for the game store's tests: an index, game files in
// each of their states, a score file, and a caller whose key waits can be
// watched.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "door/kit/door.h"
#include "door/store/game_file.h"
#include "tests/support/test_door.h"

inline std::string Fg(int colour) { return ForegroundSequence(colour); }

// The 11 lines of a game waiting for its second player.
inline std::vector<std::string> WaitingGame(const std::string& x, const std::string& date = "9/14/1992") {
  return {"False", date, "", x, "", "1", "False", "0", "0", "0", "0"};
}

// A game in play with the start position.
inline std::vector<std::string> PlayingGame(const std::string& x, const std::string& o, const std::string& turn,
                                            const std::string& date = "9/14/1992") {
  auto lines = JoinedGameLines(x, o, Date{1992, 9, 14});
  lines[1] = date;
  lines[2] = turn;
  return lines;
}

inline std::vector<std::string> FinishedGame(const std::string& x, const std::string& o,
                                             const std::string& date = "9/14/1992") {
  auto lines = PlayingGame(x, o, "", date);
  lines[0] = "True";
  lines[9] = "15";
  return lines;
}

class StoreTest : public ::testing::Test {
 protected:
  StoreTest() { t.session.PlayerName = "JOHN SMITH"; }

  void Index(const std::vector<std::string>& lines) { t.dir.WriteLines("Vellgame.gam", lines); }
  std::vector<std::string> IndexNow() { return t.dir.ReadLines("Vellgame.gam"); }
  void Game(int number, const std::vector<std::string>& lines) { t.dir.WriteLines(GameFileName(number), lines); }
  std::vector<std::string> GameNow(int number) { return t.dir.ReadLines(GameFileName(number)); }
  bool HasGame(int number) { return t.dir.Has(GameFileName(number)); }
  void Scores(const std::vector<std::string>& lines) { t.dir.WriteLines("Vellgame.sco", lines); }

  TestDoor t;
};

// True when no process holds the data-directory lock at this moment.
bool LockIsFree(const std::filesystem::path& dir);

// A caller over the scripted one that runs a check before each key reaches
// the door: that the lock is free while the door waits, and what another
// node does meanwhile.
class WatchedCaller final : public Channel {
 public:
  explicit WatchedCaller(ScriptedChannel& inner) : inner_(inner) {}

  void Send(std::string_view bytes) override { inner_.Send(bytes); }
  void SendLocal(std::string_view bytes) override { inner_.SendLocal(bytes); }
  void Flush() override { inner_.Flush(); }
  std::optional<InputEvent> Read(std::chrono::milliseconds timeout) override;

  // Runs before every key, with the number of the key (from 1).
  std::function<void(int)> before_key;
  // The next key is key 1 again.
  void CountKeysAgain() { keys_ = 0; }

 private:
  ScriptedChannel& inner_;
  int keys_ = 0;
};

// A door run over a WatchedCaller in the data directory of a StoreTest.
struct WatchedDoor {
  explicit WatchedDoor(TestDoor& base, std::string first = "JOHN", std::string last = "SMITH");

  WatchedCaller caller;
  Door door;
  Session session;
};

// A StoreTest whose door runs over a WatchedCaller that checks, before every
// key, that nobody holds the data-directory lock while the door waits;
// meanwhile(k) runs before the k-th key, as another node would act between
// two keys.
class LockWatchedTest : public StoreTest {
 protected:
  LockWatchedTest() {
    Scores({});
    w.caller.before_key = [this](int key) {
      EXPECT_TRUE(LockIsFree(t.dir.Path())) << "lock held while waiting for key " << key;
      if (meanwhile) meanwhile(key);
    };
  }

  WatchedDoor w{t};
  std::function<void(int)> meanwhile;
};

// The first screens of "Start A New Game": its question and the sorting line.
inline const std::string kStartAsk = kCallerClear + "\r\n\r\n" + Fg(14) +
                                     "Before Starting A New Game.  Please Make Sure That There Are No Games\r\n"
                                     "Waiting For Players!  Do You Still Want To Continue (y/N) ";
inline const std::string kStartSorting = "\r\n" + Fg(12) + "Sorting Game Database.....\r\n";
