/*
 * Turns a builder condition list into SQL search text. Relation rows become " And " or " OR ".
 * Each condition row is resolved to a field and written as one comparison, whose operator and
 * value form come from the Factors table. When the row's value holds ";" or "|", it is written
 * instead as a bracketed block of comma-separated ranges and equalities.
 */
#include "dialogs/query_condition.h"

#include "platform/number_text.h"
#include "protocol/sql_text.h"

namespace zid {
namespace {

struct Factor {
  std::string caption;
  std::string op;
  enum Form { Compare, Contains, StartsWith } form;
};

const std::vector<Factor>& Factors() {
  static const std::vector<Factor> factors = {
      {"等于", " = ", Factor::Compare},         {"大于", " > ", Factor::Compare},
      {"大于等于", " >= ", Factor::Compare},    {"小于", " < ", Factor::Compare},
      {"小于等于", " <= ", Factor::Compare},    {"不等于", " <> ", Factor::Compare},
      {"部分等于", " LIKE ", Factor::Contains}, {"部分不等于", " NOT LIKE ", Factor::Contains},
      {"左等于", " LIKE ", Factor::StartsWith}};
  return factors;
}

const QueryField* FieldOf(const std::vector<QueryField>& fields, std::string_view label) {
  for (const auto& f : fields) {
    if (f.label == label) return &f;
  }
  // An unknown label falls back to the first field. The result is null only when there are no
  // fields.
  return fields.empty() ? nullptr : &fields.front();
}

std::string SimpleCondition(const QueryField& field, const QueryCondition& row) {
  // An unknown factor caption writes " = ".
  const Factor* factor = &Factors().front();
  for (const auto& f : Factors()) {
    if (f.caption == row.factor) factor = &f;
  }
  std::string value;
  switch (factor->form) {
    case Factor::Contains: value = SqlQuoted("%" + row.value + "%"); break;
    case Factor::StartsWith: value = SqlQuoted(row.value + "%"); break;
    default: {
      double number = 0;
      // Example: a non-text field f with value "12.5" and factor "大于" gives "( f > 12.5 )". A
      // value that does not parse goes through SqlQuoted.
      const bool bare = !field.isString && TryParseFloat(row.value, number);
      value = bare ? row.value : SqlQuoted(row.value);
    }
  }
  return "( " + field.name + factor->op + value + " )";
}

std::string ListCondition(const QueryField& field, std::string_view value) {
  // Starting from "1=1" lets every later part attach with " And ". Example: "a|b,c" gives "( 1=1
  // And f Between A And B And ( f = C ) )", where A, B and C are the SqlQuoted forms.
  std::string text = "( 1=1 ";
  std::string singles;
  size_t start = 0;
  for (;;) {
    // Parts are split on commas. Text after a second "|" in a part is ignored, so "a|b|c" gives
    // the range a to b.
    const size_t comma = value.find(',', start);
    const std::string_view part = value.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    const size_t bar = part.find('|');
    if (bar != std::string_view::npos) {
      const size_t next = part.find('|', bar + 1);
      const std::string_view a = part.substr(0, bar);
      const std::string_view b = part.substr(
          bar + 1, next == std::string_view::npos ? std::string_view::npos : next - bar - 1);
      text += " And " + field.name + " Between " + SqlQuoted(a) + " And " + SqlQuoted(b);
    } else {
      singles += (singles.empty() ? "" : " Or ") + field.name + " = " + SqlQuoted(part);
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // Single values narrow the rows to those equal to one of them, never widen them to all.
  if (!singles.empty()) text += " And ( " + singles + " )";
  return text + " )";
}

}  // namespace

const std::vector<std::string>& QueryFactorCaptions() {
  static const std::vector<std::string> captions = [] {
    std::vector<std::string> out;
    for (const auto& f : Factors()) out.push_back(f.caption);
    return out;
  }();
  return captions;
}

std::string BuildConditionText(const QueryConditionList& list,
                               const std::vector<QueryField>& fields) {
  std::string text;
  for (const auto& row : list) {
    if (row.IsRelation()) {
      // Any relation other than "并且" is written as OR.
      text += row.relation == kRelationAnd ? " And " : " OR ";
      continue;
    }
    const QueryField* field = FieldOf(fields, row.fieldLabel);
    // This happens only when there are no fields at all.
    if (!field) continue;
    const bool isList = row.value.find_first_of(";|") != std::string::npos;
    text += isList ? ListCondition(*field, row.value) : SimpleCondition(*field, row);
  }
  return text;
}

}  // namespace zid
