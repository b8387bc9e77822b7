/*
 * Implements the module's UI services on Qt Widgets. Each Form is mapped to the FormView created
 * for it on its first show or modal run, and WidgetOf and ShowProgress search that map. Host
 * widgets are kept by window handle in guarded pointers. Every dialog takes its parent from
 * DialogParent, which prefers the owner's visible window, then the active one, then any visible
 * host window. Module pumps run together from a zero-time timer that QueuePump arms at most once
 * at a time.
 */
#include "qt/qt_ui.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "qt/boxes.h"
#include "qt/chinese_files.h"
#include "qt/form_view.h"
#include "qt/report_painter.h"
#include "qt/report_preview.h"
#include "qt/style.h"

namespace zid {

QtUi::QtUi() = default;

QtUi::~QtUi() {
  // Deletion walks a moved-out copy. Should a view report back through ViewDied while it is being
  // deleted, it erases from the emptied member rather than from the map being walked.
  auto views = std::move(views_);
  views_.clear();
  for (auto& [form, view] : views) delete view;
}

void QtUi::RegisterWindow(WindowHandle handle, QWidget* widget) {
  hostWindows_[handle] = widget;
}

void QtUi::UnregisterWindow(WindowHandle handle) {
  hostWindows_.erase(handle);
}

void QtUi::AddModulePump(void (*pump)()) {
  if (pump && std::find(pumps_.begin(), pumps_.end(), pump) == pumps_.end()) {
    pumps_.push_back(pump);
  }
}

void QtUi::QueuePump() {
  // pumpQueued_ folds every request made before the timer fires into one round.
  if (pumpQueued_ || pumps_.empty()) return;
  pumpQueued_ = true;
  QTimer::singleShot(0, &context_, [this] {
    pumpQueued_ = false;
    // A pump that processes events could fire a new round inside the running one; such a round is
    // dropped, not deferred.
    if (pumping_) return;
    pumping_ = true;
    for (auto pump : pumps_) pump();
    pumping_ = false;
  });
}

FormView* QtUi::ViewOf(const Form& form) const {
  const auto it = views_.find(&form);
  return it == views_.end() ? nullptr : it->second;
}

QWidget* QtUi::WidgetOf(WindowHandle handle) const {
  if (handle == 0) return nullptr;
  // Form windows win over host windows with the same handle, and views whose widgets are gone are
  // passed over.
  for (const auto& [form, view] : views_) {
    if (view->Alive() && form->Handle() == handle) return view->Window();
  }
  const auto it = hostWindows_.find(handle);
  // A host widget deleted without UnregisterWindow comes back as null, since the QPointer has
  // cleared itself.
  return it == hostWindows_.end() ? nullptr : it->second.data();
}

QWidget* QtUi::DialogParent(WindowHandle owner) const {
  // Only a window on screen owns a dialog: a closed one may be deleted while the dialog runs,
  // and would take the dialog with it.
  const auto shown = [](QWidget* w) -> QWidget* {
    return w && w->window()->isVisible() ? w->window() : nullptr;
  };
  if (QWidget* w = shown(WidgetOf(owner))) return w;
  if (QWidget* active = shown(QApplication::activeWindow())) return active;
  for (const auto& [handle, widget] : hostWindows_) {
    if (QWidget* w = shown(widget)) return w;
  }
  return nullptr;
}

void QtUi::ViewDied(FormView* view) {
  std::erase_if(views_, [view](const auto& entry) { return entry.second == view; });
}

FormView* QtUi::Open(Form& form) {
  // A form parented to a known window is embedded in that panel and gets no owner. Otherwise its
  // window is owned by its owner form's window when that is shown.
  QWidget* panel = form.ParentWindow() ? WidgetOf(form.ParentWindow()) : nullptr;
  QWidget* owner = nullptr;
  if (!panel) {
    owner = DialogParent(form.OwnerWindow() ? form.OwnerWindow()->Handle() : 0);
  }
  auto* view = new FormView(*this, form, panel, owner);
  views_[&form] = view;
  return view;
}

void QtUi::FormShown(Form& form) {
  FormView* view = ViewOf(form);
  if (!view) view = Open(form);
  view->ShowWindow();
}

int QtUi::RunModal(Form& form) {
  FormView* view = ViewOf(form);
  if (!view) view = Open(form);
  return view->RunModal();
}

MsgAnswer QtUi::ShowMessage(const MessageBoxRequest& request) {
  return RunMessageBox(DialogParent(request.owner), request);
}

bool QtUi::InputText(InputRequest& request) {
  return RunInputBox(DialogParent(request.owner), request);
}

bool QtUi::ChooseItem(ChoiceRequest& request) {
  return RunChoiceBox(DialogParent(request.owner), request);
}

namespace {

bool RunFileDialog(QWidget* parent, FileDialogRequest& r, bool save) {
  QFileDialog dialog(parent, ToQString(r.title), ToQString(r.initialDir), ToQtFilter(r.filter));
  // The Qt dialog is used rather than the native one, since the proxy model and font set below
  // apply only to it.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setProxyModel(new ChineseFileModel(&dialog));
  dialog.setFont(ToCaptionFont(Font{}));  // its buttons read "打开(O)", not "(0)"
  SetDialogFrame(dialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!r.defaultExt.empty()) dialog.setDefaultSuffix(ToQString(r.defaultExt));
  if (!r.fileName.empty()) dialog.selectFile(ToQString(r.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  r.fileName = ToUtf8(dialog.selectedFiles().front());
  return true;
}

}  // namespace

bool QtUi::OpenFile(FileDialogRequest& request) {
  return RunFileDialog(DialogParent(request.owner), request, false);
}

bool QtUi::SaveFile(FileDialogRequest& request) {
  return RunFileDialog(DialogParent(request.owner), request, true);
}

int QtUi::TextWidth(const Font& font, std::string_view text) {
  return QFontMetrics(ToQFont(font)).horizontalAdvance(ToQString(std::string(text)));
}

void QtUi::ProcessMessages() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Blocks in nested event processing until the condition turns false, then returns true. It returns
// false early once no top-level window is visible.
bool QtUi::WaitWhile(const std::function<bool()>& condition) {
  QTimer tick;  // wakes the loop now and then to test the condition again
  tick.start(20);
  while (condition()) {
    const auto windows = QApplication::topLevelWidgets();
    const bool anyShown =
        std::any_of(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); });
    if (!anyShown) return false;  // nobody left who could change it
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

PrintResult QtUi::PrintReport(const Report& report) {
  return PrintReportOnDefaultPrinter(report);
}

void QtUi::PreviewReport(const Report& report, WindowHandle owner) {
  ReportPreview preview(*this, report, DialogParent(owner));
  if (previewHook_) {
    // The hook runs from the preview's own event loop on its first pass, after exec has shown it.
    // Because the timer is bound to the preview, it is dropped if the preview goes first.
    QTimer::singleShot(0, &preview, [this, &preview] {
      if (previewHook_) previewHook_(preview);
    });
  }
  preview.exec();
}

// The bar takes a strip added below the form's own controls, whatever they are, and shows the
// module's text. Only the busy window is painted: no event is dispatched, so nothing the user
// does meanwhile reaches the window whose command is running.
void QtUi::Beep() {
  QApplication::beep();
}

ScreenSize QtUi::ScreenArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return UiServices::ScreenArea();
  const QRect r = screen->availableGeometry();
  return {r.width(), r.height()};
}

std::string QtUi::ClipboardText() {
  return ToUtf8(QGuiApplication::clipboard()->text());
}

void QtUi::ShowProgress(Form& form, const ProgressReport& progress) {
  FormView* view = ViewOf(form);
  QWidget* window = view && view->Alive() ? view->Window() : nullptr;
  if (!window) return;
  // Progress goes in a 24-pixel strip below the form's own height, so a 300-high form becomes 324.
  constexpr int kStrip = 24;
  // The bar is found by object name among direct children, so repeated calls reuse one bar.
  auto* bar =
      window->findChild<QProgressBar*>(QStringLiteral("zidProgress"), Qt::FindDirectChildrenOnly);
  if (!bar) {
    bar = new QProgressBar(window);
    bar->setObjectName(QStringLiteral("zidProgress"));
    bar->setTextVisible(true);
    bar->setAlignment(Qt::AlignCenter);
  }
  // Showing the window again puts back the form's own size: the strip is added each time.
  const QSize size(form.Width(), form.Height());
  // The window is resized only when the strip is missing, so calling this on every step does not
  // resize it each time.
  if (window->height() != size.height() + kStrip) {
    window->setFixedSize(size.width(), size.height() + kStrip);
    bar->setGeometry(8, size.height() + 2, size.width() - 16, kStrip - 6);
  }
  bar->show();
  // A total of 0 or less still gives a range of 0 to 1, and done is clamped into that range: done
  // 7 of total 5 shows 5 of 5.
  bar->setRange(0, std::max(progress.total, 1));
  bar->setValue(std::clamp(progress.done, 0, std::max(progress.total, 1)));
  bar->setFormat(ToQString(progress.text));
  if (window->isVisible()) window->repaint();
}

void QtUi::SetReportPreviewHook(std::function<void(QWidget&)> hook) {
  previewHook_ = std::move(hook);
}

void QtUi::ShowError(const std::string& text) {
  MessageBoxRequest r;
  r.text = text;
  r.caption = "错误";
  r.icon = MsgIcon::Error;
  RunMessageBox(DialogParent(0), r);
}

}  // namespace zid
