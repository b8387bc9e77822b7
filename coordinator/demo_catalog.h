#pragma once
// The fixed part of the demo data: goods categories with the words their goods are named
// from, makers, suppliers, departments and pricing-department categories, employees.

#include <span>

namespace zid::coord::demo_data {

struct GoodsGroup {
  const char* code;  // level-2 category code (4 digits); its first 2 digits name level 1
  const char* name;
  const char* unit;
  double basePrice;  // typical sale price of the group
  double taxRate;    // percent
  bool weighed;      // sold by weight: no barcodes
  std::span<const char* const> brands;
  std::span<const char* const> items;
  std::span<const char* const> specs;
  const char* maker;     // manufacturer code
  const char* supplier;  // main supplier code
};

struct Named {
  const char* code;
  const char* name;
};

struct Department {
  const char* code;
  const char* name;
  int kind;  // 0 office, 1 store, 2 counter, 3 warehouse
};

struct DeptCategory {
  const char* code;
  const char* name;
  int level;
  int leaf;
};

struct CategoryMember {
  const char* category;
  const char* department;
};

struct Employee {
  const char* code;
  const char* name;
  const char* department;
  const char* unitType;
};

// The demo employees' passwords (demo::Password), hashed once with libsodium's least limits,
// so that the seeder needs no hashing of its own and stays deterministic.
struct PasswordHash {
  const char* employee;
  const char* hash;
};
std::span<const PasswordHash> PasswordHashes();

std::span<const Named> TopGoodsCategories();
std::span<const GoodsGroup> GoodsGroups();
std::span<const Named> Makers();
std::span<const Named> Suppliers();
std::span<const Department> Departments();
std::span<const DeptCategory> DeptCategories();
std::span<const CategoryMember> CategoryMembers();
std::span<const Employee> Employees();

}  // namespace zid::coord::demo_data
