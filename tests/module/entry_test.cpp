// The entry points: host context, naming, parenting, the host's messages, and the
// coordinator reference.

#include "module/entry.h"

#include <gtest/gtest.h>

#include "common/host_context.h"
#include "module/host_fixture.h"
#include "platform/scripted_ui.h"
#include "platform/settings_path.h"
#include "support/temp_dir.h"

namespace zid {
namespace {

using testing::PretendHost;

class EntryTest : public ::testing::Test {
 protected:
  EntryTest() {
    // The UI and the settings folder are process-wide, so the destructor undoes them in reverse
    // order.
    SetUi(&ui);
    SetSettingsFolderOverride(settings.Path());  // closing windows save their layout
  }
  ~EntryTest() override {
    // Windows are closed before the shared host context is reset, and the reset leaves the next
    // test a default context.
    CloseAllWindows();
    Host() = {};
    SetUi(nullptr);
    SetSettingsFolderOverride(std::nullopt);
  }
  test::TempDir settings;
  ScriptedUi ui;
  PretendHost host;
  // The host's panels outlive the module's windows.
  ZidHostPanel first{0x101, 640, 480, nullptr, nullptr, nullptr, nullptr};
  // Each panel gives its handle and size. Opened windows take the panel's handle as parent and
  // fill its size.
  ZidHostPanel second{0x202, 800, 600, nullptr, nullptr, nullptr, nullptr};
};

TEST_F(EntryTest, TwoModesOpenTwoWindowsOnOneContext) {
  // 255 is the most a ZidShortString's one-byte length can hold.
  const std::string longCode(255, '7');
  const ZidShortString code = PretendHost::Code(longCode);
  // Any FrmTjlx dialog shown while opening is confirmed by clicking its OK button.
  ui.OnModal("FrmTjlx", [](Form& f) { f.FindByCaption("确定(&O)")->UserClick(); });
  TFrmBase* input =
      OpenTenorPrice("input", 0x55, &host.mainWindow, &code, &first, &host.coordinator);
  const ZidShortString other = PretendHost::Code("0002");
  TFrmBase* modi =
      OpenTenorPrice("modi", 0x56, &host.mainWindow, &other, &second, &host.coordinator);

  ASSERT_TRUE(input && modi);
  // A window's name is "FrmTenorPrice" followed by the mode string.
  EXPECT_EQ(input->Name(), "FrmTenorPriceinput");
  EXPECT_EQ(modi->Name(), "FrmTenorPricemodi");
  EXPECT_EQ(input->ParentWindow(), 0x101u);
  EXPECT_EQ(modi->PanelMain->Bounds(), (Rect{0, 0, 800, 600}));
  EXPECT_TRUE(input->Visible() && modi->Visible());
  EXPECT_EQ(first.moduleWindow, input);
  // The host context is shared by all windows, so the second open overwrote the operator code and
  // the handles.
  EXPECT_EQ(Host().operatorCode, "0002");
  EXPECT_EQ(Host().hostAppHandle, 0x56u);
  EXPECT_EQ(Host().applicationHandle, 0x56u) << "the base window attaches the application";
  EXPECT_EQ(OpenWindows().size(), 2u);
  EXPECT_EQ(host.coordinator.refs, 3)
      << "one of the module's own and one per window's lookup; the call's released";

  // Opening again overwrites the shared operator code with the full 255-byte text.
  OpenTenorPrice("input", 0x55, &host.mainWindow, &code, &first, &host.coordinator);
  EXPECT_EQ(Host().operatorCode, longCode) << "255 bytes arrive whole";
}

TEST_F(EntryTest, HostMessagesResizeAndCloseTheWindow) {
  const ZidShortString code = PretendHost::Code("0001");
  ZidHostPanel& panel = first;
  TFrmBase* w = OpenTenorPrice("modi", 1, &host.mainWindow, &code, &panel, &host.coordinator);
  ASSERT_NE(w, nullptr);

  // wParam carries the new height (500) and lParam the new width (800), as the asserts below show.
  panel.deliver(panel.moduleWindow, ZID_WM_RESIZE_PANEL, 500, 800);
  EXPECT_EQ(w->PanelMain->Width(), 800);
  EXPECT_EQ(w->PanelMain->Height(), 500);

  // Closing sends one ZID_WM_WINDOW_CLOSED with zero parameters to the host's main window. It
  // drops the window from OpenWindows at once, while panel.moduleWindow stays set until messages
  // are processed.
  w->Close();
  EXPECT_EQ(host.received, (std::vector<PretendHost::Message>{{ZID_WM_WINDOW_CLOSED, 0, 0}}));
  EXPECT_TRUE(OpenWindows().empty());
  panel.processMessages();  // the closed window is freed here
  EXPECT_EQ(panel.moduleWindow, nullptr);
  EXPECT_EQ(host.received.size(), 1u) << "notified exactly once";
}

TEST_F(EntryTest, ANewCoordinatorReplacesTheOldReference) {
  const ZidShortString code = PretendHost::Code("0001");
  testing::CountingCoordinator other;
  // Both windows close themselves (the adjustment dialog is cancelled; `other` answers
  // nothing), and are freed when messages are processed.
  OpenTenorPrice("input", 1, &host.mainWindow, &code, nullptr, &host.coordinator);
  // Frees the closed window before the next open.
  PumpMessages();
  // Opening with another coordinator releases the reference held to the old one, which drops to 0
  // refs.
  OpenTenorPrice("input", 1, &host.mainWindow, &code, nullptr, &other);
  PumpMessages();
  EXPECT_EQ(host.coordinator.refs, 0);
  EXPECT_EQ(other.refs, 1);
  // Resetting the host context releases the module's last coordinator reference.
  Host().coordinator = {};
  EXPECT_EQ(other.refs, 0);
}

}  // namespace
}  // namespace zid
