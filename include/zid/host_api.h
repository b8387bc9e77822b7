/* How a host hands itself to the ZorIzoveDaruz module.
 *
 * The library exports two functions, GetTenorPriceInput (new bills) and GetTenorPriceModi
 * (existing bills), with five arguments in this order: the host's application handle, its
 * main window, the operator code, the panel the window lives in, and the coordinator.
 * Everything runs on the host's user-interface thread. Plain C structs, so any host can
 * fill them; the C++ parts only give pointer types their real names. */
#ifndef ZID_HOST_API_H
#define ZID_HOST_API_H

#include <stdint.h>

#ifdef __cplusplus
namespace zid {
class ICoorDisp;
class UiServices;
}  // namespace zid
typedef zid::ICoorDisp ZidCoorDisp;
typedef zid::UiServices ZidUiServices;
extern "C" {
#else
typedef struct ZidCoorDisp ZidCoorDisp;
typedef struct ZidUiServices ZidUiServices;
#endif

/* A window handle: an opaque non-zero number chosen by its owner (0: no window). */
typedef uintptr_t ZidWindowHandle;

/* Window messages between host and module. */
enum {
  ZID_WM_CLOSE = 0x0010,         /* host -> module window: close it at once, asking nothing
                                    (the host's panel goes) */
  ZID_WM_RESIZE_PANEL = 0x0402,  /* host -> module window, 1026: wParam height, lParam width */
  ZID_WM_WINDOW_CLOSED = 0x0404, /* module -> host main window, 1028: wParam 0, lParam 0 */
  /* host -> module window, 1030: the user leaves (the host's close box or exit command).
   * The window leaves as its own exit command does: it may ask first and may stay. The
   * host knows it went when the panel's moduleWindow is null after processMessages. */
  ZID_WM_USER_EXIT = 0x0406
};

/* Sends a window message; the result is the receiver's answer (0 when it ignores it). */
typedef intptr_t (*ZidSendMessage)(void* receiver, unsigned msg, intptr_t wParam, intptr_t lParam);

/* The host's main window. It is told, synchronously, when a module window closes. */
typedef struct ZidHostWindow {
  ZidWindowHandle handle;
  void* receiver; /* passed back to sendMessage */
  ZidSendMessage sendMessage;
} ZidHostWindow;

/* The host's panel that a module window fills. The host sets the first four fields; the
 * module fills the rest during the entry call and clears them when its window is gone, so
 * the panel must live as long as the window: a host that frees a panel still holding a
 * module window first delivers ZID_WM_CLOSE to it and runs processMessages. */
typedef struct ZidHostPanel {
  ZidWindowHandle handle;
  int32_t width;
  int32_t height;
  /* The user interface the module should use; null: the library's own default. A C++ host
   * passes a zid::UiServices (the headless runner passes its scripted one). */
  ZidUiServices* uiServices;

  /* Filled by the module. */
  void* moduleWindow;            /* the module's window (a zid::Form), receiver of deliver */
  ZidSendMessage deliver;        /* the host sends its ZID_WM_ messages here */
  void (*processMessages)(void); /* runs the module's pending work (deferred frees, ...) */
} ZidHostPanel;

/* A length-prefixed short string: one length byte, then up to 255 bytes (UTF-8). */
typedef struct ZidShortString {
  uint8_t length;
  char text[255];
} ZidShortString;

/* The coordinator is a counted ICoorDisp: the module takes a reference of its own
 * (AddRef) for as long as it needs it and releases it when a later entry call hands over
 * another coordinator, or when the library is unloaded. The host keeps its own reference. */

typedef void (*ZidEntryPoint)(ZidWindowHandle hostAppHandle, ZidHostWindow* hostMainWindow,
                              const ZidShortString* operatorCode, ZidHostPanel* parent,
                              ZidCoorDisp* coordinator);

void GetTenorPriceInput(ZidWindowHandle hostAppHandle, ZidHostWindow* hostMainWindow,
                        const ZidShortString* operatorCode, ZidHostPanel* parent,
                        ZidCoorDisp* coordinator);
void GetTenorPriceModi(ZidWindowHandle hostAppHandle, ZidHostWindow* hostMainWindow,
                       const ZidShortString* operatorCode, ZidHostPanel* parent,
                       ZidCoorDisp* coordinator);

#ifdef __cplusplus
}
#endif

#endif /* ZID_HOST_API_H */
