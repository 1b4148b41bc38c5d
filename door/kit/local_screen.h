// The sysop's local screen on a Linux terminal: the caller's byte stream
// (code page 437, ANSI colours, form feed, CR LF) turned into what the
// terminal understands, and the status line on its bottom row with the
// scrolling area stopping above it. Pure: bytes in, bytes out; the channel
// writes them.
#pragma once

#include <string>
#include <string_view>

#include "door/kit/channel.h"

struct LocalScreenOptions {
  bool utf8 = false;   // the terminal's character set is UTF-8
  bool colour = true;  // off with "MONO": colour sequences are left out
  bool quiet = false;  // "QUIET": bells are left out
  bool status_line = true;
  int status_foreground = 0;
  int status_background = 7;
};

class LocalScreen {
 public:
  LocalScreen(LocalScreenOptions options, int rows, int columns);

  // What the terminal needs when the screen opens: with a status line, a
  // clear screen and the scrolling area above the bottom row.
  [[nodiscard]] std::string Open();
  // The terminal's size changed (or is read again).
  [[nodiscard]] std::string Resize(int rows, int columns);
  // The caller's bytes as the terminal shows them. Sequences split across
  // calls are kept until they are whole.
  [[nodiscard]] std::string Translate(std::string_view bytes);
  // Draws the status line (kept for a later clear screen).
  [[nodiscard]] std::string ShowStatus(const StatusLine& status);
  // Removes the status line for good; the whole screen scrolls again.
  [[nodiscard]] std::string HideStatus();
  // Undoes the scrolling area, the status line and the colours at the end.
  [[nodiscard]] std::string Close();

  // The text of the status line, cut to the width.
  [[nodiscard]] static std::string StatusText(const StatusLine& status, int width);

 private:
  bool StatusShown() const { return options_.status_line && rows_ > 2; }
  std::string ScrollArea() const;
  std::string DrawStatus() const;
  std::string ClearArea() const;
  void TakeSequence(std::string& out);

  LocalScreenOptions options_;
  int rows_;
  int columns_;
  bool have_status_ = false;
  StatusLine status_;
  // An unfinished escape sequence of the caller's stream.
  std::string sequence_;
  // Nothing came since the last clear: the caller's clear is a form feed,
  // "erase display" and "cursor home", and the terminal clears once.
  bool just_cleared_ = false;
};

// The terminal's rows and columns; 25 by 80 when it does not say.
void TerminalSize(int fd, int& rows, int& columns);
