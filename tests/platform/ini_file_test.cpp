/*
 * Tests IniFile reading and writing of sectioned key=value files. Reads accept GBK or UTF-8 with
 * or without a BOM, match section and key names without regard to ASCII case, and fall back to the
 * given default. Writes keep every other line and save the file as GBK with CR LF. A write either
 * changes the file as asked or throws and leaves its bytes as they were.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/gbk.h"
#include "platform/text_encoding.h"
#include "support/hostile_strings.h"
#include "support/temp_dir.h"

namespace zid {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// Members initialise in order: the temporary folder, the file path inside it, then the IniFile on
// that path; the file is created only by the tests.
class IniFileTest : public ::testing::Test {
 protected:
  test::TempDir dir_;
  std::filesystem::path path_ = dir_ / "Quorvelpos.ini";
  IniFile ini_{path_};

  std::string Read(std::string_view section, std::string_view key) const {
    // The marker default tells a missing key apart from an empty value.
    return ini_.ReadString(section, key, "<default>");
  }
};

TEST_F(IniFileTest, ReadsGbkFileWithChineseKeysIgnoringAsciiCase) {
  WriteBytes(path_, Utf8ToGbk("; 列布局\r\n"
                              "[TenorPriceBill_bm]\r\n"
                              "部门编码=1,80\r\n"
                              "升降标志|限时限量价格 = 0,64 \r\n"
                              "[NormalPrice_grid]\r\n"
                              "TenorPrice_acg_sp=200\r\n"
                              "备注=价格（特价）\r\n"));
  EXPECT_EQ(Read("TenorPriceBill_bm", "部门编码"), "1,80");                 // no CR left over
  // The space between the key and = is dropped, so the lookup without it matches.
  EXPECT_EQ(Read("tenorpricebill_BM", "升降标志|限时限量价格"), " 0,64 ");  // value verbatim
  EXPECT_EQ(Read("NORMALPRICE_GRID", "tenorprice_ACG_SP"), "200");
  EXPECT_EQ(Read("NormalPrice_grid", "备注"), "价格（特价）");
  EXPECT_EQ(Read("NormalPrice_grid", "部门编码"), "<default>");  // key of another section
  EXPECT_EQ(Read("Missing", "x"), "<default>");
}

TEST_F(IniFileTest, ReadsUtf8WithAndWithoutBom) {
  // LF-only line ends and a last line without a break are both read.
  WriteBytes(path_, std::string(kUtf8Bom) + "[ColorOption]\nbackcolor=15528176\n名称=绿色\n");
  EXPECT_EQ(Read("ColorOption", "backcolor"), "15528176");
  EXPECT_EQ(Read("ColorOption", "名称"), "绿色");
  WriteBytes(path_, "[ColorOption]\n名称=蓝色");
  EXPECT_EQ(Read("ColorOption", "名称"), "蓝色");
}

TEST_F(IniFileTest, WritePreservesOtherLinesAndWritesGbk) {
  WriteBytes(path_, Utf8ToGbk("; 说明\r\n"
                              "[A]\r\n"
                              "First=1\r\n"
                              "Second=2\r\n"
                              "\r\n"
                              "[B]\r\n"
                              "x=旧\r\n"));
  ini_.WriteString("a", "second", "二");      // existing key: value replaced, spelling kept
  ini_.WriteString("A", "Third", "3");        // new key: after the section's last line
  ini_.WriteString("C", "部门编码", "1,80");  // new section at the end
  // The new section gets a blank line before it, and every line ends in CR LF.
  EXPECT_EQ(ReadBytes(path_), Utf8ToGbk("; 说明\r\n"
                                        "[A]\r\n"
                                        "First=1\r\n"
                                        "Second=二\r\n"
                                        "Third=3\r\n"
                                        "\r\n"
                                        "[B]\r\n"
                                        "x=旧\r\n"
                                        "\r\n"
                                        "[C]\r\n"
                                        "部门编码=1,80\r\n"));
  // Only the target remains in the folder: the temporary file was renamed over it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 1);
}

TEST_F(IniFileTest, Utf8FileIsWrittenBackAsGbk) {
  WriteBytes(path_, std::string(kUtf8Bom) + "[S]\r\n名称=绿色\r\n");
  ini_.WriteString("S", "k", "v");
  // The BOM is dropped and the old lines are rewritten in GBK along with the new key.
  EXPECT_EQ(ReadBytes(path_), Utf8ToGbk("[S]\r\n名称=绿色\r\nk=v\r\n"));
}

TEST_F(IniFileTest, AUtf8FilesLineThatIsNoUtf8ReadsAsItWillOnceWrittenInGbk) {
  // "[A\xf4d]" is no UTF-8; once the file is written in GBK it reads as a section of its
  // own, so the key set under [S] must not end up behind it.
  WriteBytes(path_, std::string(kUtf8Bom) +
                        "[S]\r\n[A\xf4"
                        "d]\r\n");
  ini_.WriteString("S", "k", "v");
  EXPECT_EQ(Read("S", "k"), "v");
  EXPECT_EQ(ReadBytes(path_),
            "[S]\r\nk=v\r\n[A\xf4"
            "d]\r\n");
}

TEST_F(IniFileTest, HostileNamesAndValuesAreRefusedOrComeBack) {
  // Each string from test::HostileStrings is tried as section, key and value in turn.
  for (const std::string& s : test::HostileStrings()) {
    for (const int part : {0, 1, 2}) {  // as section, key, value
      const std::string section = part == 0 ? s : "S", key = part == 1 ? s : "k",
                        value = part == 2 ? s : "v";
      const std::string before = ReadBytes(path_);
      // Either the write throws an Error with a message and the file's bytes stay as they were, or
      // the value reads back exactly.
      try {
        ini_.WriteString(section, key, value);
      } catch (const Error& e) {
        EXPECT_FALSE(std::string(e.what()).empty());
        EXPECT_EQ(ReadBytes(path_), before) << test::Shown(s);
        continue;
      }
      EXPECT_EQ(ini_.ReadString(section, key, "<default>"), value) << test::Shown(s) << part;
    }
  }
}

TEST_F(IniFileTest, MissingFileGivesDefaultAndIsCreatedOnWrite) {
  EXPECT_EQ(Read("S", "k"), "<default>");
  // Writing creates the missing folders on the way to the file.
  const IniFile nested(dir_ / "new" / "folder" / "x.ini");
  nested.WriteString("S", "k", "值");
  EXPECT_EQ(nested.ReadString("S", "k", ""), "值");
  EXPECT_EQ(ReadBytes(nested.Path()), Utf8ToGbk("[S]\r\nk=值\r\n"));
}

TEST_F(IniFileTest, DamagedFileGivesDefaultsAndKeepsItsBytes) {
  // The length is given because the bytes hold NULs that would end a C string early.
  const std::string junk("\x00\x01\xFF\xFE[S]\x00k=1\x81", 12);
  WriteBytes(path_, junk + "\r\n" + Utf8ToGbk("[S]\r\nk=好\r\n"));
  EXPECT_EQ(Read("S", "k"), "好");  // the readable lines still count
  WriteBytes(path_, junk);
  EXPECT_EQ(Read("S", "k"), "<default>");
  ini_.WriteString("S", "k", "2");
  // The junk bytes are kept; having no line end, they get CR LF, then the blank line and the new
  // section.
  EXPECT_EQ(ReadBytes(path_), junk + "\r\n\r\n[S]\r\nk=2\r\n");
  EXPECT_EQ(Read("S", "k"), "2");
}

TEST_F(IniFileTest, UnreadableFileIsNeverReplaced) {
  // With a folder at the path, reads give the default and writes throw instead of replacing it.
  std::filesystem::create_directory(path_);  // something that cannot be read as a file
  EXPECT_EQ(Read("S", "k"), "<default>");
  EXPECT_THROW(ini_.WriteString("S", "k", "v"), Error);
  EXPECT_TRUE(std::filesystem::is_directory(path_));
}

TEST_F(IniFileTest, RejectedWritesLeaveTheFileUnchanged) {
  const std::string before = Utf8ToGbk("[S]\r\nk=旧\r\n");
  WriteBytes(path_, before);
  // Each of these is refused before writing: an unconvertible value, a line break in a value, = in
  // a key, ] in a section name, an empty section name.
  EXPECT_THROW(ini_.WriteString("S", "k", "😀"), ConvertError);
  EXPECT_THROW(ini_.WriteString("S", "k", "a\r\nb=c"), Error);
  EXPECT_THROW(ini_.WriteString("S", "a=b", "v"), Error);
  EXPECT_THROW(ini_.WriteString("S]", "k", "v"), Error);
  EXPECT_THROW(ini_.WriteString("", "k", "v"), Error);
  EXPECT_THROW(ini_.WriteStrings("S", {{"k", "新"}, {"a=b", "v"}}), Error);  // all or none
  EXPECT_EQ(ReadBytes(path_), before);
}

TEST_F(IniFileTest, WriteStringsSetsSeveralKeysInOneWrite) {
  WriteBytes(path_, "[S]\r\nk=1\r\n");
  // Keys match without regard to case, so K and k both set the existing k, the last value winning
  // while its spelling stays; the new key goes after it.
  ini_.WriteStrings("s", {{"K", "2"}, {"部门编码", "1,80"}, {"k", "3"}});
  EXPECT_EQ(ReadBytes(path_), Utf8ToGbk("[S]\r\nk=3\r\n部门编码=1,80\r\n"));
}

}  // namespace
}  // namespace zid
