#pragma once
// Binds a plain value to a statement parameter, as the floors of the benchmarks insert their
// rows.

#include <string_view>

#include "coordinator/sqlite_db.h"
#include "platform/variant.h"

namespace zid::bench {

inline void BindVariant(coord::Statement& s, int p, const Variant& v) {
  switch (v.Type()) {
    case VarType::Empty:
    case VarType::Null: s.BindNull(p); break;
    case VarType::Int32:
    case VarType::Int64: s.Bind(p, v.AsInt()); break;
    case VarType::Double: s.Bind(p, v.AsFloat()); break;
    default: s.Bind(p, std::string_view(v.TextRef())); break;
  }
}

}  // namespace zid::bench
