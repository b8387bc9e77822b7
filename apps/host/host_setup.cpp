/*
 * Sets application-wide Qt state before any window exists: Chinese (China) as the default locale,
 * the default Font as the application font, and Qt's qtbase Chinese catalogue. Also builds the
 * host's ini path inside the settings folder.
 */
#include "host_setup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/graphics.h"
#include "platform/settings_path.h"
#include "qt/style.h"

namespace zid {

bool SetUpChineseDesktop() {
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  QLocale::setDefault(chinese);
  QApplication::setFont(ToQFont(Font{}));
  // One translator for the application's lifetime; loading again replaces its catalogue.
  static QTranslator* qtTexts = nullptr;
  if (!qtTexts) qtTexts = new QTranslator(qApp);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // A failed load returns before installing the translator, but the locale and font are already
  // set.
  if (!qtTexts->load(chinese, "qtbase", "_", folder)) return false;
  QCoreApplication::installTranslator(qtTexts);
  return true;
}

QString HostSettingsFile() {
  return QString::fromStdString((SettingsFolder() / "zid-host.ini").string());
}

}  // namespace zid
