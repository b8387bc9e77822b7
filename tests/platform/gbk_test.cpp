/*
 * Tests conversion between UTF-8 and GBK, the helpers that count and cut text in GBK bytes, the
 * strict UTF-8 check, and detection of a file's encoding from its bytes. Failed conversions throw
 * ConvertError, while the Try and Lossy forms return false or put a replacement in place instead.
 */
#include "platform/gbk.h"

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/text_encoding.h"
#include "platform/utf8.h"

namespace zid {
namespace {

TEST(Gbk, RoundTripsChineseAsciiAndEuro) {
  const std::string text = "限时限量定价单 ABC-123 €5 （全角）";
  const std::string gbk = Utf8ToGbk(text);
  EXPECT_EQ(Utf8ToGbk("中"), "\xD6\xD0");
  // GbkLength counts the bytes that Utf8ToGbk produces.
  EXPECT_EQ(gbk.size(), GbkLength(text));
  EXPECT_EQ(GbkToUtf8(gbk), text);
  std::string back;
  EXPECT_TRUE(TryGbkToUtf8(gbk, back));
  EXPECT_EQ(back, text);
}

TEST(Gbk, UnconvertibleCharacterIsNamedNotDropped) {
  // Neither character has a GBK form; the error names its code point with U+ instead of skipping
  // it, and the lossy form puts ? in its place.
  for (const std::string bad : {"a😀b",
                                "a\xF3\xA0\x81\x81"
                                "b" /* U+E0041, skipped by iconv */}) {
    try {
      Utf8ToGbk(bad);
      ADD_FAILURE() << "no error for " << bad;
    } catch (const ConvertError& e) {
      EXPECT_NE(std::string(e.what()).find("U+"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Utf8ToGbkLossy(bad), "a?b");
  }
  EXPECT_THROW(Utf8ToGbk("ab\xE4\xB8"), ConvertError);  // cut UTF-8 sequence
  EXPECT_THROW(GbkToUtf8("ok\x81"), ConvertError);      // lead byte without its trail byte
  EXPECT_THROW(GbkToUtf8("\xFF\xFF"), ConvertError);
  std::string out;
  // TryGbkToUtf8 reports the same kind of failure by returning false.
  EXPECT_FALSE(TryGbkToUtf8("\xD6", out));
}

TEST(Gbk, LengthAndCutsCountGbkBytes) {
  const struct {
    const char* text;
    std::size_t length;
  } lengths[] = {{"", 0}, {"abc", 3}, {"2008年01月", 10}, {"€", 1}, {"😀", 2}, {"\xFF", 1}};
  for (const auto& c : lengths) EXPECT_EQ(GbkLength(c.text), c.length) << c.text;

  const std::string ym = "2008年01月";
  const struct {
    std::size_t start, count;
    const char* part;
  } cuts[] = {{1, 4, "2008"},
              {7, 2, "01"},
              {5, 2, "年"},
              {6, 2, "0"},
              {5, 1, ""},
              {9, 99, "月"},
              {0, 4, "2008"},
              {1, 0, ""},
              {11, 3, ""},
              {4, 4, "8年0"},
              {1, std::string::npos, "2008年01月"}};
  for (const auto& c : cuts)
    EXPECT_EQ(GbkMid(ym, c.start, c.count), c.part) << c.start << "," << c.count;
  // GbkLeft likewise keeps only whole characters: 3 bytes hold 年 but only half of 月.
  EXPECT_EQ(GbkLeft("年月", 3), "年");
  EXPECT_EQ(GbkLeft("年月", 4), "年月");
}

TEST(Utf8, ValidityIsStrict) {
  const struct {
    const char* bytes;
    bool valid;
  } cases[] = {{"plain", true},
               {"中文€😀", true},
               {"\xC0\x80", false},
               {"\xED\xA0\x80", false},
               {"\xF4\x90\x80\x80", false},
               {"\xE4\xB8", false},
               {"\x80", false},
               {"\xD6\xD0", false}};
  // Only well-formed UTF-8 passes; each malformed or cut sequence listed is refused, the GBK bytes
  // of 中 among them.
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(TextEncoding, DetectsBomUtf8AndGbk) {
  const std::string chinese = "定价部门选择设置";
  // A UTF-8 BOM is stripped and reported, valid UTF-8 without one is read as UTF-8, and other
  // bytes are read as GBK.
  DecodedText d = DecodeFileText(std::string(kUtf8Bom) + chinese);
  EXPECT_EQ(d.encoding, TextEncoding::Utf8WithBom);
  EXPECT_EQ(d.text, chinese);
  d = DecodeFileText(chinese);
  EXPECT_EQ(d.encoding, TextEncoding::Utf8);
  EXPECT_EQ(d.text, chinese);
  d = DecodeFileText(Utf8ToGbk(chinese + "\r\n1 0101"));
  EXPECT_EQ(d.encoding, TextEncoding::Gbk);
  EXPECT_EQ(d.text, chinese + "\r\n1 0101");
  // A BOM followed by bytes that are not UTF-8, and bytes valid in neither encoding, throw
  // ConvertError.
  EXPECT_THROW(DecodeFileText(std::string(kUtf8Bom) + Utf8ToGbk(chinese)), ConvertError);
  EXPECT_THROW(DecodeFileText("abc\xFF\xFF"), ConvertError);
}

TEST(TextEncoding, ShortGbkThatIsAlsoValidUtf8IsReadAsGbk) {
  // D6 B5 and D0 BB D0 BB are valid UTF-8 (a Hebrew point, Cyrillic letters) as well.
  for (const char* text : {"值", "k=谢谢", "名称=绿色", "x=1,80"}) {
    // Each text comes back from both encodings, so these GBK bytes are not taken for the UTF-8
    // they also form.
    EXPECT_EQ(DecodeFileText(Utf8ToGbk(text)).text, text) << text;
    EXPECT_EQ(DecodeFileText(text).text, text) << text;
  }
}

}  // namespace
}  // namespace zid
