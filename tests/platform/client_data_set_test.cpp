/*
 * These tests exercise ClientDataSet, an in-memory table with fields, named indexes, a cursor and
 * Browse, Edit and Insert states. The DeptLines fixture builds a four-field set whose three-field
 * index "idx" is active. It checks ordering through inserts, edits and deletes, and it checks
 * FindKey, Locate, cursor moves on delete, bookmarks and the edit buffer. Standalone tests load
 * packets built by MakePacket. They compare bulk and one-by-one loading, bind fields by name
 * without regard to letter case, round-trip rows through Data(), and cut text by GBK byte count.
 * They also check conversion rules and listener events. Insertion order, selected with an empty
 * index name, is kept alongside every index.
 */
#include "platform/client_data_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace zid {
namespace {

// Builds a packet with the given field definitions. Each row's values are set by column position,
// in order.
PacketPtr MakePacket(std::vector<FieldDef> fields, const std::vector<std::vector<Variant>>& rows) {
  PacketBuilder b(std::move(fields));
  for (const auto& row : rows) {
    b.AddRow();
    for (std::size_t i = 0; i < row.size(); ++i) b.Set(static_cast<int>(i), row[i]);
  }
  return b.Build();
}

// Department lines keyed like the bill's: goods code, ordering number, department code.
class DeptLines : public ::testing::Test {
 protected:
  // Fields and the index are declared before CreateDataSet, and then idx is made active, so every
  // test starts sorted by goods code, ordering number and department.
  void SetUp() override {
    ds.AddField("f_spbm", FieldType::Text);
    ds.AddField("f_plxh", FieldType::Integer);
    ds.AddField("f_bmbm", FieldType::Text);
    ds.AddField("f_xsdj", FieldType::Float);
    ds.AddIndex("idx", "f_spbm;f_plxh;f_bmbm");
    ds.CreateDataSet();
    ds.SetIndexName("idx");
  }
  void Add(const char* spbm, int plxh, const char* bmbm, double price = 0) {
    // Values go in field order: goods code, ordering number, department code, price.
    ds.AppendRecord({spbm, plxh, bmbm, price});
  }
  // "spbm/plxh/bmbm" of every record in the current order.
  std::vector<std::string> Order() {
    // Walks the whole active order and leaves the cursor at Eof.
    std::vector<std::string> out;
    for (ds.First(); !ds.Eof(); ds.Next())
      out.push_back(ds.FieldByName("f_spbm").AsString() + "/" +
                    ds.FieldByName("f_plxh").AsString() + "/" +
                    ds.FieldByName("f_bmbm").AsString());
    return out;
  }
  // Department codes are unique in these tests, so they identify the current record.
  std::string Here() { return ds.FieldByName("f_bmbm").AsString(); }

