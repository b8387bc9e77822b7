/*
 * Reads an import file line by line. Each line is split and parsed into an ImportLine, and any
 * refusal stops the whole import. Duplicate keys and keys already in the bill go to the caller's
 * askSkip. The accepted lines are then packed, in file order, into one packet record each.
 */
#include "tenorprice/rules/import_line.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "common/delimited.h"
#include "common/text_helpers.h"
#include "platform/gbk.h"
#include "platform/number_text.h"
#include "protocol/bill_fields.h"

namespace zid::rules {
namespace {

// Empty reads as 0, as in the grid's cells; a value that is not finite is no price.
bool ToNumber(const std::string& text, double& out) {
  // An empty field is accepted as 0, so blank limits or prices in a full line do not refuse it.
  if (text.empty()) {
    out = 0;
    return true;
  }
  return TryParseFloat(text, out) && std::isfinite(out);
}

bool ToInt(const std::string& text, int& out) {
  std::int64_t v = 0;
  // Empty text leaves v at 0 and is accepted as 0.
  if (!text.empty() && !TryParseInt64(text, v)) return false;
  // A value parsed as int64 but outside int range counts as not a number rather than being
  // truncated.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(v);
  return true;
}

// Fields 1 to 10 of a full line, in file order; false with the failing field's number.
bool ReadFullLine(const std::vector<std::string>& f, ImportLine& line, int& badField) {
  struct Number {
    int field;
    double* decimal;
    int* integer;
  };
  // Fields 3 and 4 are the times of day and are not numbers, so they are missing from this table
  // and copied as text below.
  const Number numbers[] = {
      {1, &line.specialPrice, nullptr},   {2, nullptr, &line.priceMode},
      {5, &line.totalLimit, nullptr},     {6, &line.perCustomerLimit, nullptr},
      {7, &line.perPeriodLimit, nullptr}, {8, &line.limitedPrice, nullptr},
      {9, nullptr, &line.cardCount},      {10, nullptr, &line.negativeSale}};
  for (const Number& n : numbers) {
    // The caller only passes lists of at least kImportFields (11) entries, so indexes up to 10
    // stay in range.
    const std::string& text = f[static_cast<size_t>(n.field)];
    if (n.decimal ? !ToNumber(text, *n.decimal) : !ToInt(text, *n.integer)) {
      // badField is counted from 1: field index 2 (the price mode) failing is reported as field 3.
      badField = n.field + 1;
      return false;
    }
  }
  line.startTime = GbkLeft(f[3], 4);
  line.endTime = GbkLeft(f[4], 4);
  return true;
}

std::string Quoted(std::string_view raw) {
  return "\"" + std::string(raw) + "\"";
}

}  // namespace

ParsedImportLine ParseImportLine(std::string_view text) {
  ParsedImportLine out;
  if (TrimText(text).empty()) return out;
  // The field list is reused across calls on the same thread to avoid reallocating it for every
  // line.
  thread_local std::vector<std::string> fields;
  SplitToList(",", text, fields);
  out.line.key = fields[0];
  if (fields.size() == 1) {
    out.form = LineForm::KeyOnly;
  } else if (fields.size() < static_cast<size_t>(kImportFields)) {
    out.form = LineForm::TooFewFields;
  } else {
    out.form = ReadFullLine(fields, out.line, out.badField) ? LineForm::Full : LineForm::NotNumber;
  }
  return out;
}

std::string ImportLineRefusal(const ParsedImportLine& parsed, int lineNo, std::string_view raw) {
  const auto where = [&] { return "第" + std::to_string(lineNo) + "行" + Quoted(raw) + "，"; };
  switch (parsed.form) {
    case LineForm::TooFewFields:
      return where() + "字段不足" + std::to_string(kImportFields) + "个，不能导入！";
    case LineForm::NotNumber:
      return where() + "第" + std::to_string(parsed.badField) + "个字段不是数字，不能导入！";
    case LineForm::Full: {
      // -1 says "no prices" in a full line too: the goods enters with its defaults.
      const int mode = parsed.line.priceMode;
      // Only modes 0 and 1 and kKeyOnly (-1) are allowed; this message has no "第n行" prefix.
      if (mode != 0 && mode != 1 && mode != kKeyOnly)
        return "行" + Quoted(raw) + "，价格方式不是0或1，不能导入！";
      return {};
    }
    // Blank and KeyOnly lines are never refused.
    default: return {};
  }
}

std::string ImportKeyName(bool byGoodsNumber) {
  return byGoodsNumber ? "商品货号" : "商品编码";
}

ImportReading ReadImportText(std::string_view text, const ImportReader& reader) {
  ImportReading out;
  const std::string keyName = ImportKeyName(reader.byGoodsNumber);
  std::unordered_set<std::string> accepted;
  // total counts lines for progress: "a\nb" has one LF plus an unterminated last line, giving 2.
  size_t total = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  if (!text.empty() && text.back() != '\n') ++total;
  int lineNo = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(start, end - start);
    // A CR before the LF is dropped so CRLF files split like LF files.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    start = end + 1;
    ++lineNo;
    // Progress is reported before parsing, so blank and refused lines count as done too.
    if (reader.progress) reader.progress(static_cast<size_t>(lineNo), total);

    ParsedImportLine parsed = ParseImportLine(raw);
    if (parsed.form == LineForm::Blank) continue;
    if (std::string refusal = ImportLineRefusal(parsed, lineNo, raw); !refusal.empty()) {
      reader.refuse(refusal);
      out.stopped = true;
      return out;
    }
    const std::string& key = parsed.line.key;
    std::string question;
    // A repeat within the file is asked about before the bill lookup, and inBill is not consulted
    // for it.
    if (accepted.count(key)) {
      question = keyName + " " + key + " 重复，不能再次导入,要继续吗？";
    } else if (!key.empty() && reader.inBill && reader.inBill(key)) {
      question = keyName + " " + key + " 已录入，不能再导入,要继续吗？";
    }
    if (!question.empty()) {
      if (reader.askSkip(question)) continue;
      out.stopped = true;
      return out;
    }
    // Only accepted keys are remembered; a skipped key can still come up again and be asked about
    // once more.
    accepted.insert(key);
    out.lines.push_back(std::move(parsed.line));
  }
  return out;
}

