#pragma once
// The scripted user interface of a scenario run. Answers queued by the scenario wait here,
// each with the line that queued it, and are handed to ScriptedUi only when the box, form
// or dialog they are for shows up; so whatever was never used can be reported by line.

#include <functional>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/scripted_ui.h"

namespace zid::script {

class RunnerUi : public ScriptedUi {
 public:
  // A queued answer that nothing used: where it was queued and what it waited for.
  struct Unused {
    int line;
    std::string expected;
  };

  void AddAnswer(int line, std::string textPart, MsgAnswer answer);
  // The user answers the box with a key, Enter or Esc: the box's answer to that key.
  void AddKeyAnswer(int line, std::string textPart, KeyCode key);
  void AddModal(int line, std::string formName, ModalAction action);
  // One queue for the open and the save dialogs; nullopt cancels.
  void AddFile(int line, std::optional<std::string> path);
  void AddInput(int line, std::optional<std::string> value);
  void AddChoice(int line, std::optional<std::string> item);
  // What the user does while the module waits (keys for the lookup list).
  void AddWait(int line, std::string description, std::function<void()> action);
  // Questions without a queued answer get Yes (closing windows when a scenario ends).
  void SetAnswerQuestionsYes(bool on) { answerYes_ = on; }

  std::vector<Unused> UnusedAnswers() const;

  // An answer given to a box that has no such button: the box got no answer (None).
  struct Mismatch {
    int line;
    std::string expected;
    std::string actual;
  };
  const std::vector<Mismatch>& Mismatches() const { return mismatches_; }

  MsgAnswer ShowMessage(const MessageBoxRequest& request) override;
  int RunModal(Form& form) override;
  bool InputText(InputRequest& request) override;
  bool ChooseItem(ChoiceRequest& request) override;
  bool OpenFile(FileDialogRequest& request) override;
  bool SaveFile(FileDialogRequest& request) override;

 private:
  template <class T>
  struct Queued {
    int line;
    T value;
  };
  struct AnswerItem {
    std::string textPart;
    MsgAnswer answer;
    KeyCode key = 0;  // Enter or Esc instead of a button
  };
  struct ModalItem {
    std::string formName;
    ModalAction action;
  };
  using Text = std::optional<std::string>;
  // Hands the oldest queued text to ScriptedUi just before its dialog asks for it.
  void HandOver(std::list<Queued<Text>>& queue, void (ScriptedUi::*give)(Text));

  std::list<Queued<AnswerItem>> answers_;
  std::list<Queued<ModalItem>> modals_;
  std::list<Queued<Text>> files_, inputs_, choices_;
  // Waits go to ScriptedUi at once (it runs them in order); each takes itself off this list.
  std::list<Queued<std::string>> waits_;
  std::vector<Mismatch> mismatches_;
  bool answerYes_ = false;
};

}  // namespace zid::script
