// What "vellgame --help" and "vellgame --version" print. The manual page
// man/vellgame.6 carries the usage text word for word (a test compares).
#pragma once

#include <string>

// The usage text: lines ended by "\n", each within 72 columns, so
// that the manual page can show it on an 80-column terminal.
[[nodiscard]] std::string DoorUsageText();

// "vellgame" and the project's version, ended by "\n".
[[nodiscard]] std::string DoorVersionLine();
