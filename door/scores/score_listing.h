// The score listing of main-menu key "7": the score file a screen at a time,
// 40 players to a screen in two columns of 20, the higher places on the left.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "door/kit/door.h"
#include "door/session.h"
#include "door/store/score_file.h"

constexpr std::size_t kScorePageRows = 20;
constexpr std::size_t kScorePageSlots = 2 * kScorePageRows;

// One screen of the listing: slot r of the left column, slot r + 20 of the
// right one; a slot with an empty name is empty.
struct ScorePage {
  std::array<ScoreEntry, kScorePageSlots> slots{};
  std::size_t count = 0;  // slots filled, 0 to 40

  bool Full() const { return count == kScorePageSlots; }
  void Add(ScoreEntry entry) { slots[count++] = std::move(entry); }
};

// A piece of a page's text; colour set: the colour it is written in,
// unset: the colour before it goes on.
struct ListingRun {
  std::optional<int> colour;
  std::string text;
  bool ends_line = false;
};

// The page's title and its first `rows` rows (at most 20) as text in the
// listing's colours.
[[nodiscard]] std::vector<ListingRun> ScorePageRuns(const ScorePage& page, std::size_t rows = kScorePageRows);

// Draws the page under its title, empties it and waits for a key.
void ShowScorePage(Door& door, ScorePage& page);

// Shows "Vellgame.sco" 40 entries a screen, each screen waiting for a key;
// an empty file shows nothing and waits for nothing. Writes nothing.
void ViewScores(Session& session);
