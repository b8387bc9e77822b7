// The mapping of grid rows to records: each kind of cell both ways, and every table of the
// window read back into the same record it was shown from.

#include "tenorprice/rows/row_mapping.h"

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "protocol/bill_fields.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/rows/bill_rows.h"
#include "tenorprice/rows/goods_records.h"
#include "tenorprice/rows/record_copy.h"

namespace zid::rows {
namespace {

// Each case runs both directions. ShowText turns the field text into the cell, then that cell is
// read back through a one-column RecordRows and stored, so the case fails if either direction
// drifts. For example, "7" under Show::SupplierMode shows as 未定 but is stored as "9", and "0.2"
// under Show::PositiveRatio shows as "1" and stores 1.0.
TEST(RowMapping, EachKindShowsAndStoresItsValue) {
  // One row per case. Show::YesNo shows an empty field as 否 while Show::YesNoOrKeep shows it
  // empty, yet both store 0 when that cell is read back.
  const struct {
    Show show;
    const char* field;  // the field's text
    const char* cell;   // shown
    Store store;
    Variant stored;  // what the cell stores
  } cases[] = {
      {Show::Text, "abc", "abc", Store::Text, Variant("abc")},
      {Show::Text, "12.5", "12.5", Store::Number, Variant(12.5)},
      {Show::Text, "", "", Store::Number, Variant(0.0)},
      {Show::Text, "7", "7", Store::Integer, Variant(7)},
      {Show::YesNo, "1", "是", Store::YesNo, Variant(1)},
      {Show::YesNo, "0", "否", Store::YesNo, Variant(0)},
      {Show::YesNo, "", "否", Store::YesNo, Variant(0)},
      {Show::YesNoOrKeep, "0", "否", Store::YesNo, Variant(0)},
      {Show::YesNoOrKeep, "", "", Store::YesNo, Variant(0)},
      {Show::PriceMode, "1", "折扣率", Store::PriceMode, Variant(1)},
      {Show::PriceMode, "0", "定价", Store::PriceMode, Variant(0)},
      {Show::SupplierMode, "2", "联销", Store::SupplierMode, Variant("2")},
      {Show::SupplierMode, "7", "未定", Store::SupplierMode, Variant("9")},
      {Show::Weighing, "2", "计量", Store::Weighing, Variant("2")},
      {Show::Weighing, "", "标准", Store::Weighing, Variant("0")},
      {Show::Purchase, "1", "地采", Store::None, Variant()},
      {Show::PositiveRatio, "12", "12", Store::Number, Variant(12.0)},
      {Show::PositiveRatio, "0.2", "1", Store::Number, Variant(1.0)},
      {Show::Text, "13.00%", "13.00%", Store::Percent, Variant(13.0)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShowText(c.show, c.field), c.cell) << c.field;
    // A single column at cell index 0 maps to field "f" with the case's show and store kinds, so
    // only that kind's conversion is exercised.
    const ColumnField column[] = {{0, "f", c.show, c.store}};
    ClientDataSet ds("ds");
    // The field is a 20-character text whatever the store kind, which is why the result is
    // compared as text against stored.AsText(). With Store::None the field must match an empty
    // Variant's text.
    ds.AddField("f", FieldType::Text, 20);
    ds.CreateDataSet();
    RecordRows rows(column, ds);
    const std::vector<std::string> cells{c.cell};
    // Read converts the cells into values and Append writes them as a new record; the same
    // Read-then-Append pair is used in every test below.
    rows.Append(cells, rows.Read(cells));
    EXPECT_EQ(ds.FieldByName("f").AsString(), c.stored.AsText()) << c.cell;
  }
  // A separate data set with a float field. The money cell 十块 is no number, so Read throws
  // ConvertError and no Append follows.
  ClientDataSet ds("ds");
  ds.AddField("f", FieldType::Float, 0);
  ds.CreateDataSet();
  const ColumnField number[] = {{0, "f", Show::Money, Store::Number}};
  EXPECT_THROW(RecordRows(number, ds).Read({"十块"}), ConvertError);
}

// An empty data set with the fields of `defs`.
void Define(ClientDataSet& ds, const std::vector<FieldDef>& defs) {
  // Fields are added in the order of defs, so the positional values later given to AppendRecord
  // follow that order.
  for (const FieldDef& f : defs) ds.AddField(f.name, f.type, f.size);
  ds.CreateDataSet();
}

// Showing a record and storing the row gives the record back, for every table of the window.
TEST(RowMapping, EveryTableStoresWhatItShows) {
  // For each table: its grid columns, the field definitions both data sets get, the number of
  // cells a shown row needs (the cell vector is sized to it), and the field values of the one
  // record shown.
  const struct {
    std::span<const ColumnField> columns;
    const std::vector<FieldDef>& fields;
    int width;
    std::vector<std::pair<std::string, Variant>> record;
  } tables[] = {
      {DeptLineColumns(),
       bill::DeptLineFields(),
       43,
       {{"f_bmbm", Variant("1001")},
        {"f_bmmc", Variant("一店")},
        {"f_xsdj", Variant(10.0)},
        {"f_jgfs", Variant(1)},
        {"f_xsxl_xsdj", Variant(85.0)},
        {"f_qssj", Variant("0800")},
        {"f_fmbz", Variant(1)},
        {"f_jyztbm", Variant("01")},
        {"f_jyztmc", Variant("正常")},
        {"f_bmlx", Variant(1)},
        {"f_xc", Variant(3)},
        {"f_tgj", Variant(8.5)},
        {"f_zhjj", Variant(8.0)},
        {"f_flbm", Variant("0101")}}},
      {BarcodeColumns(),
       bill::BarcodeFields(),
       7,
       {{"f_spbm", Variant("A")},
        {"f_xh", Variant(1)},
        {"f_sptm", Variant("690001")},
        {"f_dwbl", Variant(6.0)}}},
      {BundleColumns(),
       bill::BundleFields(),
       5,
       {{"f_spbm", Variant("A")}, {"f_bkbspbm", Variant("B")}, {"f_kbsl", Variant(2.0)}}},
      {SupplierColumns(),
       bill::SupplierFields(),
       13,
       {{"f_spbm", Variant("A")},
        {"f_xh", Variant(1)},
        {"f_gysbm", Variant("S1")},
        {"f_jyfs", Variant("1")},
        {"f_zhjj", Variant(8.0)},
        {"f_zghdjj", Variant(9.0)}}},
  };
  // Each table is shown from one data set and stored into a second, empty one with the same
  // fields, so a field that does not survive the trip fails under its own name.
  for (const auto& t : tables) {
    ClientDataSet shown("shown"), stored("stored");
    Define(shown, t.fields);
    Define(stored, t.fields);
    shown.Append();
    for (const auto& [name, value] : t.record) shown.FieldByName(name).SetValue(value);
    shown.Post();
    std::vector<std::string> cells(static_cast<size_t>(t.width));
    // The last argument 1 is the one the goods test below passes to ShowRow, where it appears as
    // the line-number cell.
    RecordRows(t.columns, shown).ShowRecord(cells, 1);
    RecordRows into(t.columns, stored);
    into.Append(cells, into.Read(cells));
    // Values are compared as text, so a float such as 10.0 must give the same string from the
    // stored field's AsString as from the Variant's AsText.
    for (const auto& [name, value] : t.record)
      EXPECT_EQ(stored.FieldByName(name).AsString(), value.AsText()) << name;
  }
}

// A goods line is shown from a reply packet holding only ten fields, then stored into a data set
// with the bill's goods fields.
TEST(RowMapping, AGoodsLineShownFromAReplyStoresTheSavedRecord) {
  PacketBuilder reply({{"f_spbm", FieldType::Text, 20},
                       {"f_spmc", FieldType::Text, 60},
                       {"f_sl", FieldType::Float, 0},
                       {"f_xskz", FieldType::Integer, 0},
                       {"f_jb", FieldType::Integer, 0},
                       {"f_mj", FieldType::Integer, 0},
                       {"f_phhs", FieldType::Integer, 0},
                       {"f_jlsx", FieldType::Text, 1},
                       {"f_jyqy", FieldType::Text, 1},
                       {"f_csmc", FieldType::Text, 60}});
  reply.AddRow();
  reply.Set(0, Variant("01010001"));
  reply.Set(1, Variant("薯片"));
  reply.Set(2, Variant(13.0));
  reply.Set(3, Variant(1));
  reply.Set(4, Variant(3));
  reply.Set(5, Variant(1));
  reply.Set(6, Variant(1));
  reply.Set(7, Variant("1"));
  reply.Set(8, Variant("1"));
  reply.Set(9, Variant("厂商"));
  const PacketPtr packet = reply.Build();
  std::vector<std::string> cells(30);
  PacketRows(GoodsColumns(), *packet).ShowRow(0, cells, 1);
  EXPECT_EQ(cells[sp::kLineNo], "1");
  EXPECT_EQ(cells[sp::kDecimals], "是");
  EXPECT_EQ(cells[sp::kWeighing], "称重");
  EXPECT_EQ(cells[sp::kPurchase], "地采");
  EXPECT_EQ(cells[sp::kMakerName], "厂商");
  // The reply has none of this column's data, and it shows 否, the same text a YesNo column gives
  // an empty field in the first test.
  EXPECT_EQ(cells[sp::kColour], "否") << "a field the reply lacks shows as not set";
  // The reply has no tax value, so the cell is filled in the percent form the window uses; in the
  // first test "13.00%" stores 13.
  cells[sp::kTaxIn] = "13.00%";  // as the window shows tax rates

  ClientDataSet goods("cdssp");
  Define(goods, bill::GoodsFields());
  RecordRows into(GoodsColumns(), goods);
  // SetFixed supplies f_djh and f_xpbz for the record Append writes, whatever the cells hold.
  into.SetFixed({{"f_djh", Variant("1")}, {"f_xpbz", Variant(0)}});
  into.Append(cells, into.Read(cells));
  const auto field = [&](const char* f) { return goods.FieldByName(f).AsString(); };
  EXPECT_EQ(field("f_spbm") + "|" + field("f_spmc"), "01010001|薯片");
  // The float 13.0 comes back through the cell and the data set as "13".
  EXPECT_EQ(field("f_sl"), "13");
  // Five fields are joined: f_xskz 1, f_jb 3, f_mj 1, f_phhs 1 and f_jlsx "1" give "13111", so
  // each passed through its shown cell unchanged.
  EXPECT_EQ(field("f_xskz") + field("f_jb") + field("f_mj") + field("f_phhs") + field("f_jlsx"),
            "13111");
  // f_csmc was shown in kMakerName, yet the stored f_sccsmc stays empty.
  EXPECT_EQ(field("f_sccsmc"), "") << "the manufacturer name is not sent";
}

TEST(GoodsRecords, StoringReplacesOnlyItsGoodsAndLosesNothingOnABadCell) {
  ClientDataSet ds("cdskb");
  Define(ds, bill::BundleFields());
  // The index on f_spbm then f_bkbspbm makes First land on the lowest pair, which is A/Y after the
  // first store.
  ds.AddIndex("i", "f_spbm;f_bkbspbm");
  ds.SetIndexName("i");
  for (const char* goods : {"A", "B"}) ds.AppendRecord({Variant(goods), Variant("X")});
  // A grid of 5 columns and 4 rows; rows 1 and 2 are lines of goods A.
  StringGrid grid("acg_kb", 5, 4);
  grid.SetRowCells(1, {"A", "Y", "HY", "新", "3"});
  grid.SetRowCells(2, {"A", "Z", "HZ", "又", "1"});
  // {1, kb::kGoods} names the first data row and the goods column. A/X is replaced by A/Y and A/Z
  // while B/X stays, giving 1 + 2 = 3 records, each new one with the fixed f_djh "9".
  StoreGoodsRecords(grid, {1, kb::kGoods}, ds, BundleColumns(), "A", {{"f_djh", Variant("9")}});
  EXPECT_EQ(ds.RecordCount(), 3u);
  ds.First();
  EXPECT_EQ(ds.FieldByName("f_bkbspbm").AsString() + ds.FieldByName("f_djh").AsString(), "Y9");

  grid.SetCell(kb::kQuantity, 2, "两个");
  EXPECT_THROW(StoreGoodsRecords(grid, {1, kb::kGoods}, ds, BundleColumns(), "A", {}),
               ConvertError);
  // The store throws on row 2's quantity, yet the records from the previous store are all still
  // there.
  EXPECT_EQ(ds.RecordCount(), 3u) << "nothing dropped";

  StringGrid shown("acg_kb", 5, 4);
  // Showing goods B fills row 1 from its one record, so row 2 stays empty.
  ShowGoodsRecords(shown, {1, kb::kGoods}, ds, BundleColumns(), "B");
  EXPECT_EQ(shown.Cell(kb::kCode, 1), "X");
  EXPECT_EQ(shown.Cell(kb::kGoods, 2), "");
  DropGoodsRows("A", ds);
  EXPECT_EQ(ds.RecordCount(), 1u);
}

// Lines that are still the records they were rewrite those records where they are; a
// duplicated line makes new ones. Either way a record holds what a new one would: the row,
// the fixed fields, the carried ones, and null in every other field.
TEST(GoodsRecords, RewritingInPlaceOrAnewGivesTheSameRecords) {
  // The bundle fields plus two text fields: f_keep is carried from old records, and f_other is
  // neither shown nor carried.
  std::vector<FieldDef> defs = bill::BundleFields();
  defs.push_back({"f_keep", FieldType::Text, 10});
  defs.push_back({"f_other", FieldType::Text, 10});
  // Lines are matched to old records by the grid's code cell against f_bkbspbm, and f_keep is
  // taken from the match. A duplicated Y line therefore gets k1 twice.
  const CarriedFields carried{"f_bkbspbm", kb::kCode, {"f_keep"}};
  const struct {
    const char* what;
    std::vector<const char*> codes;  // the grid's lines of goods A
    std::vector<const char*> kept;   // f_keep of A's records afterwards
  } cases[] = {{"the same lines", {"Y", "Z"}, {"k1", "k2"}},
               {"a duplicated line", {"Y", "Y", "Z"}, {"k1", "k1", "k2"}}};
  for (const auto& c : cases) {
    ClientDataSet ds("cdskb");
    Define(ds, defs);
    ds.AddIndex("i", "f_spbm;f_bkbspbm");
    ds.SetIndexName("i");
    // Eight positional values: goods, code, four nulls for the remaining bundle fields, then
    // f_keep and f_other.
    ds.AppendRecord({Variant("A"), Variant("Y"), {}, {}, {}, {}, Variant("k1"), Variant("o")});
    ds.AppendRecord({Variant("A"), Variant("Z"), {}, {}, {}, {}, Variant("k2"), Variant("o")});
    ds.AppendRecord({Variant("B"), Variant("Y"), {}, {}, {}, {}, Variant("kb"), Variant("o")});
    StringGrid grid("acg_kb", 5, 5);
    for (size_t r = 0; r < c.codes.size(); ++r)
      grid.SetRowCells(static_cast<int>(r) + 1, {"A", c.codes[r], "H", "名", "2"});
    StoreGoodsRecords(grid, {1, kb::kGoods}, ds, BundleColumns(), "A", {{"f_djh", Variant("9")}},
                      &carried);
    // Afterwards the current record is the one from the last grid line, Z, in both cases.
    EXPECT_EQ(ds.FieldByName("f_bkbspbm").AsString(), "Z") << c.what << ": the last line current";
    std::vector<std::string> got, want;
    for (ds.First(); !ds.Eof(); ds.Next()) {
      std::string record;
      for (const char* f : {"f_djh", "f_spbm", "f_bkbspbm", "f_bkbsphh", "f_kbsl", "f_keep"})
        record += ds.FieldByName(f).AsString() + "|";
      // f_other is checked for null rather than empty text, because a record rewritten in place
      // must not keep its old "o".
      got.push_back(record + (ds.FieldByName("f_other").IsNull() ? "null" : "o"));
    }
    for (size_t r = 0; r < c.codes.size(); ++r)
      want.push_back(std::string("9|A|") + c.codes[r] + "|H|2|" + c.kept[r] + "|null");
    // B's record is untouched: it has no f_djh, hh or quantity, and keeps its own f_keep and
    // f_other.
    want.push_back("|B|Y|||kb|o");
    EXPECT_EQ(got, want) << c.what;
  }
}

// Records copied onto a data set that already holds some are the ones the built packet
// appends: same-kind cells read directly, nulls, replaced integers, filled values, and a
// converted cell (which takes the packet's way).
TEST(RecordCopier, AppendingDirectlyGivesTheBuiltPacketsRecords) {
  PacketBuilder in({{"t", FieldType::Text, 10},
                    {"i", FieldType::LargeInt},
                    {"f", FieldType::Float},
                    {"x", FieldType::Integer}});
  in.AddRow();
  in.SetText(0, "甲");
  // 5000000000 is above 2147483647, so it needs the large-integer type the field is declared with.
  in.SetInt(1, 5000000000);
  in.SetFloat(2, 1.25);
  // Row 1's x is -1, the first value given to CopyReplacing below, so this row exercises the
  // replacement.
  in.SetInt(3, -1);
  // A row with nothing set, so every field copied from it is null.
  in.AddRow();  // all null
  in.AddRow();
  in.SetText(0, "b");
  in.SetInt(1, 7);
  in.SetFloat(2, -0.5);
  in.SetInt(3, 3);
  const PacketPtr source = in.Build();
  // Among the targets, cn copies a source field named "missing", cd is filled with one value, and
  // cv receives a float into a text field only when convert is true.
  const std::vector<FieldDef> target{{"ct", FieldType::Text, 10}, {"ci", FieldType::Integer},
                                     {"cl", FieldType::LargeInt}, {"cf", FieldType::Float},
                                     {"cx", FieldType::LargeInt}, {"cd", FieldType::Text, 10},
                                     {"cn", FieldType::Integer},  {"cv", FieldType::Text, 10}};
  for (bool convert : {false, true}) {
    RecordCopier c(source, target);
    c.Copy("ct", "t").Copy("ci", "i").Copy("cl", "i").Copy("cf", "f").Copy("cn", "missing");
    c.CopyReplacing("cx", "x", -1, 0).Fill("cd", Variant("2026-12-13"));
    if (convert) c.Copy("cv", "f");
    ClientDataSet built, direct;
    for (ClientDataSet* ds : {&built, &direct}) {
      Define(*ds, target);
      // Both data sets start with one record (ct "held", ci 1), so the copied records must be
      // appended after an existing one.
      ds->AppendRecord({Variant("held"), Variant(1)});
    }
    // The same copier builds a packet appended through AppendRecords and appends straight to the
    // second data set, and the two must agree field by field.
    AppendRecords(built, c.Build());
    c.AppendTo(direct);
    auto texts = [&](ClientDataSet& ds) {
      std::vector<std::string> records;
      for (ds.First(); !ds.Eof(); ds.Next()) {
        std::string record;
        for (int f = 0; f < ds.FieldCount(); ++f)
          record += (ds.Fields(f).IsNull() ? "null" : ds.Fields(f).AsString()) + "|";
        records.push_back(record);
      }
      return records;
    };
    EXPECT_EQ(texts(direct), texts(built)) << convert;
    // 4 records: the held one plus the three source rows, the all-null row included.
    EXPECT_EQ(direct.RecordCount(), 4u);
  }
}

}  // namespace
}  // namespace zid::rows
