// What check and preview change in the process to build a description's windows off screen, put
// back when they end however they end. TOffscreenRun lasts the command: the application object
// (one of its own when none runs, taking the windows made meanwhile along as the program's does
// at its end), the setup controls registered, and the offscreen platform's notes on what it
// cannot do (raise a window, hint a size) kept from the author. TAssumedDisplay lasts one
// description's lay-out: the screen and window-manager frame the windows are laid out for, and
// the answer to a message box, which would wait for a person the tool does not have.
#pragma once

#include "Application.h"
#include "AssumedScreen.h"

#include <QSize>

#include <memory>
#include <optional>

class TOffscreenRun {
 public:
  TOffscreenRun();
  ~TOffscreenRun();
  TOffscreenRun(const TOffscreenRun&) = delete;
  TOffscreenRun& operator=(const TOffscreenRun&) = delete;

  // Whether the application object is the run's own (none ran before it).
  bool OwnsApplication() const { return FApplication != nullptr; }
  // Ends the run's own application object now, with every window it holds.
  void EndApplication() { FApplication.reset(); }

 private:
  std::unique_ptr<TApplication> FApplication;
  QtMessageHandler FPreviousHandler;
};

class TAssumedDisplay {
 public:
  TAssumedDisplay(const QSize& screen, const std::optional<TAssumedFrame>& frame, TMessageBoxFunction box);
  ~TAssumedDisplay();
  TAssumedDisplay(const TAssumedDisplay&) = delete;
  TAssumedDisplay& operator=(const TAssumedDisplay&) = delete;

 private:
  QSize FPreviousScreen;
  std::optional<TAssumedFrame> FPreviousFrame;
  TMessageBoxFunction FPreviousBox;
};
