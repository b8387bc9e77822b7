// Column layouts: keys, the load rules, and a round trip through the settings file.

#include "grids/column_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/settings.h"
#include "platform/gbk.h"

namespace zid {
namespace {

// Checks how grid column layouts become settings-file entries and back. PlainHeaderText strips
// markup from a header, and LayoutOf turns each column into a key and a "visible,width" value.
// ApplyLayoutValue applies one stored value under its rules, and SaveLayout and LoadLayout write
// and read a whole section in a folder given with a trailing slash. The round trips check that the
// bytes on disk are GBK, that columns sharing a header each keep their own line, and that one old
// line serves every column with that header.
TEST(ColumnLayout, PlainHeaderText) {
  struct Case {
    const char* header;
    const char* plain;
  };
  // Tags are removed even when unclosed, as in <b>x.
  for (const Case c : {Case{"部门编码", "部门编码"}, Case{"<b>售价</b>", "售价"},
                       Case{"<font color=red><b>会员价</b></font>", "会员价"}, Case{"<b>x", "x"}}) {
    EXPECT_EQ(PlainHeaderText(c.header), c.plain) << c.header;
  }
}

// Widths are 60 plus the column index, so each entry's width shows which column it came from.
void MakeDepartmentLike(StringGrid& grid) {
  grid.SetColCount(4);
  grid.SetFixedRows(2);
  const char* top[] = {"序号", "部门编码", "升降标志", "升降标志4"};
  const char* second[] = {"序号", "部门编码", "限时限量价格", "售价"};
  for (int c = 0; c < 4; ++c) {
    grid.SetColumnHeader(c, top[c]);
    grid.SetCell(c, 1, second[c]);
    grid.SetColumnWidth(c, 60 + c);
  }
}

TEST(ColumnLayout, KeysCarryTheSecondHeaderRowWhereItDiffers) {
  StringGrid grid("acg_bm");
  MakeDepartmentLike(grid);
  // A key carries the second header row after | only where it differs from the top row; each value
  // is the visible flag followed by the width.
  EXPECT_EQ(LayoutOf(grid), (LayoutEntries{{"序号", "1,60"},
                                           {"部门编码", "1,61"},
                                           {"升降标志|限时限量价格", "1,62"},
                                           {"升降标志4|售价", "1,63"}}));
}

TEST(ColumnLayout, StoredValuesApplyByTheRules) {
  struct Case {
    const char* value;
    bool visibleBefore;
    bool visibleAfter;
    int widthAfter;
  };
  // The grid's width here is 64. In 1,0 the zero width is ignored, and 0,90 hides the column and
  // applies the width. 1,90 leaves an already hidden column hidden. In 1,abc and a lone 1 the
  // width is unreadable and left alone, while x,70 hides the column and still applies the width.
  for (const Case c :
       {Case{"1,0", true, true, 64}, Case{"0,90", true, false, 90}, Case{"1,90", false, false, 90},
        Case{"1,abc", true, true, 64}, Case{"1", true, true, 64}, Case{"x,70", true, false, 70}}) {
    StringGrid grid("acg", 2, 2);
    grid.SetColumnVisible(1, c.visibleBefore);
    ApplyLayoutValue(grid, 1, c.value);
    EXPECT_EQ(grid.Column(1).visible, c.visibleAfter) << c.value;
    EXPECT_EQ(grid.Column(1).width, c.widthAfter) << c.value;
  }
  DataGrid data("adg");
  data.AddColumn("f_a", "A").tag = 1;
  ApplyLayoutValue(data, 0, "1,50");
  EXPECT_FALSE(data.Column(0).visible) << "tag 1 is always hidden";
}

TEST(ColumnLayout, RoundTripThroughTheSettingsFileWithGbkKeys) {
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("zid_layout_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  StringGrid saved("acg_bm");
  MakeDepartmentLike(saved);
  saved.SetColumnVisible(2, false);
  saved.SetColumnWidth(1, 120);
  SaveLayout(saved, "Quorvelpos.ini", "TenorPriceBill_bm", dir.string() + "/");

  std::ifstream in(dir / "Quorvelpos.ini", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The entry is found as GBK bytes: column 2's hidden state is stored as 0 and its width 62 is
  // kept.
  EXPECT_NE(bytes.find(Utf8ToGbk("升降标志|限时限量价格=0,62")), std::string::npos);

  StringGrid loaded("acg_bm");
  MakeDepartmentLike(loaded);
  LoadLayout(loaded, "Quorvelpos.ini", "TenorPriceBill_bm", dir.string() + "/");
  // Loading into a grid built with the same defaults reproduces the saved visibility and widths.
  EXPECT_EQ(LayoutOf(loaded), LayoutOf(saved));
  std::filesystem::remove_all(dir);
}

// The department grid heads two columns "无税进售差" (and two "含税进售差"): each keeps a
// line of its own, in column order, and a file that kept one line for both still serves both.
TEST(ColumnLayout, ColumnsThatShareAHeaderKeepTheirOwnLayout) {
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("zid_layout_pair_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  // Columns 0 and 2 share the header 无税进售差, and column 1 has its own.
  const auto heads = [](StringGrid& g) {
    for (int c = 0; c < 3; ++c) g.SetColumnHeader(c, c == 1 ? "销售单价" : "无税进售差");
  };
  const std::string folder = dir.string() + "/";
  StringGrid saved("acg_bm", 3, 2);
  heads(saved);
  saved.SetColumnVisible(0, false);
  saved.SetColumnWidth(2, 90);
  SaveLayout(saved, "Quorvelpos.ini", "TenorPriceBill_bm", folder);
  // Saving twice still leaves three lines, one per column in column order, with the shared key
  // repeated.
  SaveLayout(saved, "Quorvelpos.ini", "TenorPriceBill_bm", folder);  // saved again: no growth
  EXPECT_EQ(
      ReadIniSection("Quorvelpos.ini", "TenorPriceBill_bm", folder),
      (IniFile::KeyValues{{"无税进售差", "0,64"}, {"销售单价", "1,64"}, {"无税进售差", "1,90"}}));
  StringGrid loaded("acg_bm", 3, 2);
  heads(loaded);
  LoadLayout(loaded, "Quorvelpos.ini", "TenorPriceBill_bm", folder);
  EXPECT_EQ(LayoutOf(loaded), LayoutOf(saved));

  // The file is replaced with a single line for the shared header. Loading applies that line to
  // both columns, while column 1, which has no line, keeps its defaults.
  std::ofstream(dir / "Quorvelpos.ini", std::ios::binary)
      << Utf8ToGbk("[TenorPriceBill_bm]\r\n无税进售差=0,70\r\n");
  StringGrid old("acg_bm", 3, 2);
  heads(old);
  LoadLayout(old, "Quorvelpos.ini", "TenorPriceBill_bm", folder);
  EXPECT_EQ(LayoutOf(old),
            (LayoutEntries{{"无税进售差", "0,70"}, {"销售单价", "1,64"}, {"无税进售差", "0,70"}}));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zid
