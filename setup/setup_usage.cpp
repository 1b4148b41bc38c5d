/*
 * Builds the two texts that SetupMain prints before it opens a console, and touches neither files
 * nor the terminal.
 */
#include "setup/setup_usage.h"

#include "common/version.h"

std::string SetupUsageText() {
  // The names and numbers here are typed out, not taken from the constants the program works with:
  // "Vellgame.ctl" is kControlFileName, 80 and 25 are the ScreenBuffer size and exit 2 is
  // kExitBadStart. A change to one of those has to be made here by hand.
  return "Usage: vellsetup [controlfile]\n"
         "       vellsetup -- controlfile\n"
         "       vellsetup --defaults [controlfile]\n"
         "       vellsetup --help | -h | --version\n"
         "\n"
         "The backgammon door's setup program. Run it in the door's data\n"
         "directory at a terminal of at least 80 columns and 25 rows.\n"
         "\n"
         "It edits the control file (Vellgame.ctl unless controlfile names\n"
         "another), offering to create it when it is missing. Q at the menu\n"
         "saves it and creates the game index Vellgame.gam and the score file\n"
         "Vellgame.sco when they are missing; X leaves without saving.\n"
         "\n"
         "With --defaults it needs no terminal: it creates the control file\n"
         "with its default settings, the game index and the score file, each\n"
         "only where it is missing, and never changes a file that exists.\n"
         "\n"
         "Options:\n"
         "  -h, --help   show this text and end\n"
         "  --version    show the version and end\n"
         "  --defaults   create the missing files with their defaults, say\n"
         "               what it created, and end (exit 2 and one line on\n"
         "               standard error when a file cannot be made)\n"
         "  --           ends the options: a control file's name may start\n"
         "               with \"-\"\n"
         "\n"
         "The manual: man 8 vellsetup; the door: man 6 vellgame.\n";
}

// SetupMain only flushes after printing this, so the line end has to be part of the string.
std::string SetupVersionLine() { return "vellsetup " + std::string(kProjectVersion) + "\n"; }
