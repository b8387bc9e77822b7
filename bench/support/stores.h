#pragma once
// Stores B001, B002, ... added to a demo database under the head office's first region
// (pricing-department category "0101"), for benchmarks that price in many departments.

#include <cstdio>
#include <string>

#include "platform/data_packet.h"
#include "protocol/bill_fields.h"

namespace zid::bench {

inline std::string StoreCode(int n) {
  char code[16];
  std::snprintf(code, sizeof code, "B%03d", n);
  return code;
}

// The setup SQL that adds `count` stores.
inline std::string AddStoresSql(int count) {
  std::string sql;
  for (int d = 1; d <= count; ++d) {
    const std::string code = StoreCode(d);
    sql +=
        "insert into tbbmda(f_bmbm, f_bmmc, f_bmxz) values('" + code + "', '门店" + code + "', 1);";
    sql += "insert into tbdjbmfldz(f_bmflbm, f_bmbm) values('0101', '" + code + "');";
  }
  return sql;
}

// The department packet of a goods request that prices in stores 1..count.
inline PacketPtr StoresRequest(int count) {
  PacketBuilder depts(bill::DeptRequestFields());
  for (int d = 1; d <= count; ++d) {
    depts.AddRow();
    depts.SetInt(0, 0);
    depts.SetText(1, "0");
    depts.SetInt(2, 1);
    depts.SetText(3, StoreCode(d));
    depts.SetText(4, "0");
  }
  return depts.Build();
}

}  // namespace zid::bench
