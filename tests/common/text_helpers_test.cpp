/*
 * Tests the text helpers and delimited-field functions. CodeBeforeSpace and NameAfterSpace split
 * at the first blank only, so the name keeps any later blanks. ReplaceAll scans left to right,
 * never rescans inserted text and leaves the text alone for an empty pattern. FieldCount counts
 * empty fields too, and GetField counts fields from 1. SplitToList replaces the list's contents,
 * trims each item and returns false when any item is empty.
 */
#include "common/text_helpers.h"

#include <gtest/gtest.h>

#include "common/delimited.h"

namespace zid {
namespace {

TEST(TextHelpers, CodeAndNameAroundFirstBlank) {
  const struct {
    const char* text;
    const char* code;
    const char* name;
  } cases[] = {{"0101 食品 饮料", "0101", "食品 饮料"},
               {"0101", "0101", ""},
               {"", "", ""},
               {" 食品", "", "食品"},
               {"其它", "其它", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(CodeBeforeSpace(c.text), c.code) << c.text;
    EXPECT_EQ(NameAfterSpace(c.text), c.name) << c.text;
  }
}

TEST(TextHelpers, ReplaceAllScansLeftToRightWithoutOverlap) {
  // After "aa" is replaced at the start, only one "a" remains, so there is no second match.
  EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
  // Each inserted copy holds the pattern but is not scanned again, so the result has exactly twice
  // the copies.
  EXPECT_EQ(ReplaceAll("[x][x]", "[x]", "[x][x]"), "[x][x][x][x]");
  EXPECT_EQ(ReplaceAll("abc", "", "z"), "abc");
  EXPECT_EQ(ReplaceAll("单据单据", "单据", "票"), "票票");
  EXPECT_EQ(IfStr(true, "a", "b"), "a");
  EXPECT_EQ(IfInt(false, 1, 2), 2);
}

TEST(Delimited, FieldCountAndGetField) {
  EXPECT_EQ(FieldCount("", ','), 0);
  EXPECT_EQ(FieldCount("abc", ','), 1);
  // Three commas give four fields, the last one empty.
  EXPECT_EQ(FieldCount("a,,c,", ','), 4);
  const struct {
    const char* text;
    int n;
    const char* field;
  } cases[] = {{"a,b,c", 2, "b"}, {"a,b,c", 1, "a"}, {"a,b,c", 3, "c"}, {"a,b,c", 4, ""},
               {"abc", 1, ""},    {"abc", 2, ""},    {"a,,c", 2, ""},   {",b", 1, ""},
               {",b", 2, "b"},    {"a,b", 0, ""},    {"甲,乙", 2, "乙"}};
  for (const auto& c : cases) EXPECT_EQ(GetField(c.text, ',', c.n), c.field) << c.text << c.n;
}

TEST(Delimited, SplitToListTrimsAndReportsEmptyItems) {
  std::vector<std::string> list{"old"};
  // The trailing comma leaves an empty third item, which is why the result is false though the
  // list is still filled.
  EXPECT_FALSE(SplitToList(",", "a, b,", list));
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b", ""}));
  EXPECT_TRUE(SplitToList(",", " 6901234567890 , 1 ,定价, 0930", list));
  EXPECT_EQ(list, (std::vector<std::string>{"6901234567890", "1", "定价", "0930"}));
  EXPECT_TRUE(SplitToList("||", "x||y", list));
  EXPECT_EQ(list, (std::vector<std::string>{"x", "y"}));
  EXPECT_TRUE(SplitToList("", "a,b", list));  // nothing to split at: one item, no endless loop
  EXPECT_EQ(list, (std::vector<std::string>{"a,b"}));
  EXPECT_FALSE(SplitToList(",", "", list));
  EXPECT_EQ(list, (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace zid
