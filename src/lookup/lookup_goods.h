#pragma once
// The goods lookup: type-ahead over the goods archive by code, name or goods number, with
// the result record it fills. TDreamClass::LookupGoods runs it (dream_class.h).

#include <cstdint>
#include <string>

#include "lookup/dream_class.h"

namespace zid {

// Modes of LookupGoods.
inline constexpr int kGoodsByCode = 0;    // the shallowest level under the typed code prefix
inline constexpr int kGoodsByName = 1;    // names containing the text; empty lists all
inline constexpr int kGoodsByNumber = 2;  // exact goods number, else the numbers it begins

// The goods a lookup accepted, named after the archive and barcode columns it comes from.
// Cleared (texts empty, numbers 0) when a new lookup starts; an empty code means that
// nothing was chosen.
struct GoodsLookupResult {
  std::string f_spbm;  // goods code
  std::string f_sphh;  // goods number
  std::string f_spmc;  // name
  std::int32_t f_phhs = 0;
  std::int32_t f_zmqy = 0;
  std::string f_spcd;      // place of origin
  std::string f_ggxh;      // specification
  double f_sl = 0;         // input tax rate
  double f_xxsl = 0;       // output tax rate
  std::string f_jldw;      // unit of measure
  std::string f_sccsbm;    // manufacturer code
  std::int32_t f_bzq = 0;  // shelf life
  double f_xsdj = 0;       // selling price
  double f_hyj = 0;        // member price
  double f_zhjj = 0;       // last purchase price
  double f_zdsj = 0;       // lowest selling price
  double f_zgsj = 0;
  double f_zgkc = 0;
  double f_zdkc = 0;
  std::string f_jdrq;       // created on
  std::int32_t f_xskz = 0;  // decimals control
  std::int32_t f_jb = 0;    // level in the code hierarchy
  std::string f_sptm;       // a barcode of the goods
  std::int32_t f_xh = 0;    // its sequence number
  std::string f_jldw_;      // its unit (kept only for a unit ratio above 1)
  double f_dwbl = 1;        // its unit ratio
  double f_xsdj_ = 0;       // the selling price carried with the barcode data
  std::string f_zmbm;       // sub-code of the barcode (only when taken at once)
  std::string f_zmmc;       // name of that sub-code
  std::string f_zmgg;       // specification of that sub-code
  std::string f_spfl;
};

}  // namespace zid
