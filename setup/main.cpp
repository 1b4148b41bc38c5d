/*
 * Hands the command line to SetupMain and returns its result.
 */
#include "setup/setup_program.h"

int main(int argc, char** argv) { return SetupMain(argc, argv); }
