// The built library, loaded as a host loads it: two exports and nothing else, and a
// window driven through the host interface with the host's own user interface.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "module/host_fixture.h"
#include "platform/form.h"
#include "platform/scripted_ui.h"
#include "support/temp_dir.h"

namespace zid {
namespace {

using testing::PretendHost;

TEST(Library, ExportsTheEntryPointsOnly) {
  void* lib = dlopen(ZID_MODULE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  auto input = reinterpret_cast<ZidEntryPoint>(dlsym(lib, "GetTenorPriceInput"));
  auto modi = reinterpret_cast<ZidEntryPoint>(dlsym(lib, "GetTenorPriceModi"));
  ASSERT_TRUE(input && modi);
  EXPECT_EQ(dlsym(lib, "_ZN3zid2UiEv"), nullptr) << "internal symbols stay hidden";

  // The library's window saves its layout when it closes: into a folder of the test's own.
  test::TempDir settings;
  ::setenv("ZID_SETTINGS_DIR", settings.Path().c_str(), 1);
  PretendHost host;
  ScriptedUi ui;
  const ZidShortString code = PretendHost::Code("0001");
  ZidHostPanel panel{0x303, 300, 200, &ui, nullptr, nullptr, nullptr};
  modi(9, &host.mainWindow, &code, &panel, &host.coordinator);
  ASSERT_NE(panel.moduleWindow, nullptr);
  EXPECT_EQ(static_cast<Form*>(panel.moduleWindow)->Name(), "FrmTenorPricemodi");
  EXPECT_EQ(host.coordinator.refs, 2) << "the module's and the window's lookup's";

  panel.deliver(panel.moduleWindow, ZID_WM_CLOSE, 0, 0);
  panel.processMessages();
  EXPECT_EQ(panel.moduleWindow, nullptr);
  EXPECT_EQ(host.received.size(), 1u);
  input(9, &host.mainWindow, &code, nullptr, nullptr);  // hands over no coordinator
  EXPECT_EQ(host.coordinator.refs, 0);
  ::unsetenv("ZID_SETTINGS_DIR");
}

}  // namespace
}  // namespace zid
