// Loading the font configuration ahead of need. Reading the system's font configuration and
// font list is the largest single cost of a Qt program's first text measurement; it needs no
// window system, so a worker thread can do it while Qt connects to one. The first form then
// finds it done.
#pragma once

#include <functional>

// Starts loading on a worker thread. Call it once, before the application object exists.
// then, when given, runs on the same worker once the configuration is loaded: other work
// ahead of need queued behind it rather than on a thread of its own, so that the workers
// and Qt's own start share the cores as two, not three. A second call does nothing (then
// is dropped unrun).
void LoadFontConfigurationAhead(std::function<void()> then = {});
// Waits until the configuration is loaded, if its loading was started (not for then). Qt
// must not begin its own loading while the worker still runs, or the work is done twice:
// call this before the first text is measured.
void WaitForFontConfiguration();
