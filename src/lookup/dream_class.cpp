#include "lookup/dream_class.h"

#include "common/coor_error.h"
#include "common/coor_gateway.h"
#include "common/host_context.h"
#include "platform/errors.h"

namespace zid {
namespace {

// The list view's own height, which the lookup never changes.
constexpr int kListHeight = 150;

// The pop-up list tells its lookup object when the panel holding it destroys it.
class PopupListView final : public ListView {
 public:
  using ListView::ListView;
  ~PopupListView() override {
    if (onDestroyed) onDestroyed();
  }
  std::function<void()> onDestroyed;
};

}  // namespace

TDreamClass::TDreamClass(ComPtr<ICoorDisp> coordinator, WindowHandle owner)
    : OwnerHandle_(owner != 0 ? owner : Host().applicationHandle),
      Coordinator_(std::move(coordinator)) {
  MakePopupList();
  try {
    Dialect_ = GetDBType(Coor());
  } catch (...) {
    Ui().ShowMessage(
        {OwnerHandle_, "获取数据库类型失败!", "警告", MsgIcon::Warning, MsgButtons::Ok});
    Dialect_ = "SQLSERVER";
  }
}

TDreamClass::~TDreamClass() {
  auto* list = static_cast<PopupListView*>(PopupList_);
  list->onDestroyed = nullptr;
  if (Control* parent = list->Parent()) unparentedList_ = parent->RemoveControl(*list);
}

void TDreamClass::MakePopupList() {
  auto list = std::make_unique<PopupListView>("PopupList");
  list->SetVisible(false);
  list->SetRowSelect(true);
  list->SetHeight(kListHeight);
  // The panel holding it was freed before the object: carry on with a fresh list.
  list->onDestroyed = [this] {
    Level_ = 0;
    Choosing_ = false;
    MakePopupList();
  };
  PopupList_ = list.get();
  unparentedList_ = std::move(list);
}

ICoorDisp& TDreamClass::Coor() const {
  if (!Coordinator_) throw Error("没有可用的数据服务！");
  return *Coordinator_;
}

bool TDreamClass::Query(std::string sql, bool quiet) {
  Sql_ = Variant(std::move(sql));
  Packet_ = Variant();
  if (!QueryData(Coor(), Sql_.TextRef(), Packet_)) {
    // The reply holds the server's messages, not rows: say why nothing is listed.
    if (!quiet) ShowError(ShowCoorError(0, Packet_, ""));
    return false;
  }
  ResultData_.SetData(Packet_);
  return true;
}

void TDreamClass::ShowError(const std::string& text) const {
  Ui().ShowMessage({OwnerHandle_, text, "错误", MsgIcon::Error, MsgButtons::Ok});
}

void TDreamClass::PreparePopup(Control& parent, std::string kindName) {
  ListView& list = *PopupList_;
  if (list.Parent() != &parent) {
    std::unique_ptr<Control> moving =
        list.Parent() ? list.Parent()->RemoveControl(list) : std::move(unparentedList_);
    parent.InsertControl(std::move(moving));
  }
  list.SetColumnClick(false);
  KindName_ = std::move(kindName);
}

void TDreamClass::SetupColumns(const std::vector<std::pair<std::string, int>>& columns,
                               int listUnits, Color color) {
  ListView& list = *PopupList_;
  list.SetReadOnly(true);
  list.SetColumns({});
  list.SetColor(color);
  list.SetStyle(ViewStyle::Report);
  list.SetFont(Font{"宋体", -12, 0, kGb2312Charset});
  // Widths are whole multiples of the width of "a" in the list's font.
  const int unit = Ui().TextWidth(list.GetFont(), "a");
  std::vector<ListColumn> cols;
  for (const auto& [caption, units] : columns) cols.push_back({caption, units * unit});
  list.SetColumns(std::move(cols));
  list.SetWidth(listUnits * unit);
}

void TDreamClass::PlacePopup(int left, int top) {
  ListView& list = *PopupList_;
  const Control& parent = *list.Parent();
  // Pushed back inside the right and bottom edges; a list wider than the parent starts
  // left of it.
  if (parent.Width() < list.Width() + left) left = parent.Width() - list.Width();
  if (parent.Height() < list.Height() + top) top = parent.Height() - list.Height();
  list.SetBounds({left, top, list.Width(), list.Height()});
}

void TDreamClass::ShowPopup() {
  ListView& list = *PopupList_;
  // A list refilled in place is already connected, and its handler is running.
  if (!list.Visible()) {
    list.OnKeyDown = [this](Control& c, KeyCode& key, ShiftState shift) {
      HandleListKeyDown(c, key, shift);
    };
    list.OnExit = [this](Control& c) { HandleListExit(c); };
    list.OnDblClick = [this](Control& c) { HandleListDblClick(c); };
  }
  list.Show();
  list.SetFocus();
  list.SetItemIndex(0);
}

void TDreamClass::ClosePopup() {
  PopupList_->Hide();
  Level_ = 0;
  Choosing_ = false;
}

void TDreamClass::FocusOn(Control* target) {
  if (target) target->SetFocus();
}

void TDreamClass::AcceptAtOnce(const std::function<void()>& fill) {
  fill();
  Choosing_ = true;
  // When a drill-down found the leaf, the open list loses the focus and closes; without
  // a control to take the focus it is closed here, so that the caller's wait ends.
  FocusOn(AcceptFocus_);
  if (PopupList_->Visible()) PopupList_->Hide();
  Level_ = 0;
  Choosing_ = false;
}

void TDreamClass::HandleListKeyDown(Control&, KeyCode& key, ShiftState) {
  Choosing_ = true;
  PumpMessages();
  if (key == VK_RETURN) {
    key = 0;
    AcceptByKey(false);
  } else if (key == VK_SPACE && SpaceAccepts_) {
    key = 0;
    AcceptByKey(true);
  } else if (key == VK_ESCAPE) {
    key = 0;
    ClosePopup();
    FocusOn(CancelFocus_);
  }
}

void TDreamClass::HandleListDblClick(Control&) {
  Choosing_ = true;
  PumpMessages();
  AcceptByKey(false);
}

void TDreamClass::HandleListExit(Control&) {
  ClosePopup();
}

void TDreamClass::AcceptByKey(bool take) {
  ListView& list = *PopupList_;
  if (list.ItemIndex() >= 0) {
    if (take) {
      TakeSelected(list);
    } else {
      ChooseSelected(list);
    }
    // A drill-down cleared Choosing: the list stays open on the next level.
    if (Choosing_) FocusOn(AcceptFocus_);
  } else {
    FocusOn(CancelFocus_);
  }
  if (Choosing_) ClosePopup();
}

void TDreamClass::ChooseSelected(ListView& list) {
  if (KindName_ == "goods") ChooseGoods(list, true);
}

void TDreamClass::TakeSelected(ListView& list) {
  if (KindName_ == "goods") ChooseGoods(list, false);
}

}  // namespace zid
