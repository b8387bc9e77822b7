/*
 * Answers, each with one SQL lookup, whether an employee's goods rights allow a goods and whether
 * a store may set its own price for it. GoodsRights settles its scheme once at construction and
 * caches each goods' answer in seen_. It holds a reference to the Database, so it must not outlive
 * it.
 */
#include "coordinator/goods_permissions.h"

#include "coordinator/database.h"
#include "coordinator/server.h"

namespace zid::coord {
namespace {

bool IsStoreUnit(const std::string& unitType) {
  // Unit types "02" and "11" count as stores.
  return unitType == "02" || unitType == "11";
}

}  // namespace

GoodsRights::GoodsRights(Database& db, const std::string& employee) : db_(db), employee_(employee) {
  // The window reads the rows in the table's key order, which puts the lowest scheme first.
  Statement s = db_.Prepare("select f_id from tbZyfgsp where f_zybm=? order by f_id limit 1");
  s.Bind(1, employee);
  // With no rows, scheme_ stays kAll.
  if (s.Step()) scheme_ = s.Int(0) == 0 ? Scheme::kPrefix : Scheme::kClass;
}

bool GoodsRights::Allows(const std::string& goods) {
  if (scheme_ == Scheme::kAll) return true;
  if (auto it = seen_.find(goods); it != seen_.end()) return it->second;
  Statement s = db_.Prepare(
      scheme_ == Scheme::kPrefix
          ? "select 1 from tbZyfgsp where f_id=0 and f_zybm=?1 and "
            "f_spbm=substr(?2, 1, length(f_spbm)) limit 1"
          : "select 1 from tbZyfgsp g, tbspfzfldz f where g.f_id=f.f_id and "
            "g.f_spbm=substr(f.f_flbm, 1, length(g.f_spbm)) and g.f_zybm=?1 and f.f_spbm=?2 "
            "limit 1");
  s.Bind(1, employee_).Bind(2, goods);
  // Both the true and the false answers are cached.
  const bool allowed = s.Step();
  seen_.emplace(goods, allowed);
  return allowed;
}

std::string StoreOfBill(Database& db, const std::string& maker) {
  // In a store installation the maker is not consulted.
  if (IsStoreUnit(SysParam(db, "dwlx"))) return SysParam(db, "dybm");
  Statement s =
      db.Prepare("select coalesce(f_dwlx,''), coalesce(f_bmbm,'') from tbzyda where f_zybm=?");
  s.Bind(1, maker);
  // An unknown maker, or one not working for a store, gives an empty result.
  return s.Step() && IsStoreUnit(s.Text(0)) ? s.Text(1) : std::string();
}

bool StoreMayPrice(Database& db, const std::string& store, const std::string& goods) {
  Statement s = db.Prepare(
      "select f_zdjbz from tbmdzdjsp where f_bmbm=?1 and f_spbm=substr(?2, 1, length(f_spbm)) "
      "order by length(f_spbm) desc limit 1");
  s.Bind(1, store).Bind(2, goods);
  // For example, if rows "12"=1 and "1203"=0 exist, goods "120345" is decided by "1203" and is
  // refused; with no matching row the answer is also false.
  return s.Step() && s.Text(0) == "1";
}

}  // namespace zid::coord
