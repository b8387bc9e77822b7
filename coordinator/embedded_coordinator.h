#pragma once
// The coordinator in this process: every operation and numbered service of ICoorDisp on
// one SQLite file (the module's default) or on a PostgreSQL database. `zid-coordinator` is
// its command line.

#include <string>

#include "platform/coor_disp.h"
#include "platform/dispatch.h"

namespace zid {

struct DemoOptions {
  int goods = 200;              // number of goods seeded (deterministic for a given number)
  std::string unitType = "01";  // the installation's unit type (system parameter); "01" head office
  std::string today;            // "YYYYMMDD": pins the server's today; empty = the real clock
};

// Opens the database a file name or a PostgreSQL URL ("postgresql://user@host/db", see
// docs/server.md) names: a missing file is created, a database without our schema gets it,
// an older schema is upgraded. Throws zid::Error with a clear message when it cannot (e.g.
// a database made by a newer version, a server that cannot be reached). On PostgreSQL the
// windows' statements run on connections that log in as the role `reader`.
ComPtr<ICoorDisp> OpenCoordinator(const std::string& fileOrUrl,
                                  const std::string& reader = "zid_reader");
// The same; the name it has always had.
ComPtr<ICoorDisp> OpenEmbeddedCoordinator(const std::string& path);

// Creates a fresh seeded demo database at `fileOrUrl`, replacing any file there (or, on
// PostgreSQL, our schema with everything in it).
void SeedDemoDatabase(const std::string& fileOrUrl, const DemoOptions& options = {});

namespace demo {
inline constexpr const char* kHeadOfficeOperator = "8001";  // unrestricted
inline constexpr const char* kPrefixOperator = "8002";      // restricted by goods-code prefix
inline constexpr const char* kClassOperator = "8003";       // restricted by classification
inline constexpr const char* kStoreOperator = "8101";       // a store's operator
// Every demo employee logs in to the network server with "demo" and his code ("demo8001").
inline std::string Password(const std::string& employee) {
  return "demo" + employee;
}
}  // namespace demo

}  // namespace zid
