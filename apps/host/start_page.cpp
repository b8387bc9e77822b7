/*
 * A label that draws itself on the module's window colour and shows rich text. Describe fills it
 * with a heading, a table with one row per command, and the database and operator. Every value is
 * escaped before it goes into the HTML. The constructor only sets the look, so there is no text
 * until Describe is called.
 */
#include "start_page.h"

#include <QAction>
#include <QRegularExpression>

namespace zid {

StartPage::StartPage(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignCenter);
  setTextFormat(Qt::RichText);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(251, 255, 222));  // the module's window colour
  setPalette(p);
}

void StartPage::Describe(const QList<QAction*>& commands, const QString& database,
                         const QString& operatorCode) {
  QString rows;
  for (const QAction* a : commands) {
    // The pattern drops a "(&X)" mnemonic, so "新单(&N)" shows as "新单". A command with no shortcut
    // leaves that cell empty.
    rows += QString(
                "<tr><td style='padding:4px 16px'>%1</td>"
                "<td style='padding:4px 16px'>%2</td>"
                "<td style='padding:4px 16px; color:#555'>%3</td></tr>")
                .arg(a->text().remove(QRegularExpression("\\(&.\\)")).toHtmlEscaped(),
                     a->shortcut().toString(QKeySequence::NativeText).toHtmlEscaped(),
                     a->statusTip().toHtmlEscaped());
  }
  setText(QString("<div style='font-size:24px; color:#008000'><b>限时限量定价单</b></div>"
                  "<p>从菜单“限时限量定价单”打开窗口：</p>"
                  "<table align='center'>%1</table>"
                  "<p style='color:#555'>数据库：%2<br>操作员：%3</p>")
              .arg(rows, database.toHtmlEscaped(), operatorCode.toHtmlEscaped()));
}

}  // namespace zid
