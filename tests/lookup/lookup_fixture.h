#pragma once
// Fixtures of the lookup tests: a window for the pop-up list, a scripted UI that measures
// texts, and a scripted coordinator that answers statements from a table.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lookup/dream_class.h"
#include "lookup/lookup_goods.h"
#include "platform/basic_controls.h"
#include "platform/data_packet.h"
#include "platform/edits.h"
#include "platform/form.h"
#include "platform/scripted_ui.h"
#include "support/fake_coordinator.h"

namespace zid::test {

// One goods row; every statement of the lookup reads a subset of these fields.
struct Goods {
  std::string code;
  std::string name;
  int leaf = 1;
  int level = 1;
  std::string number = {};
  double price = 0;
  double unitRatio = 1;
  std::string unit = {};
};

inline PacketPtr GoodsPacket(const std::vector<Goods>& rows) {
  const FieldType T = FieldType::Text, I = FieldType::Integer, F = FieldType::Float;
  PacketBuilder b({{"f_spbm", T, 20}, {"f_sphh", T, 20}, {"f_spmc", T, 60}, {"f_csmc", T, 40},
                   {"f_ggxh", T, 20}, {"f_spcd", T, 20}, {"f_phhs", I},     {"f_zmqy", I},
                   {"f_mj", I},       {"f_jb", I},       {"f_xsdj", F},     {"f_sl", F},
                   {"f_xxsl", F},     {"f_jldw", T, 8},  {"f_sccsbm", T},   {"f_bzq", I},
                   {"f_hyj", F},      {"f_zhjj", F},     {"f_zdsj", F},     {"f_zgsj", F},
                   {"f_zgkc", F},     {"f_zdkc", F},     {"f_jdrq", T, 8},  {"f_xskz", I},
                   {"f_spfl", T},     {"f_sptm", T},     {"f_xh", I},       {"f_jldw_", T, 8},
                   {"f_dwbl", F},     {"f_xsdj_", F},    {"f_zmbm", T},     {"f_zmmc", T},
                   {"f_zmgg", T}});
  for (const Goods& g : rows) {
    b.AddRow();
    b.SetText(0, g.code);
    b.SetText(1, g.number);
    b.SetText(2, g.name);
    b.SetText(3, "厂商" + g.code);
    b.SetText(4, "规格");
    b.SetInt(8, g.leaf);
    b.SetInt(9, g.level);
    b.SetFloat(10, g.price);
    b.SetText(25, "69" + g.code);
    b.SetInt(26, 2);
    b.SetText(27, g.unit);
    b.SetFloat(28, g.unitRatio);
    b.SetFloat(29, g.price);
    b.SetText(30, "Z" + g.code);
  }
  return b.Build();
}

inline PacketPtr ParamPacket(const std::vector<std::pair<std::string, std::string>>& rows) {
  PacketBuilder b({{"f_Csmc", FieldType::Text, 20}, {"f_csz", FieldType::Text, 60}});
  for (const auto& [name, value] : rows) {
    b.AddRow();
    b.SetText(0, name);
    b.SetText(1, value);
  }
  return b.Build();
}

// A scripted UI whose "a" is 7 pixels wide, so widths show they come from the measure.
class MeasuringUi : public ScriptedUi {
 public:
  int TextWidth(const Font&, std::string_view text) override {
    return 7 * static_cast<int>(text.size());
  }
};

// A window with a panel that takes the pop-up list and two edits that take the focus back.
// Derived fixtures say which coordinator the lookup object talks to.
class LookupWindowTest : public ::testing::Test {
 protected:
  LookupWindowTest() {
    SetUi(&ui);
    form.SetClientSize(800, 400);
    panel = &form.Add<Panel>("PanelMain");
    panel->SetBounds({0, 0, 800, 400});
    grid = &panel->Add<Edit>("acg_sp");
    other = &panel->Add<Edit>("edtOther");
    form.Show();
    grid->SetFocus();
  }
  ~LookupWindowTest() override {
    dream.reset();
    SetUi(nullptr);
  }
  virtual ComPtr<ICoorDisp> OpenCoordinator() = 0;

  TDreamClass& Dream() {
    if (!dream) dream = std::make_unique<TDreamClass>(OpenCoordinator(), form.Handle());
    return *dream;
  }
  // Opens a lookup the way the pricing window does: below a cell of its goods grid.
  void Lookup(int kind, std::string_view text, int left = 10, int top = 20) {
    Dream().LookupGoods(kind, *panel, left, top, clWhite, result, text, grid, grid);
  }
  ListView& List() { return Dream().PopupList(); }
  std::vector<std::string> Codes() {
    std::vector<std::string> codes;
    for (const auto& item : List().Items()) codes.push_back(item.caption);
    return codes;
  }
  std::vector<std::string> Column(int column) {
    std::vector<std::string> texts;
    for (int i = 0; i < List().Count(); ++i) texts.push_back(List().CellText(i, column));
    return texts;
  }

  MeasuringUi ui;
  Form form{"FrmTenorPriceinput"};
  Panel* panel;
  Edit* grid;
  Edit* other;
  GoodsLookupResult result;
  std::unique_ptr<TDreamClass> dream;
};

// The lookup object on a scripted coordinator that answers statements from a table.
class LookupFixture : public LookupWindowTest {
 protected:
  LookupFixture() {
    coor->SetHandler([this](std::int32_t id, std::span<Variant> args) { return Answer(id, args); });
    params = ParamPacket({{"dqny", "202612"}});
  }
  ComPtr<ICoorDisp> OpenCoordinator() override { return ComPtr<ICoorDisp>(coor.Get()); }

  Variant Answer(std::int32_t id, std::span<Variant> args) {
    if (id == dispid::GetDBType) return Variant(dialect);
    if (id != dispid::QueryData) return Variant(false);
    const std::string sql = args[0].AsText();
    if (sql.starts_with("Select f_csmc,f_Csz from tbSysMsg")) {
      args[1] = Variant(params);
      return Variant(true);
    }
    if (const auto it = failing.find(sql); it != failing.end()) {
      args[1] = Variant::TextArray({it->second});
      return Variant(false);
    }
    const auto it = answers.find(sql);
    if (it == answers.end()) {
      unanswered.push_back(sql);
      args[1] = Variant(GoodsPacket({}));
    } else {
      args[1] = Variant(it->second);
    }
    return Variant(true);
  }

  ComPtr<testing::FakeCoordinator> coor = MakeCounted<testing::FakeCoordinator>();
  std::string dialect = "SQLSERVER";
  PacketPtr params;
  std::map<std::string, PacketPtr> answers;
  std::map<std::string, std::string> failing;  // statement -> the server's message
  std::vector<std::string> unanswered;
};

}  // namespace zid::test
