// The hostile strings through every text path into the server: literals of client
// statements, the texts of a stored bill, the fields of requests, settings. Each is refused
// with a clear message or comes back unchanged; none changes what a statement means.

#include <gtest/gtest.h>

#include "bill_fixture.h"
#include "platform/utf8.h"
#include "support/hostile_strings.h"

namespace zid::test {
namespace {

class HostileServerTest : public BillTest {
 protected:
  static std::string Body(const std::string& s) {
    std::string out;
    for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out;
  }
  // PostgreSQL's texts hold valid UTF-8 without NUL bytes; SQLite's hold any bytes.
  bool Storable(const std::string& s) const {
    return !OnPostgres() || (s.find('\0') == std::string::npos && IsValidUtf8(s));
  }
};
ZID_ON_BOTH_BACKENDS(HostileServerTest);

TEST_P(HostileServerTest, LiteralsOfClientStatementsComeBackUnchanged) {
  for (const std::string& s : HostileStrings()) {
    for (const std::string prefix : {"", "N"}) {
      const std::string sql = "select " + prefix + "'" + Body(s) +
                              "' t, count(*) n from tbspda "
                              "where f_spmc like '%" +
                              Body(s) + "%'";
      if (s.find('\0') != std::string::npos) {
        EXPECT_EQ(QueryError(sql), "查询语句中不能含有空字符") << Shown(s);
        continue;
      }
      if (!Storable(s)) {
        EXPECT_EQ(QueryError(sql), "查询语句不是有效的 UTF-8 文本") << Shown(s);
        continue;
      }
      const PacketPtr p = Query(sql);
      ASSERT_EQ(p->RowCount(), 1u) << Shown(s);
      EXPECT_EQ(p->AsText(0, 0), s) << Shown(s);
    }
  }
}

TEST_P(HostileServerTest, BillTextsRoundTripAndKeyFieldsAreRefusedClearly) {
  size_t stored = 0;
  for (const std::string& s : HostileStrings()) {
    // Notes and names: stored and loaded unchanged, or refused whole where the engine
    // cannot hold the text.
    Variant bill = BillArray("8001", {"01010001"}, {{"01010001", "0001"}}, s);
    if (!Storable(s)) {
      const std::string refusal = Refused2(CallProc2Code::StoreNewBill, "202401\t3", bill);
      EXPECT_TRUE(refusal.find("空字符") != std::string::npos ||
                  refusal.find("UTF-8") != std::string::npos)
          << Shown(s) << ": " << refusal;
      continue;
    }
    ++stored;
    const std::string no = StoreNew(bill);
    ASSERT_FALSE(no.empty()) << Shown(s);
    const Variant loaded = Load(no, "8001");
    EXPECT_EQ(loaded[bill::kHeaderSlot].Packet()->AsText(
                  0, loaded[bill::kHeaderSlot].Packet()->FieldIndex("f_djbz")),
              s)
        << Shown(s);

    // Codes: a goods or department that does not exist, or a TAB or line break.
    for (const bool goods : {true, false}) {
      const std::string code = goods ? s : "01010001", dept = goods ? "0001" : s;
      const std::string refusal = Refused2(CallProc2Code::StoreNewBill, "202401\t3",
                                           BillArray("8001", {code}, {{code, dept}}));
      EXPECT_NE(refusal.find("不能保存！"), std::string::npos) << Shown(s) << ": " << refusal;
    }
  }
  EXPECT_EQ(Scalar("select count(*) from tb202401_spdj_zb"), std::to_string(5 + stored));
}

TEST_P(HostileServerTest, RequestFieldsNeverReachAnotherBill) {
  for (const std::string& s : HostileStrings()) {
    // A bill number: there is no such bill (TABs shift the fields: still no bill).
    Variant d1("202401\t" + s + "\t3\t8001"), d2;
    EXPECT_FALSE(Proc2(CallProc2Code::LoadBill, d1, d2)) << Shown(s);
    EXPECT_FALSE(Messages(d1).empty());
    EXPECT_TRUE(d2.IsEmpty()) << Shown(s);
    // A year-month.
    EXPECT_FALSE(Refused2(CallProc2Code::DeleteBill, s + "\t0000000002").empty());
    // An operator: no such employee has departments.
    Variant op("0\t" + s);
    EXPECT_FALSE(Proc(CallProcCode::PricingDepartments, op)) << Shown(s);
    // A number to step from: quoted, so only the next number or the same one comes back.
    Variant step("202401\t" + s + "\t f_zxbz=0 and f_djlx=3 ");
    if (Proc(CallProcCode::NextBill, step)) {
      const std::string next = step.AsText();
      EXPECT_TRUE(next == s || (next.size() == 10 && next > s)) << Shown(s) << " -> " << next;
    } else {
      EXPECT_FALSE(Messages(step).empty());
    }
  }
  EXPECT_EQ(Scalar("select count(*) from tb202401_spdj_zb"), "5");  // nothing deleted
}

TEST_P(HostileServerTest, ServerSettingsThatAreNoNumbersKeepTheirDefaults) {
  for (const std::string& s : HostileStrings()) {
    if (!Storable(s)) continue;
    std::string hex;  // the value in hexadecimal: any byte gets in
    for (unsigned char c : s) {
      static constexpr char kHex[] = "0123456789abcdef";
      hex += kHex[c >> 4];
      hex += kHex[c & 15];
    }
    const std::string value = OnPostgres() ? "convert_from(decode('" + hex + "', 'hex'), 'UTF8')"
                                           : "cast(x'" + hex + "' as text)";
    ExecuteSetupSql(Db(), "insert into tbZidSetting(f_key, f_value) select k, " + value +
                              " from (select 'query_seconds' k union select 'query_rows' union "
                              "select 'query_bytes' union select 'today') keys where true "
                              "on conflict(f_key) do update set f_value=excluded.f_value");
    EXPECT_EQ(Scalar("select count(*) from tbbmda where f_bmbm='0001'"), "1") << Shown(s);
    std::vector<Variant> date{Variant()};
    EXPECT_TRUE(Call(dispid::GetCurDate, date)) << Shown(s);
    EXPECT_EQ(date[0].AsText().size(), 8u) << Shown(s);
  }
}

}  // namespace
}  // namespace zid::test