  ClientDataSet ds{"cdslsdzb"};
};

TEST_F(DeptLines, IndexStaysOrderedThroughInsertsEditsAndDeletes) {
  Add("200", 1, "0102");
  Add("100", 2, "0101");
  Add("100", 1, "0103");
  ds.Insert();  // inserts, unlike appends, are placed by their key as well
  ds.FieldByName("f_spbm").SetAsString("150");
  ds.FieldByName("f_plxh").SetAsInteger(1);
  ds.FieldByName("f_bmbm").SetAsString("0104");
  ds.Post();
  EXPECT_EQ(Here(), "0104");  // Post stays on the posted record
  // The sort compares goods code first, then ordering number, then department code.
  EXPECT_EQ(Order(),
            (std::vector<std::string>{"100/1/0103", "100/2/0101", "150/1/0104", "200/1/0102"}));

  // An edit that changes the key moves the record; one that does not leaves it.
  ASSERT_TRUE(ds.Locate("f_bmbm", "0103"));
  // Changing the goods code to "300" moves the record to the end of idx. RecNo then reports 4, its
  // 1-based position in the active order.
  ds.Edit();
  ds.FieldByName("f_spbm").SetAsString("300");
  ds.Post();
  EXPECT_EQ(Here(), "0103");
  EXPECT_EQ(ds.RecNo(), 4u);
  ASSERT_TRUE(ds.Locate("f_bmbm", "0101"));
  ds.Edit();
  // A price change does not touch the key, so the record keeps its place.
  ds.FieldByName("f_xsdj").SetAsFloat(9.5);
  ds.Post();
  ASSERT_TRUE(ds.Locate("f_bmbm", "0104"));
  ds.Delete();
  EXPECT_EQ(Order(), (std::vector<std::string>{"100/2/0101", "200/1/0102", "300/1/0103"}));

  // Insertion order is an order of its own, kept alongside.
  ds.SetIndexName("");
  // The edited record keeps its insertion slot even though its key changed. The deleted 0104 is
  // gone from this order too.
  EXPECT_EQ(Order(), (std::vector<std::string>{"200/1/0102", "100/2/0101", "300/1/0103"}));
}

TEST_F(DeptLines, EqualKeysKeepInsertionOrder) {
  Add("100", 1, "b");
  Add("100", 1, "a");
  Add("050", 1, "x");
  Add("100", 1, "c");
  // SetIndexFieldNames orders by one field. The three records with goods code 100 tie, so b, a and
  // c keep their append order.
  ds.SetIndexFieldNames("f_spbm");
  EXPECT_EQ(ds.IndexFieldNames(), "f_spbm");
  EXPECT_EQ(Order(), (std::vector<std::string>{"050/1/x", "100/1/b", "100/1/a", "100/1/c"}));
  // Insert puts the new record before the current one in insertion order, so among equal
  // keys it lands right before it.
  ASSERT_TRUE(ds.Locate("f_bmbm", "a"));
  // The ordering number is never set, so it reads as empty text and shows as "100//new".
  ds.Insert();
  ds.FieldByName("f_spbm").SetAsString("100");
  ds.FieldByName("f_bmbm").SetAsString("new");
  ds.Post();
  EXPECT_EQ(Order(),
            (std::vector<std::string>{"050/1/x", "100/1/b", "100//new", "100/1/a", "100/1/c"}));
}

// Many random changes through the public interface; after each batch the index order must
// equal a stable sort of insertion order, and every record must be reachable by FindKey.
TEST_F(DeptLines, RandomChangesKeepEveryIndexConsistent) {
  // An index added after CreateDataSet is maintained together with idx through every change.
  ds.AddIndex("desc", "f_bmbm", {.descending = true, .caseInsensitive = true});
  // A fixed seed makes the 3000 steps the same on every run.
  std::mt19937 rng(11);
  // Codes are always three digits, from "100" to "99+range", so text comparison agrees with
  // numeric order. For example, range 40 gives "100" to "139".
  auto code = [&](int range) { return std::to_string(100 + static_cast<int>(rng() % range)); };
  for (int step = 0; step < 3000; ++step) {
    // Values 0 to 4 append, 5 and 7 edit the goods code, 6 sets the ordering number, and 8 and 9
    // delete. An empty set always appends.
    const unsigned op = rng() % 10;
    if (op < 5 || ds.IsEmpty()) {
      Add(code(40).c_str(), static_cast<int>(rng() % 3), code(900).c_str());
    } else {
      ds.SetRecNo(1 + rng() % ds.RecordCount());
      if (op < 8) {
        ds.Edit();
        // The ordering number is written as the text "7" and converted to an integer.
        ds.FieldByName(op == 6 ? "f_plxh" : "f_spbm").SetAsString(op == 6 ? "7" : code(40));
        ds.Post();
      } else {
        ds.Delete();
      }
    }
  }
  // About half the steps append and a fifth delete, so many records remain for the comparison.
  ASSERT_GT(ds.RecordCount(), 200u);
  // Expected: insertion order, stably sorted by the key.
  ds.SetIndexName("");
  std::vector<std::vector<std::string>> natural;
  for (ds.First(); !ds.Eof(); ds.Next())
    natural.push_back({ds.FieldByName("f_spbm").AsString(), ds.FieldByName("f_plxh").AsString(),
                       ds.FieldByName("f_bmbm").AsString()});
  auto expected = natural;
  // Ordering numbers are compared as integers, matching the integer key field.
  std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
    if (a[0] != b[0]) return a[0] < b[0];
    if (std::stoi(a[1]) != std::stoi(b[1])) return std::stoi(a[1]) < std::stoi(b[1]);
    return a[2] < b[2];
  });
  ds.SetIndexName("idx");
  std::vector<std::vector<std::string>> actual;
  for (ds.First(); !ds.Eof(); ds.Next())
    actual.push_back({ds.FieldByName("f_spbm").AsString(), ds.FieldByName("f_plxh").AsString(),
                      ds.FieldByName("f_bmbm").AsString()});
  EXPECT_EQ(actual, expected);
  ds.SetIndexName("desc");
  // The start value is above every digit string, so the first comparison always passes.
  std::string prev = "\xff";
  for (ds.First(); !ds.Eof(); ds.Next()) {
    ASSERT_LE(ds.FieldByName("f_bmbm").AsString(), prev);
    prev = ds.FieldByName("f_bmbm").AsString();
  }
  ds.SetIndexName("idx");
  for (const auto& r : expected) {
    // A two-field partial key must reach every surviving record.
    ASSERT_TRUE(ds.FindKey({r[0], r[1]}));
    EXPECT_EQ(ds.FieldByName("f_spbm").AsString(), r[0]);
  }
}

