/*
 * Sets up and takes down process-wide state for the off-screen commands. TOffscreenRun makes an
 * application when none runs, registers the setup controls, and puts a message filter in front of
 * the previous handler. TAssumedDisplay swaps in a screen size, frame and message-box function,
 * and puts the saved ones back.
 */
#include "OffscreenRun.h"

#include "SetupCtrls.h"

#include <QCoreApplication>

#include <cstdio>

namespace {
// Global because a Qt message handler is a plain function with no place for context.
QtMessageHandler gPassedOn = nullptr;

void FilterMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // Every other message goes to the saved handler, or to stderr when there was none.
  if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support"))) return;
  if (gPassedOn) {
    gPassedOn(type, context, text);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(text));
  }
}
}  // namespace

TOffscreenRun::TOffscreenRun() {
  if (!Application) {
    FApplication = std::make_unique<TApplication>();
    Application->Initialize();
  }
  RegisterSetupControls();
  FPreviousHandler = qInstallMessageHandler(&FilterMessage);
  gPassedOn = FPreviousHandler;
}

TOffscreenRun::~TOffscreenRun() {
  FApplication.reset();
  // Objects queued for deferred deletion are deleted now, before the previous handler returns.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  qInstallMessageHandler(FPreviousHandler);
  gPassedOn = nullptr;
}

TAssumedDisplay::TAssumedDisplay(const QSize& screen, const std::optional<TAssumedFrame>& frame, TMessageBoxFunction box)
    : FPreviousScreen(AssumedScreenSize()), FPreviousFrame(AssumedFrame()), FPreviousBox(SetMessageBoxFunction(std::move(box))) {
  SetAssumedScreenSize(screen);
  SetAssumedFrame(frame);
}

TAssumedDisplay::~TAssumedDisplay() {
  SetAssumedScreenSize(FPreviousScreen);
  SetAssumedFrame(FPreviousFrame);
  SetMessageBoxFunction(FPreviousBox);
}
