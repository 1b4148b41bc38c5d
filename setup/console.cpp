#include "setup/console.h"

namespace {

// A character that a typed line may hold: no control character, so that no
// typed name can break a line of the control file or end it early.
bool IsLineCharacter(char key) {
  const auto byte = static_cast<unsigned char>(key);
  return byte >= 32 && byte != 127;
}

}  // namespace

void Console::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

std::string Console::ReadLine(std::size_t limit) {
  std::string line;
  for (;;) {
    const char key = ReadKey();
    if (key == kEnter) break;
    if (key == kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        Write("\b \b");
      }
    } else if (IsLineCharacter(key) && line.size() < limit) {
      line += key;
      Write(std::string_view(&key, 1));
    }
  }
  Write("\r\n");
  return line;
}
