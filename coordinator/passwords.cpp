#include "coordinator/passwords.h"

#include "coordinator/database.h"
#include "coordinator/server.h"

namespace zid::coord {
namespace {

void CheckEmployee(Database& db, const std::string& employee) {
  Statement s = db.Prepare("select 1 from tbzyda where f_zybm=?");
  s.Bind(1, employee);
  if (!s.Step()) throw Refusal("职员 " + employee + " 不存在");
}

}  // namespace

std::string ReadPasswordHash(Database& db, const std::string& employee) {
  Transaction snapshot(db, Transaction::kRead);
  CheckEmployee(db, employee);
  Statement s = db.Prepare("select f_hash from tbZidPassword where f_zybm=?");
  s.Bind(1, employee);
  std::string hash = s.Step() ? s.Text(0) : std::string();
  snapshot.Commit();
  return hash;
}

void WritePasswordHash(Database& db, const std::string& employee, const std::string& hash) {
  Transaction tx(db);
  CheckEmployee(db, employee);
  Statement s = db.Prepare(
      "insert into tbZidPassword(f_zybm, f_hash) values(?, ?) on conflict(f_zybm) do update set "
      "f_hash=excluded.f_hash");
  s.Bind(1, employee).Bind(2, hash).Run();
  tx.Commit();
}

}  // namespace zid::coord
