// The hostile strings as values of the query-condition builder, run against the demo
// database: each condition finds what the same comparison with the value bound finds, so no
// value changes what the condition means.

#include <gtest/gtest.h>

#include <algorithm>

#include "common/coor_gateway.h"
#include "coordinator/embedded_coordinator.h"
#include "coordinator/sqlite_db.h"
#include "dialogs/query_condition.h"
#include "platform/data_packet.h"
#include "platform/number_text.h"
#include "support/hostile_strings.h"
#include "support/temp_dir.h"

namespace zid::test {
namespace {

class HostileConditionTest : public ::testing::Test {
 protected:
  HostileConditionTest() {
    SeedDemoDatabase(Db(), DemoOptions{40, "01", "20240115"});
    coord::SqliteDb db(Db());
    coord::Statement add =
        db.Prepare("insert into tbspda(f_spbm, f_spmc, f_xsdj, f_jb, f_mj) values(?, ?, 1, 3, 1)");
    for (size_t i = 0; i < strings.size(); ++i)
      add.BindAll("99" + std::to_string(100 + i), strings[i]).Run();
    coor = OpenEmbeddedCoordinator(Db());
  }
  std::string Db() const { return (dir / "demo.db").string(); }

  std::vector<std::string> Codes(const Variant& data) {
    std::vector<std::string> out;
    for (size_t r = 0; r < data.Packet()->RowCount(); ++r)
      out.push_back(data.Packet()->AsText(r, 0));
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<std::string> Bound(const std::string& where, const std::string& value, bool number) {
    coord::SqliteDb db(Db(), coord::SqliteDb::Access::kReadOnly);
    coord::Statement s = db.Prepare("select f_spbm from tbspda s where " + where);
    double v = 0;
    if (number && TryParseFloat(value, v))
      s.Bind(1, v);
    else
      s.Bind(1, value);
    std::vector<std::string> out;
    while (s.Step()) out.push_back(s.Text(0));
    std::sort(out.begin(), out.end());
    return out;
  }

  const std::vector<std::string> strings = HostileStrings();
  TempDir dir;
  ComPtr<ICoorDisp> coor;
};

TEST_F(HostileConditionTest, ValuesFindWhatTheBoundValueFinds) {
  const std::vector<QueryField> fields = {{"商品名称", "s.f_spmc", true},
                                          {"零售价", "s.f_xsdj", false}};
  // The bound form of each comparison: ?1 the value, or the pattern made from it.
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
        Variant data;
        const bool ok = QueryData(*coor, "select f_spbm from tbspda s where " + cond, data);
        if (s.find('\0') != std::string::npos) {
          EXPECT_FALSE(ok);
          continue;
        }
        ASSERT_TRUE(ok) << Shown(s) << ": " << cond;
        // A value with "|" or ";" is a list of values and ranges, not one value.
        if (s.find_first_of(";|") != std::string::npos) continue;
        const bool pattern = *f.before || *f.after;
        EXPECT_EQ(Codes(data),
                  Bound(field.name + f.bound, f.before + s + f.after, !field.isString && !pattern))
            << Shown(s) << ": " << cond;
      }
    }
  }
}

}  // namespace
}  // namespace zid::test
