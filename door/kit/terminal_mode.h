// Raw mode for the terminals of a call (the caller's pseudo-terminal, the
// sysop's terminal, a serial line), and their old modes put back at every
// end: when the holder is destroyed (a normal end, CallEnded, RunTimeError),
// at exit(), and on a signal that would end the program (the old mode is
// restored, then the signal does what it would have done).
#pragma once

#include <string_view>
#include <vector>

class TerminalModes {
 public:
  TerminalModes() = default;
  ~TerminalModes();
  TerminalModes(const TerminalModes&) = delete;
  TerminalModes& operator=(const TerminalModes&) = delete;

  // When fd is a terminal not yet held: saves its mode and sets raw mode (no
  // echo, no line editing, no CR/LF mapping on input or output, no signals
  // from keys, 8 bits). A serial line also gets 8N1 with the receiver on and
  // carrier watched, and is not hung up when closed. False when fd is not a
  // terminal.
  bool MakeRaw(int fd, bool serial_line = false);
  // Puts every held terminal back as it was.
  void Restore();

 private:
  std::vector<int> slots_;
};

// Bytes written to fd when the program ends by a signal while a local
// screen is open (they undo its scrolling area and colours). Empty to clear.
void SetScreenFarewell(int fd, std::string_view bytes);