TEST_F(DeptLines, FindKeyAndVisitOneGoods) {
  Add("200", 1, "0101");
  Add("100", 2, "0102");
  Add("100", 1, "0103");
  Add("1000", 1, "0104");
  // FindKey lands on the first match in index order: 100/1 (0103), then 100/2 (0102). The loop
  // stops at "1000" because it tests for equality.
  ASSERT_TRUE(ds.FindKey({"100"}));  // partial key: goods code only
  std::vector<std::string> visited;
  while (!ds.Eof() && ds.FieldByName("f_spbm").AsString() == "100") {
    visited.push_back(Here());
    ds.Next();
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"0103", "0102"}));
  ASSERT_TRUE(ds.FindKey({"100", 2}));
  EXPECT_EQ(Here(), "0102");
  ASSERT_TRUE(ds.FindKey({"100", "2", "0102"}));  // texts convert to the key field's kind
  // A key value must match the whole field, so "10" does not find "100".
  EXPECT_FALSE(ds.FindKey({"10"}));
  EXPECT_FALSE(ds.FindKey({"150"}));
  EXPECT_EQ(Here(), "0102");  // a miss leaves the cursor alone
  // "x" cannot convert to the integer ordering number.
  EXPECT_THROW(ds.FindKey({"100", "x"}), ConvertError);
  ds.SetIndexName("");
  // FindKey needs an active index.
  EXPECT_THROW(ds.FindKey({"100"}), DataSetError);
}

TEST_F(DeptLines, LocateWithAndWithoutIndex) {
  Add("B200", 1, "0101");
  Add("a100", 2, "0102");
  Add("A100", 1, "0103");
  Add("a100", 1, "0104");
  struct Case {
    const char* index;
    const char* fields;
    std::vector<Variant> values;
    LocateOptions options;
    const char* found;  // f_bmbm of the record found, "" for none
  };
  // Under idx the sort is case-sensitive, so "A100" < "B200" < "a100". The exact "a100" finds 0104
  // (ordering number 1) before 0102. A case-insensitive "A100" finds "A100" first, which is 0103.
  // Without an index the search runs in append order, so 0102 is the first "a100".
  const Case cases[] = {
      {"idx", "f_spbm", {"a100"}, {}, "0104"},
      {"idx", "f_plxh;f_spbm", {2, "a100"}, {}, "0102"},  // leading fields in any order
      {"idx", "f_spbm", {"A100"}, {.caseInsensitive = true}, "0103"},
      {"idx", "f_spbm", {"a1"}, {.partialKey = true}, "0104"},
      {"idx", "f_spbm", {"b2"}, {.caseInsensitive = true, .partialKey = true}, "0101"},
      {"idx", "f_spbm", {"a10"}, {}, ""},
      {"", "f_spbm", {"a100"}, {}, "0102"},  // insertion order: first appended wins
      {"", "f_spbm", {"A100"}, {.caseInsensitive = true}, "0102"},
      {"", "f_bmbm;f_plxh", {"0104", 1}, {}, "0104"},
      {"", "f_bmbm;f_plxh", {"0104", 2}, {}, ""},
  };
  for (const auto& c : cases) {
    ds.SetIndexName(c.index);
    ds.First();
    const bool found = ds.Locate(c.fields, c.values, c.options);
    // An empty expected code means no record should be found.
    EXPECT_EQ(found, *c.found != 0) << c.index << " " << c.fields;
    if (found) {
      EXPECT_EQ(Here(), c.found) << c.index << " " << c.fields;
    }
  }
  // A case-insensitive index answers case-sensitive locates exactly.
  ds.AddIndex("ci", "f_spbm", {.caseInsensitive = true});
  // Under a case-insensitive index, a case-sensitive locate for "A100" still skips both "a100"
  // records.
  ds.SetIndexName("ci");
  ASSERT_TRUE(ds.Locate("f_spbm", "A100"));
  EXPECT_EQ(Here(), "0103");
  // An unknown field name throws rather than returning false.
  EXPECT_THROW(ds.Locate("f_nosuch", "x"), DataSetError);
}

