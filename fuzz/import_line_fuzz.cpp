// Import files of price lines, as a buyer's editor may leave them: any text. Every line is
// blank, a key alone, a full line, or refused with its number named; reading never raises,
// keeps each key once and stops at the first refused line.

#include <set>
#include <string>

#include "fuzz_support.h"
#include "platform/gbk.h"
#include "tenorprice/rules/import_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zid;
  using namespace zid::rules;
  const std::string_view text = fuzz::Text(data, size);

  // Only the first line is checked field by field; without a newline, find gives npos and the
  // whole input is that line.
  const std::string_view first = text.substr(0, text.find('\n'));
  const ParsedImportLine p = ParseImportLine(first);
  const std::string refusal = ImportLineRefusal(p, 1, first);
  // A full line whose price mode is none of 0, 1 and kKeyOnly; among full lines, only these must
  // be refused.
  const bool badMode = p.form == LineForm::Full && p.line.priceMode != 0 && p.line.priceMode != 1 &&
                       p.line.priceMode != kKeyOnly;
  // The check holds both ways: blank, key-only and well-moded full lines get an empty refusal, and
  // every other line gets a message.
  fuzz::Require(refusal.empty() == (p.form == LineForm::Blank || p.form == LineForm::KeyOnly ||
                                    (p.form == LineForm::Full && !badMode)),
                "only a line that is neither form, or names another price mode, is refused");
  fuzz::Require((first.find(',') == std::string_view::npos) ==
                    (p.form == LineForm::Blank || p.form == LineForm::KeyOnly),
                "a line without a comma is a key alone (or blank)");
  if (p.form == LineForm::NotNumber)
    fuzz::Require(p.badField >= 2 && p.badField <= 11, "the field named is a number field");
  if (p.form == LineForm::Full)
    fuzz::Require(GbkLength(p.line.startTime) <= 4 && GbkLength(p.line.endTime) <= 4,
                  "times keep at most four characters");

  ImportReader reader;
  // The options come from the input itself, so one corpus covers both modes: even sizes key by
  // goods number, three-byte keys count as already in the bill, and a question whose length is a
  // multiple of three is answered no.
  reader.byGoodsNumber = size % 2 == 0;
  reader.inBill = [](std::string_view key) { return key.size() == 3; };
  int refusals = 0;
  reader.refuse = [&refusals](const std::string&) { ++refusals; };
  reader.askSkip = [](const std::string& question) { return question.size() % 3 != 0; };
  const ImportReading reading = ReadImportText(text, reader);
  // refuse runs once per refused line, so a second call would mean reading went on past a refusal.
  fuzz::Require(refusals <= 1, "reading stops at the first refused line");
  std::set<std::string> keys;
  for (const ImportLine& l : reading.lines) {
    fuzz::Require(keys.insert(l.key).second, "each key is accepted once");
    fuzz::Require(l.priceMode == kKeyOnly || l.priceMode == 0 || l.priceMode == 1,
                  "accepted lines have a valid price mode");
  }
  // Duplicates were dropped above, so the packet must hold exactly the accepted lines.
  fuzz::Require(
      ImportPacket(reading.lines, reader.byGoodsNumber)->RowCount() == reading.lines.size(),
      "one packet record per accepted line");
  return 0;
}
