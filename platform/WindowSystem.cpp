/*
 * Decides and checks the window system before Qt starts, and turns a failed platform start into
 * one line on standard error and exit code 1. PreferX11 may set QT_QPA_PLATFORM before the
 * application object exists, and WindowSystemProblem probes each entry of the platform list Qt
 * would use by connecting to its display. TPlatformStart installs HoldMessage for the span of the
 * application object's construction; the constructor, the handler and the destructor share the
 * file's globals, which hold something only between construction and destruction of a
 * TPlatformStart. The destructor puts the previous handler back and replays the held messages to
 * it.
 */
#include "WindowSystem.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringList>

#include <xcb/xcb.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {
// An empty variable counts as unset, as does a missing one.
bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}
}  // namespace

bool PreferX11(int argc, char** argv) {
  if (Set("QT_QPA_PLATFORM")) return false;
  for (int i = 1; i < argc; ++i) {
    // A platform named on the command line, as a separate value or after '=', leaves the choice to
    // Qt.
    if (std::strcmp(argv[i], "-platform") == 0 || std::strncmp(argv[i], "-platform=", 10) == 0) return false;
  }
  // Only a session that offers both a Wayland and an X display is switched; false also when setenv
  // fails.
  if (!Set("WAYLAND_DISPLAY") || !Set("DISPLAY")) return false;
  return setenv("QT_QPA_PLATFORM", "xcb", 1) == 0;
}

void NoteWindowPlacement(const char* program) {
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
  std::fprintf(stderr,
               "%s: running on Wayland, where the compositor places the windows: popups may not open "
               "beside their circles. With an X display (Xwayland) the program places them itself; "
               "it runs there when DISPLAY is set and QT_QPA_PLATFORM is not.\n",
               program);
  std::fflush(stderr);
}

// ---- can the window system be had

namespace {
// The platform list Qt 6 starts from: the last -platform (or --platform) argument, else
// QT_QPA_PLATFORM, else its default, which a Wayland session puts Wayland before.
QByteArray PlatformSpec(int argc, char** argv) {
  // Scanning from the end makes the last -platform win; one standing last, with no value after it,
  // is passed over.
  for (int i = argc - 1; i >= 1; --i) {
    if ((std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) && i + 1 < argc) {
      return argv[i + 1];
    }
  }
  const QByteArray env = qgetenv("QT_QPA_PLATFORM");
  if (!env.isEmpty()) return env;
  if (qgetenv("XDG_SESSION_TYPE") == "wayland") return "wayland;xcb";
  return "xcb";
}

QByteArray DisplayName(int argc, char** argv) {
  // Starting at argc - 2 guarantees argv[i + 1] exists; the last -display wins.
  for (int i = argc - 2; i >= 1; --i) {
    if (std::strcmp(argv[i], "-display") == 0 || std::strcmp(argv[i], "--display") == 0) return argv[i + 1];
  }
  return qgetenv("DISPLAY");
}

QString X11Problem(int argc, char** argv) {
  const QByteArray display = DisplayName(argc, argv);
  if (display.isEmpty()) return QStringLiteral("cannot open display: DISPLAY is not set (and no -display given)");
  // A trial connection that is closed at once; it counts as failed when it is null or carries an
  // error.
  xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
  const bool failed = !connection || xcb_connection_has_error(connection);
  if (connection) xcb_disconnect(connection);
  return failed ? QStringLiteral("cannot open display '%1'").arg(QString::fromLocal8Bit(display)) : QString();
}

QString WaylandProblem() {
  if (qEnvironmentVariableIsSet("WAYLAND_SOCKET")) return {};  // a connection handed over: Qt's to judge
  QByteArray name = qgetenv("WAYLAND_DISPLAY");
  // WAYLAND_DISPLAY unset or empty falls back to "wayland-0".
  if (name.isEmpty()) name = "wayland-0";
  QByteArray path = name;
  if (!name.startsWith('/')) {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) {
      return QStringLiteral("cannot connect to the Wayland display '%1': XDG_RUNTIME_DIR is not set").arg(QString::fromLocal8Bit(name));
    }
    // A relative name is taken inside XDG_RUNTIME_DIR: "/run/user/5" and "wayland-0" give
    // "/run/user/5/wayland-0".
    path = runtime + '/' + name;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  bool connected = false;
  // The path must leave room for the terminating zero that the zero-initialised address supplies;
  // a longer path counts as not connected.
  if (static_cast<size_t>(path.size()) < sizeof address.sun_path) {
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0) {
      // Success means something listens on the socket; nothing is sent before it is closed.
      connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
      ::close(fd);
    }
  }
  return connected ? QString() : QStringLiteral("cannot connect to the Wayland display '%1'").arg(QString::fromLocal8Bit(name));
}
}  // namespace

