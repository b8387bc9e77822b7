#pragma once
// The goods array that answers a goods request (CallProc2 5, 12 and 16): the goods records
// (slot 1) with their barcodes (2), suppliers (3), bundles (4) and attributes (10), and one
// department price line per goods and requested department (6).

#include <string>
#include <vector>

#include "coordinator/server.h"
#include "platform/data_packet.h"
#include "platform/variant.h"

namespace zid::coord {

// A department of the request: a pricing-department category when kind is 0.
struct DeptRequest {
  int kind = 1;
  std::string code;
  std::string category;  // f_flbm of the line
};

// Raises Refusal when a department or category does not exist.
Variant BuildGoodsArray(Server& server, const std::vector<std::string>& goods,
                        const std::vector<DeptRequest>& depts);

// The goods records in a loaded bill's layout (no f_xpbz; f_csmc and f_jyqy added).
std::vector<FieldDef> GoodsRecordFields();

}  // namespace zid::coord