PacketPtr ImportPacket(const std::vector<ImportLine>& lines, bool byGoodsNumber) {
  PacketBuilder b(bill::ImportFields());
  // Field indexes are looked up once by name, before any row is added.
  const auto at = [&b](const char* name) { return FindFieldDef(b.Fields(), name); };
  const int spbm = at("f_spbm"), sphh = at("f_sphh"), mode = at("f_jgfs"), from = at("f_qssj"),
            to = at("f_jssj"), price = at("f_tgj"), total = at("f_xlsl"),
            perCustomer = at("f_mdxlsl"), perPeriod = at("f_sdxl"), limited = at("f_xsxljg"),
            count = at("f_xc"), negative = at("f_fmbz");
  b.Reserve(lines.size());
  for (const ImportLine& l : lines) {
    b.AddRow();
    // The key goes into exactly one of the two key fields, and the other is set empty.
    b.SetText(spbm, byGoodsNumber ? std::string_view() : l.key);
    b.SetText(sphh, byGoodsNumber ? l.key : std::string_view());
    b.SetInt(mode, l.priceMode);
    // A key-only line sends only its key and mode -1, leaving its prices and limits unset.
    if (l.priceMode == kKeyOnly) continue;
    b.SetText(from, l.startTime);
    b.SetText(to, l.endTime);
    b.SetFloat(price, l.specialPrice);
    b.SetFloat(total, l.totalLimit);
    b.SetFloat(perCustomer, l.perCustomerLimit);
    b.SetFloat(perPeriod, l.perPeriodLimit);
    b.SetFloat(limited, l.limitedPrice);
    b.SetInt(count, l.cardCount);
    b.SetInt(negative, l.negativeSale);
  }
  return b.Build();
}

}  // namespace zid::rules
