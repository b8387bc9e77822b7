/*
 * Creates a TFrmTenorPrice for a mode and returns null, freeing it, when FormCreate returns false.
 */
#include "module/entry.h"
#include "tenorprice/tenor_price.h"

namespace zid {

std::unique_ptr<TFrmBase> CreateTenorPriceWindow(const std::string& mode) {
  auto window = std::make_unique<TFrmTenorPrice>(Host(), mode);
  if (!window->FormCreate()) return nullptr;
  return window;
}

}  // namespace zid
