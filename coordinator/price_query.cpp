/*
 * Answers which price a goods has in a department at a given moment, reading a database opened for
 * reading only. The constructor prepares four statements and loads the category data once: goods
 * category codes, and for each department the category codes it falls under, longest first. At
 * looks up the goods and department, applies any department price, then tries goods codes from the
 * most to the least specific against department codes, and takes the first pair with a covering
 * line. Each statement is reset after use so the next call can bind it again.
 */
#include "coordinator/price_query.h"

#include <algorithm>
#include <cmath>

#include "coordinator/reading.h"
#include "coordinator/server.h"
#include "platform/dates.h"

namespace zid::coord {
namespace {

bool Covers(std::string_view from, std::string_view to, std::string_view start,
            std::string_view end, const std::string& date, const std::string& yesterday,
            const std::string& time) {
  auto within = [&](const std::string& d) { return from <= d && d <= to; };
  // Example with the window 2200–0600: a time of 2300 counts when `date` lies in from–to, and a
  // time of 0300 counts when `yesterday` does.
  if (start <= end) return within(date) && start <= time && time <= end;
  // Past midnight: the evening part belongs to `date`, the early hours to the day before.
  return (within(date) && time >= start) || (within(yesterday) && time <= end);
}

}  // namespace

PriceQuery::PriceQuery(const std::string& target) {
  db_ = OpenDatabaseForReading(target, nullptr);
  goods_ = db_->Prepare("select f_spmc, f_xsdj from tbspda where f_spbm=?");
  dept_ = db_->Prepare("select f_bmmc from tbbmda where f_bmbm=?");
  deptPrice_ = db_->Prepare("select f_xsdj from tbbmspjg where f_spbm=? and f_bmbm=?");
  // A loose prefilter: it keeps every window that runs past midnight and checks against
  // `yesterday` so those windows' early hours survive. Covers applies the exact test. ?5 is used
  // twice.
  lines_ = db_->Prepare(
      "select f_id, f_jgfs, f_xsxl_xsdj, f_qsrq, f_jsrq, f_qssj, f_jssj, f_xlsl, f_xdsl, f_sdxl, "
      "f_xc, f_fmbz, f_djny, f_djh from tbxsxljg where f_spbm=?1 and f_bmbm=?2 and f_qsrq<=?3 "
      "and f_jsrq>=?4 and (f_qssj>f_jssj or (f_qssj<=?5 and f_jssj>=?5))");
  // The tbspda rows with f_mj=0 are taken as goods category codes.
  Statement cats = db_->Prepare("select f_spbm from tbspda where f_mj=0");
  while (cats.Step()) goodsCategories_.insert(cats.Text(0));
  // A department belongs to the categories it is filed under and to their ancestors.
  std::set<std::string> deptCats;
  Statement all = db_->Prepare("select f_bmflbm from tbdjbmflda");
  while (all.Step()) deptCats.insert(all.Text(0));
  Statement members = db_->Prepare("select f_bmbm, f_bmflbm from tbdjbmfldz");
  while (members.Step()) {
    auto& list = deptCategories_[members.Text(0)];
    const std::string cat = members.Text(1);
    // Every prefix of the filed category that is itself a known category counts. Filed under
    // "0102" with "01" and "0102" known, the list gets "0102" and "01".
    for (size_t n = cat.size(); n > 0; --n)
      if (deptCats.contains(cat.substr(0, n))) list.push_back(cat.substr(0, n));
  }
  for (auto& [dept, list] : deptCategories_) {
    // Longest first means nearest category first. The stable sort keeps the filing order among
    // codes of equal length.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });
    list.erase(std::unique(list.begin(), list.end()), list.end());
  }
}

PriceInEffect PriceQuery::At(const std::string& goods, const std::string& dept,
                             const std::string& date, const std::string& time) {
  const auto day = Date::FromText(date);
  if (!day || !IsTimeText(time)) throw Error("时刻 " + date + " " + time + " 不合法");
  const std::string yesterday = day->AddDays(-1).ToText();

  PriceInEffect r;
  r.goods = goods;
  r.dept = dept;
  goods_.Bind(1, goods);
  // Reset before throwing, so the statement is usable on the next call.
  if (!goods_.Step()) {
    goods_.Reset();
    throw Error("商品 " + goods + " 不存在");
  }
  r.goodsName = goods_.Text(0);
  r.salePrice = goods_.Float(1);
  goods_.Reset();
  dept_.Bind(1, dept);
  if (!dept_.Step()) {
    dept_.Reset();
    throw Error("部门 " + dept + " 不存在");
  }
  r.deptName = dept_.Text(0);
  dept_.Reset();
  deptPrice_.Bind(1, goods).Bind(2, dept);
  // A department price, when one exists, replaces the goods' normal sale price.
  if (deptPrice_.Step()) r.salePrice = deptPrice_.Float(0);
  deptPrice_.Reset();
  r.price = r.salePrice;

  // Most specific first: the goods itself, then its categories from the nearest up.
  std::vector<std::string> goodsCodes{goods};
  // Starts one byte short of the full code, since the goods itself is already first. Goods
  // "010203" with categories "01" and "0102" gives 010203, 0102, 01.
  for (size_t n = goods.size() - 1; n > 0; --n)
    if (goodsCategories_.contains(goods.substr(0, n))) goodsCodes.push_back(goods.substr(0, n));
  std::vector<std::string> deptCodes{dept};
  if (auto it = deptCategories_.find(dept); it != deptCategories_.end())
    deptCodes.insert(deptCodes.end(), it->second.begin(), it->second.end());

  bool found = false;
  std::int64_t bestId = -1;
  // The outer loop stops once a line is found, and the inner break does the same. Only lines of
  // the first matching code pair compete, and among them the highest f_id wins.
  for (size_t g = 0; g < goodsCodes.size() && !found; ++g) {
    for (size_t d = 0; d < deptCodes.size(); ++d) {
      // The first code pair with a covering line is the most specific one.
      if (found) break;
      lines_.Bind(1, goodsCodes[g]).Bind(2, deptCodes[d]).Bind(3, date).Bind(4, yesterday);
      lines_.Bind(5, time);
      while (lines_.Step()) {
        if (!Covers(lines_.TextView(3), lines_.TextView(4), lines_.TextView(5), lines_.TextView(6),
                    date, yesterday, time))
          continue;
        const std::int64_t id = lines_.Int(0);
        if (found && id < bestId) continue;
        found = true;
        bestId = id;
        r.limited = true;
        r.mode = static_cast<int>(lines_.Int(1));
        r.limitValue = lines_.Float(2);
        r.from = lines_.Text(3);
        r.to = lines_.Text(4);
        r.start = lines_.Text(5);
        r.end = lines_.Text(6);
        r.totalLimit = lines_.Float(7);
        r.customerLimit = lines_.Float(8);
        r.periodLimit = lines_.Float(9);
        r.cardCount = static_cast<int>(lines_.Int(10));
        r.negativeStock = static_cast<int>(lines_.Int(11));
        r.billYm = lines_.Text(12);
        r.billNo = lines_.Text(13);
        r.lineGoods = goodsCodes[g];
        r.lineDept = deptCodes[d];
      }
      lines_.Reset();
    }
  }
  if (r.limited)
    r.price = r.mode == 1 ? std::round(r.salePrice * r.limitValue) / 100 : r.limitValue;
  return r;
}

}  // namespace zid::coord
