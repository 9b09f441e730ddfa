// Pointer tracking: the one control under the pointer for the whole application, and the
// CM_MOUSELEAVE / CM_MOUSEENTER notifications sent as it changes. The control under the
// pointer is the deepest visible one, windowed or graphic, enabled or not, in the topmost
// window at the pointer's screen position. Qt's pointer events and every empty queue only
// trigger the re-check; the pointer's position alone decides.
#pragma once

class TControl;

// The control under the pointer as the notifications have announced it; nullptr when the
// pointer is outside every control of the application.
TControl* MouseControl();

// Finds the control under the pointer now and, when it changed, sends the old one
// CM_MOUSELEAVE and then the new one CM_MOUSEENTER. Called from inside a notification, it
// only asks for a fresh look once the current pair has been sent.
void UpdateMouseControl();

// Makes the layer re-check whenever the event queue runs empty (hidden, moved or destroyed
// controls under a still pointer). Idempotent; the first native window calls it.
void InstallMouseTracking();

// A control going away: it is forgotten without a notification naming it.
void MouseControlDestroying(TControl* control);

struct TPoint;
// The pointer's position on the screen.
TPoint GetCursorPos();
