// The caller's status summary: the player name, the score, the finished
// count and the lists of games the main menu shows.
#pragma once

#include "door/session.h"

// The player name of the kit's first and last name: "FIRST LAST", or "FIRST"
// when the last name is empty, cut to 30 characters.
std::string MakePlayerName(const std::string& first_name, const std::string& last_name);

// Sets session.PlayerName, session.PlayerScore and session.status.
void ScanStatus(Session& session);
