// The door program from its command line to its exit code.
#pragma once

// Runs one door call; returns the exit code.
int RunDoorProgram(int argc, char** argv);
