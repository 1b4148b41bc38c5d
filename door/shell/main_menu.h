// The main menu: the status summary, the eight commands, the loop.
#pragma once

#include "door/session.h"

// Clears the screen and draws the heading, the status summary of the last
// ScanStatus and the menu, ending with the prompt "Command: ".
void ShowMainMenu(Session& session);

// Draws the menu, reads a key, runs its command, until "8".
void RunMainMenu(Session& session);
