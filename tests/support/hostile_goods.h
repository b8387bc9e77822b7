#pragma once
// A demo database with one goods per hostile string (code "99" + 100 + i, number the string,
// name "品" + the string), the statements the module sends run on it through the embedded
// coordinator, and the same search run with the text bound as a parameter to compare with.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/coor_gateway.h"
#include "coordinator/embedded_coordinator.h"
#include "coordinator/sqlite_db.h"
#include "platform/data_packet.h"
#include "support/hostile_strings.h"
#include "support/temp_dir.h"

namespace zid::test {

class HostileGoodsTest : public ::testing::Test {
 protected:
  HostileGoodsTest() {
    SeedDemoDatabase(Db(), DemoOptions{40, "01", "20240115"});
    coord::SqliteDb db(Db());
    coord::Statement add = db.Prepare(
        "insert into tbspda(f_spbm, f_sphh, f_spmc, f_xsdj, f_jb, f_mj) values(?, ?, ?, 1, 3, 1)");
    for (size_t i = 0; i < strings.size(); ++i)
      add.BindAll(Code(i), strings[i], "品" + strings[i]).Run();
    coor = OpenEmbeddedCoordinator(Db());
  }
  std::string Db() const { return (dir / "demo.db").string(); }
  static std::string Code(size_t i) { return "99" + std::to_string(100 + i); }

  // The first column of a statement as QueryData returns it, sorted; nullopt with the
  // server's text in `refusal` when refused.
  std::optional<std::vector<std::string>> Sent(const std::string& sql, std::string& refusal) {
    Variant data;
    if (!QueryData(*coor, sql, data)) {
      refusal = data.IsArray() && !data.Array().items.empty() ? data[0].AsText() : "?";
      return std::nullopt;
    }
    std::vector<std::string> out;
    for (size_t r = 0; r < data.Packet()->RowCount(); ++r)
      out.push_back(data.Packet()->AsText(r, 0));
    std::sort(out.begin(), out.end());
    return out;
  }
  // The first column of `sql` with ?1 bound to `value` (a number when `number`), sorted.
  std::vector<std::string> Bound(const std::string& sql, const std::string& value,
                                 std::optional<double> number = std::nullopt) {
    coord::SqliteDb db(Db(), coord::SqliteDb::Access::kReadOnly);
    db.UseClock(nullptr);  // registers our functions (regexp is SQL Server's LIKE)
    coord::Statement s = db.Prepare(sql);
    if (number)
      s.Bind(1, *number);
    else
      s.Bind(1, value);
    std::vector<std::string> out;
    while (s.Step()) out.push_back(s.Text(0));
    std::sort(out.begin(), out.end());
    return out;
  }

  // A bound LIKE as SQL Server reads `text` in it: "[" opens a class, which the coordinator
  // matches with its own function (REGEXP); otherwise SQLite's LIKE.
  static std::string SqlServerLike(std::string sql, const std::string& text) {
    if (text.find('[') == std::string::npos) return sql;
    for (size_t at; (at = sql.find("LIKE ?1")) != std::string::npos;) sql.replace(at, 4, "REGEXP");
    for (size_t at; (at = sql.find("like ?1")) != std::string::npos;) sql.replace(at, 4, "regexp");
    return sql;
  }

  const std::vector<std::string> strings = HostileStrings();
  TempDir dir;
  ComPtr<ICoorDisp> coor;
};

}  // namespace zid::test