TEST_F(DeptLines, DeleteMovesToFollowingRecordOrBackAtTheEnd) {
  Add("1", 1, "a");
  Add("2", 1, "b");
  Add("3", 1, "c");
  ASSERT_TRUE(ds.Locate("f_bmbm", "b"));
  ds.Delete();
  // Delete moves to the record that followed the deleted one.
  EXPECT_EQ(Here(), "c");
  EXPECT_FALSE(ds.Eof());
  ds.Delete();  // the last one: back to the previous record, at the end
  EXPECT_EQ(Here(), "a");
  EXPECT_TRUE(ds.Eof());
  ds.Delete();
  EXPECT_TRUE(ds.IsEmpty());
  EXPECT_TRUE(ds.Eof() && ds.Bof());
  // On an empty set a text field reads as empty.
  EXPECT_EQ(Here(), "");
  // Deleting from an empty set throws.
  EXPECT_THROW(ds.Delete(), DataSetError);

  // The usual way to drop one goods' lines: find the first, delete while it matches.
  for (const char* g : {"1", "2", "2", "2", "3"}) Add(g, 1, g);
  // FindKey lands on the first "2". Each Delete moves to the next record, so the loop removes all
  // three.
  ASSERT_TRUE(ds.FindKey({"2"}));
  while (!ds.Eof() && ds.FieldByName("f_spbm").AsString() == "2") ds.Delete();
  EXPECT_EQ(Order(), (std::vector<std::string>{"1/1/1", "3/1/3"}));
}

TEST_F(DeptLines, BookmarksSurviveOtherRecordsChanging) {
  for (const char* b : {"a", "b", "c", "d"}) Add("1", 1, b);
  ASSERT_TRUE(ds.Locate("f_bmbm", "c"));
  // The bookmark stays attached to "c" while other records are deleted and added.
  const Bookmark mark = ds.GetBookmark();
  ASSERT_TRUE(ds.Locate("f_bmbm", "b"));
  ds.Delete();
  Add("0", 1, "front");
  ds.First();
  ds.GotoBookmark(mark);
  EXPECT_EQ(Here(), "c");
  // "0/front" now sorts first, and "b" is gone, so "c" is the third record.
  EXPECT_EQ(ds.RecNo(), 3u);
  ds.Delete();
  EXPECT_FALSE(ds.BookmarkValid(mark));
  Add("1", 1, "reuses the slot");
  // A deleted record's bookmark stays invalid even after another record is appended.
  EXPECT_FALSE(ds.BookmarkValid(mark));
  EXPECT_THROW(ds.GotoBookmark(mark), DataSetError);
}

TEST_F(DeptLines, WritesNeedEditStateAndCancelRestores) {
  Add("1", 1, "a", 10);
  // Field writes are rejected while in Browse state.
  EXPECT_THROW(ds.FieldByName("f_bmbm").SetAsString("x"), DataSetError);
  ds.Edit();
  ds.FieldByName("f_bmbm").SetAsString("x");
  ds.FieldByName("f_xsdj").Clear();
  EXPECT_EQ(Here(), "x");  // reads see the edit buffer
  // Cancel drops the buffer and restores both the department and the price of 10.
  ds.Cancel();
  EXPECT_EQ(Here(), "a");
  EXPECT_EQ(ds.FieldByName("f_xsdj").AsFloat(), 10);
  // Cancelling an Append discards the new record and returns to "a".
  ds.Append();
  ds.FieldByName("f_bmbm").SetAsString("new");
  ds.Cancel();
  EXPECT_EQ(ds.RecordCount(), 1u);
  EXPECT_EQ(Here(), "a");
  // Moving away posts a modified buffer, as leaving a grid row does.
  ds.Edit();
  ds.FieldByName("f_bmbm").SetAsString("b");
  // First posts the pending edit and returns to Browse.
  ds.First();
  EXPECT_EQ(ds.State(), DataSetState::Browse);
  EXPECT_EQ(Here(), "b");
}

