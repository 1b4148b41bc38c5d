/*
 * Builds one sentence from the sorted list GamesOnTurn returns and sends it to the door, or sends
 * nothing when the text is empty.
 */
#include "door/shell/waiting_notice.h"

#include "door/store/game_changes.h"

std::string WaitingNotice(const std::vector<int>& games) {
  if (games.empty()) return {};
  std::string text =
      games.size() == 1 ? "Backgammon: it is your turn in game " : "Backgammon: it is your turn in games ";
  for (std::size_t at = 0; at < games.size(); ++at) {
    // With two games the second is already last, so no comma appears.
    if (at > 0) text += at + 1 == games.size() ? " and " : ", ";
    text += std::to_string(games[at]);
  }
  return text + ".";
}

void ShowWaitingNotice(Door& door, const DataDir& files) {
  const std::string notice = WaitingNotice(GamesOnTurn(files, MakePlayerName(door.first_name, door.last_name)));
  if (!notice.empty()) door.DoorWriteLine(notice);
}
