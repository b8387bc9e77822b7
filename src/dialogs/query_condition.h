#pragma once
// The condition list of the query-condition builder and the SQL search condition it
// stands for. A list alternates condition rows and relation rows ("并且" / "或者").

#include <string>
#include <string_view>
#include <vector>

namespace zid {

struct QueryField {
  std::string label;  // shown to the user
  std::string name;   // written into the condition, may carry a table alias ("s.f_spbm")
  bool isString = true;
  bool visible = true;
};

struct QueryCondition {
  std::string fieldLabel;
  std::string factor;  // comparison caption, "等于" ...
  std::string value;
  std::string relation;  // non-empty: this is a relation row
  bool IsRelation() const { return !relation.empty(); }
  bool operator==(const QueryCondition&) const = default;
};

using QueryConditionList = std::vector<QueryCondition>;

inline constexpr std::string_view kRelationAnd = "并且";
inline constexpr std::string_view kRelationOr = "或者";

// The nine comparison captions in list order.
const std::vector<std::string>& QueryFactorCaptions();

// The condition text of a list. Values are written with single quotes doubled, so no value
// can end its literal early; a value that is not a number is quoted also for a non-text
// field. A value holding ";" or "|" is a list: "a|b" parts give ranges (joined with
// " And "), single parts give equalities joined with " Or " inside their own brackets.
std::string BuildConditionText(const QueryConditionList& list,
                               const std::vector<QueryField>& fields);

}  // namespace zid
