#include "DialogKeys.h"

#include "Forms.h"
#include "Guard.h"
#include "StdCtrls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>

namespace {
bool Usable(const TButton* button) {
  // The window's enabled state includes every disabled parent.
  return button->Showing() && button->NativeWindow() && button->NativeWindow()->isEnabled();
}

// The form whose window the widget belongs to, or nullptr (message boxes, menus).
TForm* FormOf(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* native = qobject_cast<TNativeWindow*>(w); native && native->Control()) {
      return qobject_cast<TForm*>(native->Control()->TopLevelControl());
    }
    if (w->isWindow()) break;
  }
  // The key went to the frame itself (nothing inside has the focus): the form's own window
  // is inside it.
  auto* native = widget->window()->findChild<TNativeWindow*>();
  return native && native->Control() ? qobject_cast<TForm*>(native->Control()->TopLevelControl())
                                     : nullptr;
}

class TDialogKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool escape = key->key() == Qt::Key_Escape;
    if ((!enter && !escape) || (key->modifiers() & ~Qt::KeypadModifier)) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // The menu bar in keyboard mode uses Escape itself.
    if (qobject_cast<QMenuBar*>(widget)) return false;
    TForm* form = FormOf(widget);
    if (!form) return false;
    bool handled = false;
    Guarded([&] { handled = Dispatch(widget, form, enter, key->isAutoRepeat()); });
    return handled;
  }

 private:
  static bool Dispatch(QWidget* widget, TForm* form, bool enter, bool repeat) {
    if (enter) {
      if (auto* focused = qobject_cast<QPushButton*>(widget)) {
        // A held key clicks once.
        if (!repeat) focused->click();
        return true;
      }
    }
    TButton* button = FindDialogButton(form, !enter);
    if (!button) return false;
    if (!repeat) button->Click();
    return true;
  }
};
}  // namespace

void InstallDialogKeys() {
  static QPointer<QObject> installed;
  auto* app = QCoreApplication::instance();
  if (!app || installed) return;
  installed = new TDialogKeyFilter(app);  // owned by the Qt application
  app->installEventFilter(installed);
}

TButton* FindDialogButton(TWinControl* form, bool cancel) {
  if (!form) return nullptr;
  for (int i = 0; i < form->ControlCount(); ++i) {
    TControl* c = form->Controls(i);
    if (auto* button = qobject_cast<TButton*>(c)) {
      if ((cancel ? button->Cancel() : button->Default()) && Usable(button)) return button;
    } else if (auto* container = qobject_cast<TWinControl*>(c)) {
      if (TButton* found = FindDialogButton(container, cancel)) return found;
    }
  }
  return nullptr;
}
