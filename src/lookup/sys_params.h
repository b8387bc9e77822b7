#pragma once
// The installation's system parameters: name-value rows of the server's parameter table,
// plus the accounting year-month, the server date and the operator's name.
// TDreamClass::LoadSysParams fills a caller's record with the items an option set selects.

#include <set>
#include <string>

#include "lookup/dream_class.h"

namespace zid {

// Elements of the option set: each selects one item.
inline constexpr int kParamStartYm = 0;            // "qyny", required
inline constexpr int kParamAccountingYm = 1;       // the coordinator's current year-month
inline constexpr int kParamServerDate = 3;         // the coordinator's date
inline constexpr int kParamEmployeeName = 4;       // the operator's name
inline constexpr int kParamOwnDept = 13;           // "dybm", required for unit types 01, 02, 11
inline constexpr int kParamCardLimit = 83;         // "hykxc", optional
inline constexpr int kParamStorePriceRights = 89;  // "mdzdysj" and "mdzdyjj", optional
using SysParamOptions = std::set<int>;

struct SysParamRecord {
  std::string qyny;          // start year-month "YYYYMM"
  std::string accountingYm;  // "YYYYMM"
  std::string serverDate;    // "YYYYMMDD"
  std::string employeeCode;  // set by the caller before the call
  std::string employeeName;
  std::string dwlx;      // unit type: "02"/"11" store pricing, "10" fixed department selection
  std::string dybm;      // the unit's own department code
  int hykxc = 0;         // default member-card limit count
  bool mdzdysj = false;  // the store may set its own sale prices
  bool mdzdyjj = false;  // ... and its own purchase prices
};

}  // namespace zid
