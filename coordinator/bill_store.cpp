/*
 * Stores, replaces, loads and deletes whole bills in the month tables of `ym`: one header table
 * and one table per detail slot. StoreBill checks the array's key texts and shape before it opens
 * a write transaction. Inside it, it reads the stored header under a row lock, settles the maker
 * and runs every server rule. Only then does it write the header, drop the old details and insert
 * each detail slot's rows. LoadBill reads header and details in one read transaction and reports
 * the operator's range without refusing, while DeleteBill checks the stored lines under the
 * header's row lock before removing details, then the header.
 */
#include "coordinator/bill_store.h"

#include <set>
#include <unordered_map>

#include "coordinator/acting_employee.h"
#include "coordinator/bill_numbers.h"
#include "coordinator/bill_rules.h"
#include "coordinator/dept_rights.h"
#include "coordinator/goods_reply.h"
#include "coordinator/packet_io.h"
#include "coordinator/schema.h"
#include "platform/number_text.h"
#include "protocol/bill_array.h"

namespace zid::coord {
namespace {

// A packet without the field yields an empty text instead of a refusal, so optional header fields
// simply read as empty.
std::string CellText(const DataPacket& p, size_t row, std::string_view field) {
  const int f = p.FindField(field);
  return f < 0 ? std::string() : p.AsText(row, f);
}

int ParseBillType(const std::string& text) {
  std::int64_t type = 0;
  if (!TryParseInt64(text, type)) throw Refusal("单据类型 '" + text + "' 不合法");
  return static_cast<int>(type);
}

// Goods named by the bill must be in the archive.
void CheckGoods(Database& db, const DataPacket* goods, const DataPacket* lines) {
  // The set merges the codes of both packets, so each code is queried once; `last` only skips the
  // set lookup for runs of equal codes, e.g. lines A, A, A, B cost two lookups.
  std::set<std::string, std::less<>> codes;
  for (const DataPacket* p : {goods, lines}) {
    if (!p) continue;
    const int f = p->FindField("f_spbm");
    // Either packet lacking the code field is refused outright, before any query runs.
    if (f < 0) throw Refusal("单据数据包缺少 f_spbm 字段");
    std::string last;
    for (size_t r = 0; r < p->RowCount(); ++r) {
      std::string code = p->AsText(r, f);
      if (code == last) continue;
      if (!codes.contains(code)) codes.insert(code);
      last = std::move(code);
    }
  }
  // Every missing code is collected, sorted, so one refusal lists them all.
  std::set<std::string> missing;
  Statement s = db.Prepare("select 1 from tbspda where f_spbm=?");
  for (const std::string& c : codes) {
    s.Bind(1, c);
    if (!s.Step()) missing.insert(c);
    s.Reset();
  }
  if (!missing.empty()) throw Refusal("商品 " + JoinTexts(missing) + " 不存在，不能保存！");
}

// Each row is written with the bill number and a line number of its 1-based position (f_hh), so
// LoadBillRows, which orders by f_hh, returns the rows in packet order. A table column the packet
// lacks gets source -1, handed to BindCell as is.
void InsertRows(Database& db, const std::string& ym, MonthTable table, const std::string& billNo,
                const DataPacket& rows) {
  const auto cols = Columns(table);
  std::vector<std::string> names{"f_djh", "f_hh"};
  std::vector<int> source;
  for (const ColumnDef& c : cols) {
    names.emplace_back(c.name);
    source.push_back(rows.FindField(c.name));
  }
  // A bulk insert: each Run adds a row, and nothing is added unless Finish is reached; meanwhile
  // no other statement may use the connection.
  Statement s = db.PrepareInsert(MonthTableName(ym, table), names);
  s.Bind(1, billNo);
  for (size_t r = 0; r < rows.RowCount(); ++r) {
    s.Bind(2, static_cast<std::int64_t>(r + 1));
    for (size_t c = 0; c < cols.size(); ++c)
      BindCell(s, static_cast<int>(c + 3), rows, r, source[c], cols[c].kind);
    s.Run();
  }
  s.Finish();
}

// `replace` updates the header by number and leaves f_zxbz as stored; a new header is inserted
// with f_zxbz 0. The maker bound is the one the caller checked, not the header's own f_zdrbm.
void WriteHeader(Database& db, const std::string& ym, const std::string& billNo, int type,
                 const DataPacket& header, const std::string& maker, const std::string& today,
                 bool replace) {
  // A header packet with no rows reads every field as empty.
  auto text = [&](std::string_view f) { return header.RowCount() ? CellText(header, 0, f) : ""; };
  // An empty or absent making date falls back to `today`.
  const std::string made = text("f_zdrq").empty() ? today : text("f_zdrq");
  const std::string table = MonthTableName(ym, MonthTable::Header);
  Statement s = db.Prepare(
      replace ? "update " + table +
                    " set f_djlx=?2, f_zdrq=?3, f_zdrbm=?4, f_zdrmc=?5, f_djbz=?6, f_Lxbm=?7, "
                    "f_dqbm=?8, f_xh=?9 where f_djh=?1"
              : "insert into " + table +
                    "(f_djh, f_djlx, f_zdrq, f_zdrbm, f_zdrmc, f_djbz, f_Lxbm, f_dqbm, f_xh, "
                    "f_zxbz) values(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 0)");
  const std::string name = text("f_zdrmc"), note = text("f_djbz"), type_ = text("f_lxbm"),
                    period = text("f_dqbm");
  s.Bind(1, billNo).Bind(2, type).Bind(3, made).Bind(4, maker).Bind(5, name).Bind(6, note);
  s.Bind(7, type_).Bind(8, period);
  const int serial = header.FindField("f_xh");
  // With no header row the serial is bound as null.
  if (header.RowCount())
    BindCell(s, 9, header, 0, serial, ColKind::Int);
  else
    s.BindNull(9);
  s.Run();
}

// Only detail tables are cleared; the header row is left for the caller to rewrite or delete.
void DeleteDetails(Database& db, const std::string& ym, const std::string& billNo) {
  for (const BillSlot& slot : DetailSlots()) {
    Statement s = db.Prepare("delete from " + MonthTableName(ym, slot.table) + " where f_djh=?");
    s.Bind(1, billNo).Run();
  }
}

}  // namespace

// Bills repeat a few departments over many goods, so each distinct one is looked up once.
void CheckLinesInRange(const DataPacket* lines, const DeptRange& range, const char* action) {
  // A bill without department lines passes.
  if (!lines) return;
  const int kind = lines->FindField("f_bmlx"), code = lines->FindField("f_bmbm");
  // Prefixing the kind digit keeps a category and a department with the same code apart in the
  // cache: kind 0 with code "0101" is key "00101", kind 1 is "10101".
  std::unordered_map<std::string, bool> seen;  // kind digit + code: covered
  std::set<std::string> outside;
  std::string key;
  for (size_t r = 0; r < lines->RowCount(); ++r) {
    // Only a present, non-null kind equal to 0 is a category; a missing or null kind counts as
    // kind 1.
    const bool category =
        kind >= 0 && !lines->IsNull(r, kind) && lines->Value(r, kind).AsInt() == 0;
    key.assign(1, category ? '0' : '1');
    // A missing or null code leaves the key as the digit alone, so an empty code is what Covers is
    // asked about.
    if (code >= 0 && !lines->IsNull(r, code)) key += lines->Value(r, code).AsText();
    auto it = seen.find(key);
    if (it == seen.end())
      it = seen.emplace(key, range.Covers(category ? 0 : 1, key.substr(1))).first;
    // The message lists codes without their kind, each once.
    if (!it->second) outside.insert(key.substr(1));
  }
  if (!outside.empty())
    throw Refusal("部门 " + JoinTexts(outside) + " 不在 " + range.Employee() +
                  " 的分管范围内，不能" + action + "！");
}

// For the goods table, rows are joined with the goods archive and the producer archive to fill
// GoodsRecordFields; left joins keep lines whose goods or producer is not found, giving an empty
// producer name and f_jyqy '0'.
PacketPtr LoadBillRows(Database& db, const std::string& ym, MonthTable table,
                       const std::string& billNo) {
  if (table == MonthTable::Goods) {
    std::string list;
    for (const FieldDef& f : GoodsRecordFields()) {
      list += list.empty() ? "" : ", ";
      if (f.name == "f_csmc")
        list += "coalesce(c.f_csmc,'')";
      else if (f.name == "f_jyqy")
        list += "coalesce(s.f_jyqy,'0')";
      else
        list += "g." + f.name;
    }
    // The producer is the line's own f_sccsbm unless it is null or empty, then the archive's.
    Statement s = db.Prepare("select " + list + " from " + MonthTableName(ym, table) +
                             " g left join tbspda s on s.f_spbm=g.f_spbm left join tbcsda c on "
                             "c.f_csbm=coalesce(nullif(g.f_sccsbm,''), s.f_sccsbm) "
                             "where g.f_djh=? order by g.f_hh");
    s.Bind(1, billNo);
    PacketBuilder b(GoodsRecordFields());
    AppendRows(s, b);
    return b.Build();
  }
  std::string list;
  for (const ColumnDef& c : Columns(table))
    list += (list.empty() ? "" : ", ") + std::string(c.name);
  const std::string name = MonthTableName(ym, table);
  PacketBuilder b(ToFieldDefs(Columns(table)));
  // Sized up front: a bill may have a hundred thousand lines.
  Statement count = db.Prepare("select count(*) from " + name + " where f_djh=?");
  count.Bind(1, billNo);
  // The count only sizes the builder; the rows themselves come from the second select.
  if (count.Step()) b.Reserve(static_cast<size_t>(count.Int(0)));
  Statement s = db.Prepare("select " + list + " from " + name + " where f_djh=? order by f_hh");
  s.Bind(1, billNo);
  AppendRows(s, b);
  return b.Build();
}

// Field order matches LoadBill's header select; MakeBill keeps only the first eight, leaving
// f_zxbz and f_djlx to the server.
std::vector<FieldDef> BillHeaderFields() {
  return {{"f_djh", FieldType::Text, 20},    {"f_zdrq", FieldType::Text, 20},
          {"f_zdrbm", FieldType::Text, 20},  {"f_zdrmc", FieldType::Text, 20},
          {"f_djbz", FieldType::Memo, 0},    {"f_Lxbm", FieldType::Text, 20},
          {"f_dqbm", FieldType::Text, 20},   {"f_xh", FieldType::Integer, 0},
          {"f_zxbz", FieldType::Integer, 0}, {"f_djlx", FieldType::Integer, 0}};
}

// A missing month and a missing row give the same refusal. A null maker reads as empty, a null
// type as 0, and only f_zxbz exactly 1 counts as executed.
BillHeader ReadBillHeader(Database& db, const std::string& ym, const std::string& billNo,
                          bool toChange) {
  CheckYearMonth(ym);
  const std::string missing = "单据 " + billNo + " 不存在";
  if (!MonthExists(db, ym)) throw Refusal(missing);
  Statement s = db.Prepare(
      "select f_djh, coalesce(f_zdrbm,''), coalesce(f_djlx,0), coalesce(f_zxbz,0) from " +
      MonthTableName(ym, MonthTable::Header) + " where f_djh=?" +
      std::string(toChange ? db.RowLock() : ""));
  s.Bind(1, billNo);
  if (!s.Step()) throw Refusal(missing);
  return {s.Text(0), s.Text(1), static_cast<int>(s.Int(2)), s.Int(3) == 1};
}

void CheckStoredLines(Database& db, const std::string& ym, const std::string& billNo,
                      const DeptRange& range, const char* action) {
  // The stored lines are reloaded, so the check covers what is saved rather than anything a window
  // sends.
  const PacketPtr lines = LoadBillRows(db, ym, MonthTable::Lines, billNo);
  CheckLinesInRange(lines.get(), range, action);
}

std::string StoreBill(Server& server, const std::string& ym, const std::string& billNo,
                      const std::string& billType, const Variant& billArray) {
  Database& db = *server.db;
  CheckYearMonth(ym);
  const int type = ParseBillType(billType);
  // Shape and key-text checks run before the transaction opens, so malformed arrays are refused
  // without touching the database.
  if (!billArray.IsArray()) throw Refusal("单据数据应当是数组");
  const PacketPtr header = bill::SlotPacket(billArray, bill::kHeaderSlot);
  const PacketPtr goods = bill::SlotPacket(billArray, bill::kGoodsSlot),
                  lines = bill::SlotPacket(billArray, bill::kDeptLineSlot);
  // The goods slot must hold at least one row; header and department lines may be absent.
  if (!goods || goods->RowCount() == 0) throw Refusal("空单据不能保存！");
  CheckKeyTexts(billArray, "保存");
  CheckBillShape(billArray, "保存");

  Transaction tx(db);
  EnsureMonthTables(db, ym);
  const bool replace = !billNo.empty();
  // For a new bill the maker is the header's f_zdrbm; for a replaced one it stays the stored maker
  // unless that is empty.
  std::string maker = header && header->RowCount() ? CellText(*header, 0, "f_zdrbm") : "";
  if (replace) {
    const BillHeader stored = ReadBillHeader(db, ym, billNo, true);
    if (stored.executed) throw Refusal("单据 " + billNo + " 已执行，不能保存！");
    // The bill keeps its maker: whatever the window sends, the stored one is checked.
    if (!stored.maker.empty()) maker = stored.maker;
  }
  if (maker.empty()) throw Refusal("单据没有制单人，不能保存！");
  // The range is the maker's, not that of whoever sends the request.
  const DeptRange range(db, maker);
  CheckLinesInRange(lines.get(), range, "保存");
  CheckGoods(db, goods.get(), lines.get());
  CheckBillRules(db, maker, goods.get(), lines.get(), "保存");
  CheckActingEmployee(server, ym, billNo, goods.get(), lines.get(), "保存");

  // Only a new bill draws a number, from the series UsesStoreNumbers chooses for the maker; a
  // replaced bill keeps its own.
  const std::string number = replace ? billNo : NextBillNumber(db, ym, UsesStoreNumbers(db, maker));
  // Lets WriteHeader always take a packet when the array has no header slot.
  const PacketPtr emptyHeader = DataPacket::Empty({});
  WriteHeader(db, ym, number, type, header ? *header : *emptyHeader, maker, server.clock.Today(),
              replace);
  // Old details are deleted before the new ones are inserted, so a replace drops lines the new
  // array lacks, and a slot absent from the array ends up empty.
  if (replace) DeleteDetails(db, ym, number);
  for (const BillSlot& slot : DetailSlots())
    if (const PacketPtr rows = bill::SlotPacket(billArray, slot.slot))
      InsertRows(db, ym, slot.table, number, *rows);
  tx.Commit();
  return number;
}

Variant LoadBill(Server& server, const std::string& ym, const std::string& billNo,
                 const std::string& billType, const std::string& op, bool& inRange) {
  Database& db = *server.db;
  Transaction snapshot(db, Transaction::kRead);  // header and details of one moment
  const BillHeader head = ReadBillHeader(db, ym, billNo, false);
  // A bill stored under another type is refused even though it exists.
  if (head.type != ParseBillType(billType))
    throw Refusal("单据 " + billNo + " 不是类型 " + billType + " 的单据");
  // Unlike StoreBill and DeleteBill, the range here is the operator's.
  const DeptRange range(db, op);

  Variant out = bill::MakeBillArray();
  Statement h = db.Prepare(
      "select f_djh, f_zdrq, f_zdrbm, f_zdrmc, f_djbz, f_Lxbm, f_dqbm, f_xh, f_zxbz, f_djlx from " +
      MonthTableName(ym, MonthTable::Header) + " where f_djh=?");
  h.Bind(1, billNo);
  PacketBuilder hb(BillHeaderFields());
  AppendRows(h, hb);
  out[bill::kHeaderSlot] = hb.Build();
  for (const BillSlot& slot : DetailSlots())
    out[slot.slot] = LoadBillRows(db, ym, slot.table, billNo);
  // Out-of-range lines do not refuse the load; they only clear `inRange`, so the bill can still be
  // shown.
  try {
    CheckLinesInRange(bill::SlotPacket(out, bill::kDeptLineSlot).get(), range, "修改");
    inRange = true;
  } catch (const Refusal&) {
    inRange = false;
  }
  snapshot.Commit();
  return out;
}

void DeleteBill(Server& server, const std::string& ym, const std::string& billNo) {
  Database& db = *server.db;
  Transaction tx(db);
  const BillHeader head = ReadBillHeader(db, ym, billNo, true);
  if (head.executed) throw Refusal("单据 " + billNo + " 已执行，不能删除！");
  // The stored lines are checked against the maker's range, not the caller's.
  CheckStoredLines(db, ym, billNo, DeptRange(db, head.maker), "删除");
  CheckActingEmployee(server, ym, billNo, nullptr, nullptr, "删除");
  // Details go first, then the header, all in one transaction.
  DeleteDetails(db, ym, billNo);
  Statement s =
      db.Prepare("delete from " + MonthTableName(ym, MonthTable::Header) + " where f_djh=?");
  s.Bind(1, billNo).Run();
  tx.Commit();
}

}  // namespace zid::coord
