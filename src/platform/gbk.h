#pragma once
// GBK (code page 936) next to UTF-8. Texts in memory are UTF-8; files shared with
// existing installations are GBK, and length limits count GBK bytes (two per Chinese
// character), so cutting "2008年01月" at bytes 1-4 and 7-8 gives "2008" and "01".

#include <cstddef>
#include <string>
#include <string_view>

namespace zid {

// Raises ConvertError naming the first character GBK cannot hold (or the first invalid
// UTF-8 byte): nothing is dropped silently.
std::string Utf8ToGbk(std::string_view utf8);
// For callers that accept loss: such characters (and invalid bytes) become "?".
std::string Utf8ToGbkLossy(std::string_view utf8);

// Raises ConvertError naming the position of the first byte sequence that is not GBK.
std::string GbkToUtf8(std::string_view gbk);
// The same without raising: false when the bytes are not GBK (out then holds part of the text).
bool TryGbkToUtf8(std::string_view gbk, std::string& out);

// Bytes the text takes in GBK: 1 for ASCII and the euro sign, 2 for every other character.
// A character GBK lacks counts 2 (it is wide wherever it is shown); an invalid byte counts 1.
std::size_t GbkLength(std::string_view utf8);

// The leading characters that fit in `nBytes` GBK bytes; a character cut in two is left out.
std::string GbkLeft(std::string_view utf8, std::size_t nBytes);

// The characters lying wholly within GBK bytes startByte .. startByte + countBytes - 1
// (counted from 1; a start below 1 counts as 1). A character cut by either end is left out.
std::string GbkMid(std::string_view utf8, std::size_t startByte, std::size_t countBytes);

}  // namespace zid
