// Design mode's input: while a host (a designer, a test) edits a description loaded in design
// mode, pointer and key events over its controls go to the host, never to the controls, so
// that hovering a ring opens no popup and clicking a jumper moves nothing.
#pragma once

class QEvent;
class TComponent;
class TControl;

// What a host installs to receive its form's input.
class TDesignHook {
 public:
  virtual ~TDesignHook() = default;
  // A pointer or key event (press, release, double click, move, wheel, enter, leave) aimed at
  // control: for pointer events the topmost control under the pointer, graphic or windowed.
  // The control itself never sees it.
  virtual void DesignEvent(TControl* control, QEvent* event) = 0;
};

// Makes hook the host of every designing control owned, directly or not, by root; nullptr
// removes it. The host keeps hook alive while it is set. Input for designing controls
// without a host is dropped.
void SetDesignHook(TComponent* root, TDesignHook* hook);
// The hook of the nearest owner of component (itself included) that has one, or nullptr.
TDesignHook* DesignHookOf(const TComponent* component);

// Starts taking input away from designing controls; idempotent. Every designing window
// calls it when it is made.
void InstallDesignInput();
