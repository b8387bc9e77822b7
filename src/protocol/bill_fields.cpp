/*
 * Defines the field lists of each data set of the pricing bill. Each list is a function-local
 * static, built once on its first call and handed out by reference. StoredFields derives a month
 * table's columns from any of these lists by filtering.
 */
#include "protocol/bill_fields.h"

namespace zid::bill {
namespace {

// Text fields default to size 20. The integer, float and memo helpers below always give size 0.
FieldDef T(const char* name, int size = 20) {
  return {name, FieldType::Text, size};
}
FieldDef I(const char* name) {
  return {name, FieldType::Integer, 0};
}
FieldDef F(const char* name) {
  return {name, FieldType::Float, 0};
}
FieldDef M(const char* name) {
  return {name, FieldType::Memo, 0};
}

}  // namespace

const std::vector<FieldDef>& HeaderFields() {
  // f_djbz is a memo here, but a text of size 100 in GoodsFields.
  static const std::vector<FieldDef> f = {T("f_djh"),   T("f_zdrq"), T("f_zdrbm"),
                                          T("f_zdrmc"), M("f_djbz"), I("f_zxbz"),
                                          T("f_lxbm"),  T("f_dqbm"), I("f_xh")};
  return f;
}

const std::vector<FieldDef>& GoodsFields() {
  // Holds 26 fields. The texts are size 20 except f_spmc (60), f_djbz (100) and f_jlsx (1).
  static const std::vector<FieldDef> f = {
      I("f_xpbz"),    T("f_spbm"), T("f_sphh"), T("f_spmc", 60), T("f_spcd"),   T("f_ggxh"),
      T("f_sppp"),    F("f_sl"),   F("f_xxsl"), T("f_jldw"),     T("f_sccsbm"), T("f_sccsmc"),
      T("f_ydrq"),    I("f_bzq"),  I("f_xskz"), I("f_jjqsyf"),   I("f_jjjsyf"), T("f_djbz", 100),
      T("f_jdrq"),    M("f_spbz"), I("f_jb"),   I("f_mj"),       T("f_djh"),    I("f_phhs"),
      T("f_jlsx", 1), I("f_zmqy")};
  return f;
}

const std::vector<FieldDef>& DeptLineFields() {
  // Holds 38 fields, of which StoredFields keeps 37.
  static const std::vector<FieldDef> f = {
      T("f_spbm"),  T("f_bmbm"),    T("f_bmmc"),      I("f_plxh"),       F("f_zhjj"),
      F("f_xsdj"),  F("f_hyj"),     F("f_zdsj"),      I("f_bmlx"),       T("f_djh"),
      F("f_yzhjj"), F("f_yxsdj"),   F("f_yzdsj"),     F("f_yhyj"),       F("f_pfj"),
      I("f_jgfs"),  T("f_qsrq", 8), T("f_jsrq", 8),   T("f_qssj", 4),    T("f_jssj", 4),
      F("f_xlsl"),  F("f_xdsl"),    F("f_xsxl_xsdj"), T("f_flbm"),       T("f_sphh"),
      I("f_xc"),    F("f_tgj"),     F("f_yxljg"),     F("f_ytgj"),       F("f_sl"),
      I("f_fmbz"),  F("f_sdxl"),    T("f_jyztbm", 4), T("f_jyztmc", 34), T("f_yqsrq"),
      T("f_yjsrq"), I("f_yxc"),     F("f_yxdsl")};
  return f;
}

const std::vector<FieldDef>& BarcodeFields() {
  // Holds 8 fields, and every text keeps the default size 20.
  static const std::vector<FieldDef> f = {T("f_spbm"), I("f_xh"),   T("f_sptm"), T("f_jldw"),
                                          F("f_dwbl"), T("f_spcd"), T("f_ggxh"), T("f_djh")};
  return f;
}

const std::vector<FieldDef>& SupplierFields() {
  // Holds 13 fields. f_gysmc is the only text with a size other than 20.
  static const std::vector<FieldDef> f = {
      T("f_spbm"),   I("f_xh"),        T("f_gysbm"),      T("f_gysmc", 60), F("f_zhjj"),
      F("f_hszhjj"), F("f_zghdjj"),    F("f_hszghdjj"),   T("f_sx"),        T("f_jyfs"),
      T("f_djh"),    F("f_fact_zhjj"), F("f_fact_zghdjj")};
  return f;
}

const std::vector<FieldDef>& BundleFields() {
  static const std::vector<FieldDef> f = {T("f_spbm"),    T("f_bkbspbm"), T("f_bkbspmc"),
                                          T("f_bkbsphh"), F("f_kbsl"),    T("f_djh")};
  return f;
}

const std::vector<FieldDef>& AttributeFields() {
  // f_sxbm and f_sxmc set their own sizes, 4 and 30.
  static const std::vector<FieldDef> f = {T("f_spbm"), T("f_djh"), I("f_xh"), T("f_sxbm", 4),
                                          T("f_sxmc", 30)};
  return f;
}

const std::vector<FieldDef>& DeptRequestFields() {
  // There is no f_djh here, nor in ImportFields or DeptTreeFields, so StoredFields returns these
  // three lists unchanged.
  static const std::vector<FieldDef> f = {I("f_djlx"), T("f_spbm"), I("f_bmlx"), T("f_bmbm"),
                                          T("f_flbm")};
  return f;
}

const std::vector<FieldDef>& ImportFields() {
  static const std::vector<FieldDef> f = {
      T("f_spbm"), T("f_sphh"),   I("f_jgfs"), T("f_qssj", 4), T("f_jssj", 4), F("f_tgj"),
      F("f_xlsl"), F("f_mdxlsl"), F("f_sdxl"), F("f_xsxljg"),  I("f_xc"),      I("f_fmbz")};
  return f;
}

const std::vector<FieldDef>& DeptTreeFields() {
  static const std::vector<FieldDef> f = {I("f_qt"), T("f_bmflbm"), T("f_bmflmc"), I("f_jb"),
                                          I("f_mj"), I("f_bmlx"),   T("f_bmbm"),   T("f_bmmc")};
  return f;
}

// Keeps each field not named f_djh, in its original order. HeaderFields' 9 fields become 8, and
// GoodsFields' 26 become 25. Returns a new vector by value, unlike the shared lists above.
std::vector<FieldDef> StoredFields(const std::vector<FieldDef>& fields) {
  std::vector<FieldDef> out;
  out.reserve(fields.size());
  for (const FieldDef& f : fields)
    if (f.name != "f_djh") out.push_back(f);
  return out;
}

}  // namespace zid::bill
