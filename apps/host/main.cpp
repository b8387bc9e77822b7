// zid-host: the desktop host of the module.
//
//   zid-host [--operator CODE] [--db FILE | --server HOST:PORT [--ca FILE]] [--library PATH]
//            [--open input|modi] [--quit-after-open] [--screenshot FILE] [--tour FOLDER]
//
// Without --db it uses demo.db in the user's data folder. A database file that does not exist
// yet is created as a demo database. With --server it logs in to a coordinator server as the
// operator, asking for the password (ZID_PASSWORD gives it to unattended runs).

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "coordinator/embedded_coordinator.h"
#include "demo_tour.h"
#include "host_setup.h"
#include "host_window.h"
#include "module_library.h"
#include "platform/form.h"
#include "server_login.h"

namespace {

// For unattended runs: a dialog shown while the window opens (a new bill starts with the
// adjustment type) is confirmed with its "确定"/"是"/"OK" button, or else dismissed with Esc.
void ConfirmModalDialogs() {
  // The timer belongs to qApp, so it runs until the application ends. Every 250 ms it looks at
  // whichever modal dialog is active, so dialogs that open one after another are each handled on a
  // later tick.
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, qApp, [] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return;
    // Buttons are tried in findChildren order. The first visible, enabled one whose text starts
    // with one of the three confirm captions is clicked, and that tick ends.
    for (auto* b : box->findChildren<QAbstractButton*>()) {
      const QString text = b->text();
      if (b->isVisible() && b->isEnabled() &&
          (text.startsWith("确定") || text.startsWith("是") || text.startsWith("OK"))) {
        b->click();
        return;
      }
    }
    // With no such button, Esc goes to the focused child if there is one, else to the dialog.
    // postEvent queues it, so the running modal loop delivers it.
    QWidget* target = box->focusWidget() ? box->focusWidget() : box;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
  });
  timer->start(250);
}

