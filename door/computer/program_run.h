// Runs an outside program with a text on its standard input and collects its
// standard output, within a time limit. Used for an optional outside engine;
// nothing of the door's own play depends on it.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The program's output once it has closed it and ended well (exit 0), or
// nullopt when it could not be started, failed, or the time ran out (it is
// then killed). The program gets no other
// file of the door: only the two pipes and /dev/null for its errors.
std::optional<std::string> RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                                      const std::string& input, std::chrono::milliseconds limit);

// The program's path: the first executable "name" in the directories of
// path_list (as in $PATH), then in the further directories; empty when none.
std::string FindProgram(const std::string& name, const std::string& path_list,
                        const std::vector<std::string>& further_directories);
