// The module's library in a Qt host: its window fills the host's panel and follows the
// panel's size; and zid-host itself starts and closes on a demo database.

#include <dlfcn.h>

#include <QProcess>

#include "common/base_form.h"
#include "coordinator/embedded_coordinator.h"
#include "qt_fixture.h"
#include "zid/host_api.h"

namespace zid {
namespace {

class Host : public QtTest {};

// A host-window callback that counts only ZID_WM_WINDOW_CLOSED messages into the int its receiver
// points at, and answers 0 to every message.
intptr_t CountClose(void* receiver, unsigned msg, intptr_t, intptr_t) {
  if (msg == ZID_WM_WINDOW_CLOSED) ++*static_cast<int*>(receiver);
  return 0;
}

TEST_F(Host, TheModulesWindowFillsThePanelAndFollowsItsSize) {
  // RTLD_NOW resolves every symbol at load, so a library that does not link fails here with
  // dlerror's text.
  void* lib = dlopen(ZID_MODULE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  auto modi = reinterpret_cast<ZidEntryPoint>(dlsym(lib, "GetTenorPriceModi"));
  ASSERT_NE(modi, nullptr);

  QWidget main;
  auto* panel = new QWidget(&main);
  main.resize(800, 500);
  panel->setGeometry(0, 0, 800, 500);
  main.show();
  // The panel's own pointer serves as its window handle. Registering it lets ui map the handle
  // back to the QWidget the module parents itself to.
  const auto handle = reinterpret_cast<WindowHandle>(panel);
  ui.RegisterWindow(handle, panel);
  int closed = 0;
  // &closed is the receiver that CountClose increments.
  ZidHostWindow hostWindow{1, &closed, &CountClose};
  ZidHostPanel p{handle, 800, 500, &ui, nullptr, nullptr, nullptr};
  const std::string db = (dir_ / "demo.db").string();
  DemoOptions options;
  options.goods = 20;
  SeedDemoDatabase(db, options);
  ComPtr<ICoorDisp> coordinator = OpenEmbeddedCoordinator(db);
  const ZidShortString code{4, "8001"};
  // After the entry point returns, the test relies on p.moduleWindow, p.processMessages and
  // p.deliver being set.
  modi(1, &hostWindow, &code, &p, coordinator.Get());
  ui.AddModulePump(p.processMessages);
  ASSERT_NE(p.moduleWindow, nullptr);
  auto* window = static_cast<TFrmBase*>(p.moduleWindow);
  FormView* view = ui.ViewOf(*window);
  ASSERT_NE(view, nullptr) << "shown in the panel";
  EXPECT_EQ(view->Window()->parentWidget(), panel);
  EXPECT_EQ(view->Window()->geometry(), QRect(0, 0, 800, 500));

  panel->resize(640, 420);
  // The message carries height before width, so 420 and 640 match panel->resize(640, 420).
  p.deliver(p.moduleWindow, ZID_WM_RESIZE_PANEL, 420, 640);
  Settle();
  EXPECT_EQ(view->Window()->size(), QSize(640, 420));
  EXPECT_EQ(WidgetOf(*window, *window->PanelMain)->size(), QSize(640, 420));

  // The close is only queued until processMessages runs it. Afterwards moduleWindow is cleared and
  // CountClose has seen exactly one closed message.
  p.deliver(p.moduleWindow, ZID_WM_CLOSE, 0, 0);
  p.processMessages();
  Settle();
  EXPECT_EQ(p.moduleWindow, nullptr);
  EXPECT_EQ(closed, 1);
}

TEST_F(Host, ZidHostStartsAndClosesOnADemoDatabase) {
  // Each mode starts a separate host process, which exits by itself after opening, so
  // waitForFinished's 60 seconds bound a hang.
  for (const char* mode : {"modi", "input"}) {
    QProcess host;
    host.start(ZID_HOST_PROGRAM, {"--db", QString::fromStdString((dir_ / "demo.db").string()),
                                  "--open", mode, "--quit-after-open"});
    ASSERT_TRUE(host.waitForFinished(60000));
    const QString out = host.readAllStandardOutput();
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    // The host prints the form name with the mode appended, e.g. "opened FrmTenorPricemodi".
    EXPECT_TRUE(out.contains(QString("opened FrmTenorPrice") + mode)) << out.toStdString();
  }
}

}  // namespace
}  // namespace zid
