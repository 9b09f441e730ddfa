#include "FormActivation.h"

#include "FormFrame.h"
#include "Forms.h"
#include "Guard.h"

#include <QApplication>
#include <QPointer>
#include <QWindow>

namespace {
QPointer<TForm> gActiveForm;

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
  gActiveForm = form;
  if (old) Guarded([&] { old->SetActiveState(false); });
  // The old form's handler may have moved the focus on again.
  if (gActiveForm == form) Guarded([&] { form->SetActiveState(true); });
}
}  // namespace

void TrackFormActivation() {
  static bool tracking = false;
  if (tracking || !qApp) return;
  tracking = true;
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, &FocusWindowChanged);
}

TForm* TrackedActiveForm() { return gActiveForm.data(); }

void ActivateFormWindow(TForm* form) {
  TFormFrame* frame = form ? form->Frame() : nullptr;
  if (!frame || !frame->isVisible()) return;
  frame->raise();
  frame->activateWindow();
}
