// What "vellsetup --help" and "vellsetup --version" print. The manual page
// man/vellsetup.8 carries the usage text word for word (a test compares).
#pragma once

#include <string>

// The usage text: lines ended by "\n", each within 72 columns, so
// that the manual page can show it on an 80-column terminal.
[[nodiscard]] std::string SetupUsageText();

// "vellsetup" and the project's version, ended by "\n".
[[nodiscard]] std::string SetupVersionLine();
