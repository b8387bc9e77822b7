#pragma once
// QtUi: the module's user interface on Qt Widgets. Forms shown modelessly get a window of
// their own, or fill the host panel they are parented to; modal forms run a nested event
// loop; message, input and choice boxes and file dialogs are Qt dialogs. A host registers
// the widgets behind the window handles it gives the module, and the module's message
// pump (ZidHostPanel::processMessages), which runs after every user action.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/form.h"
#include "platform/ui_services.h"

namespace zid {

class FormView;

class QtUi : public UiServices {
 public:
  QtUi();
  ~QtUi() override;
  QtUi(const QtUi&) = delete;
  QtUi& operator=(const QtUi&) = delete;

  MsgAnswer ShowMessage(const MessageBoxRequest& request) override;
  int RunModal(Form& form) override;
  bool InputText(InputRequest& request) override;
  bool ChooseItem(ChoiceRequest& request) override;
  bool OpenFile(FileDialogRequest& request) override;
  bool SaveFile(FileDialogRequest& request) override;
  int TextWidth(const Font& font, std::string_view text) override;
  void ProcessMessages() override;
  bool WaitWhile(const std::function<bool()>& condition) override;
  void FormShown(Form& form) override;
  PrintResult PrintReport(const Report& report) override;
  void PreviewReport(const Report& report, WindowHandle owner) override;
  void ShowProgress(Form& form, const ProgressReport& progress) override;
  void Beep() override;
  std::string ClipboardText() override;
  ScreenSize ScreenArea() override;
  // Called with each report preview once it shows its pages, before the user acts: a tour
  // or a test takes its picture here, and may close it.
  void SetReportPreviewHook(std::function<void(QWidget& preview)> hook);

  // The host's widgets behind the handles it passes (panels, main window, application).
  void RegisterWindow(WindowHandle handle, QWidget* widget);
  void UnregisterWindow(WindowHandle handle);
  // A module's pump of its own posted work; run after each user action.
  void AddModulePump(void (*pump)());
  void QueuePump();

  // The view showing a form (null when none), and the widget of a window handle.
  FormView* ViewOf(const Form& form) const;
  QWidget* WidgetOf(WindowHandle handle) const;
  // The standard error box, for errors raised outside the module's own guards.
  void ShowError(const std::string& text);

  // Called by a view whose form went.
  void ViewDied(FormView* view);

 private:
  FormView* Open(Form& form);
  QWidget* DialogParent(WindowHandle owner) const;

  QObject context_;
  std::unordered_map<const Form*, FormView*> views_;
  std::unordered_map<WindowHandle, QPointer<QWidget>> hostWindows_;
  std::vector<void (*)()> pumps_;
  bool pumpQueued_ = false;
  bool pumping_ = false;
  std::function<void(QWidget&)> previewHook_;
};

}  // namespace zid
