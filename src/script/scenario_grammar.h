#pragma once
// The shape of every scenario command, checked when a scenario is read, and the small
// readers the interpreter shares with that check.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/keys.h"
#include "platform/ui_services.h"
#include "script/scenario.h"

namespace zid::script {

// Raises std::invalid_argument naming what is wrong with the command. `inBlock`: the command
// stands inside an `on FORM { ... }` block.
void CheckCommand(const Command& command, bool inBlock);

// "key=value" split at the first "="; nullopt when there is none.
std::optional<std::pair<std::string, std::string>> SplitOption(std::string_view word);
// The button named in `answer`: Yes, No, OK, Cancel, Retry, Abort, Ignore, All (any case).
std::optional<MsgAnswer> ParseButton(std::string_view word);
// The key that answers a box in `answer`: Enter or Esc (any case).
std::optional<KeyCode> ParseAnswerKey(std::string_view word);
// A non-negative decimal number that fits an int.
std::optional<int> ParseCount(std::string_view word);
// A decimal number, maybe negative, that fits an int.
std::optional<int> ParseSigned(std::string_view word);

struct KeyStroke {
  KeyCode key = 0;
  ShiftState shift = ssNone;
};
// Each word a key as ParseKeyName reads it; raises std::invalid_argument for an unknown one.
std::vector<KeyStroke> ParseKeys(const std::vector<Token>& words, size_t first);

// The properties `expect NAME.PROPERTY` reads (lower case).
const std::vector<std::string_view>& KnownProperties();
// "NAME.PROPERTY" of an expect command: the name (a word, or a quoted caption) and the
// property in lower case; nullopt when the token is not of that form.
struct PropertyRef {
  Token name;
  std::string property;
};
std::optional<PropertyRef> SplitPropertyRef(const Token& token);
// `report.PROPERTY` names the last report printed or previewed, not a control.
bool IsReportRef(const PropertyRef& ref);
const std::vector<std::string_view>& ReportProperties();

}  // namespace zid::script
