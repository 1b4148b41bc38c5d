#include "common/text_file.h"

std::vector<std::string> SplitLines(std::string_view content) {
  const auto ctrl_z = content.find('\x1a');
  if (ctrl_z != std::string_view::npos) content = content.substr(0, ctrl_z);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    auto end = content.find('\n', start);
    if (end == std::string_view::npos) end = content.size();
    std::size_t stop = end;
    if (stop > start && content[stop - 1] == '\r') --stop;
    lines.emplace_back(content.substr(start, stop - start));
    start = end + 1;
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string content;
  std::size_t size = 0;
  for (const auto& line : lines) size += line.size() + 2;
  content.reserve(size);
  for (const auto& line : lines) {
    content += line;
    content += "\r\n";
  }
  return content;
}
