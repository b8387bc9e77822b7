// The library's only exported symbols.

#include "module/entry.h"

// Makes the marked functions visible outside the shared library under GCC and Clang symbol
// visibility.
#define ZID_EXPORT __attribute__((visibility("default")))

extern "C" {

// Opens the window in "input" mode and drops the window pointer that OpenTenorPrice returns.
ZID_EXPORT void GetTenorPriceInput(ZidWindowHandle hostAppHandle, ZidHostWindow* hostMainWindow,
                                   const ZidShortString* operatorCode, ZidHostPanel* parent,
                                   ZidCoorDisp* coordinator) {
  zid::OpenTenorPrice("input", hostAppHandle, hostMainWindow, operatorCode, parent, coordinator);
}

// Opens the window in "modi" mode, the same way as the input entry.
ZID_EXPORT void GetTenorPriceModi(ZidWindowHandle hostAppHandle, ZidHostWindow* hostMainWindow,
                                  const ZidShortString* operatorCode, ZidHostPanel* parent,
                                  ZidCoorDisp* coordinator) {
  zid::OpenTenorPrice("modi", hostAppHandle, hostMainWindow, operatorCode, parent, coordinator);
}

}  // extern "C"
