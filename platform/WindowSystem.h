// Which window system the program runs on. Its windows are placed at exact screen positions
// and kept above the main window, which X11 honours and Wayland compositors do not: in a
// Wayland session that also offers an X display (Xwayland), the program runs on X11.
#pragma once

// Before the application object exists: when neither QT_QPA_PLATFORM nor a -platform argument
// names a platform and both WAYLAND_DISPLAY and DISPLAY are set, chooses X11. Returns true when
// it chose.
bool PreferX11(int argc, char** argv);

// After the application object exists: on Wayland, says once on standard error that the
// compositor, not the program, places the windows there.
void NoteWindowPlacement(const char* program);
