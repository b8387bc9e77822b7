#pragma once
// The Qt user interface installed (the application object is made by main.cpp; CTest picks
// the offscreen platform), and a fresh settings folder for each test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/settings_path.h"
#include "qt/form_view.h"
#include "qt/qt_ui.h"

namespace zid {

class QtTest : public ::testing::Test {
 protected:
  QtTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("zid_qt_" + std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    SetSettingsFolderOverride(dir_);
    SetUi(&ui);
  }
  ~QtTest() override {
    SetUi(nullptr);
    SetSettingsFolderOverride(std::nullopt);
    std::filesystem::remove_all(dir_);
  }

  // The widget showing a control of a shown form.
  QWidget* WidgetOf(Form& form, Control& control) {
    FormView* view = ui.ViewOf(form);
    Binding* b = view ? view->BindingOf(&control) : nullptr;
    return b ? b->Widget() : nullptr;
  }
  // Runs `action` once the event loop turns (inside a modal run started next).
  static void Later(std::function<void()> action, int ms = 0) {
    QTimer::singleShot(ms, qApp, std::move(action));
  }
  static void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  QtUi ui;
  std::filesystem::path dir_;
};

}  // namespace zid
