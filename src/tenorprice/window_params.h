#pragma once
// The system parameters the pricing window keeps for its lifetime, and their loading.

#include <string>

#include "platform/coor_disp.h"

namespace zid {

struct WindowParams {
  std::string qyny;          // start year-month of the system
  std::string accountingYm;  // the coordinator's accounting year-month
  std::string serverDate;    // "YYYYMMDD"
  std::string employeeCode;
  std::string employeeName;
  std::string dwlx;  // unit type: "02"/"11" store pricing, "10" fixed departments
  std::string dybm;  // the unit's own department
  int hykxc = 0;     // default member-card limit count
  bool mdzdysj = false;
  bool mdzdyjj = false;
};

// Loads what the window needs; false with the message of the first item that failed.
bool LoadWindowParams(ICoorDisp& coor, WindowParams& params, std::string& error);

}  // namespace zid
