// Text files as lists of lines: CR LF written; CR LF, LF alone, a last line
// without a line end and a DOS Ctrl-Z end all read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The lines of a file's content. A Ctrl-Z (26) ends the content. A final line
// end does not start another line, so "0\r\nend\r\n" is two lines.
std::vector<std::string> SplitLines(std::string_view content);

// The lines, each followed by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);
