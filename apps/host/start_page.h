#pragma once
// What the host's panel shows while no module window is open: the commands that open one,
// with their shortcuts, and the database and operator in use.

#include <QLabel>
#include <QList>

class QAction;

namespace zid {

class StartPage : public QLabel {
 public:
  explicit StartPage(QWidget* parent);
  // The commands as the menu has them (caption and shortcut).
  void Describe(const QList<QAction*>& commands, const QString& database,
                const QString& operatorCode);
};

}  // namespace zid
