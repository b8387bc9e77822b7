// The functions a client statement on PostgreSQL may call. One line each; keep them sorted.

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

#include "coordinator/pg_guard.h"
#include "coordinator/sql_dialect.h"

namespace zid::coord {
namespace {

// Sorted, lower case: ordinary number, text, date, aggregate, window and JSON functions and
// ours. Not on it: whatever reads files or settings, sleeps, writes (sequences, large
// objects), runs SQL given as text, or reaches other servers.
constexpr std::string_view kAllowedFunctions[] = {
    "abs",
    "acos",
    "age",
    "array_agg",
    "array_length",
    "array_position",
    "array_to_string",
    "ascii",
    "asin",
    "atan",
    "atan2",
    "avg",
    "bit_length",
    "bool_and",
    "bool_or",
    "btrim",
    "cardinality",
    "cbrt",
    "ceil",
    "ceiling",
    "char_length",
    "character_length",
    "chr",
    "concat",
    "concat_ws",
    "cos",
    "cot",
    "count",
    "cume_dist",
    "date_part",
    "date_trunc",
    "decode",
    "degrees",
    "dense_rank",
    "div",
    "encode",
    "every",
    "exp",
    "first_value",
    "floor",
    "format",
    "gcd",
    "generate_series",
    "initcap",
    "isfinite",
    "json_agg",
    "json_array_length",
    "json_build_array",
    "json_build_object",
    "json_extract_path_text",
    "json_object_agg",
    "jsonb_agg",
    "jsonb_build_array",
    "jsonb_build_object",
    "jsonb_extract_path_text",
    "lag",
    "last_value",
    "lcm",
    "lead",
    "left",
    "len",
    "length",
    "ln",
    "log",
    "log10",
    "lower",
    "lpad",
    "ltrim",
    "make_date",
    "make_time",
    "max",
    "md5",
    "min",
    "mod",
    "now",
    "nth_value",
    "ntile",
    "num_nonnulls",
    "num_nulls",
    "octet_length",
    "percent_rank",
    "percentile_cont",
    "percentile_disc",
    "pi",
    "power",
    "quote_ident",
    "quote_literal",
    "quote_nullable",
    "radians",
    "random",
    "rank",
    "regexp_match",
    "regexp_matches",
    "regexp_replace",
    "regexp_split_to_array",
    "repeat",
    "replace",
    "reverse",
    "right",
    "round",
    "row_number",
    "rpad",
    "rtrim",
    "scale",
    "sign",
    "sin",
    "split_part",
    "sqrt",
    "starts_with",
    "stddev",
    "stddev_pop",
    "stddev_samp",
    "string_agg",
    "string_to_array",
    "strpos",
    "substr",
    "sum",
    "tan",
    "to_char",
    "to_date",
    "to_hex",
    "to_json",
    "to_number",
    "to_timestamp",
    "translate",
    "trunc",
    "unnest",
    "upper",
    "var_pop",
    "var_samp",
    "variance",
    "width_bucket",
    "zid_left",
};
static_assert(std::is_sorted(std::begin(kAllowedFunctions), std::end(kAllowedFunctions)));

// Functions of pg_catalog that the grammar itself writes for its special forms (EXTRACT,
// TRIM, POSITION, SUBSTRING ... FROM, OVERLAY, AT TIME ZONE, OVERLAPS, LIKE ... ESCAPE,
// SIMILAR TO, NORMALIZE, COLLATION FOR), schema-qualified in the parse tree.
constexpr std::string_view kSyntaxFunctions[] = {
    "btrim",     "extract",        "is_normalized",     "like_escape",      "ltrim",
    "normalize", "overlaps",       "overlay",           "pg_collation_for", "position",
    "rtrim",     "similar_escape", "similar_to_escape", "substring",        "timezone",
    "xmlexists",
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

bool IsAllowedPostgresFunction(std::string_view name) {
  // The functions the dialect's rewriting calls (ours in schema zid, named without it here).
  if (IsDialectFunction(name, SqlEngine::kPostgres)) return true;
  const std::string key = Lower(name);
  return std::binary_search(std::begin(kAllowedFunctions), std::end(kAllowedFunctions),
                            std::string_view(key));
}

bool IsPostgresSyntaxFunction(std::string_view name) {
  return std::find(std::begin(kSyntaxFunctions), std::end(kSyntaxFunctions), Lower(name)) !=
         std::end(kSyntaxFunctions);
}

}  // namespace zid::coord
