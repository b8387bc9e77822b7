/*
 * Works out which pricing department categories and departments an employee may use, then serves
 * them to the pricing window. The constructor loads the employee, the codes they hold, every
 * category and every membership into categories_ and departments_. The queries only read that
 * state, except TreeRows, which also reads department names.
 */
#include "coordinator/dept_rights.h"

#include "coordinator/database.h"
#include "coordinator/server.h"
#include "protocol/bill_fields.h"

namespace zid::coord {
namespace {

bool IsStoreUnit(const std::string& unitType) {
  return unitType == "02" || unitType == "11";
}

}  // namespace

// Held codes work as prefixes, so holding 01 puts 01, 0101 and 0102 in range. A store employee
// also gets their own department. Memberships are read in department-code order, and any naming an
// unknown category are skipped.
DeptRange::DeptRange(Database& db, const std::string& employee) : employee_(employee) {
  Statement who = db.Prepare("select f_bmbm, f_dwlx from tbzyda where f_zybm=?");
  who.Bind(1, employee);
  if (!who.Step()) throw Refusal("职员 " + employee + " 不存在");
  if (IsStoreUnit(who.Text(1)) && !who.IsNull(0)) departments_.insert(who.Text(0));

  std::vector<std::string> held;
  Statement rights = db.Prepare("select f_bmflbm from tbzydjbm where f_zybm=?");
  rights.Bind(1, employee);
  while (rights.Step()) held.push_back(rights.Text(0));

  Statement cats = db.Prepare("select f_bmflbm, f_bmflmc, f_jb, f_mj from tbdjbmflda");
  while (cats.Step()) {
    DeptCategoryInfo& c = categories_[cats.Text(0)];
    c.name = cats.Text(1);
    c.level = static_cast<int>(cats.Int(2));
    c.leaf = cats.Int(3) == 1;
    for (const std::string& h : held) c.inRange = c.inRange || cats.TextView(0).starts_with(h);
  }
  Statement members = db.Prepare("select f_bmflbm, f_bmbm from tbdjbmfldz order by f_bmbm");
  while (members.Step()) {
    auto it = categories_.find(members.Text(0));
    if (it == categories_.end()) continue;
    it->second.departments.push_back(members.Text(1));
    if (it->second.inRange) departments_.insert(members.Text(1));
  }
}

bool DeptRange::HasCategory(const std::string& code) const {
  const auto it = categories_.find(code);
  return it != categories_.end() && it->second.inRange;
}

// Prefers an in-range leaf or lower-level category that lists the department. A department found
// only under a non-leaf level-1 category gives kOtherGroup, and one found nowhere gives an empty
// string. In the demo data, 0901 under 01 yields kOtherGroup.
std::string DeptRange::CategoryOf(const std::string& department) const {
  std::string top;
  for (const auto& [code, c] : categories_) {
    if (!c.inRange) continue;
    for (const std::string& d : c.departments) {
      if (d != department) continue;
      if (c.leaf || c.level > 1) return code;
      top = kOtherGroup;
    }
  }
  return top;
}

// A category is shown if it, or any longer code that starts with it, is in range. Direct members
// of a non-leaf level-1 category come last, flagged 1 in the first column, instead of under their
// category.
PacketPtr DeptRange::TreeRows(Database& db) const {
  PacketBuilder b(bill::DeptTreeFields());
  std::map<std::string, std::string> names;
  Statement depts = db.Prepare("select f_bmbm, f_bmmc from tbbmda");
  while (depts.Step()) names[depts.Text(0)] = depts.Text(1);

  auto row = [&](int qt, const std::string& code, const DeptCategoryInfo& c, int kind,
                 const std::string& dept) {
    b.AddRow();
    b.SetInt(0, qt);
    b.SetText(1, code);
    b.SetText(2, c.name);
    b.SetInt(3, c.level);
    b.SetInt(4, c.leaf ? 1 : 0);
    b.SetInt(5, kind);
    b.SetText(6, dept);
    b.SetText(7, dept.empty() ? std::string() : names[dept]);
  };
  // Categories in code order are in tree order, parents first: a child's code extends its
  // parent's. An ancestor of a held category opens without departments of its own.
  std::vector<std::pair<std::string, const DeptCategoryInfo*>> direct;
  for (const auto& [code, c] : categories_) {
    bool shown = c.inRange;
    for (const auto& [other, o] : categories_)
      shown = shown || (o.inRange && other.size() > code.size() && other.starts_with(code));
    if (!shown) continue;
    row(0, code, c, 0, "");
    if (!c.inRange) continue;
    if (c.level == 1 && !c.leaf) {
      direct.emplace_back(code, &c);
      continue;
    }
    for (const std::string& d : c.departments) row(0, code, c, 1, d);
  }
  for (const auto& [code, c] : direct)
    for (const std::string& d : c->departments) row(1, code, *c, 1, d);
  return b.Build();
}

// Direct members of non-leaf level-1 categories are labelled kOtherGroup and appended after the
// rest. A department in two in-range categories appears twice.
std::vector<DeptRange::DeptPair> DeptRange::LeafDepartments() const {
  std::vector<DeptPair> out, others;
  for (const auto& [code, c] : categories_) {
    if (!c.inRange) continue;
    const bool direct = c.level == 1 && !c.leaf;
    for (const std::string& d : c.departments)
      (direct ? others : out).push_back({direct ? kOtherGroup : code, d});
  }
  out.insert(out.end(), others.begin(), others.end());
  return out;
}

}  // namespace zid::coord
