#pragma once
// The operator who acts is the session's: a request of a numbered service that names him
// (department list, loading for an operator, goods of his range, execution, import) must
// name the employee the session logged in as.

#include <cstdint>
#include <string>

#include "platform/variant.h"

namespace zid::server {

// The refusal text, or empty when the request may go on. A request that cannot be read is
// left to the coordinator, which refuses it with its own text.
std::string CheckCallProcOperator(std::int32_t code, const Variant& data,
                                  const std::string& employee);
std::string CheckCallProc2Operator(std::int32_t code, const Variant& data1,
                                   const std::string& employee);

}  // namespace zid::server
