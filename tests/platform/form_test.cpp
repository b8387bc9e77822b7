// Forms and controls driven as the user drives them: key routing, disabled controls, modal
// runs, dialog keys, docking, the uncaught-error handler, lookup by name and caption.

#include "platform/form.h"

#include <gtest/gtest.h>

#include "platform/basic_controls.h"
#include "platform/buttons.h"
#include "platform/edits.h"
#include "platform/errors.h"
#include "platform/menus.h"
#include "platform/scripted_ui.h"

namespace zid {
namespace {

// Each test runs with the scripted UI installed and the form shown; the destructor also resets the
// error handler with an empty one, since one test installs its own.
class FormTest : public ::testing::Test {
 protected:
  FormTest() {
    SetUi(&ui);
    form.Show();
  }
  ~FormTest() override {
    SetUi(nullptr);
    SetErrorHandler({});
  }
  ScriptedUi ui;
  Form form{"FrmTest"};
};

TEST_F(FormTest, KeyPreviewSeesKeysFirstAndCanConsumeThem) {
  Edit& edit = form.Add<Edit>("edt");
  std::string log;
  form.SetKeyPreview(true);
  // With KeyPreview on, the form's OnKeyDown runs before the control's, and setting the key to 0
  // consumes it.
  form.OnKeyDown = [&](Control&, KeyCode& key, ShiftState shift) {
    log += "form ";
    // Ctrl is tested as a bit with &, so Ctrl+Shift+S is consumed too.
    if (key == VkOf('S') && (shift & ssCtrl)) key = 0;
  };
  edit.OnKeyDown = [&](Control&, KeyCode&, ShiftState) { log += "edit "; };
  edit.OnKeyPress = [&](Control&, char32_t&) { log += "press "; };
  edit.UserKey(VkOf('S'), ssCtrl | ssShift);
  EXPECT_EQ(log, "form ");
  log.clear();
  edit.UserKey(VkOf('A'));
  // An unconsumed key reaches the form, then the edit, then OnKeyPress, and types a lowercase a
  // since no Shift is held.
  EXPECT_EQ(log, "form edit press ");
  EXPECT_EQ(edit.Text(), "a");
}

TEST_F(FormTest, HiddenOrDisabledControlsIgnoreTheUser) {
  Panel& panel = form.Add<Panel>("pnl");
  Button& button = panel.Add<Button>("btn");
  int clicks = 0;
  button.OnClick = [&](Control&) { ++clicks; };
  button.SetEnabled(false);
  EXPECT_FALSE(button.UserClick());
  button.SetEnabled(true);
  panel.SetVisible(false);
  // A control inside a hidden panel counts as hidden too.
  EXPECT_FALSE(button.UserClick());
  panel.SetVisible(true);
  EXPECT_TRUE(button.UserClick());
  EXPECT_EQ(clicks, 1);
}

TEST_F(FormTest, ModalRunsEndWithTheResultTheUserLeaves) {
  // Owned by the test form; ShowModal runs the action queued with ui.OnModal under this form's
  // name.
  Form dialog("FrmAsk", &form);
  Button& ok = dialog.Add<Button>("btnOk");
  ok.SetModalResult(mrOk);
  ok.SetDefault(true);
  Button& cancel = dialog.Add<Button>("btnCancel");
  cancel.SetCancel(true);
  cancel.SetModalResult(mrCancel);
  Edit& edit = dialog.Add<Edit>("edt");
  bool mayClose = false;
  dialog.OnCloseQuery = [&](Form&, bool& canClose) { canClose = mayClose; };

  ui.OnModal("FrmAsk", [&](Form& f) {
    f.FindAs<Button>("btnOk")->UserClick();  // refused by OnCloseQuery
    EXPECT_EQ(f.ModalResult(), mrNone);
    mayClose = true;
    edit.UserKey(VK_RETURN);  // the default button
  });
  // Enter in the edit presses the default OK button, now allowed to close, so the run ends with
  // mrOk and hides the dialog.
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_FALSE(dialog.Visible());

  ui.OnModal("FrmAsk", [&](Form&) { edit.UserKey(VK_ESCAPE); });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  EXPECT_EQ(dialog.ShowModal(), mrCancel) << "no queued action: closed";
  // Every ShowModal is recorded, including the one with no queued action.
  EXPECT_EQ(ui.ModalForms(), (std::vector<std::string>{"FrmAsk", "FrmAsk", "FrmAsk"}));
}

TEST_F(FormTest, DockingPlacesChildrenSideBySide) {
  // Client area 400 × 300, which the docked children share out edge by edge.
  form.SetClientSize(400, 300);
  Control& top = form.Add<Panel>("top");
  top.SetHeight(30);
  top.SetAlign(Align::Top);
  Control& bottom = form.Add<Panel>("bottom");
  bottom.SetHeight(20);
  bottom.SetAlign(Align::Bottom);
  Control& right = form.Add<Panel>("right");
  right.SetWidth(100);
  right.SetAlign(Align::Right);
  Splitter& splitter = form.Add<Splitter>("split");
  splitter.SetWidth(3);
  splitter.SetAlign(Align::Right);
  Control& client = form.Add<Panel>("client");
  client.SetAlign(Align::Client);

  // Top takes 30 and bottom 20 of the height, leaving 250 between y 30 and 280; right takes x 300
  // to 400, the splitter the 3 pixels left of it, and the client the remaining 297.
  EXPECT_EQ(top.Bounds(), (Rect{0, 0, 400, 30}));
  EXPECT_EQ(bottom.Bounds(), (Rect{0, 280, 400, 20}));
  EXPECT_EQ(right.Bounds(), (Rect{300, 30, 100, 250}));
  EXPECT_EQ(client.Bounds(), (Rect{0, 30, 297, 250}));
  // Dragging the splitter 50 to the left widens the right-aligned panel from 100 to 150.
  splitter.UserDrag(-50);
  EXPECT_EQ(right.Width(), 150);
  right.SetVisible(false);
  EXPECT_EQ(client.Width(), 397) << "a hidden control takes no room";
  form.SetClientSize(500, 300);
  EXPECT_EQ(top.Width(), 500);
}

TEST_F(FormTest, UncaughtErrorsGoToTheModuleHandler) {
  Button& button = form.Add<Button>("btn");
  // An error thrown from an event handler is caught around the click and, with no handler set,
  // shown as a message box.
  button.OnClick = [](Control&) { throw Error("出错了"); };
  button.UserClick();
  ASSERT_EQ(ui.Shown().size(), 1u);
  EXPECT_EQ(ui.Shown()[0].caption, "错误");
  EXPECT_EQ(ui.Shown()[0].icon, MsgIcon::Error);

  // Abort is caught as well but shows nothing.
  button.OnClick = [](Control&) { throw Abort(); };
  button.UserClick();
  EXPECT_EQ(ui.Shown().size(), 1u) << "a silent abort shows nothing";

  std::string dropped;
  // A handler set here receives the error instead of a message box.
  SetErrorHandler([&](const std::exception& e) { dropped = e.what(); });
  button.OnClick = [](Control&) { throw Error("静默"); };
  button.UserClick();
  EXPECT_EQ(dropped, "静默");
  EXPECT_EQ(ui.Shown().size(), 1u);
}

TEST_F(FormTest, ControlsAreFoundByNameAndCaption) {
  Panel& panel = form.Add<Panel>("pnl");
  Button& back = panel.Add<Button>("Button3");
  // Caption lookup matches the text as set, including the & marker.
  back.SetCaption("返回(&E)");
  PopupMenu& menu = form.AddComponent<PopupMenu>("pmnu");
  MenuItem& item = menu.AddItem("N1", "商品信息");
  EXPECT_EQ(form.FindByCaption("返回(&E)"), &back);
  // FindComponent searches nested controls and non-visual components alike.
  EXPECT_EQ(form.FindComponent("Button3"), &back);
  EXPECT_EQ(form.FindComponent("pmnu"), &menu);
  EXPECT_EQ(menu.Find("商品信息"), &item);
  EXPECT_EQ(item.OwnerForm(), &form);
  EXPECT_EQ(form.FindComponent("missing"), nullptr);
}

TEST_F(FormTest, RenderersHearEveryChangeOfTheForm) {
  Button& button = form.Add<Button>("btn");
  std::vector<std::pair<std::string, Prop>> heard;
  // Changes arrive in the order they happen; a caption change is reported as Prop::Text, for
  // buttons and forms alike.
  form.SubscribeAll([&](const Change& c) { heard.emplace_back(c.source->Name(), c.prop); });
  button.SetEnabled(false);
  button.SetCaption("保  存");
  form.SetCaption("标题");
  EXPECT_EQ(heard, (std::vector<std::pair<std::string, Prop>>{
                       {"btn", Prop::Enabled}, {"btn", Prop::Text}, {"FrmTest", Prop::Text}}));
}

TEST_F(FormTest, CloseWithFreeReleasesTheForm) {
  int released = 0;
  form.OnRelease = [&](Form&) { ++released; };
  // CloseAction::Free makes Close hide the form and release it, raising OnRelease once.
  form.OnClose = [](Form&, CloseAction& a) { a = CloseAction::Free; };
  form.Close();
  EXPECT_FALSE(form.Visible());
  EXPECT_TRUE(form.Released());
  EXPECT_EQ(released, 1);
}

TEST(Keys, NamesParse) {
  struct Case {
    const char* text;
    KeyCode key;
    ShiftState shift;
  };
  // Names match without regard to case, and modifiers combine into one shift set.
  for (const Case c :
       {Case{"Ctrl+Shift+B", VkOf('B'), ssCtrl | ssShift}, Case{"Enter", VK_RETURN, ssNone},
        Case{"esc", VK_ESCAPE, ssNone}, Case{"Alt+F2", VK_F2, ssAlt},
        Case{"Ctrl+1", VkOf('1'), ssCtrl}, Case{"Left", VK_LEFT, ssNone}}) {
    KeyCode key = 0;
    ShiftState shift = 0;
    ASSERT_TRUE(ParseKeyName(c.text, key, shift)) << c.text;
    EXPECT_EQ(key, c.key) << c.text;
    EXPECT_EQ(shift, c.shift) << c.text;
  }
  KeyCode key = 0;
  ShiftState shift = 0;
  // An unknown modifier, an over-long F number, a non-ASCII byte after F and F13 all give false
  // rather than an exception.
  EXPECT_FALSE(ParseKeyName("Hyper+Q", key, shift));
  EXPECT_FALSE(ParseKeyName("F111111111111111111111", key, shift));  // threw out_of_range
  EXPECT_FALSE(ParseKeyName("F\xd9\xa3", key, shift));
  EXPECT_FALSE(ParseKeyName("F13", key, shift));
}

}  // namespace
}  // namespace zid
