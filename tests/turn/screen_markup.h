// Expected screens written readably: "{14}" for foreground colour 14, "{b1}"
// for background 1, "{clear}" for the clear screen, box drawing as UTF-8. Compared with what the caller was
// sent, turned to UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The markup with every "{n}", "{bn}" and "{clear}" replaced by its bytes.
std::string Expand(std::string_view markup);

// The lines, each ended with CR LF, then expanded.
std::string ExpandLines(const std::vector<std::string>& lines);

// The text n times.
std::string Repeat(std::string_view text, int n);

// What the caller was sent, as UTF-8 (the bytes are code page 437).
std::string SentAsUtf8(std::string_view sent);

// The visible text of the sent bytes, line by line: form feeds and escape
// sequences removed, one code page 437 byte per column.
std::vector<std::string> ScreenLines(std::string_view sent);