// The message always goes to stderr. It shows in a box too, except on the offscreen platform,
// where nobody could close it. Returns 1 so main can return it as its exit code.
int Fail(const QString& text) {
  std::fprintf(stderr, "zid-host: %s\n", text.toLocal8Bit().constData());
  if (QGuiApplication::platformName() != "offscreen") {
    QMessageBox::critical(nullptr, "ZorIzoveDaruz", text);
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("ZorIzoveDaruz");
  // Missing translations are only reported; the program goes on.
  if (!zid::SetUpChineseDesktop()) {
    std::fprintf(stderr, "zid-host: Qt's Chinese translations are not installed\n");
  }

  QCommandLineParser parser;
  parser.setApplicationDescription("限时限量定价单 — desktop host of the ZorIzoveDaruz module");
  parser.addHelpOption();
  const QCommandLineOption operatorOpt("operator", "Operator code (default: 8001).", "CODE",
                                       zid::demo::kHeadOfficeOperator);
  const QCommandLineOption dbOpt("db", "Coordinator database file.", "FILE");
  const QCommandLineOption libraryOpt("library", "Module library to load.", "PATH");
  const QCommandLineOption openOpt("open", "Open the window at start: input or modi.", "MODE");
  const QCommandLineOption quitOpt("quit-after-open",
                                   "Quit once the window has been painted (checks, timing).");
  const QCommandLineOption shotOpt("screenshot", "Save the main window as PNG after opening.",
                                   "FILE");
  const QCommandLineOption tourOpt("tour", "Run the demo tour, saving pictures in FOLDER.",
                                   "FOLDER");
  const QCommandLineOption serverOpt("server", "Coordinator server to log in to.", "HOST:PORT");
  const QCommandLineOption caOpt("ca", "Certificates to trust for the server's TLS (PEM).", "FILE");
  parser.addOptions(
      {operatorOpt, dbOpt, serverOpt, caOpt, libraryOpt, openOpt, quitOpt, shotOpt, tourOpt});
  // process() answers --help itself and ends the program on an unknown option.
  parser.process(app);

  zid::ComPtr<zid::ICoorDisp> coordinator;
  // db holds a database file, or with --server the server address; it is used again for the
  // window's label.
  QString db = parser.value(dbOpt);
  if (parser.isSet(serverOpt)) {
    if (parser.isSet(dbOpt)) return Fail("--db and --server exclude each other");
    db = parser.value(serverOpt);
    try {
      coordinator = zid::ConnectToServer(db, parser.value(operatorOpt), parser.value(caOpt));
      // ConnectToServer gives null only when the login dialog was cancelled: exit code 1 with no
      // message.
      if (!coordinator) return 1;  // the user cancelled the login
    } catch (const std::exception& e) {
      return Fail(QString("无法登录服务器 %1：%2").arg(db, e.what()));
    }
  }
  // Reached without --server, or with a server connection that never happened.
  if (!coordinator) {
    try {
      // With no --db, the application's data folder is created first so the demo database can be
      // written there.
      if (db.isEmpty()) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir().mkpath(folder);
        db = QDir(folder).filePath("demo.db");
      }
      // Only a missing file is seeded. An existing file is opened as it is, and any problem with
      // it shows at OpenEmbeddedCoordinator.
      if (!QFileInfo::exists(db)) {
        // Makes the parent folders of a given path too, so --db out/x.db creates out/.
        QDir().mkpath(QFileInfo(db).absolutePath());
        std::printf("Creating the demo database %s\n", db.toLocal8Bit().constData());
        zid::SeedDemoDatabase(db.toStdString());
      }
    } catch (const std::exception& e) {
      return Fail(QString("Cannot create the demo database %1: %2").arg(db, e.what()));
    }
    try {
      coordinator = zid::OpenEmbeddedCoordinator(db.toStdString());
    } catch (const std::exception& e) {
      return Fail(QString("Cannot open the database %1: %2").arg(db, e.what()));
    }
  }

  zid::ModuleLibrary library;
  // The --library value wins. Otherwise the library beside the executable is used, and failing
  // that the one the build made.
  const std::string path = zid::FindModuleLibrary(
      parser.value(libraryOpt).toStdString(), QCoreApplication::applicationDirPath().toStdString());
  if (!library.Load(path)) {
    return Fail(QString("Cannot load the module library: %1").arg(library.Error().c_str()));
  }

  // The label is "服务器 HOST:PORT" for a server, and only the file name, without folders, for a
  // database file.
  zid::HostWindow window(library, coordinator, parser.value(operatorOpt).toStdString(),
                         parser.isSet(serverOpt) ? "服务器 " + db : QFileInfo(db).fileName());
  window.show();

  // --tour comes before --open. The tour's picture paths are printed and the program exits, with
  // code 2 when no picture was made.
  if (parser.isSet(tourOpt)) {
    const QStringList shots = zid::RunDemoTour(window, parser.value(tourOpt));
    for (const QString& s : shots) std::printf("%s\n", s.toLocal8Bit().constData());
    return shots.isEmpty() ? 2 : 0;
  }
  const QString mode = parser.value(openOpt);
  if (!mode.isEmpty()) {
    // The confirmer starts before OpenModule, because opening can show a modal dialog that would
    // otherwise stop an unattended run inside this call.
    if (parser.isSet(quitOpt)) ConfirmModalDialogs();
    const bool opened = window.OpenModule(mode.toStdString());
    if (parser.isSet(quitOpt) || parser.isSet(shotOpt)) {
      // Lets pending show and layout events run before grab paints the window.
      QCoreApplication::processEvents();
      const QPixmap picture = window.grab();  // paints everything once
      if (parser.isSet(shotOpt)) picture.save(parser.value(shotOpt));
      if (zid::Form* f = window.ModuleWindow()) {
        std::printf("opened %s\n", f->Name().c_str());
      }
      std::fflush(stdout);
      if (parser.isSet(quitOpt)) {
        window.CloseModule();
        // Exit code 0 only when the module opened, else 2, apart from Fail's 1. The module window
        // is closed while the library and window still exist.
        return opened ? 0 : 2;
      }
    }
  }
  // Without --quit-after-open the event loop runs, also after a screenshot or a failed open.
  return app.exec();
}
