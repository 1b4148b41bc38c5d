// The setup program's one screen: the menu of every setting with its value,
// and the editor of each item, a box over the menu that explains the setting
// and asks for the new value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/control_settings.h"
#include "setup/console.h"

enum class MenuEnd { kSave, kLeave };

// The name of a PC colour as the menu shows it; only the low 8 bits count.
[[nodiscard]] std::string ColourName(int number);

// Draws the menu from the settings on the whole screen.
void ShowSetupMenu(Console& console, const ControlSettings& settings);

// The menu loop: draw, read a key, run the item's editor; until "Q" (save) or
// "X", "x", "Z" (leave without saving).
[[nodiscard]] MenuEnd RunSetupMenu(Console& console, ControlSettings& settings);

// How an item asks for its value and stores it.
enum class EditorKind {
  kText,     // a typed line, any text
  kFlag,     // one key: "y" or "Y" is on, any other key off
  kBbsType,  // one key of "1" to "9"; other keys are ignored
  kComPort,  // one key: "1" to "4" that port, any other key 0
  kNumber,   // a typed line read as a number; no number gives the fallback
  kColour,   // as kNumber, and outside the colour range the fallback too
};

struct SetupItem {
  char key;
  std::string_view row_text;
  EditorKind kind;
  // The field: one of the three, as the kind says.
  std::string ControlSettings::*text = nullptr;
  bool ControlSettings::*flag = nullptr;
  std::int16_t ControlSettings::*number = nullptr;
  // What the menu shows for 0 instead of the number, when not empty.
  std::string_view zero_shown = {};
  // The editor's window: left edge column 10, top edge row 5.
  int right = 0;
  int bottom = 0;
  std::vector<std::string_view> help;
  // Items C and D: the colour list, after one empty line.
  std::vector<std::string_view> colour_list = {};
  std::string_view prompt = {};
  std::int16_t fallback = 0;
  std::int16_t highest = 0;
};

// The sixteen items in menu order (the rows Q and X are no items).
[[nodiscard]] const std::vector<SetupItem>& SetupItems();

// The value as the item's menu row shows it.
[[nodiscard]] std::string ShownValue(const SetupItem& item, const ControlSettings& settings);

// Opens the item's window over the menu, asks, and stores the answer.
void RunItemEditor(Console& console, const SetupItem& item, ControlSettings& settings);
