#include "door/store/data_backup.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "common/control_settings.h"
#include "common/output_directory.h"
#include "door/store/game_file.h"
#include "door/store/game_index.h"
#include "door/store/score_file.h"
#include "door/store/store_lock.h"

namespace {

// Every name the door's files go by, as the door spells them.
std::vector<std::string> DoorFileNames() {
  std::vector<std::string> names = {std::string(kControlFileName), kGameIndexName, kScoreFile, "VNstruct.txt",
                                    "VRules.txt"};
  for (int game = 1; game <= kHighestGameNumber; ++game) {
    for (std::string& name : GameFileNames(game)) names.push_back(std::move(name));
  }
  return names;
}

// The control file and the texts may be links (sysops link them); a link in
// the place of the index, the score file or a game's file is damage.
Links LinksOf(const std::string& name) {
  for (const std::string_view linkable :
       {kControlFileName, std::string_view("VNstruct.txt"), std::string_view("VRules.txt")}) {
    if (name.size() == linkable.size() && std::equal(name.begin(), name.end(), linkable.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        })) {
      return Links::Followed;
    }
  }
  return Links::Refused;
}

}  // namespace

std::vector<std::string> DataFileNames(const DataDir& files) {
  std::vector<std::string> found;
  for (const std::string& name : DoorFileNames()) {
    if (files.Exists(name)) found.push_back(files.Resolve(name).filename().string());
  }
  return found;
}

std::string BackupDirectoryFault(const DataDir& files, const std::string& directory) {
  std::string fault = OutputDirectoryFault(directory);
  if (fault.empty() && SameDirectory(directory, files.Root())) {
    fault = directory + " is the data directory; the copy goes into another one";
  }
  return fault;
}

int BackUpDataFiles(const DataDir& files, const DataDir& backup) {
  std::vector<std::pair<std::string, std::string>> copies;
  {
    const DataDirLock lock = LockForReading(files);
    for (const std::string& name : DataFileNames(files)) {
      // The texts may be links to the shipped ones: the copy holds their content.
      std::optional<std::string> content = files.ReadIfExists(name, kWholeFileLimit, LinksOf(name));
      if (content) copies.emplace_back(name, std::move(*content));
    }
  }
  for (const auto& [name, content] : copies) backup.Replace(name, content);
  for (const std::string& name : DataFileNames(backup)) {
    const bool copied = std::any_of(copies.begin(), copies.end(), [&](const auto& copy) { return copy.first == name; });
    if (!copied) backup.Remove(name);
  }
  return static_cast<int>(copies.size());
}
