/*
 * Wraps one Server (a database with its clock) behind the ICoorDisp dispatch and
 * IServedCoordinator interfaces. Every numbered call except the two query calls runs under one
 * mutex with the caller recorded as the acting employee. Before running, the call refreshes the
 * clock from the database, and a Refusal or other exception becomes a false result with the
 * message texts in the output argument. QueryData and OpenRecordset either share the main
 * connection under that mutex or run on a ReadPool of their own connections, which keeps them off
 * the mutex. The three open functions at the end build the coordinator read-write or read-only.
 */
#include "coordinator/embedded_coordinator.h"

#include <mutex>

#include "coordinator/basic_services.h"
#include "coordinator/passwords.h"
#include "coordinator/query_service.h"
#include "coordinator/read_pool.h"
#include "coordinator/reading.h"
#include "coordinator/served_coordinator.h"
#include "coordinator/server.h"
#include "coordinator/services.h"
#include "platform/recordset.h"

namespace zid {
namespace coord {

namespace {

// Connections the queries may use beside the one of the numbered services.
constexpr size_t kQueryConnections = 4;

// An empty path or ":memory:" gives each SQLite connection a private database, so extra query
// connections would not see the coordinator's data.
bool IsInMemory(const std::string& path) {
  return path.empty() || path == ":memory:";
}

class EmbeddedCoordinator : public Counted<ICoorDisp>, public IServedCoordinator {
 public:
  // A read-write coordinator queries on connections of its own; one opened for reading
  // only, or on a database in memory, queries on its single connection.
  EmbeddedCoordinator(const std::string& path, bool forReading, const std::string& reader)
      : queries_([path, reader](
                     const ServerClock* clock) { return OpenQueryConnection(path, clock, reader); },
                 forReading || IsInMemory(path) ? 0 : kQueryConnections),
        shared_(forReading || IsInMemory(path)) {
    // The pool's connection factory captured path and reader by value, so the connections it opens
    // later do not depend on the constructor's arguments.
    server_.db = forReading ? OpenDatabaseForReading(path, &server_.clock, reader)
                            : OpenDatabase(path, &server_.clock, reader);
  }

  Variant Invoke(std::int32_t dispId, std::span<Variant> args) override {
    // No employee is passed, so the acting employee stays empty for the call.
    return InvokeAs({}, dispId, args);
  }

  void* QueryInterface(std::string_view iid) noexcept override {
    // Only IServedCoordinator is answered; any other interface id yields nullptr.
    return iid == IServedCoordinator::kIid ? static_cast<IServedCoordinator*>(this) : nullptr;
  }

  Variant InvokeAs(const std::string& employee, std::int32_t dispId,
                   std::span<Variant> args) override {
    // Query calls return before the lock and before an acting employee is set, so a running query
    // never blocks the numbered services.
    if (dispId == dispid::QueryData || dispId == dispid::OpenRecordset)
      return Query(dispId == dispid::OpenRecordset, args);
    std::lock_guard lock(mutex_);
    // The destructor clears server_.actingEmployee however the call ends, including by exception,
    // so one caller's identity never carries into the next call; `who` binds to the member through
    // the assignment's returned reference.
    struct Acting {  // for this call only, whatever way it ends
      std::string& who;
      ~Acting() { who.clear(); }
    } acting{server_.actingEmployee = employee};
    switch (dispId) {
      // GetDBType answers directly, with no clock refresh and no Serve wrapping.
      case dispid::GetDBType: Expect(args, 0, "GetDBType"); return Variant("SQLSERVER");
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
          // args[1] is read as the call's input and then overwritten with its result.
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
      // An unknown id throws instead of returning false, because it is outside any Serve or
      // Answer.
      default: throw Error("未知的调用标识 " + std::to_string(dispId));
    }
  }

  std::string PasswordHash(const std::string& employee) override {
    std::lock_guard lock(mutex_);
    // The password calls share the mutex but skip the clock refresh and the true/false wrapping,
    // so their errors reach the caller as exceptions.
    return coord::ReadPasswordHash(*server_.db, employee);
  }

  void SetPasswordHash(const std::string& employee, const std::string& hash) override {
    std::lock_guard lock(mutex_);
    coord::WritePasswordHash(*server_.db, employee, hash);
  }

 private:
  static void Expect(std::span<Variant> args, size_t n, const char* name) {
    // The count must match exactly; for example, CallProc called with three arguments throws.
    if (args.size() != n)
      throw Error(std::string(name) + " 需要 " + std::to_string(n) + " 个参数，收到 " +
                  std::to_string(args.size()) + " 个");
  }

  // QueryData and OpenRecordset: rows as a packet or a recordset. A query runs on a
  // connection of its own, so that a slow one holds up no other call.
  Variant Query(bool recordset, std::span<Variant> args) {
    Expect(args, 2, recordset ? "OpenRecordset" : "QueryData");
    auto run = [&](Database& db) {
      PacketPtr rows = RunReadOnlyQuery(db, args[0].AsText());
      // The recordset is built from the same packet that QueryData would return.
      args[1] = recordset ? Variant(ComPtr<DispatchObject>(MakeCounted<Recordset>(std::move(rows))))
                          : Variant(std::move(rows));
    };
    if (shared_) {
      std::lock_guard lock(mutex_);
      return Serve(args[1], [&] { run(*server_.db); });
    }
    // This goes through Answer rather than Serve, so there is neither a clock refresh nor a lock,
    // and the failure texts still land in args[1].
    return Answer(args[1], [&] { queries_.Run(run); });
  }

  // Runs one operation: success is true; a refusal or a database error is false with the
  // message texts in `out`.
  template <class Fn>
  Variant Serve(Variant& out, Fn&& fn) {
    return Answer(out, [&] {
      // This runs inside the try, so a failed refresh also becomes a false answer.
      server_.clock.Refresh(*server_.db);
      fn();
    });
  }

  template <class Fn>
  static Variant Answer(Variant& out, Fn&& fn) {
    try {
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
  // This is declared before shared_ and so is built first; the constructor therefore repeats the
  // forReading || IsInMemory test for the pool size instead of reading shared_.
  ReadPool queries_;
  bool shared_;  // queries use server_.db
};

}  // namespace
}  // namespace coord

ComPtr<ICoorDisp> OpenCoordinator(const std::string& fileOrUrl, const std::string& reader) {
  // This is always read-write, so the default reader only matters for the query connections.
  return ComPtr<ICoorDisp>(MakeCounted<coord::EmbeddedCoordinator>(fileOrUrl, false, reader));
}

ComPtr<ICoorDisp> OpenEmbeddedCoordinator(const std::string& path) {
  return OpenCoordinator(path);
}

ComPtr<ICoorDisp> OpenEmbeddedCoordinatorForReading(const std::string& path) {
  // This is read-only; queries share the single connection.
  return ComPtr<ICoorDisp>(MakeCounted<coord::EmbeddedCoordinator>(path, true, "zid_reader"));
}

}  // namespace zid
