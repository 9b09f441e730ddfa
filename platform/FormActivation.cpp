/*
 * Follows which form is active from Qt's focus-window signal, and wraps the X11 requests that
 * forms need from the window manager. A focus change is mapped back to a form by searching the
 * top-level TFormFrame widgets, and the guarded pointer gActiveForm keeps the result for
 * TrackedActiveForm. The remaining functions return early when the frame, native window or X11
 * connection they need is missing.
 */
#include "FormActivation.h"

#include "FormFrame.h"
#include "Forms.h"
#include "Guard.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <cstring>

namespace {
// A QPointer, so a form destroyed while active reads as null instead of dangling; only
// FocusWindowChanged writes it.
QPointer<TForm> gActiveForm;

// Windows of other kinds, such as message boxes, match no frame and give nullptr, which makes the
// caller leave the active form alone.
TForm* FormOfWindow(const QWindow* window) {
  if (!window) return nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* frame = qobject_cast<TFormFrame*>(widget);
    if (frame && frame->windowHandle() == window) return frame->Form();
  }
  return nullptr;
}

void FocusWindowChanged(QWindow* window) {
  TForm* form = FormOfWindow(window);
  if (!form || form == gActiveForm || form->IsDestroying()) return;
  QPointer<TForm> old = gActiveForm;
  // The new form is recorded before the old one is told, so TrackedActiveForm already answers the
  // new form inside OnDeactivate, and a focus change made from that handler shows in the check
  // below.
  gActiveForm = form;
  if (old) Guarded([&] { old->SetActiveState(false); });
  // The old form's handler may have moved the focus on again.
  if (gActiveForm == form) Guarded([&] { form->SetActiveState(true); });
}
}  // namespace

void TrackFormActivation() {
  static bool tracking = false;
  // The flag is set only once the application exists, so an early call without qApp does not stop
  // a later one from connecting.
  if (tracking || !qApp) return;
  tracking = true;
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, &FocusWindowChanged);
}

TForm* TrackedActiveForm() {
  return gActiveForm.data();
}

namespace {
// Interns name with a blocking round trip, creating the atom when absent; a failed request yields
// XCB_ATOM_NONE. xcb allocates the reply with malloc, hence std::free, which also accepts the null
// of a failure.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}
}  // namespace

void RaiseFormWindow(TForm* form) {
  TFormFrame* frame = form ? form->Frame() : nullptr;
  if (!frame || !frame->isVisible()) return;
  frame->raise();
  // A window manager may refuse an application's own restacking as focus stealing; the
  // restack request of the window-manager protocol is what it honours.
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return;
  xcb_connection_t* connection = x11->connection();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_atom_t restack = Atom(connection, "_NET_RESTACK_WINDOW");
  if (!screen || restack == XCB_ATOM_NONE) return;
  // A _NET_RESTACK_WINDOW client message goes to the root window with the substructure masks,
  // where the window manager listens; its data words are source, sibling (none) and stack mode.
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = static_cast<xcb_window_t>(frame->winId());
  event.type = restack;
  event.data.data32[0] = 2;  // source: as a pager or taskbar would ask
  event.data.data32[1] = XCB_NONE;
  event.data.data32[2] = XCB_STACK_MODE_ABOVE;
  xcb_send_event(connection, 0, screen->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(connection);
}

void ActivateFormWindow(TForm* form) {
  TFormFrame* frame = form ? form->Frame() : nullptr;
  if (!frame || !frame->isVisible()) return;
  frame->raise();
  frame->activateWindow();
}

// Both frames need native windows, as the property holds X window ids; the form's WM_TRANSIENT_FOR
// is replaced by the single 32-bit id of the owner's window.
void MarkTransientFor(TForm* form, TForm* owner) {
  TFormFrame* frame = form ? form->Frame() : nullptr;
  TFormFrame* ownerFrame = owner ? owner->Frame() : nullptr;
  if (!frame || !ownerFrame || !frame->windowHandle() || !ownerFrame->windowHandle()) return;
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return;
  const auto window = static_cast<xcb_window_t>(frame->winId());
  const auto ownerWindow = static_cast<xcb_window_t>(ownerFrame->winId());
  xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR,
                      XCB_ATOM_WINDOW, 32, 1, &ownerWindow);
  xcb_flush(x11->connection());
}

bool EnlargedByWindowManager(const TForm* form) {
  const TFormFrame* frame = form ? form->Frame() : nullptr;
  if (!frame || !frame->isVisible() || !frame->windowHandle()) return false;
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return false;
  xcb_connection_t* connection = x11->connection();
  static const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
  static const xcb_atom_t enlarged[] = {Atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT"),
                                        Atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ"),
                                        Atom(connection, "_NET_WM_STATE_FULLSCREEN")};
  if (state == XCB_ATOM_NONE) return false;
  const auto window = static_cast<xcb_window_t>(frame->windowHandle()->winId());
  const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 64);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
  if (!reply) return false;
  bool found = false;
  if (reply->format == 32) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    // The value length is in bytes: three atoms in the state give 12 bytes and a count of 3.
    const int count = xcb_get_property_value_length(reply) / 4;
    for (int i = 0; i < count && !found; ++i) {
      found = std::find(std::begin(enlarged), std::end(enlarged), atoms[i]) != std::end(enlarged);
    }
  }
  std::free(reply);
  return found;
}

bool IsFrameExtentsNotice(const QByteArray& eventType, const void* message) {
  if (!message || eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks an event sent with SendEvent; masking it lets both sent and server-generated
  // PropertyNotify events through.
  if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return false;
  static const xcb_atom_t extents = Atom(x11->connection(), "_NET_FRAME_EXTENTS");
  return extents != XCB_ATOM_NONE && reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom == extents;
}
