// The run-time error that ends a program after a failed file operation.
#pragma once

#include <stdexcept>
#include <string>

// DOS error numbers, as the report shows them.
enum class RunTimeCode : int {
  FileNotFound = 2,
  PathNotFound = 3,
  TooManyOpenFiles = 4,
  AccessDenied = 5,
  DiskReadError = 100,
  DiskWriteError = 101,
  InvalidNumericFormat = 106,
};

// Thrown by the file layer; caught once, in main, which reports it and exits
// with the number as exit code.
class RunTimeError : public std::runtime_error {
 public:
  RunTimeError(RunTimeCode code, std::string file, std::string reason);

  int Number() const { return static_cast<int>(code_); }
  const std::string& File() const { return file_; }
  const std::string& Reason() const { return reason_; }

  // "Runtime error N" CR LF and a second line naming the file and the reason.
  [[nodiscard]] std::string Report() const;

 private:
  RunTimeCode code_;
  std::string file_;
  std::string reason_;
};

// The DOS number for an errno value of a failed open, read or write.
[[nodiscard]] RunTimeCode CodeForErrno(int error_number, bool writing);

// Throws the RunTimeError for errno after a failed operation on file.
[[noreturn]] void ThrowFileError(const std::string& file, int error_number, bool writing);
