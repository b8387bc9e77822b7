// The checks of a scenario. Each counts as passed or failed; a failed check does not stop
// the scenario. Only a check that cannot be made at all (no window, no such control) stops.

#include <array>

#include "platform/data_grid.h"
#include "platform/data_packet.h"
#include "platform/ini_file.h"
#include "platform/lists.h"
#include "platform/string_grid.h"
#include "script/scenario_grammar.h"
#include "script/scenario_run.h"

namespace zid::script {
namespace {

// A query's rows as one text: rows joined by "\n", fields by "\t".
std::string PacketText(const DataPacket& packet) {
  // Example: two rows of two fields give "a\tb\nc\td", with no trailing newline. A packet with no
  // rows gives an empty text.
  std::string out;
  for (size_t r = 0; r < packet.RowCount(); ++r) {
    if (r > 0) out += '\n';
    for (int f = 0; f < packet.FieldCount(); ++f) {
      if (f > 0) out += '\t';
      out += packet.AsText(r, f);
    }
  }
  return out;
}

std::string ReplyText(const Variant& reply) {
  if (!reply.IsArray()) return reply.AsText();
  std::string out;
  // Array items are joined by single spaces; a reply that is not an array is just its own text.
  for (const Variant& v : reply.Array().items) out += (out.empty() ? "" : " ") + v.AsText();
  return out;
}

}  // namespace

void ScenarioRun::Expect(const Command& c, Form* scope) {
  // A property reference comes first. Report references need no window; every other check except
  // the ones below cell needs none either.
  if (const auto ref = SplitPropertyRef(c.args[0])) {
    if (IsReportRef(*ref)) return ExpectReport(c, ref->property);
    if (Form* form = Scope(scope, c.line)) ExpectProperty(c, *form);
    return;
  }
  const std::string& what = c.args[0].text;
  if (what == "cell") {
    if (Form* form = Scope(scope, c.line)) ExpectCell(c, *form);
  } else if (what == "message") {
    ExpectMessage(c);
  } else if (what == "no-message") {
    ExpectNoMessage(c);
  } else if (what == "query") {
    ExpectQuery(c);
  } else if (what == "closed") {
    ExpectClosed(c);
  } else if (what == "progress") {
    ExpectProgress(c);
  } else if (what == "beeps") {
    const std::string actual = std::to_string(ui_.Beeps());
    // The beep count is compared as decimal text, so "03" never matches 3.
    Verify(c.line, actual == c.args[1].text, Quote(c.args[1].text) + " beeps", Quote(actual));
  } else if (what == "setting") {
    ExpectSetting(c);
  }
}

void ScenarioRun::ExpectProperty(const Command& c, Form& form) {
  // Expect already checked that this argument splits, so the result is dereferenced directly.
  const PropertyRef ref = *SplitPropertyRef(c.args[0]);
  const auto t = Find(form, ref.name, c.line);
  if (!t) return;
  const std::string label = NameText(ref.name) + "." + ref.property;
  const auto value = ReadProperty(*t, ref.property);
  // A property the target lacks stops the scenario instead of failing one check.
  if (!value) return Stop(c.line, label, Describe(*t->component) + " has no " + ref.property);
  const std::string& expected = c.args[1].text;
  Verify(c.line, *value == expected, label + " " + Quote(expected), Quote(*value));
}

void ScenarioRun::ExpectReport(const Command& c, const std::string& property) {
  const std::string& expected = c.args[1].text;
  const std::string label = "report." + property + " " + Quote(expected);
  const auto& reports = ui_.Reports();
  // count works even with no reports; every other property reads only the last report made.
  if (property == "count")
    return Verify(c.line, std::to_string(reports.size()) == expected, label,
                  Quote(std::to_string(reports.size())));
  if (reports.empty()) return Verify(c.line, false, label, "no report was printed or previewed");
  const ScriptedUi::MadeReport& made = reports.back();
  std::string value;
  if (property == "title") {
    value = made.report.Variable("Title");
  } else if (property == "pages") {
    value = std::to_string(made.pages);
  } else if (property == "rows") {
    value = std::to_string(made.report.rows.size());
  } else {
    // Any property other than title, pages and rows reads whether the report was printed.
    value = made.printed ? "true" : "false";
  }
  Verify(c.line, value == expected, label, Quote(value));
}

void ScenarioRun::ExpectCell(const Command& c, Form& form) {
  const auto t = Find(form, c.args[1], c.line);
  if (!t) return;
  const int row = *ParseCount(c.args[2].text);
  const std::string& colText = c.args[3].text;
  const auto col = ParseCount(colText);
  const std::string label =
      "cell " + NameText(c.args[1]) + " " + std::to_string(row) + " " + colText;
  std::optional<std::string> value;
  std::string outside;
  if (auto* grid = dynamic_cast<StringGrid*>(t->component)) {
    // Out of range leaves value empty, and outside explains why in the failure line.
    if (col && *col < grid->ColCount() && row < grid->RowCount()) {
      value = grid->Cell(*col, row);
    } else {
      outside = std::to_string(grid->RowCount()) + " rows x " + std::to_string(grid->ColCount()) +
                " cols";
    }
  } else if (auto* data = dynamic_cast<DataGrid*>(t->component)) {
    // Data grid columns by index or by field name.
    const int index = col ? *col : data->FindColumn(colText);
    // A negative index from the name lookup counts as outside.
    if (index >= 0 && index < data->ColumnCount() && row < data->RowCount()) {
      value = data->CellText(row, index);
    } else {
      outside = std::to_string(data->RowCount()) + " rows, no column " + colText;
    }
  } else if (auto* list = dynamic_cast<ListView*>(t->component)) {
    // A list view takes only numeric columns. Only the row is range-checked here.
    if (col && row < list->Count()) {
      value = list->CellText(row, *col);
    } else {
      outside = std::to_string(list->Count()) + " items";
    }
  } else {
    return Stop(c.line, label, Describe(*t->component) + " is not a grid");
  }
  const std::string& expected = c.args[4].text;
  // An empty value never equals the expected text, so a cell outside the grid always fails.
  Verify(c.line, value == expected, label + " " + Quote(expected),
         value ? Quote(*value) : "outside the grid (" + outside + ")");
}

void ScenarioRun::ExpectMessage(const Command& c) {
  const std::string& text = c.args[1].text;
  // Four arguments mean the caption was given too and must match as well.
  const bool withCaption = c.args.size() == 4;
  std::string expected = "message " + Quote(text);
  if (withCaption) expected += " caption " + Quote(c.args[3].text);
  const auto& shown = ui_.Shown();
  // checkedMessages_ is a cursor into the messages shown so far. Each message check takes the next
  // unchecked one, in the order shown. Example: three shown and two checks, and the third check
  // sees the third message.
  if (checkedMessages_ >= shown.size()) return Verify(c.line, false, expected, "no message");
  const MessageBoxRequest& box = shown[checkedMessages_++];
  const bool ok = box.text == text && (!withCaption || box.caption == c.args[3].text);
  Verify(c.line, ok, expected, "message " + Quote(box.text) + " caption " + Quote(box.caption));
}

void ScenarioRun::ExpectNoMessage(const Command& c) {
  const auto& shown = ui_.Shown();
  // Marks every message shown so far as checked, even when the check fails. Example: 5 shown and 3
  // checked gives one message and "1 more".
  const size_t unchecked = shown.size() - checkedMessages_;
  std::string actual;
  if (unchecked > 0) {
    actual = "message " + Quote(shown[checkedMessages_].text);
    if (unchecked > 1) actual += " and " + std::to_string(unchecked - 1) + " more";
  }
  checkedMessages_ = shown.size();
  Verify(c.line, unchecked == 0, "no message", actual);
}

void ScenarioRun::ExpectQuery(const Command& c) {
  ComPtr<ICoorDisp> coordinator;
  // Having no database stops the scenario, but a query that fails only fails this check.
  try {
    coordinator = database_->Coordinator();
  } catch (const std::exception& e) {
    return Stop(c.line, "a database to query", e.what());
  }
  // The second slot is where the coordinator puts its reply.
  std::array<Variant, 2> args{Variant(c.args[1].text), Variant()};
  std::string actual;
  bool ok = false;
  try {
    ok = coordinator->Invoke(dispid::QueryData, args).AsBool();
    // A failed call reports the reply's text, and a packet becomes rows and fields. Any other
    // reply counts as a failure, showing its text.
    actual = !ok                  ? "the query failed: " + ReplyText(args[1])
             : args[1].IsPacket() ? PacketText(*args[1].Packet())
                                  : "no rows (" + args[1].AsText() + ")";
    ok = ok && args[1].IsPacket();
  } catch (const std::exception& e) {
    actual = std::string("the query failed: ") + e.what();
  }
  const std::string& expected = c.args[2].text;
  // On success the actual rows are quoted. A failure reason is shown as it is.
  Verify(c.line, ok && actual == expected, Quote(expected), ok ? Quote(actual) : actual);
}

void ScenarioRun::ExpectProgress(const Command& c) {
  const auto& shown = ui_.Progress();
  const std::string& expected = c.args[1].text;
  // Only the latest progress text is compared; earlier ones are ignored.
  Verify(c.line, !shown.empty() && shown.back().text == expected, "progress " + Quote(expected),
         shown.empty() ? "no progress was shown" : "progress " + Quote(shown.back().text));
}

void ScenarioRun::ExpectClosed(const Command& c) {
  // Pending host work runs first, so the window is looked up after it.
  host_.Pump();
  // No panel means no window was ever opened, which fails rather than counting as closed.
  if (!panel_) return Verify(c.line, false, "the window closed", "no window was opened");
  Form* w = Window();
  Verify(c.line, w == nullptr, "the window closed", w ? w->Name() + " still open" : "");
}

void ScenarioRun::ExpectSetting(const Command& c) {
  constexpr std::string_view kMissing = "\x01";
  const std::string value =
      IniFile(SettingsFile()).ReadString(c.args[1].text, c.args[2].text, kMissing);
  const std::string& expected = c.args[3].text;
  Verify(c.line, value == expected,
         "setting [" + c.args[1].text + "] " + c.args[2].text + "=" + Quote(expected),
         value == kMissing ? "missing" : Quote(value));
}

}  // namespace zid::script
