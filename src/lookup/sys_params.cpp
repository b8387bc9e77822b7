/*
 * Fills a SysParamRecord with the items an option set selects and reports the first failure as
 * text in errorText. The accounting year-month, the server date and the employee name each come
 * from their own coordinator call. Any other element in the set causes one fetch of the parameter
 * table, whose rows are then searched by name. Each failure sets errorText and returns false, and
 * items filled before it stay filled. A thrown std::exception becomes its message.
 */
#include "lookup/sys_params.h"

#include <algorithm>

#include "common/coor_gateway.h"
#include "common/number_helpers.h"

namespace zid {

bool TDreamClass::LoadSysParams(SysParamRecord& record, const std::set<int>& options,
                                std::string& errorText) {
  const auto selected = [&options](int element) { return options.contains(element); };
  const auto fail = [&errorText](std::string text) {
    errorText = std::move(text);
    return false;
  };
  try {
    Variant data;
    if (selected(kParamAccountingYm)) {
      if (!GetCurYearMonth(Coor(), data)) return fail("取得当前年月时出错！");
      record.accountingYm = data.AsText();
    }
    if (selected(kParamServerDate)) {
      data = Variant();
      if (!GetCurDate(Coor(), data)) return fail("取得当前日期时出错！");
      // Only the first eight characters of the date text are kept, the "YYYYMMDD" form the record
      // holds.
      record.serverDate = data.AsText().substr(0, 8);
    }
    // An empty employee code skips the name lookup without error and leaves employeeName as it
    // was.
    if (selected(kParamEmployeeName) && !record.employeeCode.empty()) {
      data = Variant(record.employeeCode);
      if (!GetBaseInfo(Coor(), 1, data)) return fail("取得制单人名称时出错！！");
      ResultData_.SetData(data);
      ResultData_.First();
      record.employeeName = ResultData_.FieldByName("f_zymc").AsString();
    }
    // Any element other than the three above, including a number with no meaning here, makes the
    // table fetch happen.
    const bool wantsParams = std::any_of(options.begin(), options.end(), [](int e) {
      return e != kParamAccountingYm && e != kParamServerDate && e != kParamEmployeeName;
    });
    if (!wantsParams) return true;

    // The fetched table stays in Packet_ after the call.
    Packet_ = Variant();
    if (!GetSysParams(Coor(), Packet_)) return fail("取得系统参数时出错！");
    ResultData_.SetData(Packet_);
    // The first row of that name, whatever its letter case.
    const auto find = [this](std::string_view name, std::string* value) {
      if (!ResultData_.Locate("f_Csmc", Variant(name), {.caseInsensitive = true})) return false;
      *value = ResultData_.FieldByName("f_csz").AsString();
      return true;
    };
    std::string value;

    // Once the table is fetched, "dwlx" is required whatever options were chosen.
    if (!find("dwlx", &record.dwlx)) return fail("没有可利用的单位类型！");
    if (selected(kParamStartYm) && !find("qyny", &record.qyny)) {
      return fail("没有可利用的启用年月！");
    }
    // A missing "dybm" fails only for unit types "01", "02" and "11"; for any other type the code
    // is cleared.
    if (selected(kParamOwnDept) && !find("dybm", &record.dybm)) {
      if (record.dwlx == "01" || record.dwlx == "02" || record.dwlx == "11") {
        return fail("没有可利用的连锁编码及前台销售柜组编码！");
      }
      record.dybm.clear();
    }
    // A missing "hykxc" row reads as a limit of 0.
    if (selected(kParamCardLimit)) record.hykxc = find("hykxc", &value) ? TextToInt(value) : 0;
    if (selected(kParamStorePriceRights)) {
      const bool ownPrices = find("mdzdysj", &value) && value == "1";
      record.mdzdysj = ownPrices;
      // The && stops early, so "mdzdyjj" is looked up only when "mdzdysj" is "1". For example,
      // with "mdzdysj" "0" and "mdzdyjj" "1", both flags are false.
      record.mdzdyjj = ownPrices && find("mdzdyjj", &value) && value == "1";
    }
    return true;
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

}  // namespace zid
