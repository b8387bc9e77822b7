#pragma once
// ScriptedUi: a UiServices that records every box shown and answers from a queue.
// Used by the tests and by the headless scenario runner.

#include <deque>
#include <string>
#include <vector>

#include "platform/ui_services.h"

namespace zid {

class ScriptedUi : public UiServices {
 public:
  struct Answer {
    std::string textPart;  // the box whose text contains this part takes the answer; "" any
    MsgAnswer answer = MsgAnswer::Ok;
  };

  MsgAnswer ShowMessage(const MessageBoxRequest& request) override;

  // Queues an answer for the next box whose text contains `textPart`.
  void QueueAnswer(std::string textPart, MsgAnswer answer);

  const std::vector<MessageBoxRequest>& Shown() const { return shown_; }
  // Texts of the boxes shown so far, in order.
  std::vector<std::string> ShownTexts() const;
  void ClearShown() { shown_.clear(); }
  // Questions that found no queued answer (they were answered None).
  const std::vector<std::string>& Unanswered() const { return unanswered_; }
  size_t PendingAnswers() const { return answers_.size(); }

 private:
  std::deque<Answer> answers_;
  std::vector<MessageBoxRequest> shown_;
  std::vector<std::string> unanswered_;
};

}  // namespace zid
