#pragma once
// Open and save file dialogs as non-visual components of a form; Execute asks UiServices.

#include <string>

#include "platform/component.h"
#include "platform/ui_services.h"

namespace zid {

class FileDialog : public Component {
 public:
  FileDialog(std::string name, bool save) : Component(std::move(name)), save_(save) {}
  const char* Kind() const override { return save_ ? "SaveDialog" : "OpenDialog"; }

  std::string title, filter, defaultExt, initialDir, fileName;
  // Shows the dialog; true and `fileName` set to the chosen path on OK.
  bool Execute();

 private:
  bool save_;
};

class OpenDialog : public FileDialog {
 public:
  explicit OpenDialog(std::string name) : FileDialog(std::move(name), false) {}
};

class SaveDialog : public FileDialog {
 public:
  explicit SaveDialog(std::string name) : FileDialog(std::move(name), true) {}
};

}  // namespace zid
