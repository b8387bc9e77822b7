/*
 * Checks the reader role at startup. Over a connection built from the url, one catalog query
 * returns nine facts about the role. Each bad fact adds a phrase to a list, and a non-empty list
 * raises a single Error joining them all. Only after that does the code open a connection as the
 * reader itself.
 */
#include "coordinator/pg_reader_check.h"

#include <string_view>
#include <vector>

#include "coordinator/pg_db.h"
#include "coordinator/private_tables.h"
#include "platform/errors.h"
#include "protocol/sql_text.h"

namespace zid::coord {
namespace {

// Functions PostgreSQL grants to PUBLIC that must not be the reader's (docs/server.md revokes
// them from PUBLIC in the pricing database).
constexpr std::string_view kOutsideFunctions[] = {
    "set_config",
    "pg_advisory_lock",
    "pg_advisory_xact_lock",
    "pg_try_advisory_lock",
    "pg_terminate_backend",
    "pg_cancel_backend",
    "query_to_xml",
    "table_to_xml",
    "ts_stat",
    "lo_import",
    "lo_export",
    "lo_create",
    "pg_read_file",
    "pg_ls_dir",
    "pg_sleep",
    "pg_notify",
    "txid_current",
    "pg_current_xact_id",
    "nextval",
    "setval",
};

// Spells names as a SQL text array: two names give array[q1, q2]::text[], with each q as SqlQuoted
// spells it, and no names give array[]::text[].
std::string TextArray(const auto& names) {
  std::string out;
  for (std::string_view n : names) out += (out.empty() ? "" : ", ") + SqlQuoted(n);
  return "array[" + out + "]::text[]";
}

}  // namespace

void CheckPostgresReader(const std::string& url, const std::string& reader) {
  PgDb owner(url);
  // Columns 0 to 8 match the reads below. Column 3 is true when the role is the connection's user,
  // a member of that user, or a member of the owner of schema zid; coalesce turns the NULL from a
  // missing schema into false. Columns 4 to 6 are comma lists that are empty when nothing matches,
  // and a private table absent from zid gives NULL from to_regclass, so it is not listed.
  Statement s = owner.Prepare(
      "select r.rolsuper, r.rolcreaterole, r.rolbypassrls, "
      "r.rolname = current_user or pg_has_role(r.oid, current_user, 'member') or "
      "coalesce(pg_has_role(r.oid, (select nspowner from pg_namespace where nspname = 'zid'), "
      "'member'), false), "
      "coalesce((select string_agg(g.rolname, ', ' order by g.rolname) from pg_roles g where "
      "g.rolname like 'pg\\_%' and g.oid <> r.oid and pg_has_role(r.oid, g.oid, 'member')), ''), "
      "coalesce((select string_agg(t, ', ') from unnest(" +
      TextArray(kPrivateTables) +
      ") t where has_table_privilege(r.oid, to_regclass('zid.' || quote_ident(t)), 'select')), "
      "''), "
      "coalesce((select string_agg(distinct p.proname, ', ') from pg_proc p where "
      "p.pronamespace = 'pg_catalog'::regnamespace and p.proname = any(" +
      TextArray(kOutsideFunctions) +
      ") and has_function_privilege(r.oid, p.oid, 'execute')), ''), "
      "has_database_privilege(r.oid, current_database(), 'temporary'), "
      "exists (select from pg_class where relowner = r.oid) or exists (select from "
      "pg_namespace where nspowner = r.oid) or exists (select from pg_proc where proowner = "
      "r.oid) "
      "from pg_roles r where r.rolname = ?");
  s.Bind(1, reader);
  const std::string head = "PostgreSQL 的只读角色 " + reader + " ";
  if (!s.Step()) throw Error(head + "不存在，请按 docs/server.md 创建它");
  std::vector<std::string> faults;
  // Boolean columns arrive as the text 't' or 'f'.
  auto yes = [&](int col) { return s.TextView(col) == "t"; };
  if (yes(0)) faults.push_back("是超级用户");
  if (yes(1)) faults.push_back("能创建角色（CREATEROLE）");
  if (yes(2)) faults.push_back("能绕过行安全策略（BYPASSRLS）");
  if (yes(3)) faults.push_back("是数据库的属主角色或其成员");
  if (!s.TextView(4).empty()) faults.push_back("是预定义角色 " + s.Text(4) + " 的成员");
  if (!s.TextView(5).empty()) faults.push_back("能读取 " + s.Text(5));
  if (!s.TextView(6).empty()) faults.push_back("能执行函数 " + s.Text(6));
  if (yes(7)) faults.push_back("能建临时表");
  if (yes(8)) faults.push_back("拥有数据库对象");
  s.Reset();
  if (!faults.empty()) {
    std::string all;
    for (const std::string& f : faults) all += (all.empty() ? "" : "；") + f;
    throw Error(head + "权限过大：" + all + "。服务器不启动；请按 docs/server.md 设置角色和权限");
  }
  // Nothing is kept from this connection; constructing it shows that the role can log in.
  PgDb(url, PgDb::AsReader{reader});  // it must be able to log in
}

}  // namespace zid::coord
