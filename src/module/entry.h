#pragma once
// What the two exported entry points do, callable from C++ (tests, and the exports).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/base_form.h"
#include "zid/host_api.h"

namespace zid {

// Opens the module's window in `mode` ("input" or "modi") inside the host's panel:
// stores the host context, creates the window, names it "FrmTenorPrice" + mode, parents
// it to the panel, sizes PanelMain to the panel and shows it. Returns the window, or null
// when its creation was abandoned.
TFrmBase* OpenTenorPrice(std::string_view mode, ZidWindowHandle hostAppHandle,
                         ZidHostWindow* hostMainWindow, const ZidShortString* operatorCode,
                         ZidHostPanel* parent, ZidCoorDisp* coordinator);

// Creates the business window for a mode; null when its creation is abandoned.
std::unique_ptr<TFrmBase> CreateTenorPriceWindow(const std::string& mode);

// The module's open windows (closed ones are freed on the next message dispatch).
std::vector<TFrmBase*> OpenWindows();
// Frees every window at once (library unload, tests).
void CloseAllWindows();

}  // namespace zid
