// The win's screen: the congratulation banner and the score sort's line,
// shown once the win is committed.
#pragma once

#include "door/kit/door.h"

// Three empty lines, CONGRATULATIONS! in red block letters, and the
// promise to write the score.
void ShowWinBanner(Door& door);

// Clears the screen, shows the banner and "Sorting Game Scores.....";
// nothing here waits for a key. The win itself (the winner credited in the
// sorted score file, the finished game counted) is the turn's commit.
void RecordWin(Door& door);
