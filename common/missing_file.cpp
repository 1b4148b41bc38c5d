/*
 * Builds a one-line message from a file name and a directory made absolute and normalized, falling
 * back to the directory as given.
 */
#include "common/missing_file.h"

#include <system_error>

std::string SetupCreatesIt(std::string_view file, const std::filesystem::path& directory) {
  std::error_code error;
  std::filesystem::path shown = std::filesystem::absolute(directory, error);
  if (error) shown = directory;
  shown = shown.lexically_normal();
  std::string text = shown.string();
  // "/doors/" becomes "/doors", but the root "/" keeps its slash.
  if (text.size() > 1 && text.ends_with('/')) text.pop_back();
  return std::string(file) + " was not found in " + text + "; running vellsetup there creates it.";
}
