#pragma once
// ScriptedUi: a UiServices that records everything shown and answers from queues.
// Used by the tests and by the headless scenario runner. Unanswered questions count as
// "not confirmed"; unanswered modal forms close without a result (mrCancel).

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/report.h"
#include "platform/ui_services.h"

namespace zid {

class ScriptedUi : public UiServices {
 public:
  struct Answer {
    std::string textPart;  // the box whose text contains this part takes the answer; "" any
    MsgAnswer answer = MsgAnswer::Ok;
  };
  using ModalAction = std::function<void(Form&)>;

  MsgAnswer ShowMessage(const MessageBoxRequest& request) override;
  int RunModal(Form& form) override;
  bool InputText(InputRequest& request) override;
  bool ChooseItem(ChoiceRequest& request) override;
  bool OpenFile(FileDialogRequest& request) override;
  bool SaveFile(FileDialogRequest& request) override;
  bool WaitWhile(const std::function<bool()>& condition) override;
  PrintResult PrintReport(const Report& report) override;
  void PreviewReport(const Report& report, WindowHandle owner) override;
  void ShowProgress(Form& form, const ProgressReport& progress) override;
  void Beep() override { ++beeps_; }
  std::string ClipboardText() override { return clipboard_; }

  // Queues an answer for the next box whose text contains `textPart`.
  void QueueAnswer(std::string textPart, MsgAnswer answer);
  // Queues what the user does in the next modal run of the form named `formName` (user
  // actions on its controls: clicks, typing, ticks). The run ends with the modal result
  // the actions leave; none set means the form was closed (mrCancel).
  void OnModal(std::string formName, ModalAction action);
  // Queued answers of the input and choice boxes and file dialogs: nullopt cancels.
  void QueueInput(std::optional<std::string> value);
  void QueueChoice(std::optional<std::string> item);
  void QueueOpenFile(std::optional<std::string> path);
  void QueueSaveFile(std::optional<std::string> path);
  // What happens while the module waits (for example, picking from a pop-up list).
  void OnWait(std::function<void()> action);

  const std::vector<MessageBoxRequest>& Shown() const { return shown_; }
  // Texts of the boxes shown so far, in order.
  std::vector<std::string> ShownTexts() const;
  void ClearShown() { shown_.clear(); }
  // Questions that found no queued answer (they were answered None).
  const std::vector<std::string>& Unanswered() const { return unanswered_; }
  size_t PendingAnswers() const { return answers_.size(); }
  // Names of the forms run modally, in order.
  const std::vector<std::string>& ModalForms() const { return modalForms_; }
  const std::vector<InputRequest>& Inputs() const { return inputs_; }
  const std::vector<ChoiceRequest>& Choices() const { return choices_; }
  const std::vector<FileDialogRequest>& FileDialogs() const { return fileDialogs_; }

  // A report made: printed, or shown in the preview; its page count as the printer would
  // print it (the shared layout).
  struct MadeReport {
    Report report;
    int pages = 0;
    bool printed = false;
  };
  // Reports printed or previewed, in order. A print that did not happen makes none.
  const std::vector<MadeReport>& Reports() const { return reports_; }
  // The progress busy windows showed, in order.
  const std::vector<ProgressReport>& Progress() const { return progress_; }

  // How often a refused key beeped.
  int Beeps() const { return beeps_; }
  // What the user copied elsewhere, for the module to paste.
  void SetClipboardText(std::string text) { clipboard_ = std::move(text); }

  // What printing answers from now on (Printed until set).
  void SetPrintResult(PrintResult result) { printResult_ = result; }

 private:
  std::deque<Answer> answers_;
  std::deque<std::pair<std::string, ModalAction>> modalActions_;
  std::deque<std::optional<std::string>> inputAnswers_, choiceAnswers_, openAnswers_, saveAnswers_;
  std::deque<std::function<void()>> waitActions_;
  std::vector<MessageBoxRequest> shown_;
  std::vector<std::string> unanswered_;
  std::vector<std::string> modalForms_;
  std::vector<InputRequest> inputs_;
  std::vector<ChoiceRequest> choices_;
  std::vector<FileDialogRequest> fileDialogs_;
  std::vector<MadeReport> reports_;
  std::vector<ProgressReport> progress_;
  PrintResult printResult_ = PrintResult::Printed;
  int beeps_ = 0;
  std::string clipboard_;
};

}  // namespace zid
