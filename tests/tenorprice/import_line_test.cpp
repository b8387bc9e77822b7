// Reading import files: the two line forms and what refuses a line, the questions about keys
// met twice or already in the bill, and the packet sent for the accepted lines.

#include <gtest/gtest.h>

#include <set>

#include "protocol/bill_fields.h"
#include "tenorprice/rules/import_line.h"

namespace zid::rules {
namespace {

// Each case gives a raw line, the form ParseImportLine must report, and the refusal
// ImportLineRefusal must build when the line is numbered 3. An empty refusal means the line is
// accepted. A Full line can still be refused for its price mode: 2 and -2 are refused, while -1
// passes.
TEST(ImportLine, FormsAndRefusals) {
  const struct {
    const char* line;
    LineForm form;
    const char* refusal;  // as line 3
  } cases[] = {
      {"", LineForm::Blank, ""},
      {" \t ", LineForm::Blank, ""},
      {" 100001 ", LineForm::KeyOnly, ""},
      {"100001,", LineForm::TooFewFields, "第3行\"100001,\"，字段不足11个，不能导入！"},
      {"1,2,0,0800,2000,0,0,0,0,0", LineForm::TooFewFields,
       "第3行\"1,2,0,0800,2000,0,0,0,0,0\"，字段不足11个，不能导入！"},
      {"1,2,0,0800,2000,0,0,0,0,0,0", LineForm::Full, ""},
      {"1,,0,,,,,,,,", LineForm::Full, ""},  // empty numbers read as 0
      {"1,2,0,0800,2000,0,0,0,0,0,0,备注,x", LineForm::Full, ""},
      {"1,x,0,0800,2000,0,0,0,0,0,0", LineForm::NotNumber,
       "第3行\"1,x,0,0800,2000,0,0,0,0,0,0\"，第2个字段不是数字，不能导入！"},
      {"1,2,0.5,0800,2000,0,0,0,0,0,0", LineForm::NotNumber,
       "第3行\"1,2,0.5,0800,2000,0,0,0,0,0,0\"，第3个字段不是数字，不能导入！"},
      {"1,2,0,0800,2000,0,0,0,1e999,0,0", LineForm::NotNumber,
       "第3行\"1,2,0,0800,2000,0,0,0,1e999,0,0\"，第9个字段不是数字，不能导入！"},
      {"1,2,0,0800,2000,0,0,0,0,0,9999999999", LineForm::NotNumber,
       "第3行\"1,2,0,0800,2000,0,0,0,0,0,9999999999\"，第11个字段不是数字，不能导入！"},
      {"1,2,2,0800,2000,0,0,0,0,0,0", LineForm::Full,
       "行\"1,2,2,0800,2000,0,0,0,0,0,0\"，价格方式不是0或1，不能导入！"},
      {"1,2,-1,0800,2000,0,0,0,0,0,0", LineForm::Full, ""},
      {"1,2,-2,0800,2000,0,0,0,0,0,0", LineForm::Full,
       "行\"1,2,-2,0800,2000,0,0,0,0,0,0\"，价格方式不是0或1，不能导入！"},
  };
  // Both checks run on every case, and the streamed line names the failing case in the test
  // output.
  for (const auto& c : cases) {
    const ParsedImportLine p = ParseImportLine(c.line);
    EXPECT_EQ(p.form, c.form) << c.line;
    EXPECT_EQ(ImportLineRefusal(p, 3, c.line), c.refusal) << c.line;
  }
}

// Fields are trimmed and read in this order: key, special price, price mode, start, end, the
// total, per-customer and per-period limits, limited price, card count and negative sale. A
// six-digit time such as 083000 keeps its first four characters, and fields after the eleventh are
// ignored.
TEST(ImportLine, FullLineValues) {
  const ImportLine l =
      ParseImportLine(" 100002 , 11.7 ,1, 083000 ,2130,100,5,10,85,3,1,ignored").line;
  EXPECT_EQ(l.key, "100002");
  EXPECT_DOUBLE_EQ(l.specialPrice, 11.7);
  EXPECT_EQ(l.priceMode, 1);
  EXPECT_EQ(l.startTime, "0830");
  EXPECT_EQ(l.endTime, "2130");
  EXPECT_DOUBLE_EQ(l.totalLimit, 100);
  EXPECT_DOUBLE_EQ(l.perCustomerLimit, 5);
  EXPECT_DOUBLE_EQ(l.perPeriodLimit, 10);
  EXPECT_DOUBLE_EQ(l.limitedPrice, 85);
  EXPECT_EQ(l.cardCount, 3);
  EXPECT_EQ(l.negativeSale, 1);
  // A key-only line still yields an ImportLine, marked by kKeyOnly in its price mode.
  EXPECT_EQ(ParseImportLine("100003").line.priceMode, kKeyOnly);
}

// A reader that answers its questions from a list and records what it was told.
struct Session {
  std::set<std::string> bill;
  std::vector<bool> answers;
  std::vector<std::string> said;
  size_t lastDone = 0, lastTotal = 0;

