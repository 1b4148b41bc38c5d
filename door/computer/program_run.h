// Runs an outside program with a text on its standard input and collects its
// standard output, within a time limit. Used for an optional outside engine;
// nothing of the door's own play depends on it.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// What a run of the program may take: its time, and the most bytes of
// output that are read.
struct ProgramLimits {
  std::chrono::milliseconds time;
  std::size_t output_bytes;
};

// The program's output once it has ended well (exit 0), or nullopt when it
// could not be started, failed, wrote more than the limit, or the time ran
// out. The program runs in a process group of its own, and the whole group
// is killed at the end: a child that it left running (and that may hold its
// output open) neither delays the answer nor outlives the run. The program
// gets no other file of the door: only the two pipes and /dev/null for its
// errors.
[[nodiscard]] std::optional<std::string> RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                                      const std::string& input, ProgramLimits limits);

// The program's path: the first executable "name" in the directories of
// path_list (as in $PATH), then in the further directories; empty when none.
[[nodiscard]] std::string FindProgram(const std::string& name, const std::string& path_list,
                        const std::vector<std::string>& further_directories);
