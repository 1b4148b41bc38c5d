// Menu keys "5" and "6": the instruction and rule files, paged.
#pragma once

#include "door/kit/door.h"

void ShowInstructions(Door& door);
void ShowRules(Door& door);
