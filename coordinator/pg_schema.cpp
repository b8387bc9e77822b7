/*
 * Builds the PostgreSQL side of our schema: the base objects (schema zid, citext and the version
 * table), the functions and citext comparison operators of version 1, and a token-level rewrite of
 * SQLite DDL into PostgreSQL types. ExecSchema runs these steps in order: the base, then one
 * varchar domain for each distinct size the rewrite reports, then the rewritten DDL, then select
 * grants on the new non-private tables. GrantReader later brings the reader role's privileges into
 * line under an advisory lock. StoredSchemaVersion and MarkSchema read and write the version row
 * of app 'ZIDC'.
 */
#include "coordinator/pg_schema.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "coordinator/pg_db.h"
#include "coordinator/private_tables.h"
#include "coordinator/sql_tokens.h"
#include "protocol/sql_text.h"

namespace zid::coord {
namespace {

// The schema, citext in it and the version table. The reader role is the administrator's to
// make (docs/server.md); the grants follow it (GrantReader).
constexpr const char* kBase = R"sql(
create schema if not exists zid;
create extension if not exists citext with schema zid;
create table if not exists zid.tbzidversion(f_app text primary key, f_version integer not null);
)sql";

// Folds bytes to lower case, casting through unsigned char so bytes above 127 stay valid input to
// std::tolower. The result matches how PostgreSQL folds an unquoted identifier.
std::string LowerText(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// `sql` run only when the role `role` exists, as one statement.
std::string IfRoleExists(const std::string& role, const std::string& sql) {
  // The distinct dollar-quote tag $zid$ lets `sql` itself contain $$ bodies; the role name goes in
  // as a quoted literal.
  return "do $zid$ begin if exists (select from pg_roles where rolname = " + SqlQuoted(role) +
         ") then " + sql + " end if; end $zid$";
}

// The private tables as an SQL array of texts.
std::string PrivateTableArray() {
  std::string out;
  for (std::string_view t : kPrivateTables)
    out += (out.empty() ? "" : ", ") + SqlQuoted(std::string(t));
  // The cast gives an empty list a type: with no private tables the result is array[]::text[],
  // which PostgreSQL cannot type without it.
  return "array[" + out + "]::text[]";
}

// len ignores trailing spaces only. zid_left refuses a negative count and clamps a bigint count to
// the integer range before the cast. round goes through numeric because PostgreSQL has no
// round(double precision, integer).
constexpr const char* kFunctions = R"sql(
create or replace function zid.len(text) returns integer language sql immutable strict
  parallel safe as $$ select length(rtrim($1, ' ')) $$;
create or replace function zid.zid_left(text, bigint) returns text language plpgsql immutable
  strict parallel safe as $$
begin
  if $2 < 0 then raise exception 'left: 长度不能为负数'; end if;
  return left($1, least($2, 2147483647)::integer);
end $$;
create or replace function zid.round(double precision, integer) returns double precision
  language sql immutable strict parallel safe as $$ select round($1::numeric, $2)::double precision $$;
)sql";

// One comparison operator between citext and `other`, both ways round.
std::string Comparison(const char* op, const char* name, const char* negator, const char* flip,
                       const char* other, const char* otherCast) {
  // For example, name "eq" with other "num" gives zid.zid_ci_eq_num(citext, numeric) and
  // zid.zid_num_eq_ci(numeric, citext).
  const std::string fn = std::string("zid.zid_ci_") + name + "_" + other;
  const std::string rfn = std::string("zid.zid_") + other + "_" + name + "_ci";
  const std::string otherType = std::string(other) == "num" ? "numeric" : "text";
  // Only = and <> have their own estimators; all four ordering operators share the scalar
  // less-than ones.
  const char* sel = std::string(op) == "="    ? "eqsel"
                    : std::string(op) == "<>" ? "neqsel"
                                              : "scalarltsel";
  const char* join = std::string(op) == "="    ? "eqjoinsel"
                     : std::string(op) == "<>" ? "neqjoinsel"
                                               : "scalarltjoinsel";
  std::string s;
  // Each function casts the non-citext side with `otherCast` and calls citext's own comparison, so
  // letter case is ignored. A numeric goes to text first, so 5 and '5' compare equal as text.
  s += "create function " + fn + "(zid.citext, " + otherType +
       ") returns boolean language sql immutable strict parallel safe as $$ select zid.citext_" +
       name + "($1, $2" + otherCast + ") $$;\n";
  s += "create function " + rfn + "(" + otherType +
       ", zid.citext) returns boolean language sql immutable strict parallel safe as $$ select "
       "zid.citext_" +
       name + "($1" + otherCast + ", $2) $$;\n";
  // The commutator swaps the argument types, for example < on (citext, numeric) pairs with > on
  // (numeric, citext). PostgreSQL accepts a commutator or negator that a later statement of the
  // script creates.
  s += std::string("create operator zid.") + op +
       " (leftarg = zid.citext, rightarg = " + otherType + ", function = " + fn +
       ", commutator = operator(zid." + flip + "), negator = operator(zid." + negator +
       "), restrict = " + sel + ", join = " + join + ");\n";
  s += std::string("create operator zid.") + op + " (leftarg = " + otherType +
       ", rightarg = zid.citext, function = " + rfn + ", commutator = operator(zid." + flip +
       "), negator = operator(zid." + negator + "), restrict = " + sel + ", join = " + join +
       ");\n";
  return s;
}

}  // namespace

