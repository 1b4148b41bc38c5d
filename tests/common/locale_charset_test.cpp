/*
 * Checks that LocaleIsUtf8 answers from LC_ALL as it stands at the call, and that asking leaves
 * the program's own locale unchanged.
 */
#include "common/locale_charset.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets LC_ALL for one test and puts it back.
class LocaleEnvironment {
 public:
  explicit LocaleEnvironment(const char* value) {
    // Copied into a string, since setenv may invalidate the pointer. An unset variable leaves
    // saved_ empty, so the destructor unsets it again.
    if (const char* old = std::getenv("LC_ALL")) saved_ = old;
    ::setenv("LC_ALL", value, 1);
  }
  ~LocaleEnvironment() {
    if (saved_)
      ::setenv("LC_ALL", saved_->c_str(), 1);
    else
      ::unsetenv("LC_ALL");
  }

 private:
  std::optional<std::string> saved_;
};

TEST(LocaleIsUtf8, FollowsTheEnvironmentAndLeavesTheProgramsLocale) {
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  {
    LocaleEnvironment utf8("C.UTF-8");
    EXPECT_TRUE(LocaleIsUtf8());
  }
  {
    LocaleEnvironment plain("C");
    EXPECT_FALSE(LocaleIsUtf8());
  }
  EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), before);
}

}  // namespace
