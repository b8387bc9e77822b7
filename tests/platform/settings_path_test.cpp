/*
 * Checks the order in which SettingsFolder looks. A setter override comes first, then the
 * ZID_SETTINGS_DIR environment variable, then the executable's folder when it is writable, and
 * otherwise the user config folder under XDG_CONFIG_HOME or HOME. ScopedEnv changes one
 * environment variable for a test and restores it afterwards, so the tests do not affect each
 * other.
 */
#include "platform/settings_path.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace zid {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    // A null value removes the variable instead of setting it.
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SettingsPath, OverridesComeFirst) {
  ScopedEnv env("ZID_SETTINGS_DIR", "/tmp/from-env");
  EXPECT_EQ(SettingsFolder(), "/tmp/from-env");
  SetSettingsFolderOverride("/tmp/from-setter");
  EXPECT_EQ(SettingsFolder(), "/tmp/from-setter");
  SetSettingsFolderOverride(std::nullopt);
  EXPECT_EQ(SettingsFolder(), "/tmp/from-env");
}

TEST(SettingsPath, ExecutableFolderUnlessReadOnly) {
  ScopedEnv env("ZID_SETTINGS_DIR", nullptr);
  const auto exeFolder = ExecutableFolder();
  ASSERT_FALSE(exeFolder.empty());
  EXPECT_TRUE(std::filesystem::exists(exeFolder / "zid_platform_tests"));
  const bool writable = ::access(exeFolder.c_str(), W_OK) == 0;
  EXPECT_EQ(SettingsFolder(), writable ? exeFolder : UserConfigFolder());
}

TEST(SettingsPath, UserConfigFolderFollowsXdg) {
  ScopedEnv home("HOME", "/home/clerk");
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", "/srv/config");
    EXPECT_EQ(UserConfigFolder(), "/srv/config/ZorIzoveDaruz");
  }
  ScopedEnv relative("XDG_CONFIG_HOME", "relative/dir");  // ignored, as the XDG rules say
  EXPECT_EQ(UserConfigFolder(), "/home/clerk/.config/ZorIzoveDaruz");
}

}  // namespace
}  // namespace zid
