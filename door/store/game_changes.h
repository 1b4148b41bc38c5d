// Every change of a game and every locked read of the data directory, one
// call each: the only place above the store's own files that takes the lock
// or commits a change. Each call takes the lock, does its whole work, lets
// the lock go and gives one result back; none waits for a caller. The kept
// roll's two steps are in turn_side_files.h (FindKeptRoll, KeepRoll), the
// maintenance pass in maintenance.h, the backup in data_backup.h.
//
// One turn, from the menu key to the journal: the screen loads the game
// (LoadGameIfThere), finds or keeps the roll, asks the rules for the
// outcome and hands it to CommitTurn, which re-checks the game file, credits
// a win, writes the game, the history and the count of finished games in
// one transaction and reads the status that the menu shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/data_dir.h"
#include "common/date.h"
#include "door/play/game_record.h"
#include "door/play/turn_rules.h"
#include "door/store/score_file.h"
#include "door/store/status_scan.h"

// The game of that number as its file holds it; nullopt when there is no
// such file (never made, or removed by another node). A whole-file read, no
// lock: the files are only ever replaced whole.
[[nodiscard]] std::optional<GameRecord> LoadGameIfThere(const DataDir& files, int game_number);
// True when the file of game N is there.
[[nodiscard]] bool GameFileIsThere(const DataDir& files, int game_number);

// The index and every listed game's head, as one picture (the reading lock).
[[nodiscard]] GameScan ReadGames(const DataDir& files);

// The numbers of the games whose turn is the player's, ascending (the "It
// Is Your Turn In" list of the menu), read under the reading lock; no file
// is changed and no waiting computer turn is played.
[[nodiscard]] std::vector<int> GamesOnTurn(const DataDir& files, const std::string& player_name);

// What the main menu shows of the player: the games and the player's score.
struct PlayerStatus {
  GameScan games;
  std::int32_t score = 0;
};
// The index, each listed game's head and the score file, each read once,
// as one picture (the reading lock). Nothing is changed.
[[nodiscard]] PlayerStatus ReadPlayerStatus(const DataDir& files, const std::string& player_name);

// The lines of the score file as one picture (the reading lock).
[[nodiscard]] std::vector<std::string> ReadScoreFileLines(const DataDir& files);
// Every entry of the score file in file order, read under the reading lock;
// a score that is no number is run-time error 106.
[[nodiscard]] std::vector<ScoreEntry> ReadScores(const DataDir& files);

// True when the file is one of the data directory's that the setup program
// makes (the score file, the game index), in any letter case.
[[nodiscard]] bool SetupMakesDataFile(std::string_view file_name);

// What became of a turn handed to the commit.
enum class TurnSaved { Done, ChangedElsewhere };
struct TurnCommit {
  TurnSaved saved = TurnSaved::Done;
  GameRecord game;      // Done: the game as its file now holds it, dated today
  // The player's status as it stands after the commit (or the refusal);
  // nullopt when it cannot be read, for the menu's own read to report.
  std::optional<PlayerStatus> status;
};

// The end of a turn as one change, under the lock for a change: when the
// game file still holds the game as the turn loaded it (as_loaded), the win
// is credited to its winner (any name: the caller, the computer) in the
// sorted score file and counted in the index, the game after the turn is
// saved dated today, the turn added to the history and the kept roll erased.
// When another node changed or removed the game meanwhile nothing is written
// (ChangedElsewhere). Either way the status of player_name is read under the
// same lock, what the change wrote taken from it rather than read again.
// A game file that is no file to read counts as gone.
[[nodiscard]] TurnCommit CommitTurn(const DataDir& files, int game_number, const GameRecord& as_loaded,
                                    const TurnOutcome& outcome, const Date& today, const std::string& player_name);

// A new game started by the starter, numbered the lowest free number up to
// the highest; nullopt when every number is taken. One change.
[[nodiscard]] std::optional<int> StartGame(const DataDir& files, const std::string& starter, const Date& today,
                                           int highest_number);

// A game that the player can join: waiting for its second player and not
// started by the player.
[[nodiscard]] bool CanJoin(const GameHead& head, const std::string& player_name);
// The joiner made O with the first turn and the start position written,
// when under the lock the game still waits with the starter that the caller
// was shown; false (nothing written) when another node changed it meanwhile.
[[nodiscard]] bool JoinWaitingGame(const DataDir& files, int game_number, const std::string& starter,
                                   const std::string& joiner, const Date& today);

// A game may be killed by its starter while nobody has joined it.
[[nodiscard]] bool CanKill(const GameHead& head, const std::string& player_name);
// Under the lock: when the index lists the answer (the number as typed,
// game_number read from it) and the player may still kill that game, erases
// it and its index entry in one change. False when nothing was killed.
[[nodiscard]] bool KillWaitingGame(const DataDir& files, std::string_view answer, int game_number,
                                   const std::string& player_name);
