#pragma once
// What the pricing window's commands share besides its controls and data sets: the session
// the window was opened for, and the bill on screen. One plain struct, owned by the window
// (TFrmTenorPrice::state_); a command reads and writes it, tests see its effects on screen.

#include <string>
#include <vector>

#include "lookup/sys_params.h"
#include "tenorprice/line_notes.h"
#include "tenorprice/rules/cell_history.h"

namespace zid {

inline constexpr const char* kModeInput = "input";
inline constexpr const char* kModeModi = "modi";

struct BillState {
  // ---- the session, fixed at creation
  std::string mode;             // kModeInput (new bills) or kModeModi (existing bills)
  SysParamRecord params;        // the system parameters
  bool storePricing = false;    // unit type "02" or "11": a store prices its own bills
  std::string storeDeptName;    // the store's own department, in store pricing mode
  int level1CategoryCount = 0;  // first-level pricing-department categories
  // The SQL condition of every navigation request and of the bill list.
  std::string navCondition;
  bool closeOnShow = false;  // creation failed: the window closes itself when shown

  // ---- the bill on screen
  std::string billYm;     // "YYYYMM", sent with every bill request
  std::string billNo;     // empty for a new bill
  bool executed = false;  // may not be saved or deleted: executed, or no bill left to edit
  bool modified = false;  // changed since it was loaded, saved or reset
  std::string billMakerCode;
  std::string adjustTypeCode, periodCode;  // f_lxbm, f_dqbm
  std::string adjustTypeCaption;           // "(" + type name + ")" in the title, or empty
  int billSerial = 0;                      // header serial f_xh
  int memberCardLimit = 0;                 // f_xc of new department lines
  LineNotes lineNotes;                     // the pricing note of every goods-grid row
  // The last cell edits of the current goods' department lines (Ctrl+Z).
  rules::CellHistory priceHistory;

  // ---- the user's choices for new lines
  std::vector<int> chosenDepts;     // department tree positions; entry 0 the top-level category
  bool importByGoodsNumber = true;  // import key: goods number, else goods code

  // Set while the goods grid is refilled or a goods line removed: goods row changes then
  // skip the detail switch.
  bool batchFilling = false;

  // ---- what the detail grids and the note memo show: the current goods line's, except
  // when an entry by leaving a cell moved on to another row meanwhile; the grids and the
  // memo are written back to the goods and the row they show
  std::string detailGoods;  // the goods of the detail grids ("" for none)
  int noteRow = 1;          // the goods-grid row whose note the memo shows

  // Goods lines whose tax rates may still read as the server sent them ("13", not
  // "13.00%"): the rows filled one by one since the details were last shown, or every row
  // (`allTaxRatesRaw`) after lines came in at once or moved. ShowGoodsDetail formats them.
  std::vector<int> rawTaxRateRows;
  bool allTaxRatesRaw = true;
};

// Sets a flag for one scope, and clears it however the scope ends.
class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~ScopedFlag() { flag_ = false; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
};

}  // namespace zid
