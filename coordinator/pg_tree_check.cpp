#include "coordinator/pg_tree_check.h"

#include <cctype>
#include <string>
#include <vector>

#include "coordinator/pg_guard.h"
#include "coordinator/pg_json.h"
#include "coordinator/pg_parse.h"
#include "coordinator/private_tables.h"
#include "coordinator/query_guard.h"
#include "platform/errors.h"

namespace zid::coord {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The parser's message in the words the server would have used for the user
// (pg_db.cpp turns those into SQLite's, so that both backends say the same).
std::string ParserText(const std::string& message) {
  constexpr std::string_view kNear = "syntax error at or near \"";
  if (message.starts_with("syntax error at end of input")) return "incomplete input";
  if (message.starts_with(kNear)) {
    const size_t end = message.rfind('"');
    return "near \"" + message.substr(kNear.size(), end - kNear.size()) + "\": syntax error";
  }
  return message;
}

// The names of a list of String nodes ("funcname", "names").
std::vector<std::string> Names(const JsonNode* list) {
  std::vector<std::string> out;
  if (!list) return out;
  for (const JsonNode& item : list->items) {
    const JsonNode* s = item.Find("String");
    const JsonNode* v = s ? s->Find("sval") : nullptr;
    out.push_back(v ? v->text : std::string());
  }
  return out;
}

std::string Member(const JsonNode& n, std::string_view key) {
  const JsonNode* m = n.Find(key);
  return m ? m->text : std::string();
}

void CheckFunction(const JsonNode& call) {
  const std::vector<std::string> name = Names(call.Find("funcname"));
  if (name.size() == 1 && IsAllowedPostgresFunction(name[0])) return;
  if (name.size() == 2) {
    const std::string schema = Lower(name[0]);
    if (schema == "zid") return;  // ours: plain SQL over the data
    if (schema == "pg_catalog" && IsPostgresSyntaxFunction(name[1])) return;
  }
  std::string shown;
  for (const std::string& part : name) shown += (shown.empty() ? "" : ".") + part;
  throw Error("查询中不能使用函数 " + shown);
}

void CheckRelation(const JsonNode& rel) {
  const std::string catalog = Member(rel, "catalogname");
  if (!catalog.empty()) throw Error("查询不能读取 " + Lower(catalog));
  const std::string schema = Lower(Member(rel, "schemaname"));
  if (!schema.empty() && schema != "zid") throw Error("查询不能读取 " + schema);
  // Without a schema the server looks in pg_catalog first, where every relation is pg_*.
  const std::string name = Lower(Member(rel, "relname"));
  if (name.starts_with("pg_") || IsPrivateTable(name)) throw Error("查询不能读取 " + name);
}

// One node of the tree: `type` is its kind ("SelectStmt", "FuncCall", ...).
void CheckNode(std::string_view type, const JsonNode& node) {
  if (type.ends_with("Stmt") && type != "SelectStmt") throw Error(kOnlyQueriesText);
  if (type == "SelectStmt" && (node.Find("intoClause") || node.Find("lockingClause")))
    throw Error(kOnlyQueriesText);
  if (type == "IntoClause" || type == "LockingClause") throw Error(kOnlyQueriesText);
  if (type == "FuncCall") CheckFunction(node);
  if (type == "RangeVar") CheckRelation(node);
}

// Node kinds are the members whose name starts with a capital ("A_Expr", "RangeVar"); field
// names start in lower case.
void Walk(const JsonNode& n) {
  for (const JsonNode& item : n.items) Walk(item);
  for (const auto& [key, value] : n.members) {
    if (!key.empty() && std::isupper(static_cast<unsigned char>(key[0])) &&
        value.kind == JsonNode::Kind::Object)
      CheckNode(key, value);
    Walk(value);
  }
}

}  // namespace

void CheckPostgresTree(std::string_view sql) {
  const PgParse parsed = ParsePostgres(sql);
  if (!parsed.ok) throw Error(ParserText(parsed.message));
  const JsonNode doc = ParseJson(parsed.tree);
  const JsonNode* stmts = doc.Find("stmts");
  if (!stmts || stmts->items.empty()) throw Error("查询语句为空");
  if (stmts->items.size() > 1) throw Error("一次只能执行一条查询语句");
  const JsonNode* stmt = stmts->items[0].Find("stmt");
  if (!stmt || stmt->members.size() != 1 || stmt->members[0].first != "SelectStmt")
    throw Error(kOnlyQueriesText);
  Walk(*stmt);
}

}  // namespace zid::coord
