#pragma once
// The databases of the coordinator's benchmarks, made once per run in a temporary folder that
// goes at exit: the big bill's (the demo with 2,000 goods and 50 more stores), and the same with
// 1,000,000 prices in effect; and random questions of the price in effect over it.

#include <random>
#include <string>
#include <vector>

#include "support/coordinator_big_bill.h"

namespace zid::bench {

inline constexpr double kPricesInEffect = 2000.0 * kDepts * 10;

// MakeBillDatabase's database named `name` in the folder.
std::string MakeDatabase(const std::string& name);
// 2,000 goods x 50 stores x 10 time slots of prices in effect (made once).
std::string PriceDatabase();

struct PriceQuestion {
  std::string goods, dept, date, time;
};

// Random goods, store and time of day over PriceDatabase(); the same seed asks the same.
class PriceQuestions {
 public:
  explicit PriceQuestions(unsigned seed);
  PriceQuestion Next();

 private:
  std::vector<std::string> goods_;
  std::mt19937 random_;
};

}  // namespace zid::bench
