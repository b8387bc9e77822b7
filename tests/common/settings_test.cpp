/*
 * Tests the ini settings helpers with the settings folder redirected to a temporary directory for
 * each test. Grid settings go to the [NormalPrice_grid] section of Quorvelpos.ini, with CRLF line
 * ends and key names matched regardless of letter case. ReadIniText and WriteIniText choose the
 * file by their folder argument and write it in GBK, and a file that cannot be read as settings
 * yields the default.
 */
#include "common/settings.h"

#include <gtest/gtest.h>

#include "platform/gbk.h"
#include "platform/settings_path.h"
#include "support/temp_dir.h"

namespace zid {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  // The override is cleared in TearDown so no later test writes into a deleted directory.
  void SetUp() override { SetSettingsFolderOverride(settingsDir_.Path()); }
  void TearDown() override { SetSettingsFolderOverride(std::nullopt); }

  test::TempDir settingsDir_;
  test::TempDir otherDir_;
};

TEST_F(SettingsTest, GridSettingsLiveInTheSettingsFolder) {
  EXPECT_EQ(ReadGridSetting("TenorPrice_acg_sp", "180"), "180");
  WriteGridSetting("TenorPrice_acg_sp", "240");
  WriteGridSetting("TenorPrice_paneltm", "120");
  EXPECT_EQ(ReadGridSetting("tenorprice_acg_sp", "180"), "240");
  EXPECT_EQ(test::ReadBytes(settingsDir_ / "Quorvelpos.ini"),
            "[NormalPrice_grid]\r\nTenorPrice_acg_sp=240\r\nTenorPrice_paneltm=120\r\n");
}

TEST_F(SettingsTest, FolderArgumentChoosesTheFile) {
  // A folder of "\\" writes to the settings folder, just as the empty folder used on reading
  // below.
  WriteIniText("Quorvelpos.ini", "TenorPriceBill_bm", "部门编码", "\\", "1,80");
  WriteIniText("Quorvelpos.ini", "TenorPriceBill_bm", "部门编码", otherDir_.Path().string(),
               "0,60");
  EXPECT_EQ(ReadIniText("Quorvelpos.ini", "TenorPriceBill_bm", "部门编码", "", "-"), "1,80");
  // A trailing slash on the folder still reaches the same file as the bare path.
  EXPECT_EQ(ReadIniText("Quorvelpos.ini", "TenorPriceBill_bm", "部门编码",
                        otherDir_.Path().string() + "/", "-"),
            "0,60");
  EXPECT_EQ(test::ReadBytes(otherDir_ / "Quorvelpos.ini"),
            Utf8ToGbk("[TenorPriceBill_bm]\r\n部门编码=0,60\r\n"));
}

TEST_F(SettingsTest, DamagedFileGivesDefaults) {
  test::WriteBytes(settingsDir_ / "Quorvelpos.ini", std::string("\x00\xFF\xFE\x81", 4));
  EXPECT_EQ(ReadIniText("Quorvelpos.ini", "ColorOption", "backcolor", "", "15528176"), "15528176");
}

}  // namespace
}  // namespace zid