// A packet loaded in one go (sorted in bulk, laid out in the active index's order) must give
// the same orders as the same rows appended one by one.
TEST(ClientDataSet, BulkLoadMatchesRecordByRecordInsertion) {
  const std::vector<FieldDef> defs{{"id", FieldType::Integer, 0},
                                   {"code", FieldType::Text, 40},
                                   {"n", FieldType::LargeInt, 0},
                                   {"x", FieldType::Float, 0}};
  std::mt19937 rng(3);
  // The texts include letter-case variants, an empty text, a long shared prefix, multi-byte
  // characters, and a text one byte longer than "a", so the sort meets every kind of comparison.
  const char* texts[] = {"a",
                         "B",
                         "b",
                         "",
                         "long shared prefix of thirty bytes 1",
                         "long shared prefix of thirty bytes 2",
                         "门店",
                         "a\x01"};
  std::vector<std::vector<Variant>> rows;
  for (int i = 0; i < 3000; ++i) {
    // About one cell in nine becomes null.
    auto pick = [&](Variant v) { return rng() % 9 == 0 ? Variant::Null() : v; };
    // id is the row's position in insertion order and is unique, so comparing id columns compares
    // the orders. n runs from -3 to 3. x is one of -0.5, -0.25, 0, 0.25 or 0.5; for example,
    // rng()%5 == 0 gives -2/4 = -0.5.
    rows.push_back({i, pick(texts[rng() % 8]), pick(std::int64_t{static_cast<int>(rng() % 7) - 3}),
                    pick(static_cast<double>(static_cast<int>(rng() % 5) - 2) / 4)});
  }
  auto define = [](ClientDataSet& ds) {
    ds.AddIndex("mixed", "code;n;x");
    ds.AddIndex("desc", "x;code", {.descending = true, .caseInsensitive = true});
    ds.AddIndex("num", "n");
  };
  ClientDataSet bulk, single;
  define(bulk);
  define(single);
  bulk.SetIndexName("mixed");  // active while loading
  // No fields are declared here, so the structure comes from the packet.
  bulk.SetData(MakePacket(defs, rows));
  for (const auto& d : defs) single.AddField(d.name, d.type, d.size);
  single.CreateDataSet();
  for (const auto& r : rows) single.AppendRecord(r);
  for (const char* index : {"", "mixed", "desc", "num"}) {
    bulk.SetIndexName(index);
    single.SetIndexName(index);
    // Data() lays rows out in the current index order.
    const PacketPtr a = bulk.Data(), b = single.Data();
    ASSERT_EQ(a->RowCount(), rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
      ASSERT_EQ(a->Int(r, 0), b->Int(r, 0)) << "index '" << index << "' row " << r;
  }
  bulk.SetIndexName("");
  EXPECT_EQ(bulk.Data()->Int(1234, 0), 1234);  // insertion order is packet order
}

TEST(ClientDataSet, FieldsFromPacketIgnoringLetterCase) {
  ClientDataSet ds("cdspub");
  ds.SetData(
      MakePacket({{"f_Lxbm", FieldType::Text, 20}, {"f_xh", FieldType::Integer, 0}}, {{"01", 3}}));
  // The lookup ignores letter case and returns the same Field object, while FieldName keeps the
  // packet's spelling.
  Field& lxbm = ds.FieldByName("f_lxbm");
  EXPECT_EQ(&lxbm, &ds.FieldByName("F_LXBM"));
  EXPECT_EQ(lxbm.FieldName(), "f_Lxbm");
  EXPECT_EQ(lxbm.AsString(), "01");
  // FindField returns null for an unknown name. FieldByName throws, and its message names the
  // field.
  EXPECT_EQ(ds.FindField("f_none"), nullptr);
  try {
    ds.FieldByName("f_none");
    ADD_FAILURE();
  } catch (const DataSetError& e) {
    EXPECT_NE(std::string(e.what()).find("f_none"), std::string::npos);
  }
  // The same shape again keeps the handles; another shape replaces the structure.
  ds.SetData(MakePacket({{"f_Lxbm", FieldType::Text, 20}, {"f_xh", FieldType::Integer, 0}},
                        {{"02", 4}, {"03", 5}}));
  // A packet of the same shape keeps existing Field references and refills them.
  EXPECT_EQ(&lxbm, &ds.FieldByName("f_lxbm"));
  EXPECT_EQ(lxbm.AsString(), "02");
  // A packet of a different shape replaces every field.
  ds.SetData(MakePacket({{"f_csmc", FieldType::Text, 20}, {"f_csz", FieldType::Text, 20}},
                        {{"dqny", "202612"}}));
  EXPECT_EQ(ds.FieldCount(), 2);
  EXPECT_EQ(ds.FindField("f_lxbm"), nullptr);
  EXPECT_EQ(ds.FieldByName("F_CSZ").AsString(), "202612");
}

TEST(ClientDataSet, PersistentFieldsBindByNameAndKeepExtras) {
  ClientDataSet ds("cdszb");
  Field& lxbm = ds.AddField("f_lxbm", FieldType::Text);
  ds.AddField("f_xh", FieldType::Integer);
  ds.AddField("f_dqbm", FieldType::Text);
  // Declared fields bind to packet columns by name, ignoring case and column order. A declared
  // field the packet lacks stays null. An undeclared packet column is added as the fourth field.
  ds.SetData(MakePacket({{"f_XH", FieldType::Text, 20},
                         {"f_Lxbm", FieldType::Text, 20},
                         {"f_csmc", FieldType::Text, 20}},
                        {{"7", "01", "maker"}}));
  EXPECT_EQ(ds.FieldCount(), 4);
  EXPECT_EQ(lxbm.AsString(), "01");
  EXPECT_EQ(ds.FieldByName("f_xh").Value(), Variant(std::int32_t{7}));  // converted to integer
  EXPECT_TRUE(ds.FieldByName("f_dqbm").IsNull());
  EXPECT_EQ(ds.FieldByName("f_csmc").AsString(), "maker");
  EXPECT_EQ(ds.Fields(3).FieldName(), "f_csmc");

  // A cell that does not convert fails the load and leaves the data set as it was.
  EXPECT_THROW(ds.SetData(MakePacket({{"f_xh", FieldType::Text, 20}}, {{"1"}, {"x"}})),
               ConvertError);
  EXPECT_EQ(ds.RecordCount(), 1u);
  EXPECT_EQ(lxbm.AsString(), "01");
}

TEST(ClientDataSet, DataRoundTripsInCurrentOrder) {
  const std::vector<FieldDef> defs{{"f_spbm", FieldType::Text, 20},
                                   {"f_bmmc", FieldType::Memo, 0},
                                   {"f_xc", FieldType::Integer, 0},
                                   {"f_id", FieldType::LargeInt, 0},
                                   {"f_xsdj", FieldType::Float, 0}};
  const PacketPtr in = MakePacket(defs, {{"2", "第一百货门店", 1, std::int64_t{9000000001}, 12.5},
                                         {"1", Variant::Null(), Variant::Null(), 0, 0.1}});
  ClientDataSet ds;
  ds.AddIndex("byCode", "f_spbm");
  ds.SetData(Variant(in));
  const PacketPtr same = ds.Data();
  // The field definitions come back unchanged, including their sizes.
  ASSERT_EQ(same->Fields(), defs);
  // Null cells come back as nulls, and the large integer keeps its full value.
  for (int f = 0; f < 5; ++f) {
    EXPECT_EQ(same->Value(0, f), in->Value(0, f));
    EXPECT_EQ(same->Value(1, f), in->Value(1, f));
  }
  ds.SetIndexName("byCode");
  const PacketPtr sorted = ds.Data();
  EXPECT_EQ(sorted->Text(0, 0), "1");
  // A null integer stays null after reordering.
  EXPECT_TRUE(sorted->IsNull(0, 2));
  ds.SetData(Variant());  // no packet: emptied, structure kept
  EXPECT_TRUE(ds.IsEmpty());
  EXPECT_EQ(ds.FieldCount(), 5);
}

TEST(ClientDataSet, TextFieldsCutAtCharacterBoundaryCountingGbkBytes) {
  ClientDataSet ds;
  // Text sizes count bytes. A Memo has no limit.
  ds.AddField("f_jlsx", FieldType::Text, 1);
  ds.AddField("f_jyztmc", FieldType::Text, 5);
  ds.AddField("f_bz", FieldType::Memo);
  ds.CreateDataSet();
  struct Case {
    const char* in;
    const char* out;  // in text(5)
  };
  const Case cases[] = {
      {"abcdefg", "abcde"},
      {"门店营业中", "门店"},          // 2 + 2, the third would make 6
      {"a门店营业", "a门店"},          // 1 + 2 + 2
      {"ab门店", "ab门"},              // 1 + 1 + 2, the next would make 7
      {"€1234", "€123"},               // 3 UTF-8 bytes, counted 2
      {"\xe9\x97\xa8\xe5", "门\xe5"},  // a truncated sequence counts as a character
  };
  // A single appended record is rewritten by every case.
  ds.Append();
  for (const auto& c : cases) {
    ds.FieldByName("f_jyztmc").SetAsString(c.in);
    EXPECT_EQ(ds.FieldByName("f_jyztmc").AsString(), c.out) << c.in;
  }
  ds.FieldByName("f_jlsx").SetAsInteger(12);
  // The integer 12 becomes the text "12" and is cut to one byte.
  EXPECT_EQ(ds.FieldByName("f_jlsx").AsString(), "1");
  const std::string longText(300, 'x');
  ds.FieldByName("f_bz").SetAsString(longText);
  EXPECT_EQ(ds.FieldByName("f_bz").AsString(), longText);
}

TEST(ClientDataSet, ValuesConvertWithModuleRules) {
  ClientDataSet ds;
  ds.AddField("t", FieldType::Text);
  ds.AddField("i", FieldType::Integer);
  ds.AddField("f", FieldType::Float);
  ds.CreateDataSet();
  ds.Append();
  Field& t = ds.FieldByName("t");
  Field& i = ds.FieldByName("i");
  Field& f = ds.FieldByName("f");
  // A null text reads as "" and a null integer reads as 0, yet its Value stays null.
  EXPECT_EQ(t.AsString(), "");
  EXPECT_EQ(i.AsInteger(), 0);
  EXPECT_TRUE(i.Value().IsNull());
  // The text form of this quotient is "10".
  f.SetAsFloat(11.3 / 1.13);
  EXPECT_EQ(f.AsString(), "10");
  f.SetValue("12.5");
  EXPECT_EQ(f.AsFloat(), 12.5);
  EXPECT_EQ(f.AsInteger(), 13);  // rounds half away from zero
  t.SetAsString("");
  // An empty text reads as 0.0 rather than failing.
  EXPECT_EQ(t.AsFloat(), 0);
  t.SetAsString("abc");
  EXPECT_THROW(t.AsFloat(), ConvertError);
  // A fractional text is rejected, not rounded, for an integer field.
  EXPECT_THROW(i.SetAsString("1.5"), ConvertError);
  // 2 to the 40th lies outside the integer field's range.
  EXPECT_THROW(i.SetAsInteger(std::int64_t{1} << 40), ConvertError);
  // Surrounding spaces are trimmed before conversion.
  i.SetAsString(" 42 ");
  EXPECT_EQ(i.AsString(), "42");
  // An empty text stored into an integer field makes it null.
  i.SetAsString("");
  EXPECT_TRUE(i.IsNull());
  t.SetValue(2.5);
  EXPECT_EQ(t.AsString(), "2.5");
}

TEST(ClientDataSet, ListenersHearChangesAndDisableControlsBatchesThem) {
  ClientDataSet ds;
  ds.AddField("f_spbm", FieldType::Text);
  ds.CreateDataSet();
  std::vector<DataSetEventKind> heard;
  // The returned id is what RemoveListener takes.
  const int id = ds.AddListener([&](const DataSetEvent& e) { heard.push_back(e.kind); });
  ds.Append();
  ds.FieldByName("f_spbm").SetAsString("1");
  ds.Post();
  using K = DataSetEventKind;
  // Append reports a state change and a move. The write reports a field change. Post reports a
  // state change back and a data change.
  EXPECT_EQ(heard, (std::vector<K>{K::StateChanged, K::RecordMoved, K::FieldChanged,
                                   K::StateChanged, K::DataChanged}));
  heard.clear();
  // DisableControls nests. Events stay held until the same number of EnableControls calls, and
  // then the whole batch is reported as one DataChanged.
  ds.DisableControls();
  ds.DisableControls();
  for (int n = 0; n < 3; ++n) ds.AppendRecord({"x"});
  ds.First();
  ds.EnableControls();
  EXPECT_TRUE(heard.empty());
  ds.EnableControls();
  EXPECT_EQ(heard, std::vector<K>{K::DataChanged});
  ds.RemoveListener(id);
  // After RemoveListener the listener hears nothing more.
  ds.Last();
  EXPECT_EQ(heard.size(), 1u);
}

}  // namespace
}  // namespace zid
