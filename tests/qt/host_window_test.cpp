// zid-host's main window in process, with the module's library loaded as the host loads it:
// leaving asks the module's window as its exit command does, the menu brings an open
// window forward, a start page fills the panel, the window keeps its place, and the
// desktop speaks Chinese.

#include <QAction>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <memory>

#include "coordinator/embedded_coordinator.h"
#include "host_setup.h"
#include "host_window.h"
#include "module_library.h"
#include "platform/edits.h"
#include "platform/string_grid.h"
#include "qt_fixture.h"

namespace zid {
namespace {

class HostWindowTest : public QtTest {
 protected:
  HostWindowTest() {
    const std::string db = (dir_ / "demo.db").string();
    DemoOptions options;
    options.goods = 20;
    SeedDemoDatabase(db, options);
    EXPECT_TRUE(library.Load(ZID_MODULE_LIBRARY)) << library.Error();
    host = std::make_unique<HostWindow>(library, OpenEmbeddedCoordinator(db), "8001", "demo.db");
    host->show();
    Settle();
  }
  ~HostWindowTest() override {
    host.reset();
    Settle();
  }
  // Answers the next box with `button` and keeps its text.
  void Answer(const QString& button) {
    QTimer::singleShot(0, qApp, [this, button] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      asked << box->text();
      for (auto* b : box->buttons()) {
        if (b->text() == button) return b->click();
      }
      ADD_FAILURE() << "no button " << button.toStdString();
    });
  }
  // Fails (and answers) any box that shows while nothing should ask.
  static void ExpectNoBox() {
    QTimer::singleShot(0, qApp, [] {
      if (QWidget* box = QApplication::activeModalWidget()) {
        ADD_FAILURE() << "a box asked";
        box->close();
      }
    });
  }

  ModuleLibrary library;
  std::unique_ptr<HostWindow> host;
  QStringList asked;
};

// The close box and the menu's "退出" ask the exit question of the module's window; "否"
// keeps program and window, "是" closes both.
TEST_F(HostWindowTest, LeavingAsksTheWindowsExitQuestion) {
  const std::vector<std::pair<const char*, std::function<bool()>>> ways = {
      {"close box", [this] { return host->close(); }},
      {"menu exit",
       [this] {
         host->ExitCommand()->trigger();
         return !host->isVisible();
       }},
  };
  for (const auto& [way, leave] : ways) {
    SCOPED_TRACE(way);
    host->show();
    ASSERT_TRUE(host->OpenModule("modi"));
    Form* window = host->ModuleWindow();
    Answer("否(&N)");
    EXPECT_FALSE(leave());
    EXPECT_TRUE(host->isVisible());
    EXPECT_EQ(host->ModuleWindow(), window) << "the window and its unsaved data stay";
    Answer("是(&Y)");
    EXPECT_TRUE(leave());
    EXPECT_EQ(host->ModuleWindow(), nullptr);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].startsWith("你确认要退出限时限量定价单")) << asked[0].toStdString();
    EXPECT_TRUE(asked[0].endsWith("修改吗？")) << asked[0].toStdString();
    asked.clear();
  }
}

// A host that goes closes the window silently.
TEST_F(HostWindowTest, TheForcedCloseAsksNothing) {
  ASSERT_TRUE(host->OpenModule("modi"));
  ExpectNoBox();
  EXPECT_TRUE(host->CloseModule());
  EXPECT_EQ(host->ModuleWindow(), nullptr);
  Settle();
}

// "修改" while the modi window is open brings it forward; "录入" asks before it replaces it.
TEST_F(HostWindowTest, TheMenuBringsTheOpenWindowForward) {
  ASSERT_TRUE(host->OpenModule("modi"));
  Form* modi = host->ModuleWindow();
  ExpectNoBox();
  host->ModiCommand()->trigger();
  Settle();
  EXPECT_EQ(host->ModuleWindow(), modi);
  Answer("否(&N)");
  host->InputCommand()->trigger();
  EXPECT_EQ(host->ModuleWindow(), modi);
  EXPECT_EQ(asked.size(), 1);
  EXPECT_TRUE(host->CloseModule());
}

