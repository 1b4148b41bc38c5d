// Text files as lists of lines: CR LF written; CR LF, LF alone, a last line
// without a line end and a DOS Ctrl-Z end all read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The lines of a file's content. A Ctrl-Z (26) ends the content. A final line
// end does not start another line, so "0\r\nend\r\n" is two lines.
[[nodiscard]] std::vector<std::string> SplitLines(std::string_view content);

// The lines, each followed by CR LF.
[[nodiscard]] std::string JoinLines(const std::vector<std::string>& lines);

// What a reader keeps of a text file: its first `lines` lines, each cut to
// `line_length` characters. What lies beyond is never held in memory, and
// no more of the file is read than such lines fill (MostBytes): a file of
// endless lines costs no more than a full one.
struct LineLimits {
  std::size_t lines = 0;
  std::size_t line_length = 255;

  // Every line at its full length with its CR LF.
  [[nodiscard]] constexpr std::size_t MostBytes() const { return lines * (line_length + 2); }
};

// The lines of a file as its bytes come in, kept within the limits. The
// result is SplitLines of the content's first MostBytes() bytes, each line
// cut to line_length, the first `lines` of them; the rest of an overlong
// line is skipped as it arrives, and once the lines are there, or MostBytes()
// bytes have come, nothing more is wanted.
class LineCollector;

// What a reader keeps of content already in memory (see LineCollector).
[[nodiscard]] std::vector<std::string> SplitLines(std::string_view content, LineLimits limits);

class LineCollector {
 public:
  explicit LineCollector(LineLimits limits) : limits_(limits), bytes_left_(limits.MostBytes()) {}

  // Takes the next bytes; false once no more bytes can change the lines
  // (all of them are there, or a Ctrl-Z ended the content).
  bool Take(std::string_view bytes);
  // The lines, after the file's last byte.
  [[nodiscard]] std::vector<std::string> Finish() &&;

 private:
  void EndLine();

  LineLimits limits_;
  std::vector<std::string> lines_;
  // The line being read: its first line_length + 1 characters (one more, so
  // that a CR before the line end can still be told from a kept character).
  std::string line_;
  std::size_t bytes_left_;
  bool in_line_ = false;
  bool done_ = false;
};
