// The hostile strings as values of the query-condition builder, run against the demo
// database: each condition finds what the same comparison with the value bound finds, so no
// value changes what the condition means.

#include <gtest/gtest.h>

#include "coordinator/sql_server_functions.h"
#include "dialogs/query_condition.h"
#include "platform/number_text.h"
#include "support/hostile_goods.h"

namespace zid::test {
namespace {

using HostileConditionTest = HostileGoodsTest;

TEST_F(HostileConditionTest, ValuesFindWhatTheBoundValueFinds) {
  const std::vector<QueryField> fields = {{"商品名称", "s.f_spmc", true},
                                          {"零售价", "s.f_xsdj", false}};
  // The bound form of each comparison: ?1 the value, or the pattern made from it (read as
  // SQL Server reads it when it holds a class, see SqlServerLike).
  const struct {
    const char* factor;
    const char* bound;
    const char *before, *after;
  } factors[] = {
      {"等于", " = ?1", "", ""},          {"大于", " > ?1", "", ""},
      {"大于等于", " >= ?1", "", ""},     {"小于", " < ?1", "", ""},
      {"小于等于", " <= ?1", "", ""},     {"不等于", " <> ?1", "", ""},
      {"部分等于", " LIKE ?1", "%", "%"}, {"部分不等于", " NOT LIKE ?1", "%", "%"},
      {"左等于", " LIKE ?1", "", "%"},
  };
  for (const std::string& s : strings) {
    for (const QueryField& field : fields) {
      for (const auto& f : factors) {
        const std::string cond = BuildConditionText({{field.label, f.factor, s, ""}}, fields);
        std::string refusal;
        const auto found = Sent("select f_spbm from tbspda s where " + cond, refusal);
        if (s.find('\0') != std::string::npos) {
          EXPECT_EQ(refusal, "查询语句中不能含有空字符");
          continue;
        }
        const bool list = s.find_first_of(";|") != std::string::npos;
        const bool pattern = *f.before || *f.after;
        // A number field compared with a text reads the text as a number, as SQL Server
        // does; a text that is no number fails the statement there.
        const auto asNumber = coord::sqlserver::ToNumber(s);
        double number = 0;
        const bool parsed = TryParseFloat(s, number);
        if (!field.isString && !parsed && !asNumber && !found) {
          EXPECT_NE(refusal.find("转换为数字"), std::string::npos) << Shown(s) << ": " << cond;
          continue;
        }
        ASSERT_TRUE(found) << Shown(s) << ": " << cond << ": " << refusal;
        // A value with "|" or ";" is a list of values and ranges, not one value.
        if (list) continue;
        // A number goes into a number field as a number, and is compared as a number.
        if (!parsed && asNumber) number = asNumber->real;
        const bool bare = !field.isString && !pattern && (parsed || asNumber);
        EXPECT_EQ(
            *found,
            Bound(SqlServerLike("select f_spbm from tbspda s where " + field.name + f.bound, s),
                  f.before + s + f.after, bare ? std::optional<double>(number) : std::nullopt))
            << Shown(s) << ": " << cond;
      }
    }
  }
}

}  // namespace
}  // namespace zid::test
