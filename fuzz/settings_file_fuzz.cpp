// The settings file reader: any bytes read as a settings file, values found in it, a value
// set and written back (GBK), read again unchanged; column layout values applied to a grid.

#include <string>

#include "fuzz_support.h"
#include "grids/column_layout.h"
#include "platform/errors.h"
#include "platform/ini_document.h"
#include "platform/string_grid.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zid;
  const std::string_view bytes = fuzz::Text(data, size);
  IniDocument doc = IniDocument::FromBytes(bytes);
  for (const char* section : {"NormalPrice_grid", "TenorPriceBill_bm", "ColorOption"})
    for (const char* key : {"TenorPrice_acg_sp", "序号", "Color"})
      if (const auto value = doc.Find(section, key)) {
        StringGrid grid("g");
        grid.SetColCount(2);
        ApplyLayoutValue(grid, 1, *value);
      }
  try {
    doc.Set("NormalPrice_grid", "TenorPrice_acg_sp", "152");
    const std::string gbk = doc.ToGbkBytes();
    const auto back = IniDocument::FromBytes(gbk).Find("NormalPrice_grid", "TenorPrice_acg_sp");
    fuzz::Require(back && *back == "152", "a value written is read back");
  } catch (const ConvertError&) {
    // a decoded line GBK cannot hold: the file is left as it was
  }
  return 0;
}
