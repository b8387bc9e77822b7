#pragma once
// Texts that go back to a client or into the log may carry what a client sent: a refusal
// that names a value, a parser's message that quotes the statement. A reply's texts travel
// as proto `string`s, which must be valid UTF-8 or the client cannot decode the reply, and
// none may echo a megabyte of request back; a log line must stay one line.

#include <cstddef>
#include <string>
#include <string_view>

namespace zid::server {

// How many characters of a text a reply carries at most.
inline constexpr std::size_t kMaxReplyChars = 400;

// `text` as valid UTF-8 (each invalid byte becomes U+FFFD) of at most `maxChars`
// characters ("…" marks a cut).
std::string ReplyText(std::string_view text, std::size_t maxChars = kMaxReplyChars);

// The same for a log line: line breaks, tabs and other control characters as \n, \r, \t,
// \xNN, so that a client's text cannot forge or split a line.
std::string LogText(std::string_view text, std::size_t maxChars = 64);

}  // namespace zid::server
