#pragma once
// Connections for the windows' queries (QueryData, OpenRecordset), apart from the one that
// serves the numbered services: a long query then holds no lock that a store, an execution
// or another query needs. SQLite in WAL mode lets these readers run beside the writer, as
// PostgreSQL does anyway.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "coordinator/database.h"
#include "coordinator/server_clock.h"

namespace zid::coord {

class ReadPool {
 public:
  using Opener = std::function<std::unique_ptr<Database>(const ServerClock* clock)>;
  // At most `capacity` connections, opened when first needed.
  ReadPool(Opener open, size_t capacity);
  ~ReadPool();
  ReadPool(const ReadPool&) = delete;
  ReadPool& operator=(const ReadPool&) = delete;

  // Runs fn(db) on a free connection whose clock has just read the database; waits for one
  // when all are busy.
  template <class Fn>
  decltype(auto) Run(Fn&& fn) {
    Lease lease(*this);
    lease.conn->clock.Refresh(*lease.conn->db);
    return fn(*lease.conn->db);
  }

 private:
  struct Conn {
    std::unique_ptr<Database> db;
    ServerClock clock;
  };
  struct Lease {
    explicit Lease(ReadPool& p) : pool(p), conn(p.Acquire()) {}
    ~Lease() { pool.Release(conn); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ReadPool& pool;
    Conn* conn;
  };
  Conn* Acquire();
  void Release(Conn* conn);

  Opener open_;
  size_t capacity_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<Conn>> all_;
  std::vector<Conn*> free_;
};

}  // namespace zid::coord
