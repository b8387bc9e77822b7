#pragma once
// The fields of the pricing bill's data sets: one definition for the window's client data
// sets, the packets of the bill array, and the server's tables of one month (which keep every
// field but f_djh after their own key columns f_djh and f_hh).

#include <vector>

#include "platform/data_packet.h"

namespace zid::bill {

const std::vector<FieldDef>& HeaderFields();     // cdszb, slot 0
const std::vector<FieldDef>& GoodsFields();      // cdssp, slot 1
const std::vector<FieldDef>& BarcodeFields();    // cdstm, slot 2
const std::vector<FieldDef>& SupplierFields();   // cdsgys, slot 3
const std::vector<FieldDef>& BundleFields();     // cdskb, slot 4
const std::vector<FieldDef>& DeptLineFields();   // cdslsdzb, slot 6
const std::vector<FieldDef>& AttributeFields();  // cdssx, slot 10

// Packets of the goods requests: goods x chosen departments (cdsgetbm, CallProc2
// GoodsForDepartments; slot 6 of an import) and the lines of an import file (cdsgetsp,
// slot 1 of an import).
const std::vector<FieldDef>& DeptRequestFields();
const std::vector<FieldDef>& ImportFields();

// The reply of CallProc PricingDepartments: one row per category and per department of it.
const std::vector<FieldDef>& DeptTreeFields();

// `fields` without f_djh: the columns a month's table keeps after its own bill number.
std::vector<FieldDef> StoredFields(const std::vector<FieldDef>& fields);

}  // namespace zid::bill
