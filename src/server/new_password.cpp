/*
 * Reads a new password and checks it. On a terminal, ReadHidden turns echo off for each of two
 * prompts, and the two lines must match. Otherwise one plain line is taken. Either way the length
 * is counted in UTF-8 characters, not bytes, and must be at least six.
 */
#include "server/new_password.h"

#include <termios.h>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/utf8.h"

namespace zid::server {
namespace {

constexpr size_t kMinCharacters = 6;

size_t Characters(std::string_view text) {
  size_t n = 0;
  // Advances by each decoded character's byte length, so a multi-byte character counts as one.
  for (size_t pos = 0; pos < text.size(); pos += DecodeUtf8At(text, pos).length) ++n;
  return n;
}

// One line typed without echo.
std::string ReadHidden(std::istream& in, std::ostream& prompt, const char* text) {
  prompt << text << std::flush;
  termios old{};
  const bool tty = tcgetattr(STDIN_FILENO, &old) == 0;
  if (tty) {
    termios quiet = old;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  std::string line;
  std::getline(in, line);
  // Puts back the saved terminal settings so echo is not left off after the prompt.
  if (tty) tcsetattr(STDIN_FILENO, TCSANOW, &old);
  prompt << "\n";
  return line;
}

}  // namespace

std::string ReadNewPassword(std::istream& in, std::ostream& prompt) {
  std::string password;
  if (isatty(STDIN_FILENO)) {
    password = ReadHidden(in, prompt, "新密码：");
    if (ReadHidden(in, prompt, "再输入一次：") != password) throw Error("两次输入的密码不一致");
  } else {
    std::getline(in, password);
    // Drops the carriage return that getline leaves at the end of a line ended by CRLF.
    if (!password.empty() && password.back() == '\r') password.pop_back();
  }
  if (Characters(password) < kMinCharacters)
    throw Error("密码至少要 " + std::to_string(kMinCharacters) + " 个字符");
  return password;
}

}  // namespace zid::server
