/*
 * Converts games between their line-by-line text files and GameRecord, and builds the files of new
 * and newly joined games. A game begins as eleven header lines with an empty PlayerO; joining
 * rewrites it with the start position, and each later save writes header and spikes again.
 * HeaderLines and ParseGameLines share one fixed line order, so a change to either needs the same
 * change in the other. Functions that read a file and then write it take no lock themselves and
 * rely on the caller holding it.
 */
#include "door/store/game_file.h"

#include "common/run_time_error.h"
#include "common/text.h"
#include "common/text_file.h"
#include "door/play/kept_roll.h"
#include "door/play/turn_history.h"
#include "door/store/game_index.h"

namespace {

constexpr std::size_t kWaitingGameLines = 11;
constexpr std::size_t kFirstSpikeLine = 12;  // spike i stands on line 11 + i

// Line n (from 1) of the file; empty text past its end.
const std::string& LineAt(const std::vector<std::string>& lines, std::size_t n) {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string empty;
  return n <= lines.size() ? lines[n - 1] : empty;
}

// A number line read as an unsigned 8-bit value (the value modulo 256).
std::uint8_t ReadByteLine(const std::vector<std::string>& lines, std::size_t n, const std::string& file_name) {
  const auto value = ReadLeadingNumber(LineAt(lines, n));
  if (!value) {
    throw RunTimeError(RunTimeCode::InvalidNumericFormat, file_name, "line " + std::to_string(n) + " is not a number");
  }
  // Keeps the low eight bits: a line "260" reads as 4.
  return static_cast<std::uint8_t>(static_cast<std::uint64_t>(*value));
}

// Names are cut on reading as well as when a game is created or joined, so a longer name in a file
// compares as its first kNameLength characters.
std::string Name(const std::string& line) { return Truncated(line, kNameLength); }

std::string Decimal(std::uint8_t value) { return std::to_string(static_cast<int>(value)); }

// A yes-or-no line as the game file writes it; a line that reads neither
// way is no.
constexpr std::string_view kYes = "True";
constexpr std::string_view kNo = "False";

std::string YesNo(bool value) { return std::string(value ? kYes : kNo); }

// Lines 1 to 11 of a game file.
std::vector<std::string> HeaderLines(const GameRecord& game, const Date& today) {
  // The date written is the one passed in; game.LastPlayed is ignored, so a caller that keeps the
  // record must update that field itself.
  return {YesNo(game.Finished),
          FormatDate(today),
          game.TurnPlayer,
          game.PlayerX,
          game.PlayerO,
          Decimal(game.CubeValue),
          YesNo(game.DoubleOffered),
          Decimal(game.board.BarX),
          Decimal(game.board.BarO),
          Decimal(game.board.HomeX),
          Decimal(game.board.HomeO)};
}

}  // namespace

std::int16_t DecimalNumber16(std::string_view text) {
  // A "$" anywhere in the text makes the whole number 0.
  return text.find('$') == std::string_view::npos ? ReadNumber16(text) : 0;
}

std::int32_t DecimalNumber32(std::string_view text) {
  return text.find('$') == std::string_view::npos ? ReadNumber32(text) : 0;
}

std::string GameFileName(int game_number) { return "Vgame" + std::to_string(game_number) + ".gam"; }

// The order game, roll, history is relied on: CreateGame skips the first name, and the export
// takes the history from index 2.
std::vector<std::string> GameFileNames(int game_number) {
  return {GameFileName(game_number), RollFileName(game_number), HistoryFileName(game_number)};
}

// Keeps the digits as spelled, so "07" names Vgame07.gam, where the number 7 would name
// Vgame7.gam.
std::vector<std::string> GameFileNames(std::string_view number_text) {
  const std::string base = "Vgame" + std::string(number_text);
  return {base + ".gam", base + ".rol", base + ".his"};
}

std::string GameFileName(std::string_view number_text) { return "Vgame" + std::string(number_text) + ".gam"; }

bool IsGameNumberText(std::string_view number_text) { return IsDecimalDigits(number_text); }

std::optional<int> TypedGameNumber(std::string_view answer) {
  // Five digits at most keep std::stoi within range. "07" is refused here for its leading zero; a
  // lone "0" passes and is refused by the range check below.
  if (!IsDecimalDigits(answer) || answer.size() > 5 || (answer.size() > 1 && answer.front() == '0')) {
    return std::nullopt;
  }
  const int number = std::stoi(std::string(answer));
  if (number < 1 || number > kHighestGameNumber) return std::nullopt;
  return number;
}

GameRecord ParseGameLines(const std::vector<std::string>& lines, const std::string& file_name) {
  GameRecord game;
  // Only the exact spelling counts: "true" or "TRUE" reads as not finished.
  game.Finished = LineAt(lines, 1) == kYes;
  game.LastPlayed = LineAt(lines, 2);
  game.TurnPlayer = Name(LineAt(lines, 3));
  game.PlayerX = Name(LineAt(lines, 4));
  game.PlayerO = Name(LineAt(lines, 5));
  game.CubeValue = ReadByteLine(lines, 6, file_name);
  game.DoubleOffered = LineAt(lines, 7) == kYes;
  game.board.BarX = ReadByteLine(lines, 8, file_name);
  game.board.BarO = ReadByteLine(lines, 9, file_name);
  game.board.HomeX = ReadByteLine(lines, 10, file_name);
  game.board.HomeO = ReadByteLine(lines, 11, file_name);
  for (int spike = 1; spike <= kSpikeCount; ++spike) {
    // "2.5": owner 2, count 5; a part that is no number reads as 0.
    const auto [owner, count] = SplitAt('.', LineAt(lines, kFirstSpikeLine + spike - 1));
    // A waiting game has no spike lines; LineAt then gives empty text and both values become 0.
    game.board.SpikeOwner[spike] = DecimalNumber16(owner);
    game.board.SpikeCount[spike] = DecimalNumber16(count);
  }
  return game;
}

