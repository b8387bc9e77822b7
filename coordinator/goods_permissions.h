#pragma once
// Which goods an employee, and a store, may price: the checks the window makes when a goods
// is entered, made again on the server.

#include <map>
#include <string>

namespace zid::coord {

class Database;

// An employee's goods rights (tbZyfgsp). Without rows every goods is allowed; otherwise the
// scheme of the first row decides, as in the window: scheme 0 holds goods-code prefixes, any
// other scheme prefixes of the classification codes the goods carry in that scheme.
class GoodsRights {
 public:
  GoodsRights(Database& db, const std::string& employee);
  bool Allows(const std::string& goods);

 private:
  Database& db_;
  std::string employee_;
  enum class Scheme { kAll, kPrefix, kClass } scheme_ = Scheme::kAll;
  std::map<std::string, bool> seen_;
};

// The store whose own prices a bill of `maker` sets: the installation's own department in a
// store installation, the maker's department when he works for a store; empty otherwise.
std::string StoreOfBill(Database& db, const std::string& maker);

// The store may price the goods when the longest code prefix of it listed for the store in
// tbmdzdjsp is marked 1.
bool StoreMayPrice(Database& db, const std::string& store, const std::string& goods);

}  // namespace zid::coord
