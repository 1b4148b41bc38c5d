#include "door/turn/turn.h"

#include <string_view>

#include "common/pc_colours.h"
#include "common/text.h"
#include "door/play/doubling.h"
#include "door/play/move_check.h"
#include "door/play/move_parse.h"
#include "door/scores/record_win.h"
#include "door/store/turn_side_files.h"
#include "door/turn/board_screen.h"
#include "door/turn/move_screens.h"
#include "door/turn/roll_dice.h"

namespace {

constexpr std::string_view kChangedElsewhere = "This game was changed on another node; your turn was not saved.";

// Any other key, Enter included, counts as no, which is the default the (y/N) prompts show.
bool IsYes(unsigned char key) { return key == 'y' || key == 'Y'; }

ChallengeAnswer Answer(unsigned char key) { return IsYes(key) ? ChallengeAnswer::Yes : ChallengeAnswer::No; }

// The opponent's challenge from the last turn: accepting doubles the cube.
ChallengeAnswer AnswerChallenge(Door& door, GameRecord& game, const std::string& opponent) {
  if (!ChallengeIsPending(game)) return ChallengeAnswer::NotAsked;
  DrawBoard(door, game, BlankDiceFaces());
  door.DoorWriteLine();
  door.DoorWrite(WithoutControlCharacters(opponent) + " has challenged the double.  Do you accept? (y/N)");
  const ChallengeAnswer answer = Answer(door.DoorReadKey());
  ApplyChallengeAnswer(game, answer);
  return answer;
}

// The dice and answers of the turn: those kept from a visit that was broken
// off after the roll, or asked and thrown now and kept before they are shown.
// The game shown (game) has the answers applied.
KeptRoll TheTurnsRoll(Session& session, GameRecord& game, int game_number, const std::string& opponent) {
  const GameRecord as_loaded = game;
  const std::optional<KeptRoll> kept = FindKeptRoll(session.files, game_number, as_loaded);
  if (kept && AnswersFit(as_loaded, kept->answers)) {
    ApplyAnswers(game, kept->answers);
    return *kept;
  }
  KeptRoll roll;
  roll.answers.to_challenge = AnswerChallenge(session.door, game, opponent);
  roll.answers.own_challenge = OfferDouble(session.door, game, opponent);
  roll.roll = RollDice(session.dice);
  KeepRoll(session.files, game_number, as_loaded, roll);
  return roll;
}

// "Resign this game and give BOB RAY 2 points? (y/N)": true on y or Y.
bool ConfirmResign(Door& door, const GameRecord& shown, Side mover) {
  const std::int32_t points = ResignationPoints(shown, mover);
  const std::string& opponent = mover == kSideX ? shown.PlayerO : shown.PlayerX;
  door.DoorWrite("Resign this game and give " + WithoutControlCharacters(opponent) + " " + std::to_string(points) +
                 (points == 1 ? " point" : " points") + "? (y/N)");
  return IsYes(door.DoorReadKey());
}

// The prompt until the rules accept a line or the caller resigns; "?"
// shows the help.
TurnOutcome ReadMoveLine(Session& session, const GameRecord& shown, const DiceFaces& faces, Side mover,
                         const KeptRoll& kept, const GameRecord& as_loaded) {
  Door& door = session.door;
  MoveVerdict verdict;
  // The same roll for every try; the board changes only with a legal line.
  for (;;) {
    DrawBoard(door, shown, faces);
    door.DoorWriteLine();
    door.DoorWriteLine();
    door.DoorSetForeground(kMagenta);
    door.DoorWrite("Please enter your move (or '?' for help): ");
    door.DoorSetForeground(kWhite);
    const std::string MoveLine = door.DoorReadLine();
    if (MoveLine == "?") {
      ShowMoveHelp(door, shown, session.PlayerName);
      continue;
    }
    if (IsResignLine(MoveLine)) {
      if (!ConfirmResign(door, shown, mover)) continue;
      return PlayTurn(as_loaded, mover, kept.roll, {kept.answers, std::nullopt, true}, FormatDate(session.Today))
          .outcome.value();
    }
    TurnPlay play = PlayTurn(as_loaded, mover, kept.roll, {kept.answers, MoveLine}, FormatDate(session.Today));
    if (play.outcome) return std::move(*play.outcome);
    verdict.Fail(play.refusal);
    ShowMoveError(door, verdict);
  }
}

}  // namespace

