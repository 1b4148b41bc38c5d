// The exit codes the programs end with, besides the run-time error numbers
// (common/run_time_error.h).
#pragma once

// Every orderly end, the help and the version included.
inline constexpr int kExitOk = 0;

// The setup program's terminal went away: its input ended or failed.
inline constexpr int kExitConsoleGone = 1;

// A start that cannot be meant: an unknown option, a switch with a value that
// cannot be meant, a missing control file or drop file.
inline constexpr int kExitBadStart = 2;

// An end signal ended the program, as a shell reports it.
constexpr int ExitForSignal(int signal_number) { return 128 + signal_number; }
