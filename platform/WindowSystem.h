// Which window system the program runs on. Its windows are placed at exact screen positions
// and kept above the main window, which X11 honours and Wayland compositors do not: in a
// Wayland session that also offers an X display (Xwayland), the program runs on X11.
#pragma once

#include <QString>

// Before the application object exists: when neither QT_QPA_PLATFORM nor a -platform argument
// names a platform and both WAYLAND_DISPLAY and DISPLAY are set, chooses X11. Returns true when
// it chose.
bool PreferX11(int argc, char** argv);

// After the application object exists: on Wayland, says once on standard error that the
// compositor, not the program, places the windows there.
void NoteWindowPlacement(const char* program);

// Before the application object exists (or as its start fails): whether the platform that
// Qt is about to start (the last -platform argument, else QT_QPA_PLATFORM, else Qt's default
// for the session) can be had. For X11 it connects to the display (the last -display
// argument, else DISPLAY), for Wayland to the compositor's socket; a list ("wayland;xcb") can
// be had when any of it can. Returns what is wrong ("cannot open display ':99'"), or an empty
// string when nothing is or it cannot be told before Qt tries.
QString WindowSystemProblem(int argc, char** argv);

// Whether the platform Qt runs on shows windows to a person: offscreen and minimal do not,
// so a message box there would wait for ever.
bool PlatformShowsWindows();

// Around the application object's construction: a platform plugin that cannot start ends the
// program with exit code 1, not with Qt's abort, and one line on standard error, "PROGRAM: "
// and what WindowSystemProblem finds wrong for the arguments given here ("cannot open display
// ':99'"), or, when it finds nothing (a plugin that is not there), "PROGRAM: cannot start the
// window system platform 'NAME' ...". So the display is tried a second time only when Qt
// could not start on it. Qt's own lines during the start are held back: shown, as they came,
// once the start succeeded; dropped when it failed, for the one line that says why.
class TPlatformStart {
 public:
  TPlatformStart(const char* program, int argc, char** argv);
  ~TPlatformStart();
  TPlatformStart(const TPlatformStart&) = delete;
  TPlatformStart& operator=(const TPlatformStart&) = delete;
};
