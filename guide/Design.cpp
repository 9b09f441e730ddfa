/*
 * Runs the designer command. Its arguments are read first, so help and wrong arguments are
 * answered without making an application. Then it makes the application object if none runs,
 * registers the setup controls, opens the designer window on the optional file, and runs the event
 * loop until the window's Closed signal quits it.
 */
#include "Design.h"

#include "DesignerWindow.h"
#include "SetupCtrls.h"
#include "WindowSystem.h"

#include <QApplication>
#include <QMessageBox>

#include <memory>

#include <unistd.h>

QString DesignUsage() {
  return QStringLiteral(
      "Usage: qx8840-guide design [FILE]\n"
      "Opens the guide designer on the board description FILE, or on none: the board's\n"
      "photograph with its rings, to choose, move and resize with the pointer or the arrow\n"
      "keys; the components, their properties and the check's findings beside it.\n"
      "\n"
      "  -h, --help           show this help and end\n"
      "\n"
      "Exit status: 0 when the designer is closed; 1 when FILE cannot be read, or the\n"
      "display cannot be opened; 2 wrong arguments.\n");
}

// Stops at the first -h or error, so "-x -h" is wrong while "-h -x" gives help. A lone "-" is
// refused as an unknown option. "--" takes the one argument after it as the path even when it
// starts with '-'; a trailing "--" with nothing after it is an unknown option.
TDesignArguments ParseDesignArguments(const QStringList& args) {
  TDesignArguments a;
  const auto wrong = [&](const QString& why) {
    a.action = TDesignArguments::Wrong;
    a.error = why;
    // Returns a copy of a, now marked Wrong.
    return a;
  };
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
      a.action = TDesignArguments::Help;
      return a;
    }
    if (arg == QLatin1String("--") && i + 1 < args.size()) {
      if (!a.path.isEmpty() || i + 2 < args.size()) return wrong(QStringLiteral("more than one description given"));
      a.path = args[i + 1];
      break;
    }
    if (arg.startsWith(QLatin1Char('-'))) return wrong(QStringLiteral("unknown option '%1'").arg(arg));
    if (!a.path.isEmpty()) return wrong(QStringLiteral("more than one description given"));
    a.path = arg;
  }
  return a;
}

int RunDesign(const QStringList& args, QTextStream& out, QTextStream& err) {
  const TDesignArguments a = ParseDesignArguments(args);
  if (a.action == TDesignArguments::Help) {
    out << DesignUsage();
    return 0;
  }
  if (a.action == TDesignArguments::Wrong) {
    err << "qx8840-guide design: " << a.error << "\n"
        << "Try 'qx8840-guide design --help' for more information.\n";
    return 2;
  }
  const QString& path = a.path;
  // Declared before window, so the window is destroyed first and the application it uses after it.
  std::unique_ptr<TApplication> application;
  if (!Application) {
    application = std::make_unique<TApplication>();
    Application->Initialize();
  }
  RegisterSetupControls();
  QApplication::setApplicationDisplayName(TDesignerWindow::AppName());
  TDesignerWindow window(QCoreApplication::applicationFilePath());
  if (!path.isEmpty()) {
    QString reason;
    if (!window.Open(path, reason)) {
      // Said where it was asked for; shown as well to an author who started it from a
      // desktop, where nobody reads the error output.
      err << "qx8840-guide design: " << reason << "\n";
      err.flush();
      // The box is shown only when standard error is not a terminal and the platform can show
      // windows.
      if (!isatty(STDERR_FILENO) && PlatformShowsWindows()) {
        QMessageBox::critical(nullptr, TDesignerWindow::AppName(),
                              QStringLiteral("%1 cannot be opened:\n%2").arg(path, reason));
      }
      return 1;
    }
  }
  // The program's application object keeps running when its last window closes; the
  // designer ends with its window.
  QObject::connect(&window, &TDesignerWindow::Closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  window.show();
  return QApplication::exec();
}
