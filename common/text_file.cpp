/*
 * Converts between text content and lists of lines, whole or piece by piece. The limited
 * SplitLines hands its content to a LineCollector in one Take and then calls Finish; a caller
 * reading in blocks repeats Take until it returns false. A line may span several calls, so line_
 * and in_line_ carry the unfinished one between them.
 */
#include "common/text_file.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kCtrlZ = '\x1a';

}  // namespace

std::vector<std::string> SplitLines(std::string_view content) {
  const auto ctrl_z = content.find(kCtrlZ);
  if (ctrl_z != std::string_view::npos) content = content.substr(0, ctrl_z);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    auto end = content.find('\n', start);
    if (end == std::string_view::npos) end = content.size();
    std::size_t stop = end;
    if (stop > start && content[stop - 1] == '\r') --stop;
    lines.emplace_back(content.substr(start, stop - start));
    // Steps past the LF, or past the end when there was none, which stops the loop: "a\r\n\nb"
    // gives "a", "" and "b".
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

bool LineCollector::Take(std::string_view bytes) {
  bytes = bytes.substr(0, bytes_left_);
  bytes_left_ -= bytes.size();
  while (!done_ && !bytes.empty()) {
    if (lines_.size() >= limits_.lines) {
      done_ = true;
      break;
    }
    // The line's end and a Ctrl-Z before it, found with memchr: a file of
    // one endless line is skipped at the speed of memory.
    const void* line_end = std::memchr(bytes.data(), '\n', bytes.size());
    std::size_t stop =
        line_end ? static_cast<std::size_t>(static_cast<const char*>(line_end) - bytes.data()) : bytes.size();
    const void* ctrl_z = std::memchr(bytes.data(), kCtrlZ, stop);
    if (ctrl_z) stop = static_cast<std::size_t>(static_cast<const char*>(ctrl_z) - bytes.data());
    const std::string_view part = bytes.substr(0, stop);
    // Remembers that an unfinished line has begun, so Finish still adds a last line without a line
    // end.
    if (!part.empty()) in_line_ = true;
    // With line_length 255 and 250 characters held, room is 6; at 256 held it is 0 and the rest of
    // the line is dropped.
    const std::size_t room = limits_.line_length + 1 - std::min(line_.size(), limits_.line_length + 1);
    line_.append(part.substr(0, room));
    if (ctrl_z) {
      done_ = true;
      break;
    }
    if (!line_end) break;
    EndLine();
    bytes.remove_prefix(stop + 1);
  }
  if (lines_.size() >= limits_.lines || bytes_left_ == 0) done_ = true;
  return !done_;
}

void LineCollector::EndLine() {
  // The CR goes before the cut: 255 characters and a CR keep all 255, while 256 ordinary
  // characters lose the last.
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  if (line_.size() > limits_.line_length) line_.resize(limits_.line_length);
  if (lines_.size() < limits_.lines) lines_.push_back(std::move(line_));
  // A moved-from string has no promised content, so it is emptied for the next line.
  line_.clear();
  in_line_ = false;
}

std::vector<std::string> SplitLines(std::string_view content, LineLimits limits) {
  LineCollector lines(limits);
  lines.Take(content);
  return std::move(lines).Finish();
}

std::vector<std::string> LineCollector::Finish() && {
  if (in_line_) EndLine();
  return std::move(lines_);
}
