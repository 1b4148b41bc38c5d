// The console on the terminal of standard input and output: raw keyboard
// (no echo, no line editing) while it lives, the screen painted from a
// ScreenBuffer before every key wait, and the terminal put back to normal at
// every end, also when SIGINT, SIGTERM or SIGHUP ends the program.
#pragma once

#include <signal.h>
#include <termios.h>

#include <optional>

#include "setup/console.h"
#include "setup/console_key_decoder.h"
#include "setup/screen_painter.h"

// What the program says, before anything else, on a terminal smaller than its
// screen of 80 columns and 25 rows; short lines, so that none wraps there.
std::string TooSmallText(int columns, int rows);

class TerminalConsole final : public ScreenConsole {
 public:
  TerminalConsole(int input_fd, int output_fd, bool utf8);
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  char ReadKey() override;

  // On a terminal smaller than 80 by 25, where the menu cannot be drawn
  // whole: says so and waits until it is made large enough (then returns,
  // and the screen is drawn whole on a cleared terminal) or Q or X is
  // pressed (ConsoleClosed with exit code 0, the message left on screen,
  // nothing saved). A terminal whose size is not known is taken as large
  // enough. Every key wait does the same first, so a terminal made smaller
  // while the program runs is told so instead of being drawn on broken.
  void WaitForFullScreen();

  // The exit code for the end signal that arrived (a wait for the lock that
  // it ended reports no signal of its own).
  int SignalExitCode() const;

  // Paints the screen and leaves the terminal as it was found, with the
  // screen's content in place, attributes reset and the cursor at the start
  // of the row below it. Safe to call more than once.
  void Restore();

 private:
  void Present();
  void Send(const std::string& bytes) const;
  // Waits for input; throws ConsoleClosed on a signal or at the end of input.
  void WaitAndFeed(int timeout_ms);

  // The terminal's columns and rows, when it says.
  std::optional<std::pair<int, int>> Size() const;

  int input_fd_;
  int output_fd_;
  ConsoleKeyDecoder decoder_;
  ScreenPainter painter_;
  std::optional<termios> saved_mode_;
  bool restored_ = false;
  // Left from WaitForFullScreen: the terminal keeps its message.
  bool left_too_small_ = false;
  struct sigaction saved_int_ {
  }, saved_term_{}, saved_hup_{}, saved_pipe_{}, saved_winch_{};
};
