#include "coordinator/embedded_coordinator.h"

#include <mutex>

#include "coordinator/basic_services.h"
#include "coordinator/query_service.h"
#include "coordinator/schema.h"
#include "coordinator/server.h"
#include "coordinator/services.h"
#include "coordinator/sql_dialect.h"
#include "platform/recordset.h"

namespace zid {
namespace coord {

std::unique_ptr<SqliteDb> OpenDatabase(const std::string& path, const ServerClock* clock) {
  auto db = std::make_unique<SqliteDb>(path);
  // WAL lets readers and the writer overlap; mapping the file spares a system call per page read.
  db->Exec(
      "pragma journal_mode=wal; pragma synchronous=normal; pragma mmap_size=268435456; "
      "pragma cache_size=-32768");
  MigrateToCurrent(*db);
  RegisterSqlFunctions(db->Handle(), clock);
  return db;
}

namespace {

class EmbeddedCoordinator : public Counted<ICoorDisp> {
 public:
  explicit EmbeddedCoordinator(const std::string& path) {
    server_.db = OpenDatabase(path, &server_.clock);
  }

  Variant Invoke(std::int32_t dispId, std::span<Variant> args) override {
    std::lock_guard lock(mutex_);
    switch (dispId) {
      case dispid::GetDBType: Expect(args, 0, "GetDBType"); return Variant("SQLSERVER");
      case dispid::QueryData:
        Expect(args, 2, "QueryData");
        return Serve(args[1], [&] { args[1] = RunReadOnlyQuery(*server_.db, args[0].AsText()); });
      case dispid::OpenRecordset:
        Expect(args, 2, "OpenRecordset");
        return Serve(args[1], [&] {
          PacketPtr rows = RunReadOnlyQuery(*server_.db, args[0].AsText());
          args[1] = Variant(ComPtr<DispatchObject>(MakeCounted<Recordset>(std::move(rows))));
        });
      case dispid::GetCurYearMonth:
        Expect(args, 1, "GetCurYearMonth");
        return Serve(args[0], [&] { args[0] = CurYearMonth(server_); });
      case dispid::GetCurDate:
        Expect(args, 1, "GetCurDate");
        return Serve(args[0], [&] { args[0] = server_.clock.Today(); });
      case dispid::GetCurDateTime:
        Expect(args, 1, "GetCurDateTime");
        return Serve(args[0], [&] { args[0] = server_.clock.DateTimeText(); });
      case dispid::GetBaseInfo:
        Expect(args, 2, "GetBaseInfo");
        return Serve(args[1], [&] {
          args[1] = BaseInfo(server_, static_cast<std::int32_t>(args[0].AsInt()), args[1]);
        });
      case dispid::GetSysParams:
        Expect(args, 1, "GetSysParams");
        return Serve(args[0], [&] { args[0] = SysParams(server_); });
      case dispid::CallProc:
        Expect(args, 2, "CallProc");
        return Serve(args[1], [&] {
          coord::CallProcService(server_, static_cast<std::int32_t>(args[0].AsInt()), args[1]);
        });
      case dispid::CallProc2:
        Expect(args, 3, "CallProc2");
        return Serve(args[1], [&] {
          coord::CallProc2Service(server_, static_cast<std::int32_t>(args[0].AsInt()), args[1],
                                  args[2]);
        });
      default: throw Error("未知的调用标识 " + std::to_string(dispId));
    }
  }

 private:
  static void Expect(std::span<Variant> args, size_t n, const char* name) {
    if (args.size() != n)
      throw Error(std::string(name) + " 需要 " + std::to_string(n) + " 个参数，收到 " +
                  std::to_string(args.size()) + " 个");
  }

  // Runs one operation: success is true; a refusal or a database error is false with the
  // message texts in `out`.
  template <class Fn>
  Variant Serve(Variant& out, Fn&& fn) {
    try {
      server_.clock.Refresh(*server_.db);
      fn();
      return Variant(true);
    } catch (const Refusal& r) {
      out = Variant::TextArray(r.Texts());
    } catch (const std::exception& e) {
      out = Variant::TextArray({e.what()});
    }
    return Variant(false);
  }

  std::mutex mutex_;
  Server server_;
};

}  // namespace
}  // namespace coord

ComPtr<ICoorDisp> OpenEmbeddedCoordinator(const std::string& path) {
  return ComPtr<ICoorDisp>(MakeCounted<coord::EmbeddedCoordinator>(path));
}

}  // namespace zid
