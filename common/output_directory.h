// The directory that a sysop's command writes its files into ("--backup
// DIR", "--bulletin DIR"), checked before anything is read or written.
#pragma once

#include <filesystem>
#include <string>

// What keeps the directory from taking new files, as one line that names
// it ("/x does not exist", "/x is not writable by bbs"); empty when it can.
std::string OutputDirectoryFault(const std::string& directory);

// True when both paths name the same directory (device and inode).
bool SameDirectory(const std::filesystem::path& one, const std::filesystem::path& other);
