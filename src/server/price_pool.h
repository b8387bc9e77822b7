#pragma once
// Prices in effect for many callers at once: each query borrows one of a few price queries,
// each on a connection of its own, and opens another when all are lent out. A price query
// reads the goods and department categories once; one older than a minute is replaced, so a
// change of categories shows within a minute.

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "coordinator/price_query.h"

namespace zid::server {

class PricePool {
 public:
  explicit PricePool(std::string database) : database_(std::move(database)) {}

  // As PriceQuery::At; raises Error for an unknown goods or department or a bad moment.
  coord::PriceInEffect At(const std::string& goods, const std::string& dept,
                          const std::string& date, const std::string& time);

 private:
  struct Lent {
    std::unique_ptr<coord::PriceQuery> query;
    std::chrono::steady_clock::time_point opened;
  };
  Lent Borrow();
  void Return(Lent lent);

  const std::string database_;
  std::mutex mutex_;
  std::vector<Lent> idle_;
};

}  // namespace zid::server
