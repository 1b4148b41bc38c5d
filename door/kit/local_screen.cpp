/*
 * Prepares the bytes for the local terminal: the caller's stream, filtered, with a status line
 * kept on the last row. Nothing is written here; methods return strings that must be sent in the
 * order they were made, since later ones rely on the scrolling area and cursor left by earlier
 * ones. Translate carries an unfinished escape sequence and the just-cleared mark from one call to
 * the next. The status row is kept out of scrolling by a scroll area one row short of the screen,
 * and drawn again after whatever may erase it.
 */
#include "door/kit/local_screen.h"

#include <sys/ioctl.h>

#include "common/cp437.h"
#include "door/kit/door.h"

namespace {

constexpr char kBell = 7;
constexpr char kFormFeed = 12;
constexpr char kEsc = 27;
constexpr std::size_t kLongestSequence = 32;

// Written as two literals because a hex escape takes every hex digit after it: in one literal the
// 7 would become part of the number.
constexpr std::string_view kSaveCursor =
    "\x1b"
    "7";
constexpr std::string_view kRestoreCursor =
    "\x1b"
    "8";
constexpr std::string_view kHome = "\x1b[H";
constexpr std::string_view kEraseDisplay = "\x1b[2J";
constexpr std::string_view kClearBelow = "\x1b[J";
constexpr std::string_view kClearLine = "\x1b[2K";
constexpr std::string_view kNormal = "\x1b[0m";
constexpr std::string_view kReverse = "\x1b[0;7m";
constexpr std::string_view kWholeScreenScrolls = "\x1b[r";

std::string MoveTo(int row, int column) { return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H"; }

// Control bytes the local terminal is given as they are.
bool PassesThrough(unsigned char byte) { return byte == 8 || byte == 9 || byte == 10 || byte == 13; }

// Drops control bytes, so that a name cannot move the cursor or break the row. It runs after
// StatusText has laid out the line, since there one byte is one column, while in UTF-8 a character
// may take several bytes.
std::string ShownCharacters(std::string_view text, bool utf8) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) continue;
    if (byte >= 128 && utf8) {
      out += Cp437CharToUtf8(byte);
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

LocalScreen::LocalScreen(LocalScreenOptions options, int rows, int columns)
    : options_(options), rows_(rows), columns_(columns) {}

// With 25 rows this sets rows 1 to 24. Setting the area moves the terminal's cursor, hence the
// save and restore around it.
std::string LocalScreen::ScrollArea() const {
  return std::string(kSaveCursor) + "\x1b[1;" + std::to_string(rows_ - 1) + "r" + std::string(kRestoreCursor);
}

std::string LocalScreen::StatusText(const StatusLine& status, int width) {
  if (width <= 0) return {};
  const auto columns = static_cast<std::size_t>(width);
  std::string left = " " + status.door_name + "   " + status.caller;
  const std::string right =
      status.minutes_left < 0 ? "No time limit " : "Time left: " + std::to_string(status.minutes_left) + " min ";
  std::string text;
  // The extra 1 guarantees a space between the halves. For door "Chess" and caller "Ann" with 45
  // minutes, left is 12 and right 18 characters: a width of 79 gets 49 spaces between them, while
  // a width of 30 fails the test.
  if (left.size() + right.size() + 1 <= columns) {
    text = left + std::string(columns - left.size() - right.size(), ' ') + right;
  } else {
    // Cut from the right, so the time left is lost before the door's name and the caller's.
    text = (left + "  " + right).substr(0, columns);
    text.resize(columns, ' ');
  }
  return text;
}

std::string LocalScreen::DrawStatus() const {
  std::string out(kSaveCursor);
  out += MoveTo(rows_, 1);
  if (options_.colour) {
    // Reset first, so that bold or blink from the caller's text does not carry over into the
    // status line. The final restore brings the caller's own attributes back.
    out += kNormal;
    out += ForegroundSequence(options_.status_foreground);
    out += BackgroundSequence(options_.status_background);
  } else {
    out += kReverse;
  }
  // One column short of the edge: the terminal never wraps or scrolls.
  out += ShownCharacters(StatusText(status_, columns_ - 1), options_.utf8);
  out += kNormal;
  out += kRestoreCursor;
  return out;
}

// Erasing ignores the scrolling area and wipes the status row as well, so the line is drawn again.
std::string LocalScreen::ClearArea() const {
  std::string out(kHome);
  out += kClearBelow;
  if (StatusShown() && have_status_) out += DrawStatus();
  return out;
}

std::string LocalScreen::Open() {
  if (!StatusShown()) return {};
  return std::string(kHome) + std::string(kClearBelow) + ScrollArea();
}

std::string LocalScreen::Resize(int rows, int columns) {
  if (rows == rows_ && columns == columns_) return {};
  std::string out;
  // The old status row is cleared while rows_ still holds the old height; after the update its
  // position would be lost.
  if (StatusShown())
    out += std::string(kSaveCursor) + MoveTo(rows_, 1) + std::string(kClearLine) + std::string(kRestoreCursor);
  rows_ = rows;
  columns_ = columns;
  if (StatusShown()) {
    out += ScrollArea();
    if (have_status_) out += DrawStatus();
  } else {
    out += std::string(kSaveCursor) + std::string(kWholeScreenScrolls) + std::string(kRestoreCursor);
  }
  return out;
}

std::string LocalScreen::ShowStatus(const StatusLine& status) {
  if (!options_.status_line) return {};
  // Stored even when it cannot be shown at the moment, so a later Resize can draw it.
  status_ = status;
  have_status_ = true;
  return StatusShown() ? DrawStatus() : std::string();
}

std::string LocalScreen::HideStatus() {
  if (!options_.status_line) return {};
  // With the option off, later ShowStatus calls return nothing.
  options_.status_line = false;
  have_status_ = false;
  return std::string(kSaveCursor) + std::string(kWholeScreenScrolls) + MoveTo(rows_, 1) + std::string(kNormal) +
         std::string(kClearLine) + std::string(kRestoreCursor);
}

std::string LocalScreen::Close() {
  // The reset stands before the cursor is saved, as the restore would otherwise bring the old
  // colours back.
  std::string out(kNormal);
  if (StatusShown()) {
    out += std::string(kSaveCursor) + std::string(kWholeScreenScrolls) + MoveTo(rows_, 1) + std::string(kClearLine) +
           std::string(kRestoreCursor);
  }
  return out;
}

void LocalScreen::TakeSequence(std::string& out) {
  const char final = sequence_.back();
  // The mark is read and then dropped, so only a sequence directly after a clear sees it. In ESC
  // "[2J" ESC "[H" the first one clears and homes, and the second adds nothing.
  const bool after_clear = just_cleared_;
  just_cleared_ = false;
  if (sequence_ == kEraseDisplay || (sequence_ == kHome && after_clear)) {
    // The caller's "clear screen" sequence: as a form feed, above the status
    // line; right after a clear it and the cursor home are done already.
    if (!after_clear) out += ClearArea();
    just_cleared_ = true;
  } else if (final == 'm') {
    if (options_.colour) out += sequence_;
  } else if (final == 'J') {
    // Clearing part of the screen may reach the status line: drawn again.
    out += sequence_;
    if (StatusShown() && have_status_) out += DrawStatus();
  } else if (final != 'r') {
    // A scrolling area of the caller's stream would take the status line's row.
    out += sequence_;
  }
  sequence_.clear();
}

// An unfinished sequence stays in sequence_ when the bytes run out and is completed by the next
// call, so the stream may be split anywhere.
std::string LocalScreen::Translate(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    const auto byte = static_cast<unsigned char>(c);
    if (!sequence_.empty()) {
      // A size of 1 means that only the ESC is held and this byte decides what kind of sequence it
      // is.
      if (sequence_.size() == 1) {
        if (c == '[') {
          sequence_ += c;
          continue;
        }
        // ESC and one character (reset, save cursor, ...): left out.
        sequence_.clear();
        // The printable byte goes with its ESC. A control byte such as Enter falls through and is
        // handled on its own.
        if (byte >= 0x20 && byte <= 0x7E) continue;
      } else if (byte >= 0x20 && byte <= 0x3F && sequence_.size() < kLongestSequence) {
        sequence_ += c;
        continue;
      } else if (byte >= 0x40 && byte <= 0x7E) {
        sequence_ += c;
        TakeSequence(out);
        continue;
      } else {
        // A broken sequence is left out; the byte counts on its own.
        sequence_.clear();
      }
    }
    // Leaves just_cleared_ alone, so a cursor home that follows a clear can still be recognised
    // when its last byte arrives.
    if (c == kEsc) {
      sequence_ = c;
      continue;
    }
    if (c == kFormFeed) {
      out += ClearArea();
      just_cleared_ = true;
      continue;
    }
    // Any other byte ends the just-cleared state, so a later cursor home is passed on to the
    // terminal.
    just_cleared_ = false;
    if (c == kBell) {
      if (!options_.quiet) out += c;
    } else if (byte < 32 || byte == 127) {
      if (PassesThrough(byte)) out += c;
    } else if (byte >= 128 && options_.utf8) {
      out += Cp437CharToUtf8(byte);
    } else {
      out += c;
    }
  }
  return out;
}

void TerminalSize(int fd, int& rows, int& columns) {
  // These defaults stand when the call fails, as on a pipe, or when the terminal reports a zero
  // size. Both values are replaced together or not at all.
  rows = 25;
  columns = 80;
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows = size.ws_row;
    columns = size.ws_col;
  }
}
