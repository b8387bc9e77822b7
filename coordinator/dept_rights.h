#pragma once
// Pricing-department rights. An employee holds pricing-department categories (tbzydjbm);
// holding one means its whole subtree (codes nest by prefix) and every department filed
// under it. A store's employee also holds the store itself.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/data_packet.h"

namespace zid::coord {

class Database;

struct DeptCategoryInfo {
  std::string name;
  int level = 0;
  bool leaf = false;
  bool inRange = false;
  std::vector<std::string> departments;  // filed directly under the category, by code
};

class DeptRange {
 public:
  // Raises Refusal when the employee does not exist.
  DeptRange(Database& db, const std::string& employee);

  const std::string& Employee() const { return employee_; }
  bool HasDepartment(const std::string& code) const { return departments_.contains(code); }
  bool HasCategory(const std::string& code) const;
  // A line's department: a category when `kind` is 0, a department otherwise.
  bool Covers(int kind, const std::string& code) const {
    return kind == 0 ? HasCategory(code) : HasDepartment(code);
  }
  // The category a department of the range is filed under for a price line: its first leaf
  // category in the range, "其它" when only a top-level category holds it, else empty.
  std::string CategoryOf(const std::string& department) const;

  // CallProc 7: the categories of the range with their ancestors and departments, in the
  // row protocol the department tree reads.
  PacketPtr TreeRows(Database& db) const;

  struct DeptPair {
    std::string category, department;
  };
  // Every department of the range with the leaf category it is filed under (departments
  // held directly by a top-level category under "其它").
  std::vector<DeptPair> LeafDepartments() const;

 private:
  std::string employee_;
  std::map<std::string, DeptCategoryInfo> categories_;  // every category, by code
  std::set<std::string> departments_;                   // departments in the range
};

inline constexpr const char* kOtherGroup = "其它";

}  // namespace zid::coord
