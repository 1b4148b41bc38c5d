// What the door tells the sysop when a file that the setup program makes is
// missing: the control file, the score file, the game index.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// "<file> was not found in <directory>; running vellsetup there creates it."
// The directory is shown as an absolute path. No line end.
[[nodiscard]] std::string SetupCreatesIt(std::string_view file, const std::filesystem::path& directory);
