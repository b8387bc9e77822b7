/*
 * Answers the program's user-interface requests from answers queued in advance, and records each
 * request for later checks. Message boxes match a queued answer by part of their text, and modal
 * forms match an action by form name. Inputs, choices and file dialogs take their queued answers
 * in order, and a queued nullopt acts as a cancel. WaitWhile runs posted tasks and queued wait
 * actions until its condition clears. Reports are laid out only to record their page counts.
 */
#include "platform/scripted_ui.h"

#include <algorithm>

#include "platform/form.h"
#include "platform/report_layout.h"

namespace zid {
namespace {

template <class T>
std::optional<T> PopFront(std::deque<std::optional<T>>& q) {
  if (q.empty()) return std::nullopt;
  auto v = std::move(q.front());
  q.pop_front();
  return v;
}

}  // namespace

MsgAnswer ScriptedUi::ShowMessage(const MessageBoxRequest& request) {
  shown_.push_back(request);
  // The first queued answer whose text part occurs in the message is used, and it is removed so it
  // answers once.
  for (auto it = answers_.begin(); it != answers_.end(); ++it) {
    if (request.text.find(it->textPart) != std::string::npos) {
      const MsgAnswer a = it->answer;
      answers_.erase(it);
      return a;
    }
  }
  // Without a match, an OK-only box or a single custom button answers itself; any other box is
  // listed as unanswered and gets None.
  if (request.buttons == MsgButtons::Ok) return MsgAnswer::Ok;
  if (request.buttons == MsgButtons::Custom && request.customButtons.size() == 1) {
    return request.customButtons.front().answer;
  }
  unanswered_.push_back(request.text);
  return MsgAnswer::None;
}

int ScriptedUi::RunModal(Form& form) {
  modalForms_.push_back(form.Name());
  const auto it = std::find_if(modalActions_.begin(), modalActions_.end(),
                               [&](const auto& a) { return a.first == form.Name(); });
  // With no action the form is left untouched. An action is removed before it runs, so it serves
  // one showing only.
  if (it == modalActions_.end()) return mrNone;
  ModalAction action = std::move(it->second);
  modalActions_.erase(it);
  action(form);
  return form.ModalResult();
}

bool ScriptedUi::InputText(InputRequest& request) {
  inputs_.push_back(request);
  auto answer = PopFront(inputAnswers_);
  // An empty queue and a queued nullopt both read as a cancel.
  if (!answer) return false;
  request.value = *answer;
  return true;
}

bool ScriptedUi::ChooseItem(ChoiceRequest& request) {
  choices_.push_back(request);
  auto answer = PopFront(choiceAnswers_);
  // Only a listed item can be chosen.
  if (!answer ||
      std::find(request.items.begin(), request.items.end(), *answer) == request.items.end()) {
    return false;
  }
  request.chosen = *answer;
  return true;
}

bool ScriptedUi::OpenFile(FileDialogRequest& request) {
  fileDialogs_.push_back(request);
  auto answer = PopFront(openAnswers_);
  if (!answer) return false;
  request.fileName = *answer;
  return true;
}

bool ScriptedUi::SaveFile(FileDialogRequest& request) {
  fileDialogs_.push_back(request);
  auto answer = PopFront(saveAnswers_);
  if (!answer) return false;
  request.fileName = *answer;
  return true;
}

bool ScriptedUi::WaitWhile(const std::function<bool()>& condition) {
  while (condition()) {
    // Posted tasks come first. A wait action runs only when no task ran, and false means the
    // condition still held with nothing left to run.
    if (RunPostedTasks() > 0) continue;
    if (waitActions_.empty()) return false;
    auto action = std::move(waitActions_.front());
    waitActions_.pop_front();
    action();
  }
  return true;
}

PrintResult ScriptedUi::PrintReport(const Report& report) {
  // Only a printed report is recorded. Its page count comes from the same layout the renderers
  // use.
  if (printResult_ == PrintResult::Printed) {
    reports_.push_back({report, LayOutReport(report).PageCount(), true});
  }
  return printResult_;
}

void ScriptedUi::PreviewReport(const Report& report, WindowHandle) {
  reports_.push_back({report, LayOutReport(report).PageCount(), false});
}

void ScriptedUi::ShowProgress(Form&, const ProgressReport& progress) {
  progress_.push_back(progress);
}

void ScriptedUi::QueueAnswer(std::string textPart, MsgAnswer answer) {
  answers_.push_back({std::move(textPart), answer});
}

void ScriptedUi::OnModal(std::string formName, ModalAction action) {
  modalActions_.emplace_back(std::move(formName), std::move(action));
}

void ScriptedUi::QueueInput(std::optional<std::string> value) {
  inputAnswers_.push_back(std::move(value));
}
void ScriptedUi::QueueChoice(std::optional<std::string> item) {
  choiceAnswers_.push_back(std::move(item));
}
void ScriptedUi::QueueOpenFile(std::optional<std::string> path) {
  openAnswers_.push_back(std::move(path));
}
void ScriptedUi::QueueSaveFile(std::optional<std::string> path) {
  saveAnswers_.push_back(std::move(path));
}
void ScriptedUi::OnWait(std::function<void()> action) {
  waitActions_.push_back(std::move(action));
}

std::vector<std::string> ScriptedUi::ShownTexts() const {
  std::vector<std::string> out;
  out.reserve(shown_.size());
  for (const auto& r : shown_) out.push_back(r.text);
  return out;
}

}  // namespace zid
