// The data directory that every node of the BBS shares: file names matched
// without regard to letter case, files read whole, replaced whole (temporary
// file, flush, rename), and an exclusive lock for read-modify-write sections.
// Every failure throws RunTimeError.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DataDirLock;

class DataDir {
 public:
  explicit DataDir(std::filesystem::path root = ".");

  const std::filesystem::path& Root() const { return root_; }

  // The path of the file that name means: an existing file whose name matches
  // ignoring letter case, else name as spelled (for a file still to be made).
  std::filesystem::path Resolve(std::string_view name) const;

  // True when name is not empty and the file can be opened for reading.
  bool Exists(std::string_view name) const;

  // The whole content; a missing file is run-time error 2.
  std::string Read(std::string_view name) const;
  // The content, or nullopt when the file does not exist.
  std::optional<std::string> ReadIfExists(std::string_view name) const;
  // The lines of the file (see SplitLines).
  std::vector<std::string> ReadLines(std::string_view name) const;

  // Replaces the file whole, or creates it: the content goes to a temporary
  // file in the directory, is flushed to disk and renamed over the old file,
  // so a reader sees the old content or the new, never a mix.
  void Replace(std::string_view name, std::string_view content) const;
  void ReplaceLines(std::string_view name, const std::vector<std::string>& lines) const;

  // Creates the file whole when no file of that name exists; false (and
  // nothing written) when one does.
  bool CreateNew(std::string_view name, std::string_view content) const;

  // Erases the file; a missing file is run-time error 2.
  void Remove(std::string_view name) const;

  // Erases the temporary files that a run stopped in the middle of a write
  // left behind, when they are older than age. Returns how many it erased.
  int RemoveStaleTemporaries(std::chrono::seconds age) const;

  // Holds an exclusive advisory lock on the directory until destroyed.
  DataDirLock Lock() const;

 private:
  std::filesystem::path root_;
};

class DataDirLock {
 public:
  explicit DataDirLock(int fd) : fd_(fd) {}
  DataDirLock(DataDirLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  DataDirLock& operator=(DataDirLock&&) = delete;
  DataDirLock(const DataDirLock&) = delete;
  ~DataDirLock();

 private:
  int fd_;
};

// The shared test of both programs, on the current directory.
bool FileExists(std::string_view name);
