// The name of a user as a sysop's messages show it.
#pragma once

#include <string>

// The user's login name, or "uid N" when the system knows none.
std::string UserName(unsigned uid);
