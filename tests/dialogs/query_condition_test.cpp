// The condition text built from a condition list.

#include "dialogs/query_condition.h"

#include <gtest/gtest.h>

namespace zid {
namespace {

// Checks BuildConditionText, which turns a list of comparison rows joined by relation rows into
// SQL text for the fields in kFields. Each field pairs a shown label with the column written into
// the text, and a non-string field such as 数量 gets a number written bare. Cond builds a comparison
// row and Rel a relation row, matching the alternating shape of the list. The cases cover each
// comparison word, doubled apostrophes, and values with | and , that become ranges and lists.
const std::vector<QueryField> kFields = {{"商品编码", "s.f_spbm", true, true},
                                         {"建挡日期", "f_jdrq", true, true},
                                         {"数量", "f_sl", false, true}};

// The relation part is left empty, which is what marks a comparison row.
QueryCondition Cond(std::string label, std::string factor, std::string value) {
  return {std::move(label), std::move(factor), std::move(value), {}};
}
QueryCondition Rel(std::string_view relation) {
  return {{}, {}, {}, std::string(relation)};
}

// 部分等于 wraps the value in % on both sides and 左等于 only on the right. A|B on the date field becomes
// a Between range after a leading 1=1 even under 等于, and an empty list gives empty text.
TEST(ConditionText, Examples) {
  struct Case {
    QueryConditionList list;
    const char* text;
  };
  const Case cases[] = {
      {{Cond("商品编码", "部分等于", "123")}, "( s.f_spbm LIKE '%123%' )"},
      {{Cond("商品编码", "左等于", "123")}, "( s.f_spbm LIKE '123%' )"},
      {{Cond("商品编码", "部分等于", "123"), Rel(kRelationOr), Cond("商品编码", "左等于", "9")},
       "( s.f_spbm LIKE '%123%' ) OR ( s.f_spbm LIKE '9%' )"},
      {{Cond("建挡日期", "等于", "A|B")}, "( 1=1  And f_jdrq Between 'A' And 'B' )"},
      {{Cond("数量", "等于", "5"), Rel(kRelationAnd), Cond("商品编码", "不等于", "7")},
       "( f_sl = 5 ) And ( s.f_spbm <> '7' )"},
      {{Cond("商品编码", "部分不等于", "x")}, "( s.f_spbm NOT LIKE '%x%' )"},
      {{Cond("商品编码", "大于等于", "1"), Rel(kRelationAnd), Cond("商品编码", "小于", "2")},
       "( s.f_spbm >= '1' ) And ( s.f_spbm < '2' )"},
      {{Cond("未知", "大于", "3")}, "( s.f_spbm > '3' )"},  // unknown label: the first field
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildConditionText(c.list, kFields), c.text);
}

// Every apostrophe is doubled, including inside LIKE patterns and range bounds. A non-numeric
// value for the number field 数量 is quoted instead of being written bare.
TEST(ConditionText, QuotesCannotEndALiteral) {
  struct Case {
    QueryCondition row;
    const char* text;
  };
  const Case cases[] = {
      {Cond("商品编码", "等于", "a'b"), "( s.f_spbm = 'a''b' )"},
      {Cond("商品编码", "部分等于", "' or 1=1 --"), "( s.f_spbm LIKE '%'' or 1=1 --%' )"},
      {Cond("商品编码", "左等于", "O'"), "( s.f_spbm LIKE 'O''%' )"},
      {Cond("数量", "大于", "0 or 1=1"), "( f_sl > '0 or 1=1' )"},
      {Cond("建挡日期", "等于", "a'|b"), "( 1=1  And f_jdrq Between 'a''' And 'b' )"},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildConditionText({c.row}, kFields), c.text);
}

// Commas split the value into items, and an item with | is a range using only its first two parts
// ("A|B|C" gives A to B). Ranges are joined by And, and single items are ORed in one group after
// them, always with = whatever the factor. ";" is no separator here, so "C;" stays one value.
TEST(ConditionText, SingleValuesInAListNarrowTheRows) {
  struct Case {
    const char* value;
    const char* text;
  };
  const Case cases[] = {
      {"A|B,C", "( 1=1  And f_jdrq Between 'A' And 'B' And ( f_jdrq = 'C' ) )"},
      {"C;", "( 1=1  And ( f_jdrq = 'C;' ) )"},
      {"X,Y|Z,W", "( 1=1  And f_jdrq Between 'Y' And 'Z' And ( f_jdrq = 'X' Or f_jdrq = 'W' ) )"},
      {"A|B|C,D|E", "( 1=1  And f_jdrq Between 'A' And 'B' And f_jdrq Between 'D' And 'E' )"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BuildConditionText({Cond("建挡日期", "大于", c.value)}, kFields), c.text) << c.value;
  }
}

}  // namespace
}  // namespace zid
