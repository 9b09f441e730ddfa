// Loading the font configuration ahead of need. Reading the system's font configuration and
// font list is the largest single cost of a Qt program's first text measurement; it needs no
// window system, so a worker thread can do it while Qt connects to one. The first form then
// finds it done.
#pragma once

// Starts loading on a worker thread. Call it once, before the application object exists.
void LoadFontConfigurationAhead();
// Waits for the worker started above, if any. Qt must not begin its own loading while the
// worker still runs, or the work is done twice: call this before the first text is measured.
void WaitForFontConfiguration();
