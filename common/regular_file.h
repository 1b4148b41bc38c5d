// A file opened for reading only when it is a regular file: the open never
// waits (a FIFO without a writer, a device), the kind is checked on the open
// descriptor, and a symbolic link in the file's place can be refused. So a
// damaged or planted file in a data file's place is a clear error, never a
// hang and never another file's content.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

enum class Links {
  Refused,   // the data files and the door's own files: a link is damage
  Followed,  // the texts, the control file, drop files: sysops link them
};

class RegularFile {
 public:
  // The open file, or nullopt when nothing of that name exists (with
  // Links::Followed, also a link that leads nowhere). A directory, FIFO,
  // device or socket in its place, or a refused link, is run-time error 5
  // naming shown_name and what is there; other failures as errno says.
  [[nodiscard]] static std::optional<RegularFile> OpenIfExists(const std::filesystem::path& path,
                                                               std::string_view shown_name, Links links);

  RegularFile(RegularFile&& other) noexcept
      : fd_(other.fd_), shown_name_(std::move(other.shown_name_)), mode_(other.mode_) {
    other.fd_ = -1;
  }
  RegularFile& operator=(RegularFile&&) = delete;
  RegularFile(const RegularFile&) = delete;
  ~RegularFile();

  // Reads up to size bytes into buffer; 0 at the end of the file. A failed
  // read is run-time error 100.
  [[nodiscard]] std::size_t Read(char* buffer, std::size_t size);

  // The file's mode bits (permissions) as it was opened.
  unsigned Mode() const { return mode_; }

 private:
  RegularFile(int fd, std::string shown_name, unsigned mode)
      : fd_(fd), shown_name_(std::move(shown_name)), mode_(mode) {}

  int fd_;
  std::string shown_name_;
  unsigned mode_ = 0;
};

// What stands at a path that is no regular file, for the error report:
// "a directory", "a FIFO", ...
[[nodiscard]] std::string KindOfFile(unsigned mode);
