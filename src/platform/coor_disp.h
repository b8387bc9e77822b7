#pragma once
// ICoorDisp: the coordinator's dispatch interface. Every query and bill operation of
// the module is a late-bound call on it by dispatch identifier. The host owns the
// coordinator; holders take counted references (ComPtr<ICoorDisp>).

#include <cstdint>
#include <span>

#include "platform/dispatch.h"
#include "platform/variant.h"

namespace zid {

namespace dispid {
inline constexpr std::int32_t QueryData = 0x60020000;
inline constexpr std::int32_t OpenRecordset = 3;
inline constexpr std::int32_t GetCurYearMonth = 4;
inline constexpr std::int32_t GetCurDate = 5;
inline constexpr std::int32_t GetCurDateTime = 6;
inline constexpr std::int32_t GetBaseInfo = 10;
inline constexpr std::int32_t GetDBType = 20;
inline constexpr std::int32_t GetSysParams = 100;
inline constexpr std::int32_t CallProc = 607;
inline constexpr std::int32_t CallProc2 = 700;
}  // namespace dispid

class ICoorDisp : public DispatchObject {
 public:
  // Calls operation `dispId` with `args` in the operation's argument order; "var"
  // arguments are written back into `args`. Returns the operation's result: a boolean
  // (success) for every operation but GetDBType, which returns the dialect text.
  // An unknown identifier or a wrong argument count raises zid::Error.
  virtual Variant Invoke(std::int32_t dispId, std::span<Variant> args) = 0;
};

}  // namespace zid
