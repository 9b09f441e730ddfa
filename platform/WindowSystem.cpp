#include "WindowSystem.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}
}  // namespace

bool PreferX11(int argc, char** argv) {
  if (Set("QT_QPA_PLATFORM")) return false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0 || std::strncmp(argv[i], "-platform=", 10) == 0) return false;
  }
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
