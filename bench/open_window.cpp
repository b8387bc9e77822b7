// Opening the pricing window in mode "modi" on the demo database, as zid-host does: from the
// entry point to the window painted in the host's panel (Qt, offscreen platform).

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <stdlib.h>

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "coordinator/embedded_coordinator.h"
#include "platform/form.h"
#include "qt/form_view.h"
#include "qt/qt_ui.h"
#include "zid/host_api.h"

namespace {

// Built once by the benchmark: a fresh temporary settings folder named in ZID_SETTINGS_DIR, a
// seeded demo database with an embedded coordinator on it, the module library's entry point, and
// an 1100x740 main window whose child panel is registered with the Qt UI under a window handle.
struct Host {
  Host() {
    dir = std::filesystem::temp_directory_path() / "zid_bench_open_window";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    setenv("ZID_SETTINGS_DIR", dir.c_str(), 1);
    const std::string db = (dir / "demo.db").string();
    zid::SeedDemoDatabase(db);
    coordinator = zid::OpenEmbeddedCoordinator(db);
    // RTLD_NOW resolves every symbol at load; if loading fails the error is printed and modi stays
    // null, which the benchmark reports as a skip.
    void* lib = dlopen(ZID_MODULE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!lib) std::fprintf(stderr, "%s\n", dlerror());
    modi = lib ? reinterpret_cast<ZidEntryPoint>(dlsym(lib, "GetTenorPriceModi")) : nullptr;
    panel = new QWidget(&main);
    main.resize(1100, 740);
    panel->setGeometry(0, 0, 1100, 740);
    main.show();
    ui.RegisterWindow(reinterpret_cast<zid::WindowHandle>(panel), panel);
  }
  ~Host() {
    main.hide();
    std::filesystem::remove_all(dir);
  }

  std::filesystem::path dir;
  zid::ComPtr<zid::ICoorDisp> coordinator;
  ZidEntryPoint modi = nullptr;
  QWidget main;
  QWidget* panel;
  zid::QtUi ui;
};

void BM_OpenModiWindow(benchmark::State& state) {
  // A function-local static, so it is built on the first run, after main has created the
  // QApplication that QWidget needs.
  static Host host;
  if (!host.modi) {
    state.SkipWithError("module library not loaded");
    return;
  }
  ZidHostWindow hostWindow{1, nullptr, nullptr};
  const ZidShortString code{4, "8001"};
  for (auto _ : state) {
    // Made anew each iteration, so moduleWindow is checked against what this call left in it.
    ZidHostPanel panel{reinterpret_cast<zid::WindowHandle>(host.panel),
                       1100,
                       740,
                       &host.ui,
                       nullptr,
                       nullptr,
                       nullptr};
    host.modi(1, &hostWindow, &code, &panel, host.coordinator.Get());
    host.panel->repaint();  // the first paint of the window and everything in it
    // Only the entry point and the first paint are timed; closing the window, running its messages
    // and deleting what was posted for deferred deletion happen with the clock paused, so each
    // iteration starts with no window left over.
    state.PauseTiming();
    if (!panel.moduleWindow) {
      state.SkipWithError("no window opened");
      break;
    }
    panel.deliver(panel.moduleWindow, ZID_WM_CLOSE, 0, 0);
    panel.processMessages();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenModiWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
