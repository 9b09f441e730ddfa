// Which form of the application is the active one, followed from the window system's focus:
// when the focus moves into another form's window, the form that had it is deactivated
// (OnDeactivate) and the new one activated (OnActivate). Focus that leaves the application,
// or goes to a window that is no form (a message box), leaves the active form as it is.
#pragma once

class QByteArray;
class TForm;

// Starts following the focus; needs the QGuiApplication. Calling it again does nothing.
void TrackFormActivation();
// The form that the focus last moved into, or nullptr.
TForm* TrackedActiveForm();
// Raises a form's window above the others without activating it.
void RaiseFormWindow(TForm* form);
// Brings a form's window to the front and asks the window system to give it the focus.
void ActivateFormWindow(TForm* form);
// Makes a shown form's window transient for the owner's window, so that window managers keep it
// above the owner, whatever its kind of window (Qt marks only dialogs and tool windows itself).
void MarkTransientFor(TForm* form, TForm* owner);
// Whether the window manager has marked a shown form's window maximised or full screen on the
// X server. Window managers resize the frame first and mark the state after, and Qt reads the
// state only when its turn in the event queue comes: the server already knows.
bool EnlargedByWindowManager(const TForm* form);
// Whether a native event of a form's window (QWidget::nativeEvent) is the window manager's
// word that the frame around the window has a new size (_NET_FRAME_EXTENTS). Qt reads the frame
// again only when asked after it has handled the event.
bool IsFrameExtentsNotice(const QByteArray& eventType, const void* message);
