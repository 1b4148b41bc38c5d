/*
 * Copies the login name out of the local lookup buffer; a failed lookup gives "uid 1000".
 */
#include "common/user_name.h"

#include <pwd.h>

std::string UserName(unsigned uid) {
  struct passwd entry {};
  struct passwd* found = nullptr;
  char buffer[1024];
  if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) return found->pw_name;
  return "uid " + std::to_string(uid);
}
