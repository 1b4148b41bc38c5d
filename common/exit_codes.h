// The exit codes the programs end with, besides the run-time error numbers.
#pragma once

// Every orderly end, the help and the version included.
inline constexpr int kExitOk = 0;

// A start that cannot be meant: an unknown option, a switch with a value that
// cannot be meant, a missing control file or drop file.
inline constexpr int kExitBadStart = 2;
