#include "door/shell/select_game.h"

#include <optional>

#include "common/pc_colours.h"
#include "common/run_time_error.h"
#include "door/shell/scan_status.h"
#include "door/store/game_file.h"
#include "door/store/turn_side_files.h"
#include "door/turn/board_screen.h"
#include "door/turn/computer_turn.h"
#include "door/turn/last_turn_screen.h"
#include "door/turn/turn.h"

namespace {

// The game, or nullopt when another node removed its file since the check.
std::optional<GameRecord> LoadGameIfExists(const DataDir& files, int game_number) {
  try {
    return LoadGame(files, game_number);
  } catch (const RunTimeError& error) {
    if (error.Number() == static_cast<int>(RunTimeCode::FileNotFound)) return std::nullopt;
    throw;
  }
}

}  // namespace

void SelectGame(Session& session) {
  Door& door = session.door;
  const DiceFaces faces = BlankDiceFaces();
  door.DoorWriteLine();
  door.DoorWrite(" Select which game: ");
  const std::string answer = door.DoorReadLine();
  if (answer.empty()) return;
  // The answer becomes part of a file name: only a game number written as
  // the game files write it can name one.
  const std::optional<int> game_number = TypedGameNumber(answer);
  std::optional<GameRecord> loaded;
  if (game_number && session.files.Exists(GameFileName(*game_number))) {
    loaded = LoadGameIfExists(session.files, *game_number);
  }
  if (!loaded) {
    door.DoorWriteLine();
    door.DoorWrite(" That game does not exist!");
    door.DoorReadKey();
    return;
  }
  // A computer turn left waiting (the call ended between the caller's turn
  // and the computer's) is played before the board is shown.
  if (IsComputersTurn(session.computer, *loaded) && PlayComputerTurn(session, *game_number)) {
    loaded = LoadGameIfExists(session.files, *game_number);
    if (!loaded) return;
  }
  GameRecord& game = *loaded;
  DrawBoard(door, game, faces);
  if (const auto last_turn = ReadLastTurn(session.files, *game_number)) WriteLastTurn(door, game, *last_turn);
  door.DoorWriteLine();
  if (session.PlayerName == game.TurnPlayer) {
    door.DoorSetForeground(kMagenta);
    door.DoorWrite("Do you want to take your turn now? ");
    const unsigned char key = door.DoorReadKey();
    if (key == 'Y' || key == 'y') {
      door.DoorWriteLine("Yes!");
      TakeTurn(session, game, *game_number);
      // In a game against the computer its turn follows at once, in a
      // transaction of its own.
      if (session.computer.On()) {
        if (const auto plan = PlayComputerTurn(session, *game_number)) ShowComputerTurn(session, *plan);
      }
      ScanStatus(session);
    } else {
      door.DoorWriteLine("No");
    }
    return;
  }
  door.DoorWrite("Hit any key to continue...");
  door.DoorReadKey();
}
