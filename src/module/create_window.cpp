#include "module/entry.h"

namespace zid {
namespace {

// Stands in for the pricing bill window until that window is built: an empty base window.
class TFrmTenorPriceShell : public TFrmBase {
 public:
  TFrmTenorPriceShell() : TFrmBase("FrmTenorPrice") { SetCaption("限时限量定价单修改"); }
};

}  // namespace

std::unique_ptr<TFrmBase> CreateTenorPriceWindow(const std::string& /*mode*/) {
  return std::make_unique<TFrmTenorPriceShell>();
}

}  // namespace zid
