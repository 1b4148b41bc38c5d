#include "door/shell/select_game.h"

#include <optional>

#include "common/pc_colours.h"
#include "door/shell/scan_status.h"
#include "door/store/game_file.h"
#include "door/store/turn_side_files.h"
#include "door/turn/board_screen.h"
#include "door/turn/computer_turn.h"
#include "door/turn/last_turn_screen.h"
#include "door/turn/turn.h"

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
  if (game_number) loaded = LoadGameIfThere(session.files, *game_number);
  if (!loaded) {
    door.DoorWriteLine();
    door.DoorWrite(" That game does not exist!");
    door.DoorReadKey();
    return;
  }
  // A computer turn left waiting (the call ended between the caller's turn
  // and the computer's) is played before the board is shown.
  if (IsComputersTurn(session.computer, *loaded)) {
    if (auto played = PlayComputerTurn(session, *game_number, &*loaded)) loaded = std::move(played->game);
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
      TurnCommit commit = TakeTurn(session, game, *game_number);
      std::optional<PlayerStatus> status = std::move(commit.status);
      // In a game against the computer its turn follows at once, in a
      // change of its own.
      const GameRecord* saved = commit.saved == TurnSaved::Done ? &commit.game : nullptr;
      if (session.computer.On()) {
        if (auto played = PlayComputerTurn(session, *game_number, saved)) {
          ShowComputerTurn(session, *played);
          status = std::move(played->status);
        }
      }
      TakeStatus(session, std::move(status));
    } else {
      door.DoorWriteLine("No");
    }
    return;
  }
  door.DoorWrite("Hit any key to continue...");
  door.DoorReadKey();
}
