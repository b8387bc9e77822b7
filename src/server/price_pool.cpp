#include "server/price_pool.h"

namespace zid::server {
namespace {

// More idle queries than this are closed when returned: a burst leaves no crowd behind.
constexpr size_t kKeepIdle = 16;
constexpr std::chrono::seconds kRenewAfter{60};

}  // namespace

coord::PriceInEffect PricePool::At(const std::string& goods, const std::string& dept,
                                   const std::string& date, const std::string& time) {
  struct Loan {  // goes back to the pool however the query ends
    PricePool& pool;
    Lent lent;
    ~Loan() { pool.Return(std::move(lent)); }
  } loan{*this, Borrow()};
  return loan.lent.query->At(goods, dept, date, time);
}

PricePool::Lent PricePool::Borrow() {
  const auto now = std::chrono::steady_clock::now();
  {
    std::lock_guard lock(mutex_);
    while (!idle_.empty()) {
      Lent lent = std::move(idle_.back());
      idle_.pop_back();
      if (now - lent.opened < kRenewAfter) return lent;
    }
  }
  return {std::make_unique<coord::PriceQuery>(database_), now};
}

void PricePool::Return(Lent lent) {
  std::lock_guard lock(mutex_);
  if (idle_.size() < kKeepIdle) idle_.push_back(std::move(lent));
}

}  // namespace zid::server
