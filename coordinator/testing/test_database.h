#pragma once
// Databases for tests on the throwaway PostgreSQL cluster of a test run (the CTest fixture
// "pg_cluster", scripts/pg_test_cluster.sh). ZID_TEST_PG holds a cluster's URL, or (under
// CTest) the folder prefix of the build tree's clusters: each run has its own, found at run
// time from the ctest process this one descends from. Every test then gets a database of
// its own, cloned from a seeded template (made once per cluster and demo options) and
// dropped when the test ends.

#include <memory>
#include <string>

#include "coordinator/embedded_coordinator.h"

namespace zid {

// The cluster of this test run (a URL of its maintenance database), empty when none.
std::string TestClusterUrl();

// `url` naming database `name` instead of its own.
std::string UrlWithDatabase(const std::string& url, const std::string& name);

class PgTestDatabase {
 public:
  // A new database on the test cluster: seeded with `demo`, or empty (our schema not yet in
  // it) without. Raises zid::Error when there is no cluster or it cannot be reached.
  explicit PgTestDatabase(const DemoOptions* demo = nullptr);
  // The same on the cluster `cluster` names (a URL of a database to connect to while
  // creating and dropping; its role may create databases).
  PgTestDatabase(const std::string& cluster, const DemoOptions* demo);
  ~PgTestDatabase();
  PgTestDatabase(const PgTestDatabase&) = delete;
  PgTestDatabase& operator=(const PgTestDatabase&) = delete;

  const std::string& Url() const { return url_; }
  const std::string& Name() const { return name_; }

 private:
  std::string cluster_, name_, url_;
};

}  // namespace zid
