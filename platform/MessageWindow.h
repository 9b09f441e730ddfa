// Hidden message windows and their timers. A message window has a window procedure and no
// visible window; a timer started on it repeats and delivers WM_TIMER (WParam = the timer's
// identifier) to that procedure through the event loop, so a tick only arrives while the
// thread is back in a message loop.
#pragma once

#include "Messages.h"

#include <functional>

using UINT_PTR = std::uintptr_t;
using TWndMethod = std::function<void(TMessage&)>;

// Creates a hidden window whose messages go to method.
HWND AllocateHWnd(TWndMethod method);
// Destroys a window made by AllocateHWnd, its timers with it. A null handle is ignored.
void DeallocateHWnd(HWND wnd);

// Starts (or restarts, with the new period) timer id of a message window, repeating every
// elapse milliseconds. Returns id, or 0 when no timer could be started: the handle is no
// message window, id is 0, or the process already runs MaxTimers timers.
UINT_PTR SetTimer(HWND wnd, UINT_PTR id, UINT elapse);
// Stops timer id of a message window; false when there was no such timer.
bool KillTimer(HWND wnd, UINT_PTR id);

// How many timers the whole process may run at once, as the window system limits them.
constexpr int MaxTimers = 10000;
// Timers running now, across all message windows.
int RunningTimerCount();
