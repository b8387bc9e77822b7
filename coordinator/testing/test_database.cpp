#include "coordinator/testing/test_database.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "coordinator/pg_db.h"
#include "coordinator/schema.h"
#include "platform/errors.h"

namespace zid {
namespace {

// Letters, digits and "_" only: the name goes into statements as it is.
std::string Plain(const std::string& s) {
  std::string out;
  for (char c : s) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return out;
}

// The template database for `demo`, made when missing. Test processes of one run share
// templates; a lock of the cluster keeps two from making the same one.
std::string Template(coord::PgDb& admin, const std::string& cluster, const DemoOptions& demo) {
  const std::string name = "zid_tpl_v" + std::to_string(coord::kSchemaVersion) + "_" +
                           std::to_string(demo.goods) + "_" + Plain(demo.unitType) + "_" +
                           Plain(demo.today.empty() ? "clock" : demo.today);
  admin.Exec("select pg_advisory_lock(1514751043, 1)");
  try {
    coord::Statement exists = admin.Prepare("select 1 from pg_database where datname=?");
    exists.Bind(1, name);
    if (!exists.Step()) {
      const std::string making = name + "_making";
      admin.Exec("drop database if exists " + making + " with (force)");
      admin.Exec("create database " + making);
      SeedDemoDatabase(UrlWithDatabase(cluster, making), demo);
      admin.Exec("alter database " + making + " rename to " + name);
    }
  } catch (...) {
    admin.Exec("select pg_advisory_unlock(1514751043, 1)");
    throw;
  }
  admin.Exec("select pg_advisory_unlock(1514751043, 1)");
  return name;
}

}  // namespace

std::string TestClusterUrl() {
  const char* env = std::getenv("ZID_TEST_PG");
  if (!env || !*env) return "";
  const std::string value = env;
  if (coord::IsPostgresUrl(value)) return value;
  // BASE-<pid>/url of the nearest ancestor that started a cluster (the ctest run).
  for (long pid = ::getppid(); pid > 1;) {
    std::ifstream url(value + "-" + std::to_string(pid) + "/url");
    std::string line;
    if (std::getline(url, line) && !line.empty()) return line;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // pid (name) state ppid ...: the name may hold blanks, so read after its last ')'.
    const size_t close = all.rfind(')');
    if (close == std::string::npos) break;
    std::istringstream rest(all.substr(close + 1));
    std::string state;
    rest >> state >> pid;
    if (!rest) break;
  }
  return "";
}

std::string UrlWithDatabase(const std::string& url, const std::string& name) {
  // postgresql://[authority]/[database][?parameters]
  const size_t scheme = url.find("://");
  const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
  const size_t query = url.find('?', start);
  const size_t slash = url.find('/', start);
  const std::string params = query == std::string::npos ? "" : url.substr(query);
  const std::string authority =
      url.substr(0, slash != std::string::npos && (query == std::string::npos || slash < query)
                        ? slash
                        : std::min(query, url.size()));
  return authority + "/" + name + params;
}

PgTestDatabase::PgTestDatabase(const DemoOptions* demo) : PgTestDatabase(TestClusterUrl(), demo) {}

PgTestDatabase::PgTestDatabase(const std::string& cluster, const DemoOptions* demo)
    : cluster_(cluster) {
  if (cluster.empty()) throw Error("没有测试用的 PostgreSQL（环境变量 ZID_TEST_PG）");
  static std::atomic<int> counter{0};
  name_ = "zid_t_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
  url_ = UrlWithDatabase(cluster, name_);
  coord::PgDb admin(cluster);
  admin.Exec("drop database if exists " + name_ + " with (force)");
  admin.Exec("create database " + name_ +
             (demo ? " template " + Template(admin, cluster, *demo) : ""));
}

PgTestDatabase::~PgTestDatabase() {
  try {
    coord::PgDb(cluster_).Exec("drop database if exists " + name_ + " with (force)");
  } catch (const std::exception&) {
    // The cluster goes at the end of the run anyway.
  }
}

}  // namespace zid
