/*
 * Creates the benchmark databases in one temporary folder, made on first use and removed at exit.
 * MakeDatabase puts MakeBillDatabase's database there. PriceDatabase builds, once, a migrated copy
 * with ten time slots of prices for each goods with f_mj=1 in each department, all in one
 * transaction. PriceQuestions reads that same goods list, so constructing it builds the database
 * first; it then draws seeded random questions.
 */
#include "support/price_database.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>

#include "coordinator/embedded_coordinator.h"
#include "coordinator/schema.h"
#include "coordinator/sqlite_db.h"
#include "coordinator/testing/setup_sql.h"
#include "platform/errors.h"

namespace zid::bench {
namespace {

std::string TempFolder() {
  // Initialized once per process. mkdtemp fills in the XXXXXX in place, so `pattern` becomes the
  // created folder's path. The exit handler calls TempFolder() again and gets the stored path
  // without making another folder.
  static const std::string dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "zid-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw Error("mkdtemp failed");
    std::atexit([] { std::filesystem::remove_all(TempFolder()); });
    return pattern;
  }();
  return dir;
}

}  // namespace

std::string MakeDatabase(const std::string& name) {
  const std::string path = TempFolder() + "/" + name;
  MakeBillDatabase(path);
  return path;
}

std::string PriceDatabase() {
  static const std::string path = [] {
    const std::string p = MakeDatabase("prices.db");
    coord::SqliteDb db(p);
    coord::MigrateToCurrent(db);
    std::vector<std::string> goods;
    coord::Statement g = db.Prepare("select f_spbm from tbspda where f_mj=1 order by f_spbm");
    while (g.Step()) goods.push_back(g.Text(0));
    db.Exec("begin");
    coord::Statement ins = db.Prepare(
        "insert into tbxsxljg(f_spbm, f_bmbm, f_jgfs, f_xsxl_xsdj, f_qsrq, f_jsrq, f_qssj, "
        "f_jssj, f_xlsl, f_xdsl, f_sdxl, f_xc, f_fmbz, f_tgj, f_djny, f_djh, f_zxsj) "
        "values(?, ?, 0, ?, '20240101', '20241231', ?, ?, 100, 2, 20, 2, 0, 1, '202401', "
        "'0000000001', '20240101 08:00:00')");
    for (const std::string& code : goods)
      for (int d = 0; d < kDepts; ++d)
        for (int slot = 0; slot < 10; ++slot) {
          char start[8], end[8];
          // Slot 0 gives 0200–0359 and slot 9 gives 2000–2159, so the ten windows cover 02:00 to
          // 21:59 without a gap, at prices 1.0 to 10.0.
          std::snprintf(start, sizeof start, "%02d00", slot * 2 + 2);
          std::snprintf(end, sizeof end, "%02d59", slot * 2 + 3);
          const std::string dept = Dept(d);
          ins.Bind(1, code).Bind(2, dept).Bind(3, 1.0 + slot).Bind(4, std::string_view(start));
          ins.Bind(5, std::string_view(end)).Run();
        }
    db.Exec("commit");
    return p;
  }();
  return path;
}

PriceQuestions::PriceQuestions(unsigned seed) : random_(seed) {
  coord::SqliteDb db(PriceDatabase(), coord::SqliteDb::Access::kReadOnly);
  coord::Statement g = db.Prepare("select f_spbm from tbspda where f_mj=1");
  while (g.Step()) goods_.push_back(g.Text(0));
}

PriceQuestion PriceQuestions::Next() {
  PriceQuestion q;
  q.goods = goods_[random_() % goods_.size()];
  char time[8];
  // Hours run 0–23, so a time before 02:00 or from 22:00 falls in no slot and its question finds
  // no price in effect.
  std::snprintf(time, sizeof time, "%02d%02d", static_cast<int>(random_() % 24),
                static_cast<int>(random_() % 60));
  q.time = time;
  q.dept = Dept(static_cast<int>(random_() % kDepts));
  // Lies inside every stored price's 20240101–20241231 dates.
  q.date = "20240615";
  return q;
}

}  // namespace zid::bench
