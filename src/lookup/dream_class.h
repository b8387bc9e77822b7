#pragma once
// TDreamClass: the type-ahead lookup ("联想") of the pricing window. A lookup call queries
// the master data through the coordinator and either takes the only matching record at
// once, or pops up a list of the matches under the caller's cell and returns. The caller
// keeps processing messages while the list is visible and then reads the result record it
// handed over (an empty code: nothing chosen). In the list, Enter or a double click accepts
// a row or walks one level down the code hierarchy, Space (when switched on) takes the row
// as it is, and Esc or a click elsewhere cancels.
//
// The object also carries the system-parameter read (sys_params.h) and the goods-rights
// check (goods_right.h): they share its coordinator and its result data set.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/client_data_set.h"
#include "platform/coor_disp.h"
#include "platform/dispatch.h"
#include "platform/graphics.h"
#include "platform/lists.h"
#include "platform/ui_services.h"
#include "platform/variant.h"

namespace zid {

struct GoodsLookupResult;  // lookup_goods.h
struct SysParamRecord;     // sys_params.h

class TDreamClass {
 public:
  // Makes the (hidden) list and the data set and asks the server for its dialect; when
  // that fails it says so and works on with "SQLSERVER". Owner 0 stands for the
  // application's window.
  TDreamClass(ComPtr<ICoorDisp> coordinator, WindowHandle owner);
  // The list goes with the object, also while it is a child of the caller's panel: the
  // object is destroyed before that panel.
  ~TDreamClass();
  TDreamClass(const TDreamClass&) = delete;
  TDreamClass& operator=(const TDreamClass&) = delete;

  // The pop-up list, hidden whenever no lookup is open.
  ListView& PopupList() { return *PopupList_; }
  bool ListVisible() const { return PopupList_->Visible(); }
  // Space accepts the selected row (off after creation).
  bool SpaceAccepts() const { return SpaceAccepts_; }
  void SetSpaceAccepts(bool on) { SpaceAccepts_ = on; }

  const std::string& Dialect() const { return Dialect_; }
  // 0: no lookup open, or the first listing of a name or goods-number lookup; above 0: the
  // level of the code hierarchy the list shows.
  int Level() const { return Level_; }
  const std::string& CurYearMonth() const { return CurYearMonth_; }
  const std::string& StockInLookup() const { return StockInLookup_; }
  WindowHandle OwnerHandle() const { return OwnerHandle_; }

  // The goods lookup (lookup_goods.cpp). Kind 0 by code, 1 by name, 2 by goods number.
  // Left and Top are client coordinates of `parent`; the list is pushed back inside its
  // right and bottom edges.
  void LookupGoods(int kind, Control& parent, int left, int top, Color color,
                   GoodsLookupResult& result, std::string_view searchText, Control* cancelFocus,
                   Control* acceptFocus);
  // Stock of a goods over every storage in the monthly stock table of `yearMonth`; 0 when
  // the query fails in any way.
  double GoodsStockQty(std::string_view yearMonth, std::string_view goodsCode);

  // The system parameters (sys_params.cpp): fills the items `options` selects; false with
  // the message of the first item that failed.
  bool LoadSysParams(SysParamRecord& record, const std::set<int>& options, std::string& errorText);

  // Whether the employee may handle the goods (goods_right.cpp); false on any failure.
  bool CheckGoodsRight(std::string_view goodsCode, std::string_view employeeCode);

  // List handlers, connected each time a list is shown.
  void HandleListKeyDown(Control& sender, KeyCode& key, ShiftState shift);
  void HandleListExit(Control& sender);
  void HandleListDblClick(Control& sender);
  // Enter and double click: accept the selected row, or walk down when it is a node.
  void ChooseSelected(ListView& list);
  // Space: take the selected row whatever its leaf mark.
  void TakeSelected(ListView& list);

 private:
  // A new hidden list, owned by the object until a lookup puts it into a panel.
  void MakePopupList();
  ICoorDisp& Coor() const;
  // QueryData into ResultData_. False when the server refuses; its message is shown
  // unless `quiet`.
  bool Query(std::string sql, bool quiet = false);
  void ShowError(const std::string& text) const;

  // The engine: pop-up preparation and placement, the list's rows, closing, accepting.
  void PreparePopup(Control& parent, std::string kindName);
  void SetupColumns(const std::vector<std::pair<std::string, int>>& columns, int listUnits,
                    Color color);
  void PlacePopup(int left, int top);
  void ShowPopup();
  void ClosePopup();
  void FocusOn(Control* target);
  void AcceptByKey(bool take);
  void AcceptAtOnce(const std::function<void()>& fill);

  // The goods kind (lookup_goods.cpp).
  bool QueryGoodsFirstListing();
  void ListGoods();
  void FillGoodsList();
  void AddGoodsRow();
  void FillGoodsResult(bool withSubCode);
  void ChooseGoods(ListView& list, bool drillDown);

  WindowHandle OwnerHandle_;
  std::string KindName_;
  int Level_ = 0;
  std::string CurYearMonth_;
  bool Choosing_ = false;
  Control* CancelFocus_ = nullptr;
  Control* AcceptFocus_ = nullptr;
  ClientDataSet ResultData_{"ResultData"};
  std::string SearchText_;
  Variant Sql_;
  Variant Packet_;
  ComPtr<ICoorDisp> Coordinator_;
  bool SpaceAccepts_ = false;
  std::string StockInLookup_ = "0";
  std::string Dialect_;
  GoodsLookupResult* GoodsResult_ = nullptr;
  std::uint8_t GoodsKind_ = 0;
  std::unique_ptr<Control> unparentedList_;  // the list while no panel holds it
  ListView* PopupList_ = nullptr;
};

}  // namespace zid