  // Each Read builds a fresh ImportReader whose callbacks answer from bill and answers and log
  // into said. Answers are used front first, and at(0) throws once the questions outnumber them.
  ImportReading Read(std::string_view text, bool byNumber = true) {
    ImportReader r;
    r.byGoodsNumber = byNumber;
    r.inBill = [this](std::string_view key) { return bill.count(std::string(key)) > 0; };
    r.refuse = [this](const std::string& t) { said.push_back(t); };
    r.askSkip = [this](const std::string& t) {
      said.push_back(t);
      const bool yes = answers.at(0);
      answers.erase(answers.begin());
      return yes;
    };
    r.progress = [this](size_t done, size_t total) {
      lastDone = done;
      lastTotal = total;
    };
    return ReadImportText(text, r);
  }
};

std::vector<std::string> Keys(const ImportReading& r) {
  std::vector<std::string> out;
  for (const ImportLine& l : r.lines) out.push_back(l.key);
  return out;
}

// Trace: the blank line is skipped, 100003 is already in the bill, and the full line repeats
// 100001. Two questions are asked, and both yes answers skip those lines, leaving 100001 and
// 100002. Progress counts all five lines, the blank one included.
TEST(ImportText, KeysTwiceOrInTheBillAreAskedAbout) {
  Session s;
  s.bill = {"100003"};
  s.answers = {true, true};
  const ImportReading r = s.Read("100001\r\n\r\n100003\r\n100002\r\n100001,9,0,0,0,0,0,0,0,0,0");
  EXPECT_FALSE(r.stopped);
  EXPECT_EQ(Keys(r), (std::vector<std::string>{"100001", "100002"}));
  EXPECT_EQ(s.said, (std::vector<std::string>{"商品货号 100003 已录入，不能再导入,要继续吗？",
                                              "商品货号 100001 重复，不能再次导入,要继续吗？"}));
  EXPECT_EQ(s.lastDone, 5u);
  EXPECT_EQ(s.lastTotal, 5u);

  Session no;
  no.answers = {false};
  // Reading by code instead of number changes the label used in the question. A no answer stops
  // reading at the first duplicate, so the third line is never asked about.
  const ImportReading stopped = no.Read("01010001\n01010001\n01010002\n", false);
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(no.said, (std::vector<std::string>{"商品编码 01010001 重复，不能再次导入,要继续吗？"}));
}

TEST(ImportText, ARefusedLineStopsReadingAndNamesItsNumber) {
  Session s;
  const ImportReading r = s.Read("100001\n\n100002,1,0\n100003\n");
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(s.said, (std::vector<std::string>{"第3行\"100002,1,0\"，字段不足11个，不能导入！"}));
}

// For 01010002 the fields map as follows: special price 11.7 to f_tgj, start to f_qssj,
// per-customer limit 2 to f_mdxlsl, limited price 4 to f_xsxljg and negative sale 1 to f_fmbz. The
// key-only row carries price mode -1.
TEST(ImportText, PacketCarriesTheKeyInItsFieldAndPricesOfFullLines) {
  Session s;
  const ImportReading r = s.Read("01010001\n01010002,11.7,0,0800,2000,1,2,3,4,5,1\n", false);
  const PacketPtr p = ImportPacket(r.lines, false);
  ASSERT_EQ(p->Fields(), bill::ImportFields());
  ASSERT_EQ(p->RowCount(), 2u);
  const auto text = [&](size_t row, const char* f) { return p->AsText(row, p->FieldIndex(f)); };
  EXPECT_EQ(text(0, "f_spbm"), "01010001");
  EXPECT_EQ(text(0, "f_sphh"), "");
  EXPECT_EQ(text(0, "f_jgfs"), "-1");
  EXPECT_EQ(text(1, "f_tgj"), "11.7");
  EXPECT_EQ(text(1, "f_qssj"), "0800");
  EXPECT_EQ(text(1, "f_mdxlsl"), "2");
  EXPECT_EQ(text(1, "f_xsxljg"), "4");
  EXPECT_EQ(text(1, "f_fmbz"), "1");
  // Passing true moves the key to the field at index 1, so the flag decides which key field each
  // row fills.
  EXPECT_EQ(ImportPacket(r.lines, true)->AsText(1, 1), "01010002");
}

}  // namespace
}  // namespace zid::rules
