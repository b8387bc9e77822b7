#pragma once
// Texts with separated fields: request replies, import lines, stored lists.

#include <string>
#include <string_view>
#include <vector>

namespace zid {

// 0 for an empty text, else 1 + the number of separators.
int FieldCount(std::string_view text, char separator);

// The n-th field (from 1). Empty when there are fewer than n - 1 separators, and also when
// the field would be the whole text, so a text without separators gives empty for every n.
std::string GetField(std::string_view text, char separator, int n);

// Clears `list` and adds the trimmed parts of `text` between separators, in order. False
// when any part is empty (a trailing separator included). An empty separator splits nothing.
bool SplitToList(std::string_view separator, std::string_view text, std::vector<std::string>& list);

}  // namespace zid
