// The character set of the sysop's terminal, as the locale names it.
#pragma once

// True when the locale's character set (LC_CTYPE from the environment:
// LC_ALL, LC_CTYPE, LANG) is UTF-8. The program's own locale is left as it
// was.
[[nodiscard]] bool LocaleIsUtf8();
