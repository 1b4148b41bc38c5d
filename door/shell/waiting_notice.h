// "vellgame --waiting": the one line a BBS shows at log-on when games wait
// for the caller's turn, and nothing when none does.
#pragma once

#include <string>
#include <vector>

#include "common/data_dir.h"
#include "door/kit/door.h"

// "Backgammon: it is your turn in game 3.", "... in games 1 and 3.",
// "... in games 1, 3 and 7." for the numbers in their order; empty text for
// no game.
[[nodiscard]] std::string WaitingNotice(const std::vector<int>& games);

// Writes the caller's line (and its CR LF) when a game waits for their
// turn: no clear screen, no title, no key wait, no file changed.
void ShowWaitingNotice(Door& door, const DataDir& files);
