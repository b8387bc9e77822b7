#pragma once
// Bills stored, replaced, executed and deleted in a loop by other processes (killed at random
// moments, or running side by side), and the checks that the database survived them whole.
// The bills are the slot bills of coordinator/testing/test_bills.h.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bill_fixture.h"
#include "coordinator/pg_db.h"
#include "coordinator/sqlite_db.h"

namespace zid::test::churn {

// One numbered service call; false with the server's first text in `message`.
inline bool Call2(ICoorDisp& coor, CallProc2Code code, const std::string& request, Variant data2,
                  Variant* reply, std::string& message) {
  std::vector<Variant> args{Variant(CodeValue(code)), Variant(request), std::move(data2)};
  const bool ok = coor.Invoke(dispid::CallProc2, std::span<Variant>(args)).AsBool();
  if (reply) *reply = args[1];
  message = ok || !args[1].IsArray() || args[1].Array().items.empty()
                ? std::string()
                : args[1].Array().items[0].AsText();
  return ok;
}

// Appends one line to the log with a single write, so that a kill leaves whole lines only.
inline void Log(int fd, const std::string& line) {
  const std::string text = line + "\n";
  if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) ::_exit(4);
}

// One round on slot `slot`: store; then, by the slot, replace, execute or delete. Every
// success is logged ("S number slot", "E number", "D number"); a refusal is logged as "X
// text" and ends the round.
inline void Round(ICoorDisp& coor, int slot, int logFd) {
  std::string message;
  Variant reply;
  if (!Call2(coor, CallProc2Code::StoreNewBill, std::string(kYm) + "\t3", SlotBill(slot), &reply,
             message))
    return Log(logFd, "X " + message);
  const std::string no = reply.AsText();
  Log(logFd, "S " + no + " " + std::to_string(slot));
  if (slot % 3 == 1 &&
      !Call2(coor, CallProc2Code::ReplaceBill, std::string(kYm) + "\t" + no + "\t3",
             SlotBill(slot, "replaced"), nullptr, message))
    return Log(logFd, "X " + message);
  if (slot % 2 == 0) {
    if (!Call2(coor, CallProc2Code::ExecuteBill,
               std::string("3\t") + kYm + "\t20240301\t8001\t张建国\t" + no, {}, nullptr, message))
      return Log(logFd, "X " + message);
    Log(logFd, "E " + no);
  } else if (slot % 3 == 2) {
    if (!Call2(coor, CallProc2Code::DeleteBill, std::string(kYm) + "\t" + no, {}, nullptr, message))
      return Log(logFd, "X " + message);
    Log(logFd, "D " + no);
  }
}

// What the logs say happened.
struct Logged {
  std::map<std::string, int> stored;  // number -> slot
  std::set<std::string> executed, deleted;
  std::vector<std::string> refusals, twice;
};

inline void ReadLog(const std::string& path, Logged& out) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string kind, no;
    s >> kind;
    if (kind == "X") {
      out.refusals.push_back(line.substr(2));
      continue;
    }
    s >> no;
    if (kind == "S") {
      int slot = -1;
      s >> slot;
      if (!out.stored.emplace(no, slot).second) out.twice.push_back(no);
    } else if (kind == "E") {
      out.executed.insert(no);
    } else if (kind == "D") {
      out.deleted.insert(no);
    }
  }
}

inline std::string One(coord::Database& db, const std::string& sql) {
  coord::Statement s = db.Prepare(sql);
  return s.Step() ? s.Text(0) : std::string();
}

// The database after the churn: intact, every bill whole or absent, every executed bill's
// lines exactly its prices in effect, what the logs say done done. Returns the bill count.
inline int CheckSurvived(const std::string& target, const Logged& logged) {
  std::unique_ptr<coord::Database> db;
  if (coord::IsPostgresUrl(target)) {
    db = std::make_unique<coord::PgDb>(target);
  } else {
    db = std::make_unique<coord::SqliteDb>(target, coord::SqliteDb::Access::kReadOnly);
    EXPECT_EQ(One(*db, "pragma integrity_check"), "ok");
  }
  EXPECT_TRUE(logged.twice.empty()) << "numbers given twice: " << logged.twice.size();
  const std::string t = std::string("tb") + kYm + "_spdj_";
  if (!db->TableExists(t + "zb")) return 0;
  // Details without their header.
  for (const char* table : {"sp", "tm", "lsdzb"})
    EXPECT_EQ(One(*db, "select count(*) from " + t + table +
                           " where f_djh not in (select f_djh from " + t + "zb)"),
              "0")
        << table;
  coord::Statement bills = db->Prepare(
      "select h.f_djh, h.f_djbz, h.f_zxbz, (select count(*) from " + t +
      "sp s where s.f_djh=h.f_djh), (select count(*) from " + t +
      "tm b where b.f_djh=h.f_djh), (select count(*) from " + t +
      "lsdzb l where l.f_djh=h.f_djh), (select count(*) from tbxsxljg p where p.f_djh=h.f_djh "
      "and p.f_djny='" +
      kYm + "'), (select count(*) from tbxsxljg p join " + t +
      "lsdzb l on l.f_djh=p.f_djh and l.f_spbm=p.f_spbm and l.f_bmbm=p.f_bmbm and "
      "l.f_qsrq=p.f_qsrq and l.f_jsrq=p.f_jsrq and l.f_qssj=p.f_qssj and l.f_jssj=p.f_jssj and "
      "l.f_xsxl_xsdj=p.f_xsxl_xsdj where p.f_djh=h.f_djh and p.f_djny='" +
      kYm + "') from " + t + "zb h");
  int count = 0;
  while (bills.Step()) {
    ++count;
    const std::string no = bills.Text(0);
    std::istringstream note(bills.Text(1));
    std::string word;
    int goods = -1, lines = -1;
    note >> word >> goods >> lines;
    EXPECT_EQ(bills.Int(3), goods) << no << " goods lines";
    EXPECT_EQ(bills.Int(4), goods) << no << " barcodes";
    EXPECT_EQ(bills.Int(5), lines) << no << " department lines";
    const bool executed = bills.Int(2) == 1;
    EXPECT_EQ(bills.Int(6), executed ? lines : 0) << no << " prices in effect";
    EXPECT_EQ(bills.Int(7), executed ? lines : 0) << no << " prices matching its lines";
    EXPECT_FALSE(logged.deleted.contains(no)) << no << " was deleted";
    EXPECT_TRUE(executed || !logged.executed.contains(no)) << no << " was executed";
  }
  EXPECT_EQ(One(*db, "select count(*) from tbxsxljg where f_djny='" + std::string(kYm) +
                         "' and f_djh not in (select f_djh from " + t + "zb where f_zxbz=1)"),
            "0");
  // The sequence is past every number given.
  const std::string last =
      One(*db, std::string("select f_zdh from tbZidBillSeq where f_ny='") + kYm + "' and f_qz=0");
  for (const auto& [no, slot] : logged.stored)
    EXPECT_LE(std::stoll(no), std::stoll(last.empty() ? "0" : last)) << no;
  return count;
}

}  // namespace zid::test::churn
