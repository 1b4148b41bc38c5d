// Reading the fields of a drop file: numbered lines with the kit's lenient
// rules (either line end, blanks around values, a Ctrl-Z end), and the one
// message for a file that lacks what the kit needs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "door/kit/drop_file.h"

// A number as drop files write it: blanks around it, an optional sign,
// decimal digits, an optional fraction (dropped). nullopt for anything else.
[[nodiscard]] std::optional<long> ReadDropNumber(std::string_view text);

// A COM port as drop files write it: "COM1:", "COM1", "1"; 0 for COM0.
[[nodiscard]] std::optional<int> ReadDropPort(std::string_view text);

// Minutes left as the call takes them: more than a day cannot be meant and
// gives no limit; less than none is none.
[[nodiscard]] std::optional<long> MinutesThatCanBeMeant(long minutes);

// The damaged-file error: "ERROR: Drop file NAME is damaged: WHAT".
[[noreturn]] void DropFileDamaged(std::string_view shown_name, const std::string& what);

// The error for a drop file that names no caller.
[[noreturn]] void DropFileNamesNoCaller(std::string_view shown_name);

class DropLines {
 public:
  DropLines(std::string_view content, std::string_view shown_name);

  // Line n (from 1) without the blanks around it; nullopt past the end.
  [[nodiscard]] std::optional<std::string> Maybe(int n) const;
  // Line n; a file too short for it is damaged.
  [[nodiscard]] std::string Need(int n, std::string_view what) const;
  // Line n as a number; missing or not a number is damaged.
  [[nodiscard]] long NeedNumber(int n, std::string_view what) const;
  // Line n as a number; nullopt when missing or not a number.
  [[nodiscard]] std::optional<long> MaybeNumber(int n) const;
  // Line n as a COM port; missing or unreadable is damaged.
  [[nodiscard]] int NeedPort(int n, std::string_view what) const;
  // Line n as one of two words (any letter case): true for yes, false for
  // no; anything else is damaged.
  [[nodiscard]] bool NeedWord(int n, std::string_view what, std::string_view yes, std::string_view no) const;

  [[noreturn]] void Damaged(int n, std::string_view what, std::string_view why) const;

  std::string_view ShownName() const { return shown_name_; }

 private:
  std::vector<std::string> lines_;
  std::string shown_name_;
};

// The layouts, one parser each (content is the file's bytes).
[[nodiscard]] DropFileCall ParseSfDoors(std::string_view content, std::string_view shown_name);
[[nodiscard]] DropFileCall ParseDoorSys(std::string_view content, std::string_view shown_name);
[[nodiscard]] DropFileCall ParseDorInfo(std::string_view content, std::string_view shown_name, bool color1);
[[nodiscard]] DropFileCall ParseChain(std::string_view content, std::string_view shown_name);
[[nodiscard]] DropFileCall ParseCallInfo(std::string_view content, std::string_view shown_name);
[[nodiscard]] DropFileCall ParseJumper(std::string_view content, std::string_view shown_name);
[[nodiscard]] DropFileCall ParseDoor32(std::string_view content, std::string_view shown_name);
[[nodiscard]] DropFileCall ParsePcBoard12(std::string_view content, std::string_view shown_name);
[[nodiscard]] DropFileCall ParsePcBoard14(std::string_view content, std::string_view shown_name);
// A Microsoft Binary Format single (4 bytes, as BASIC's MKS$ writes it).
[[nodiscard]] double MbfSingle(std::string_view bytes);
// True when the content is in the PCBoard 14 layout rather than the 12 one.
[[nodiscard]] bool LooksLikePcBoard14(std::string_view content);
