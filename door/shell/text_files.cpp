/*
 * Shows one text file in white on a cleared screen, adds two lines of a single blank and waits for
 * a key.
 */
#include "door/shell/text_files.h"

#include "common/pc_colours.h"

namespace {

void ShowTextFile(Door& door, std::string_view name) {
  door.DoorClearScreen();
  door.DoorSetForeground(kWhite);
  door.DoorShowFile(name);
  door.DoorWriteLine(" ");
  door.DoorWriteLine(" ");
  door.DoorReadKey();
}

}  // namespace

void ShowInstructions(Door& door) { ShowTextFile(door, "VNstruct.txt"); }

void ShowRules(Door& door) { ShowTextFile(door, "VRules.txt"); }
