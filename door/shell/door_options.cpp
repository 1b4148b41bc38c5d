/*
 * Separates the door's own long options from the arguments meant for the door kit.
 * ParseDoorOptions walks the arguments once, looks each long option up in kLongOptions, checks its
 * value against the row's kind and lets the row's function store it. Each refusal throws a
 * DoorOptionError, so a caller gets either complete options or none.
 */
#include "door/shell/door_options.h"

#include <optional>
#include <string_view>

namespace {

// How a long option takes a value.
enum class OptionValue {
  None,      // "--name" alone
  Optional,  // "--name" or "--name=VALUE"
  Required,  // "--name=VALUE" or "--name VALUE"
};

// One long option: its name without the dashes, its value, and what it sets.
// Adding an option is a field in DoorOptions, a row here, and its line in
// the usage text and in the manual page (a test compares those two).
struct LongOption {
  std::string_view name;
  OptionValue value;
  void (*apply)(DoorOptions& options, const std::optional<std::string>& value);
};

// Never returns, which is why callers go on without an else, for instance using the option pointer
// right after the test for null.
[[noreturn]] void Refuse(const std::string& what) {
  throw DoorOptionError{"vellgame: " + what + "; \"vellgame --help\" shows the usage"};
}

constexpr std::size_t kMostNameLength = 30;

// The computer's name as player names are kept: upper case.
void SetComputer(DoorOptions& options, const std::optional<std::string>& value) {
  std::string name = value.value_or(kDefaultComputerName);
  for (char& c : name) {
    // Only a to z are changed, whatever the locale: "bob brown" becomes "BOB BROWN" and other
    // bytes stay as they are.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  const bool blank = name.find_first_not_of(' ') == std::string::npos;
  // blank is also true for the empty name of "--computer=", and being tested first it keeps
  // front() and back() from an empty string.
  if (blank || name.size() > kMostNameLength || name.front() == ' ' || name.back() == ' ') {
    Refuse("the computer's name must be 1 to 30 characters without leading or trailing blanks");
  }
  options.computer = name;
}

void SetComputerEngine(DoorOptions& options, const std::optional<std::string>& value) {
  // An empty optional differs from both names and is refused too, so the dereference below has a
  // value.
  if (value != "gnubg" && value != "built-in") Refuse("the computer's engine is \"gnubg\" or \"built-in\"");
  options.computer_engine = *value;
}

constexpr LongOption kLongOptions[] = {
    {"help", OptionValue::None, [](DoorOptions& options, const std::optional<std::string>&) { options.help = true; }},
    {"version", OptionValue::None,
     [](DoorOptions& options, const std::optional<std::string>&) { options.version = true; }},
    {"computer", OptionValue::Optional, SetComputer},
    {"computer-engine", OptionValue::Required, SetComputerEngine},
    {"bulletin", OptionValue::Required,
     [](DoorOptions& options, const std::optional<std::string>& value) { options.bulletin_directory = value; }},
    {"backup", OptionValue::Required,
     [](DoorOptions& options, const std::optional<std::string>& value) { options.backup_directory = value; }},
    {"waiting", OptionValue::None,
     [](DoorOptions& options, const std::optional<std::string>&) { options.waiting = true; }},
    {"export", OptionValue::Required,
     [](DoorOptions& options, const std::optional<std::string>& value) { options.export_directory = value; }},
};

const LongOption* FindOption(std::string_view name) {
  for (const LongOption& option : kLongOptions) {
    // The whole name must match; a shortened "--comp" is an unknown option.
    if (option.name == name) return &option;
  }
  return nullptr;
}

bool IsLongOption(const std::string& argument) { return argument.size() > 2 && argument.starts_with("--"); }

}  // namespace

DoorOptions ParseDoorOptions(const std::vector<std::string>& arguments) {
  DoorOptions options;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    if (argument == "--") {
      // What follows "--" goes to the kit unread, even if it looks like a long option; the "--"
      // itself is dropped.
      options.kit_arguments.insert(options.kit_arguments.end(), arguments.begin() + at + 1, arguments.end());
      break;
    }
    if (!IsLongOption(argument)) {
      options.kit_arguments.push_back(argument);
      continue;
    }
    const std::size_t equals = argument.find('=');
    // In "--export=out" the "=" is at 8, so the name is the 6 characters from 2 on. Only the first
    // "=" divides; later ones belong to the value.
    const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    std::optional<std::string> value;
    if (equals != std::string::npos) value = argument.substr(equals + 1);

    const LongOption* option = FindOption(name);
    if (option == nullptr) Refuse("unknown option \"--" + name + "\"");
    if (option->value == OptionValue::None && value) Refuse("the option \"--" + name + "\" takes no value");
    if (option->value == OptionValue::Required && !value) {
      if (at + 1 == arguments.size()) Refuse("the option \"--" + name + "\" needs a value");
      // Moving at forward keeps the loop from reading the value again as an argument. Only a
      // required value is taken this way: in "--computer HAL" the option uses the default name and
      // "HAL" goes to the kit.
      value = arguments[++at];
    }
    // A repeated option simply sets its field again, so the last one counts.
    option->apply(options, value);
  }
  return options;
}