QString WindowSystemProblem(int argc, char** argv) {
  QStringList problems;
  for (const QByteArray& entry : PlatformSpec(argc, argv).split(';')) {
    // Options after a colon are cut off: "xcb:opt" probes "xcb".
    const QByteArray name = entry.left(entry.indexOf(':') < 0 ? entry.size() : entry.indexOf(':')).trimmed();
    QString problem;
    if (name == "xcb") {
      problem = X11Problem(argc, argv);
    } else if (name.startsWith("wayland")) {
      problem = WaylandProblem();
    }
    // Anything else (offscreen, minimal, a framebuffer, a plugin that is not there) Qt
    // judges as it starts: TPlatformStart.
    if (problem.isEmpty()) return {};
    problems << problem;
  }
  // Reached only when every entry failed; their reasons are joined in list order.
  return problems.join(QStringLiteral("; "));
}

bool PlatformShowsWindows() {
  const QString name = QGuiApplication::platformName();
  return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

// ---- Qt's start of the platform

namespace {
struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};
const char* gProgram = "";
QByteArray gPlatform;
// Null outside a TPlatformStart's lifetime, as is gHeld.
std::vector<QByteArray>* gArguments = nullptr;  // as given: Qt takes its own out of argv
QtMessageHandler gPreviousHandler = nullptr;
std::vector<HeldMessage>* gHeld = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    // Messages arriving after the destructor nulled gHeld are dropped.
    if (gHeld) gHeld->push_back({type, QByteArray(context.category ? context.category : ""), text});
    return;
  }
  // The one fatal message of the start: no platform plugin could be initialized. Qt would
  // abort after it; the program ends as one that could not start, naming what it tried.
  std::vector<char*> argv;
  // A null-terminated argv is rebuilt from the saved copies, since Qt has taken its own arguments
  // out of the live one.
  for (QByteArray& argument : *gArguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  if (const QString problem = WindowSystemProblem(static_cast<int>(argv.size()) - 1, argv.data());
      !problem.isEmpty()) {
    std::fprintf(stderr, "%s: %s\n", gProgram, qPrintable(problem));
    std::fflush(stderr);
    // _Exit ends the process before Qt's abort, skipping exit handlers and static destructors.
    std::_Exit(1);
  }
  // Qt's fatal text usually lists the plugins it has; when it does, that list is passed on,
  // otherwise only the platform name is.
  static const QRegularExpression available(QStringLiteral("Available platform plugins are: ([^\\n]*)\\."));
  const QRegularExpressionMatch m = available.match(text);
  const QString list = m.hasMatch() ? QStringLiteral(" (there are: %1)").arg(m.captured(1)) : QString();
  std::fprintf(stderr, "%s: cannot start the window system platform '%s'%s\n", gProgram, gPlatform.constData(),
               qPrintable(list));
  std::fflush(stderr);
  std::_Exit(1);
}
}  // namespace

TPlatformStart::TPlatformStart(const char* program, int argc, char** argv) {
  gProgram = program;
  gPlatform = PlatformSpec(argc, argv);
  // Copied now, before the application object removes its arguments from argv.
  gArguments = new std::vector<QByteArray>(argv, argv + argc);
  gHeld = new std::vector<HeldMessage>;
  gPreviousHandler = qInstallMessageHandler(HoldMessage);
}

TPlatformStart::~TPlatformStart() {
  qInstallMessageHandler(gPreviousHandler);
  // gHeld is nulled before the replay so that HoldMessage can no longer append to the vector being
  // read.
  std::unique_ptr<std::vector<HeldMessage>> held(gHeld);
  gHeld = nullptr;
  delete gArguments;
  gArguments = nullptr;
  for (const HeldMessage& m : *held) {
    // Only the category survives the holding; an empty one is given as "default".
    const QMessageLogContext context(nullptr, 0, nullptr, m.category.isEmpty() ? "default" : m.category.constData());
    gPreviousHandler(m.type, context, m.text);
  }
}
