#pragma once
// Import files of price lines: one goods a line, either its key alone (goods number or goods
// code) or the key with its special price, price mode, times of day and limits in at least
// eleven comma-separated fields. Free functions over text: a file is read and checked here
// without the window, which only asks its questions and sends what was accepted.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data_packet.h"

namespace zid::rules {

inline constexpr int kImportFields = 11;
inline constexpr int kKeyOnly = -1;  // the price mode of a line without prices

struct ImportLine {
  std::string key;
  int priceMode = kKeyOnly;        // 0 fixed price, 1 discount rate
  std::string startTime, endTime;  // their first 4 characters
  double specialPrice = 0;         // tax included, as the file gives it
  double totalLimit = 0, perCustomerLimit = 0, perPeriodLimit = 0, limitedPrice = 0;
  int cardCount = 0, negativeSale = 0;
};

enum class LineForm { Blank, KeyOnly, Full, TooFewFields, NotNumber };

struct ParsedImportLine {
  LineForm form = LineForm::Blank;
  ImportLine line;
  int badField = 0;  // NotNumber: the first field that does not convert, counted from 1
};

// One line, without its end. Fields are trimmed; an empty number field reads as 0; fields
// after the eleventh are ignored. A line of 2 to 10 fields is too short.
ParsedImportLine ParseImportLine(std::string_view text);

// Why the line at `lineNo` (from 1), read as `raw`, stops the import; empty when it does not.
std::string ImportLineRefusal(const ParsedImportLine& parsed, int lineNo, std::string_view raw);

// "商品货号" or "商品编码": how the messages name the key.
std::string ImportKeyName(bool byGoodsNumber);

// What reading a file needs from its caller.
struct ImportReader {
  bool byGoodsNumber = true;
  // The key stands in the bill already.
  std::function<bool(std::string_view key)> inBill;
  // Shows why reading stops (information).
  std::function<void(const std::string& text)> refuse;
  // Asks a question; true skips the line and reading goes on, false stops it.
  std::function<bool(const std::string& text)> askSkip;
  // `done` of `total` lines read (optional).
  std::function<void(std::size_t done, std::size_t total)> progress;
};

struct ImportReading {
  std::vector<ImportLine> lines;  // accepted, in file order
  bool stopped = false;           // a line was refused or a question answered No
};

// Reads a file's text line by line (LF or CRLF ends; blank lines skipped): a refused line
// stops reading; a key already accepted, or already in the bill, is asked about. The keys
// are hashed, so a file costs time in proportion to its size.
ImportReading ReadImportText(std::string_view text, const ImportReader& reader);

// The import packet (the fields of cdsgetsp), one record per accepted line, in order.
PacketPtr ImportPacket(const std::vector<ImportLine>& lines, bool byGoodsNumber);

}  // namespace zid::rules