const std::string& PostgresVersion1() {
  // The function-local static builds the script once on first use; later calls return the same
  // string.
  static const std::string sql = [] {
    std::string s = kFunctions;
    struct Op {
      const char *op, *name, *negator, *flip;
    };
    // Each entry holds the symbol, the citext function suffix, the negator and the commutator. Six
    // entries against two other types, both ways round, make 24 operators.
    constexpr Op kOps[] = {{"=", "eq", "<>", "="}, {"<>", "ne", "=", "<>"},
                           {"<", "lt", ">=", ">"}, {"<=", "le", ">", ">="},
                           {">", "gt", "<=", "<"}, {">=", "ge", "<", "<="}};
    for (const Op& o : kOps) {
      s += Comparison(o.op, o.name, o.negator, o.flip, "num", "::text::zid.citext");
      s += Comparison(o.op, o.name, o.negator, o.flip, "text", "::zid.citext");
    }
    return s;
  }();
  return sql;
}

std::string TranslateDdl(std::string_view ddl, std::vector<int>& sizes,
                         std::vector<std::string>& tables) {
  // Whitespace tokens are skipped only when matching patterns. Every token no rule rewrites,
  // spaces included, is copied as written, so the layout survives.
  std::vector<Token> t = Tokenize(ddl, SqlEngine::kSqlite);
  auto next = [&](size_t i) {
    ++i;
    while (i < t.size() && t[i].kind == Tok::Space) ++i;
    return i;
  };
  auto is = [&](size_t i, std::string_view w) { return i < t.size() && IsWord(t[i], w); };
  auto punct = [&](size_t i, std::string_view p) { return i < t.size() && t[i].text == p; };
  std::string out;
  for (size_t i = 0; i < t.size(); ++i) {
    if (is(i, "create") && is(next(i), "table")) {
      size_t n = next(next(i));
      // Steps over "if not exists" and lands on the table name.
      if (is(n, "if")) n = next(next(next(n)));  // if not exists
      if (n < t.size()) tables.push_back(t[n].text);
    }
    // Example: VARCHAR(20) COLLATE NOCASE becomes zid.zid_vc20 and adds 20 to `sizes`. A varchar
    // without COLLATE NOCASE is copied unchanged, and a size that is not a number makes std::stoi
    // throw.
    if (is(i, "varchar") && punct(next(i), "(")) {
      const size_t size = next(next(i)), close = next(size), collate = next(close),
                   nocase = next(collate);
      if (punct(close, ")") && is(collate, "collate") && is(nocase, "nocase")) {
        const int n = std::stoi(t[size].text);
        sizes.push_back(n);
        out += "zid.zid_vc" + std::to_string(n);
        i = nocase;
        continue;
      }
    }
    // Jumps to the nocase token, and the loop's increment moves past it; the spaces inside the
    // matched words are dropped.
    if (is(i, "text") && is(next(i), "collate") && is(next(next(i)), "nocase")) {
      out += "zid.citext collate \"C\"";
      i = next(next(i));
      continue;
    }
    // The identity numbers rows inserted without this column, as SQLite does for an INTEGER
    // PRIMARY KEY. "By default" still accepts explicit values.
    if (is(i, "integer") && is(next(i), "primary") && is(next(next(i)), "key")) {
      out += "bigint generated by default as identity primary key";
      i = next(next(i));
      continue;
    }
    if (is(i, "integer")) {
      out += "bigint";
      continue;
    }
    if (is(i, "real")) {
      out += "double precision";
      continue;
    }
    out += t[i].text;
  }
  return out;
}

