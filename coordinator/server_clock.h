#pragma once
// The server's clock. A database setting ("today" in tbZidSetting) can pin the date for
// demonstrations and tests; the time of day always comes from the real clock.

#include <string>

namespace zid::coord {

class Database;

class ServerClock {
 public:
  // Reads the pinned date, if any, from the database (call before each request).
  void Refresh(Database& db);
  void Pin(std::string yyyymmdd) { pinned_ = std::move(yyyymmdd); }

  std::string Today() const;         // "YYYYMMDD"
  std::string TimeOfDay() const;     // "HH:MM:SS"
  std::string DateTimeText() const;  // "YYYYMMDD HH:MM:SS"
  std::string IsoDateTime() const;   // "YYYY-MM-DD HH:MM:SS", what getdate() gives in SQL

 private:
  std::string pinned_;
};

// The real local date, "YYYYMMDD".
std::string LocalToday();

}  // namespace zid::coord
