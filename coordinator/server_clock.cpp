/*
 * Gives the server its date and time: Refresh keeps the "today" setting only when IsDateText
 * accepts it, Today answers that pinned date or else the local calendar date, and the time of day
 * always comes from localtime_r; the two longer forms join Today with TimeOfDay.
 */
#include "coordinator/server_clock.h"

#include <cstdio>
#include <ctime>

#include "coordinator/database.h"
#include "coordinator/schema.h"
#include "platform/dates.h"

namespace zid::coord {
namespace {

std::tm LocalNow() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace

std::string LocalToday() {
  const std::tm tm = LocalNow();
  char buf[48];
  // tm_year counts from 1900 and tm_mon from 0, so 2024-03-05 has 124 and 2 here and prints
  // "20240305".
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return buf;
}

void ServerClock::Refresh(Database& db) {
  pinned_ = ReadSetting(db, kSettingToday);
  if (!IsDateText(pinned_)) pinned_.clear();
}

std::string ServerClock::Today() const {
  return pinned_.empty() ? LocalToday() : pinned_;
}

std::string ServerClock::TimeOfDay() const {
  const std::tm tm = LocalNow();
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

std::string ServerClock::DateTimeText() const {
  return Today() + " " + TimeOfDay();
}

std::string ServerClock::IsoDateTime() const {
  const std::string d = Today();
  return d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2) + " " + TimeOfDay();
}

}  // namespace zid::coord
