/*
 * Turns a failed file operation into an exception that carries a DOS error number, the file's name
 * and the system's reason. ThrowFileError maps errno through CodeForErrno and takes the reason
 * from strerror; Report later lays both out for display.
 */
#include "common/run_time_error.h"

#include <cerrno>
#include <cstring>

RunTimeError::RunTimeError(RunTimeCode code, std::string file, std::string reason)
    : std::runtime_error("Runtime error " + std::to_string(static_cast<int>(code))),
      code_(code),
      file_(std::move(file)),
      reason_(std::move(reason)) {}

std::string RunTimeError::Report() const {
  return "Runtime error " + std::to_string(Number()) + "\r\n" + file_ + ": " + reason_ + "\r\n";
}

// Several errno values share one DOS number, so the reason text is what keeps them apart.
RunTimeCode CodeForErrno(int error_number, bool writing) {
  switch (error_number) {
    case ENOENT: return RunTimeCode::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return RunTimeCode::PathNotFound;
    case EMFILE:
    case ENFILE: return RunTimeCode::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EEXIST:
    case EROFS:
    case EISDIR:
    case EBUSY: return RunTimeCode::AccessDenied;
    // Here the direction decides: EIO gives 100 on a read and 101 on a write, and a full disk
    // (ENOSPC) on a write also gives 101.
    default: return writing ? RunTimeCode::DiskWriteError : RunTimeCode::DiskReadError;
  }
}

void ThrowFileError(const std::string& file, int error_number, bool writing) {
  throw RunTimeError(CodeForErrno(error_number, writing), file, std::strerror(error_number));
}
