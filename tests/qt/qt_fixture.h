#pragma once
// The Qt user interface installed (the application object is made by main.cpp; CTest picks
// the offscreen platform), and a fresh settings folder for each test.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/settings_path.h"
#include "qt/form_view.h"
#include "qt/qt_ui.h"

namespace zid {

// Once the event loop turns: finds the modal box on screen and clicks its button with that
// caption (or presses a key).
inline void AnswerBox(const QString& buttonText, int key = 0) {
  QTimer::singleShot(0, qApp, [=] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    if (key) {
      QTest::keyClick(box, static_cast<Qt::Key>(key));
      return;
    }
    for (auto* b : box->findChildren<QAbstractButton*>()) {
      if (b->text() == buttonText) {
        QTest::mouseClick(b, Qt::LeftButton);
        return;
      }
    }
    ADD_FAILURE() << "no button " << buttonText.toStdString();
  });
}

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
