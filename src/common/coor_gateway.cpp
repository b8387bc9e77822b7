/*
 * Each operation is a typed wrapper over one helper that packs the arguments into a fixed array
 * and invokes the coordinator by dispatch id. Input values go first and var arguments after them.
 * After Invoke, the var slots are moved back into the caller's references, so the caller's Variant
 * holds what the server wrote whether the call succeeded or not.
 */
#include "common/coor_gateway.h"

#include <array>

namespace zid {
namespace {

// Calls `id` with the given arguments and copies the var arguments back.
template <size_t N>
Variant Call(ICoorDisp& coor, std::int32_t id, std::array<Variant, N>& args) {
  // Invoke gets the array as a span, so it can write var arguments into the array's own slots.
  return coor.Invoke(id, std::span<Variant>(args));
}

bool CallWithData(ICoorDisp& coor, std::int32_t id, Variant& data) {
  // The caller's data is copied into the slot; whatever the slot holds after the call replaces it.
  std::array<Variant, 1> args{data};
  const bool ok = Call(coor, id, args).AsBool();
  // This runs after AsBool, so an exception from the call or from AsBool leaves the caller's data
  // untouched.
  data = std::move(args[0]);
  return ok;
}

bool CallWithInput(ICoorDisp& coor, std::int32_t id, Variant input, Variant& data) {
  // Input sits at index 0 and the var argument at index 1; only index 1 is copied back.
  std::array<Variant, 2> args{std::move(input), data};
  const bool ok = Call(coor, id, args).AsBool();
  data = std::move(args[1]);
  return ok;
}

}  // namespace

bool QueryData(ICoorDisp& coor, std::string_view sql, Variant& data) {
  return CallWithInput(coor, dispid::QueryData, Variant(sql), data);
}

bool OpenRecordset(ICoorDisp& coor, std::string_view sql, Variant& data) {
  return CallWithInput(coor, dispid::OpenRecordset, Variant(sql), data);
}

bool GetCurYearMonth(ICoorDisp& coor, Variant& data) {
  return CallWithData(coor, dispid::GetCurYearMonth, data);
}

bool GetCurDate(ICoorDisp& coor, Variant& data) {
  return CallWithData(coor, dispid::GetCurDate, data);
}

bool GetCurDateTime(ICoorDisp& coor, Variant& data) {
  return CallWithData(coor, dispid::GetCurDateTime, data);
}

bool GetBaseInfo(ICoorDisp& coor, std::int32_t code, Variant& data) {
  return CallWithInput(coor, dispid::GetBaseInfo, Variant(code), data);
}

// GetDBType takes no arguments, and its reply is the text itself rather than a success flag.
std::string GetDBType(ICoorDisp& coor) {
  std::array<Variant, 0> none{};
  return Call(coor, dispid::GetDBType, none).AsText();
}

bool GetSysParams(ICoorDisp& coor, Variant& data) {
  return CallWithData(coor, dispid::GetSysParams, data);
}

bool CallProc(ICoorDisp& coor, CallProcCode code, Variant& data) {
  // The enum code travels as its numeric value through CodeValue.
  return CallWithInput(coor, dispid::CallProc, Variant(CodeValue(code)), data);
}

bool CallProc2(ICoorDisp& coor, CallProc2Code code, Variant& data1, Variant& data2) {
  // The code comes first, then two var arguments; both are copied back in order after the call.
  std::array<Variant, 3> args{Variant(CodeValue(code)), data1, data2};
  const bool ok = Call(coor, dispid::CallProc2, args).AsBool();
  data1 = std::move(args[1]);
  data2 = std::move(args[2]);
  return ok;
}

}  // namespace zid
