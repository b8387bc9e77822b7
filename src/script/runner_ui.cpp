/*
 * Holds the scenario's scripted answers, each tagged with the line that queued it, and hands one
 * to ScriptedUi only when the matching box, form or dialog appears. Message answers are picked by
 * text part, modal actions by exact form name, and file, input and choice texts are given oldest
 * first. Whatever is still queued at the end becomes an Unused entry. An answer naming a button
 * the box lacks becomes a Mismatch.
 */
#include "script/runner_ui.h"

#include <algorithm>

#include "platform/form.h"

namespace zid::script {
namespace {

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

std::string TextOr(const std::optional<std::string>& value, const std::string& what) {
  return value ? what + " answered " + Quoted(*value) : what + " cancelled";
}

// The answers the user can give the box: its buttons, and for flat boxes Enter and Esc.
std::vector<MsgAnswer> Offered(const MessageBoxRequest& r) {
  switch (r.buttons) {
    case MsgButtons::Ok: return {MsgAnswer::Ok};
    case MsgButtons::OkCancel: return {MsgAnswer::Ok, MsgAnswer::Cancel};
    case MsgButtons::YesNo: return {MsgAnswer::Yes, MsgAnswer::No};
    case MsgButtons::YesNoCancel: return {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
    case MsgButtons::RetryCancel: return {MsgAnswer::Retry, MsgAnswer::Cancel};
    case MsgButtons::Custom: break;
  }
  std::vector<MsgAnswer> out;
  for (const auto& b : r.customButtons) out.push_back(b.answer);
  for (const MsgAnswer a : {r.enterAnswer, r.escapeAnswer}) out.push_back(a);
  std::erase(out, MsgAnswer::None);
  return out;
}

const char* AnswerName(MsgAnswer a) {
  switch (a) {
    case MsgAnswer::None: return "none";
    case MsgAnswer::Ok: return "OK";
    case MsgAnswer::Cancel: return "Cancel";
    case MsgAnswer::Yes: return "Yes";
    case MsgAnswer::No: return "No";
    case MsgAnswer::Retry: return "Retry";
    case MsgAnswer::Abort: return "Abort";
    case MsgAnswer::Ignore: return "Ignore";
    case MsgAnswer::All: return "All";
  }
  return "?";
}

}  // namespace

void RunnerUi::AddAnswer(int line, std::string textPart, MsgAnswer answer) {
  answers_.push_back({line, {std::move(textPart), answer}});
}

void RunnerUi::AddKeyAnswer(int line, std::string textPart, KeyCode key) {
  answers_.push_back({line, {std::move(textPart), MsgAnswer::None, key}});
}

void RunnerUi::AddModal(int line, std::string formName, ModalAction action) {
  modals_.push_back({line, {std::move(formName), std::move(action)}});
}

void RunnerUi::AddFile(int line, std::optional<std::string> path) {
  files_.push_back({line, std::move(path)});
}

void RunnerUi::AddInput(int line, std::optional<std::string> value) {
  inputs_.push_back({line, std::move(value)});
}

void RunnerUi::AddChoice(int line, std::optional<std::string> item) {
  choices_.push_back({line, std::move(item)});
}

void RunnerUi::AddWait(int line, std::string description, std::function<void()> action) {
  // The iterator returned by insert stays valid while other entries come and go, because this is a
  // std::list; that lets the callback later erase exactly its own entry.
  const auto it = waits_.insert(waits_.end(), {line, std::move(description)});
  OnWait([this, it, action = std::move(action)] {
    waits_.erase(it);
    action();
  });
}

// Entries still on any list were never used. The stable sort orders them by line, and entries
// sharing a line keep the kind order of the loops below.
std::vector<RunnerUi::Unused> RunnerUi::UnusedAnswers() const {
  std::vector<Unused> out;
  for (const auto& a : answers_)
    out.push_back({a.line, "a message box containing " + Quoted(a.value.textPart)});
  for (const auto& m : modals_) out.push_back({m.line, m.value.formName + " shown modally"});
  for (const auto& f : files_) out.push_back({f.line, TextOr(f.value, "a file dialog")});
  for (const auto& i : inputs_) out.push_back({i.line, TextOr(i.value, "an input box")});
  for (const auto& c : choices_) out.push_back({c.line, TextOr(c.value, "a choice box")});
  for (const auto& w : waits_) out.push_back({w.line, w.value});
  std::stable_sort(out.begin(), out.end(),
                   [](const Unused& a, const Unused& b) { return a.line < b.line; });
  return out;
}

MsgAnswer RunnerUi::ShowMessage(const MessageBoxRequest& request) {
  // Takes the first queued answer whose text part occurs anywhere in the box's text, so queue
  // order decides between several matches, and an empty text part matches any box.
  const auto it = std::find_if(answers_.begin(), answers_.end(), [&](const auto& a) {
    return request.text.find(a.value.textPart) != std::string::npos;
  });
  // A key answer skips the button check: VK_RETURN queues the box's Enter answer, and any other
  // key queues its Escape answer.
  if (it != answers_.end() && it->value.key != 0) {
    const bool enter = it->value.key == VK_RETURN;
    QueueAnswer(it->value.textPart, enter ? EnterAnswer(request) : EscapeAnswer(request));
    answers_.erase(it);
  } else if (it != answers_.end()) {
    const auto offered = Offered(request);
    if (std::find(offered.begin(), offered.end(), it->value.answer) != offered.end()) {
      QueueAnswer(it->value.textPart, it->value.answer);
    } else {
      std::string buttons;
      for (const MsgAnswer a : offered)
        buttons += std::string(buttons.empty() ? "" : ", ") + AnswerName(a);
      mismatches_.push_back({it->line,
                             std::string("the answer ") + AnswerName(it->value.answer) +
                                 " among the buttons of " + Quoted(request.text),
                             buttons});
      // The mismatched answer is still used up and queued as None, so the box gets no answer, as
      // Mismatch describes.
      QueueAnswer(it->value.textPart, MsgAnswer::None);
    }
    answers_.erase(it);
  } else if (answerYes_ && request.buttons != MsgButtons::Ok) {
    QueueAnswer("", MsgAnswer::Yes);
  }
  // ScriptedUi answers the box from what was just queued, or on its own when nothing was.
  return ScriptedUi::ShowMessage(request);
}

int RunnerUi::RunModal(Form& form) {
  const auto it = std::find_if(modals_.begin(), modals_.end(),
                               [&](const auto& m) { return m.value.formName == form.Name(); });
  if (it != modals_.end()) {
    // The action is moved out to OnModal before its entry is erased.
    OnModal(it->value.formName, std::move(it->value.action));
    modals_.erase(it);
  }
  return ScriptedUi::RunModal(form);
}

void RunnerUi::HandOver(std::list<Queued<Text>>& queue, void (ScriptedUi::*give)(Text)) {
  // With nothing queued, ScriptedUi gets no text and handles the dialog on its own.
  if (queue.empty()) return;
  (this->*give)(std::move(queue.front().value));
  queue.pop_front();
}

bool RunnerUi::InputText(InputRequest& request) {
  HandOver(inputs_, &ScriptedUi::QueueInput);
  return ScriptedUi::InputText(request);
}

bool RunnerUi::ChooseItem(ChoiceRequest& request) {
  HandOver(choices_, &ScriptedUi::QueueChoice);
  return ScriptedUi::ChooseItem(request);
}

bool RunnerUi::OpenFile(FileDialogRequest& request) {
  // Open and save share files_, so a queued path goes to whichever of the two dialogs appears
  // first.
  HandOver(files_, &ScriptedUi::QueueOpenFile);
  return ScriptedUi::OpenFile(request);
}

bool RunnerUi::SaveFile(FileDialogRequest& request) {
  HandOver(files_, &ScriptedUi::QueueSaveFile);
  return ScriptedUi::SaveFile(request);
}

}  // namespace zid::script