// Checks for the table before reading it, so a fresh database yields 0 instead of an error. The
// boolean comes back as the text "t".
int PgDb::StoredSchemaVersion() {
  Statement exists = Prepare("select to_regclass('zid.tbzidversion') is not null");
  if (!exists.Step() || exists.TextView(0) != "t") return 0;
  Statement s = Prepare("select f_version from zid.tbzidversion where f_app='ZIDC'");
  return s.Step() ? static_cast<int>(s.Int(0)) : 0;
}

// True when schema zid holds any table besides the version table.
bool PgDb::HasForeignTables() {
  Statement s = Prepare(
      "select 1 from pg_tables where schemaname='zid' and tablename<>'tbzidversion' limit 1");
  return s.Step();
}

void PgDb::ExecSchema(std::string_view ddl) {
  // The base goes first because the domains and the translated DDL need citext in schema zid.
  Exec(kBase);
  std::vector<int> sizes;
  std::vector<std::string> tables;
  const std::string sql = TranslateDdl(ddl, sizes, tables);
  // Sorting and removing repeats leaves one domain per size. The to_regtype test lets a rerun skip
  // domains that already exist.
  std::sort(sizes.begin(), sizes.end());
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  std::string domains;
  for (int n : sizes) {
    const std::string name = "zid.zid_vc" + std::to_string(n);
    domains += "if to_regtype('" + name + "') is null then create domain " + name +
               " as zid.citext collate \"C\"; end if;\n";
  }
  if (!domains.empty()) Exec("do $$ begin\n" + domains + "end $$");
  Exec(sql);
  std::string grants;
  // Names are lowered to match PostgreSQL's folding of the unquoted names in the DDL. No grants
  // are made when the role does not exist.
  for (const std::string& table : tables)
    if (!IsPrivateTable(table))
      grants += "execute format('grant select on zid.%I to %I', " + SqlQuoted(LowerText(table)) +
                ", " + SqlQuoted(readerRole_) + "); ";
  if (!grants.empty()) Exec(IfRoleExists(readerRole_, grants));
  // Drops what was cached about our tables and declared columns, since the new DDL may change
  // both.
  ourTables_.clear();
  declared_.clear();
}

void PgDb::GrantReader() {
  // Every table of ours but the private ones, our functions, and nothing else. A database
  // whose owner we are also stops lending PUBLIC temporary tables. Granting rewrites the
  // catalog rows even when nothing changes, so servers that open together would collide:
  // only what is missing is granted, one process at a time.
  Exec("do $zid$ declare r text := " + SqlQuoted(readerRole_) +
       "; p text[] := " + PrivateTableArray() +
       "; t text; owner boolean := pg_has_role((select datdba from pg_database where datname = "
       "current_database()), 'member'); begin "
       "if exists (select from pg_roles where rolname = r) and (not has_schema_privilege(r, "
       "'zid', 'usage') or exists (select from pg_class where relnamespace = 'zid'::regnamespace "
       "and relkind in ('r', 'p', 'v') and has_table_privilege(r, oid, 'select') = (relname = "
       "any(p))) "
       "or exists (select from pg_proc where pronamespace = 'zid'::regnamespace and not "
       "has_function_privilege(r, oid, 'execute'))) or (owner and "
       "has_database_privilege('public', current_database(), 'temporary')) then "
       "perform pg_advisory_xact_lock(1514751043, 2); "
       "if exists (select from pg_roles where rolname = r) then "
       "execute format('grant usage on schema zid to %I', r); "
       "execute format('grant select on all tables in schema zid to %I', r); "
       "execute format('grant execute on all functions in schema zid to %I', r); "
       "foreach t in array p loop if to_regclass(format('zid.%I', t)) is not null then "
       "execute format('revoke all on zid.%I from %I', t, r); end if; end loop; end if; "
       "if owner then execute format('revoke temporary on database %I from public', "
       "current_database()); end if; end if; end $zid$");
}

void PgDb::MarkSchema(int version) {
  // The upsert both writes the first version and replaces a later one.
  Exec("insert into zid.tbzidversion(f_app, f_version) values('ZIDC', " + std::to_string(version) +
       ") on conflict(f_app) do update set f_version=excluded.f_version");
}

}  // namespace zid::coord