ChallengeAnswer OfferDouble(Door& door, GameRecord& game, const std::string& opponent) {
  door.DoorWriteLine();
  if (!OwnChallengeIsAsked(game)) {
    door.DoorWrite("  Hit any key to continue");
    door.DoorReadKey();
    return ChallengeAnswer::NotAsked;
  }
  door.DoorSetForeground(kWhite);
  door.DoorWrite("Would you like to challenge " + WithoutControlCharacters(opponent) + " to double? (y/N)");
  const ChallengeAnswer answer = Answer(door.DoorReadKey());
  ApplyOwnChallenge(game, answer);
  return answer;
}

TurnCommit EndTurn(Session& session, const TurnOutcome& outcome, int game_number, const GameRecord& as_loaded) {
  TurnCommit commit = CommitTurn(session.files, game_number, as_loaded, outcome, session.Today, session.PlayerName);
  Door& door = session.door;
  if (commit.saved == TurnSaved::ChangedElsewhere) {
    door.DoorSetForeground(kWhite);
    door.DoorWriteLine();
    door.DoorWriteLine(kChangedElsewhere);
    door.DoorReadKey();
  } else if (outcome.win && !outcome.record.resigned) {
    // The mover's own win; a resigner gets no banner.
    RecordWin(door);
  }
  return commit;
}

TurnCommit TakeTurn(Session& session, const GameRecord& as_loaded, int game_number) {
  Door& door = session.door;
  // The game as the screens show it: with the turn's answers, then its move.
  GameRecord game = as_loaded;
  const Side mover = SideOf(game, session.PlayerName);
  const std::string& opponent = mover == kSideX ? game.PlayerO : game.PlayerX;

  const KeptRoll kept = TheTurnsRoll(session, game, game_number, opponent);
  const DiceFaces faces = FacesOf(kept.roll);
  const TurnState turn = MakeTurnState(kept.roll.Die1, kept.roll.Die2, mover);

  if (!HasAnyMove(turn, game.board)) {
    MoveVerdict verdict;
    verdict.Fail("Sorry but you have no move!");
    DrawBoard(door, game, faces);
    ShowMoveError(door, verdict);
    const TurnPlay play =
        PlayTurn(as_loaded, mover, kept.roll, {kept.answers, std::nullopt}, FormatDate(session.Today));
    return EndTurn(session, play.outcome.value(), game_number, as_loaded);
  }

  TurnOutcome outcome = ReadMoveLine(session, game, faces, mover, kept, as_loaded);
  const bool resigned = outcome.record.resigned;
  // A game given up to the computer credits it under its name as the
  // screens show it, as its own wins do (also on a door run without it).
  if (resigned) {
    std::string& winner = outcome.win->winner;
    winner = session.computer.PlaysAs(winner) ? session.computer.name : WithoutControlCharacters(winner);
    door.DoorWriteLine();  // below the question
  } else {
    DrawBoard(door, outcome.game, faces);
  }
  TurnCommit commit = EndTurn(session, outcome, game_number, as_loaded);
  if (commit.saved == TurnSaved::Done) {
    door.DoorSetForeground(kWhite);
    if (resigned) {
      door.DoorWriteLine(WithoutControlCharacters(opponent) + " has won this game.");
    } else {
      door.DoorWriteLine();
    }
    door.DoorWriteLine("Hit any key...");
    door.DoorReadKey();
  }
  return commit;
}
