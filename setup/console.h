// The setup program's local console: the text screen with its output window
// and colours, and the keyboard. The terminal implements it; tests script it.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "setup/screen_buffer.h"

// The longest line that ReadLine keeps.
inline constexpr std::size_t kLineLimit = 255;

// The key that stands for a key without a character (a cursor or function key).
inline constexpr char kNoCharacter = '\0';
inline constexpr char kEnter = '\r';
inline constexpr char kBackspace = '\b';

// The console went away while a key was awaited: a signal, or the end of input.
class ConsoleClosed : public std::runtime_error {
 public:
  explicit ConsoleClosed(int exit_code) : std::runtime_error("console closed"), exit_code_(exit_code) {}
  int ExitCode() const { return exit_code_; }

 private:
  int exit_code_;
};

class Console {
 public:
  virtual ~Console() = default;

  virtual void SetWindow(const Window& window) = 0;
  virtual void SetForeground(int colour) = 0;
  virtual void SetBackground(int colour) = 0;
  // Clears the window only.
  virtual void ClearWindow() = 0;
  // Code page 437 text, at the cursor, inside the window.
  virtual void Write(std::string_view text) = 0;
  // One key, not echoed: a code page 437 character, kEnter, kBackspace, another
  // control character, or kNoCharacter. Throws ConsoleClosed.
  virtual char ReadKey() = 0;

  void WriteLine(std::string_view text = {});
  // A line typed and echoed at the cursor, ended by Enter: Backspace removes
  // the last character, control keys are ignored, and at most limit
  // characters are kept (further ones are neither kept nor echoed).
  [[nodiscard]] std::string ReadLine(std::size_t limit = kLineLimit);
};

// A console whose screen is a ScreenBuffer; the keyboard is left to the
// implementation.
class ScreenConsole : public Console {
 public:
  void SetWindow(const Window& window) override { screen_.SetWindow(window); }
  void SetForeground(int colour) override { screen_.SetForeground(colour); }
  void SetBackground(int colour) override { screen_.SetBackground(colour); }
  void ClearWindow() override { screen_.Clear(); }
  void Write(std::string_view text) override { screen_.Write(text); }

  const ScreenBuffer& Screen() const { return screen_; }

 protected:
  ScreenBuffer screen_;
};
