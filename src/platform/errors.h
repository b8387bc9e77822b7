#pragma once
// Exception types of the module. Messages are UTF-8 texts meant for the user.

#include <stdexcept>
#include <string>

namespace zid {

// An error with a message for the user; the command loop shows it in the standard error box.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A text that is not a number, or a value of the wrong kind.
class ConvertError : public Error {
 public:
  using Error::Error;
};

// Misuse of a data set: unknown field, posting while not editing, ...
class DataSetError : public Error {
 public:
  using Error::Error;
};

// Malformed or truncated encoded data.
class FormatError : public Error {
 public:
  using Error::Error;
};

// A silent abort: ends the current command without a message (one was shown already).
class Abort : public std::exception {
 public:
  const char* what() const noexcept override { return "operation aborted"; }
};

}  // namespace zid
