#pragma once
// Opens the pricing window through the module's entry point against the fake server, with
// a scripted user interface and a settings folder of its own.

#include <gtest/gtest.h>

#include <string>

#include "common/host_context.h"
#include "module/entry.h"
#include "module/host_fixture.h"
#include "platform/scripted_ui.h"
#include "platform/settings_path.h"
#include "support/fake_server.h"
#include "support/temp_dir.h"
#include "tenorprice/tenor_price.h"

namespace zid::testing {

inline Bill SampleBill(const std::string& no, int goodsCount = 2) {
  Bill b;
  b.no = no;
  for (int i = 1; i <= goodsCount; ++i) {
    Goods g;
    g.code = "0101000" + std::to_string(i);
    g.number = "H" + std::to_string(i);
    g.name = "商品" + std::to_string(i);
    g.lines = {{"1001", "一店"}, {"1002", "二店"}};
    g.lines[1].limited = 8.5 + i;
    g.barcodes = {"69000" + std::to_string(i)};
    g.bundles = {{"B" + std::to_string(i), "捆绑" + std::to_string(i)}};
    g.suppliers = {"S" + std::to_string(i)};
    g.note = "备注" + std::to_string(i);
    b.goods.push_back(g);
  }
  return b;
}

// The departments a goods request of the window names (f_bmbm of its request packet): the
// chosen set, as the server gets it.
inline std::vector<std::string> RequestedDepartments(TFrmTenorPrice& w,
                                                     const std::string& goods = "X") {
  const PacketPtr request = w.DepartmentRequest(goods);
  std::vector<std::string> codes;
  const int f = request->FieldIndex("f_bmbm");
  for (size_t r = 0; r < request->RowCount(); ++r) codes.push_back(request->AsText(r, f));
  return codes;
}

// A field of the price lines of one goods as the window's line view lists them (DBGrid1 over
// the bill's price lines, which a double click on the note panel's title shows).
inline std::vector<std::string> LineView(const TFrmTenorPrice& w, const char* field,
                                         const std::string& goods) {
  const DataGrid& view = *w.DBGrid1;
  const int code = view.FindColumn("f_spbm"), col = view.FindColumn(field);
  std::vector<std::string> out;
  for (int r = 0; r < view.RowCount(); ++r)
    if (view.CellText(r, code) == goods) out.push_back(view.CellText(r, col));
  return out;
}

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    SetSettingsFolderOverride(settings.Path());
    SetUi(&ui);
  }
  ~WindowTest() override {
    CloseAllWindows();
    Host() = {};
    SetUi(nullptr);
    SetSettingsFolderOverride(std::nullopt);
  }

  // Opens the window; null when its creation was abandoned or it closed itself when shown.
  TFrmTenorPrice* Open(const char* mode, const std::string& op = "8001") {
    code = PretendHost::Code(op);
    TFrmBase* w = OpenTenorPrice(mode, 0x55, &host.mainWindow, &code, &panel, server.Disp());
    PumpMessages();
    return dynamic_cast<TFrmTenorPrice*>(w);
  }
  // Opens in mode "input", confirming the adjustment dialog with "确定(&O)".
  TFrmTenorPrice* OpenInput(const std::string& op = "8001") {
    ui.OnModal("FrmTjlx", [](Form& f) { f.FindByCaption("确定(&O)")->UserClick(); });
    return Open(kModeInput, op);
  }

  // The texts of the message boxes shown so far.
  std::vector<std::string> Messages() const { return ui.ShownTexts(); }

  test::TempDir settings;
  ScriptedUi ui;
  FakeServer server;
  PretendHost host;
  ZidShortString code{};
  ZidHostPanel panel{0x101, 1000, 700, nullptr, nullptr, nullptr, nullptr};
};

}  // namespace zid::testing
