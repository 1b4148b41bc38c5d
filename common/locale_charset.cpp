/*
 * Borrows the environment's LC_CTYPE locale to ask for its codeset name, then puts the saved
 * locale back.
 */
#include "common/locale_charset.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <string>

bool LocaleIsUtf8() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  // Copied, because the next setlocale call may overwrite the string that current points to.
  const std::string before = current ? current : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "")) {
    const char* codeset = nl_langinfo(CODESET);
    utf8 = codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  }
  std::setlocale(LC_CTYPE, before.c_str());
  return utf8;
}
