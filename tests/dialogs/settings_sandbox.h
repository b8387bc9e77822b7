/*
 * Gives each test its own folder under the system temp directory, named after the suite and the
 * test, emptied before use and removed afterwards. Settings reads and writes are routed to that
 * folder. The destructor undoes the UI and folder overrides in reverse order.
 */
#pragma once
// A fresh settings folder for one test, with a scripted user interface installed.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/settings.h"
#include "platform/scripted_ui.h"
#include "platform/settings_path.h"

namespace zid {

class SettingsSandbox : public ::testing::Test {
 protected:
  SettingsSandbox() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("zid_dialogs_" + std::string(info->test_suite_name()) + "_" + info->name());
    // Clears anything left over from an earlier run of the same test.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    SetSettingsFolderOverride(dir_);
    SetUi(&ui);
  }
  ~SettingsSandbox() override {
    SetUi(nullptr);
    SetSettingsFolderOverride(std::nullopt);
    std::filesystem::remove_all(dir_);
  }
  void SetOption(std::string_view key, std::string_view value) {
    // Every option goes to the ColorOption section of the settings file inside the sandbox folder.
    WriteIniText(kSettingsFileName, "ColorOption", key, "", value);
  }

  ScriptedUi ui;
  std::filesystem::path dir_;
};

}  // namespace zid