std::vector<std::string> GameLines(const GameRecord& game, const Date& today) {
  auto lines = HeaderLines(game, today);
  for (int spike = 1; spike <= kSpikeCount; ++spike) {
    lines.push_back(std::to_string(game.board.SpikeOwner[spike]) + "." + std::to_string(game.board.SpikeCount[spike]));
  }
  return lines;
}

GameRecord LoadGame(const DataDir& files, int game_number) {
  const std::string name = GameFileName(game_number);
  return ParseGameLines(files.ReadLines(name, kGameFileLimits), name);
}

void SaveGame(const DataDir& files, int game_number, const GameRecord& game, const Date& today) {
  files.ReplaceLines(GameFileName(game_number), GameLines(game, today));
}

// Only adds the file to the change; nothing reaches the disk until the caller commits, which lets
// a turn save its game together with the score and history.
void SaveGame(Transaction& change, int game_number, const GameRecord& game, const Date& today) {
  change.WriteLines(GameFileName(game_number), GameLines(game, today));
}

// Takes the first five lines as text and reads no number, so a damaged cube or bar line does not
// stop a game from being listed.
GameHead ParseGameHead(const std::vector<std::string>& lines) {
  return GameHead{LineAt(lines, 1), LineAt(lines, 2), Name(LineAt(lines, 3)), Name(LineAt(lines, 4)),
                  Name(LineAt(lines, 5))};
}

std::optional<GameHead> ReadGameHeadIfExists(const DataDir& files, std::string_view number_text) {
  // Text from the index becomes part of a file name only when it is all digits; anything else
  // counts as no game.
  if (!IsGameNumberText(number_text)) return std::nullopt;
  const auto lines = files.ReadLinesIfExists(GameFileName(number_text), kGameHeadLimits);
  if (!lines) return std::nullopt;
  return ParseGameHead(*lines);
}

std::vector<std::string> NewGameLines(const std::string& starter, const Date& today) {
  GameRecord game;
  // PlayerO and TurnPlayer stay empty; CanJoin and CanKill recognise a waiting game by the empty
  // PlayerO.
  game.PlayerX = Name(starter);
  auto lines = HeaderLines(game, today);
  lines.resize(kWaitingGameLines);
  return lines;
}

// The game file, its index entry and the erasing of leftovers are one change, so the index does
// not list a game whose file was never written. The index is read here again, so the lock under
// which the caller chose the number must still be held.
void CreateGame(const DataDir& files, int game_number, const std::string& starter, const Date& today) {
  Transaction change;
  change.WriteLines(GameFileName(game_number), NewGameLines(starter, today));
  change.WriteLines(kGameIndexName,
                    SortedIndex(IndexWithGame(files.ReadLines(kGameIndexName, kGameIndexLimits), game_number)));
  const auto names = GameFileNames(game_number);
  // Starts at the second name to spare the game file just added. A roll or history left under a
  // reused number would otherwise attach itself to the new game.
  for (auto name = names.begin() + 1; name != names.end(); ++name) change.EraseIfThere(files, *name);
  change.Commit(files);
}

// Each side gets 2 + 5 + 3 + 5 = 15 pieces, and the sides mirror each other: X on spike s matches
// O on 25 - s, as 17 and 8 with three each.
Board StartBoard() {
  Board board;
  const auto place = [&board](int spike, Side side, int count) {
    board.SpikeOwner[spike] = side;
    board.SpikeCount[spike] = static_cast<std::int16_t>(count);
  };
  place(1, kSideX, 2);
  place(12, kSideX, 5);
  place(17, kSideX, 3);
  place(19, kSideX, 5);
  place(24, kSideO, 2);
  place(13, kSideO, 5);
  place(8, kSideO, 3);
  place(6, kSideO, 5);
  return board;
}

std::vector<std::string> JoinedGameLines(const std::string& player_x, const std::string& joiner, const Date& today) {
  GameRecord game;
  game.TurnPlayer = Name(joiner);
  game.PlayerX = Name(player_x);
  game.PlayerO = Name(joiner);
  game.board = StartBoard();
  return GameLines(game, today);
}

// Only PlayerX survives from the waiting file; all else is written afresh. Whether the game is
// still free is not checked here: JoinWaitingGame does that first, under the same lock.
void SetUpBoard(const DataDir& files, int game_number, const std::string& joiner, const Date& today) {
  const std::string name = GameFileName(game_number);
  const GameHead head = ParseGameHead(files.ReadLines(name, kGameHeadLimits));
  files.ReplaceLines(name, JoinedGameLines(head.PlayerX, joiner, today));
}
