#include "door/shell/door_program.h"

int RunDoorProgram(int argc, char** argv) {
  (void)argc;
  (void)argv;
  return 0;
}
