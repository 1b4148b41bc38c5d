/*
 * Hands the command line on and returns the result as exit status.
 */
#include "door/shell/door_program.h"

int main(int argc, char** argv) { return RunDoorProgram(argc, argv); }
