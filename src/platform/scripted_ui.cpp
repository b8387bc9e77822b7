#include "platform/scripted_ui.h"

namespace zid {

MsgAnswer ScriptedUi::ShowMessage(const MessageBoxRequest& request) {
  shown_.push_back(request);
  for (auto it = answers_.begin(); it != answers_.end(); ++it) {
    if (request.text.find(it->textPart) != std::string::npos) {
      const MsgAnswer a = it->answer;
      answers_.erase(it);
      return a;
    }
  }
  if (request.buttons == MsgButtons::Ok) return MsgAnswer::Ok;
  unanswered_.push_back(request.text);
  return MsgAnswer::None;
}

void ScriptedUi::QueueAnswer(std::string textPart, MsgAnswer answer) {
  answers_.push_back({std::move(textPart), answer});
}

std::vector<std::string> ScriptedUi::ShownTexts() const {
  std::vector<std::string> out;
  out.reserve(shown_.size());
  for (const auto& r : shown_) out.push_back(r.text);
  return out;
}

}  // namespace zid