TEST_F(HostWindowTest, TheStartPageShowsWhileNoWindowIsOpen) {
  auto* page = qobject_cast<QLabel*>(host->StartPageWidget());
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->isVisible());
  EXPECT_EQ(page->geometry(), host->Panel()->rect());
  for (const char* part : {"录入", "Ctrl+N", "修改", "Ctrl+O", "demo.db", "8001"}) {
    EXPECT_TRUE(page->text().contains(part)) << part;
  }
  ASSERT_TRUE(host->OpenModule("modi"));
  EXPECT_FALSE(page->isVisible());
  Answer("是(&Y)");
  ASSERT_TRUE(host->LeaveModule());
  Settle();
  EXPECT_TRUE(page->isVisible());
}

// The title names the module first; the window keeps its size and place for the next start,
// and it cannot be made so small that the department grid loses its lines.
TEST_F(HostWindowTest, TheWindowKeepsItsPlaceAndALeastSize) {
  EXPECT_EQ(host->windowTitle(), "限时限量定价单 - ZorIzoveDaruz");
  ASSERT_TRUE(host->OpenModule("modi"));
  host->resize(host->minimumSize());
  Settle();
  Form* window = host->ModuleWindow();
  // The window comes from the library: its grid is told by its kind, not by a cast.
  Component* found = window->FindComponent("acg_bm");
  ASSERT_TRUE(found && std::string_view(found->Kind()) == "StringGrid");
  auto* grid = static_cast<StringGrid*>(found);
  const int bodyRows = (grid->Height() - 2 * grid->FixedRowHeight()) / grid->DefaultRowHeight();
  EXPECT_GE(bodyRows - 1, 3) << "three department lines above the footer";

  host->resize(1000, 720);
  Answer("是(&Y)");
  ASSERT_TRUE(host->close());
  host.reset();
  HostWindow next(library, ComPtr<ICoorDisp>(), "8001", "demo.db");
  EXPECT_EQ(next.size(), QSize(1000, 720));
}

TEST_F(HostWindowTest, TheDesktopSpeaksChinese) {
  ASSERT_TRUE(SetUpChineseDesktop()) << "Qt's Chinese translations are installed";
  EXPECT_EQ(QLocale().language(), QLocale::Chinese);
  // Calendars made from now on name months and days in Chinese.
  Form form("FrmDates");
  form.SetClientSize(200, 60);
  DatePicker& picker = form.Add<DatePicker>("dtp");
  picker.SetBounds({10, 10, 120, 22});
  form.Show();
  Settle();
  auto* edit = qobject_cast<QDateEdit*>(WidgetOf(form, picker));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->calendarWidget()->locale().language(), QLocale::Chinese);
  form.Hide();

  // The standard file dialog: Chinese labels, "*.txt" first and every file second.
  FileDialogRequest request;
  request.filter = "文本文档 [*.txt]|*.txt";
  QStringList filters, labels;
  QTimer::singleShot(0, qApp, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    filters = dialog->nameFilters();
    for (auto* l : dialog->findChildren<QLabel*>()) labels << l->text();
    dialog->reject();
  });
  EXPECT_FALSE(ui.OpenFile(request));
  ASSERT_EQ(filters.size(), 2);
  EXPECT_EQ(filters[0], "文本文档 [*.txt] (*.txt)");
  EXPECT_TRUE(filters[1].endsWith("(*)") && filters[1] != "All Files (*)")
      << filters[1].toStdString();
  EXPECT_TRUE(labels.join('|').contains("查找范围")) << labels.join('|').toStdString();
  EXPECT_TRUE(labels.join('|').contains("文件名")) << labels.join('|').toStdString();
}

}  // namespace
}  // namespace zid
