#pragma once
// The hostile strings every text path that reaches the server or a file is tried with:
// tests/data/hostile-strings.txt, one a line, "\xNN" a raw byte, "\\" a backslash, "#" lines
// comments. Each must be refused with a clear message or come back unchanged.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace zid::test {

inline std::vector<std::string> HostileStrings() {
  const char* dir = std::getenv("ZID_TEST_DATA");
  const std::string path = std::string(dir ? dir : ZID_TEST_DATA_DIR) + "/hostile-strings.txt";
  std::ifstream in(path, std::ios::binary);
  if (!in) ADD_FAILURE() << "cannot read " << path;
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("#")) continue;
    std::string s;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line.compare(i, 2, "\\\\") == 0) {
        s += '\\';
        ++i;
      } else if (line.compare(i, 2, "\\x") == 0 && i + 3 < line.size()) {
        s += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
        i += 3;
      } else {
        s += line[i];
      }
    }
    out.push_back(std::move(s));
  }
  return out;
}

// A hostile string as a test message shows it: control and non-ASCII bytes escaped.
inline std::string Shown(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace zid::test
