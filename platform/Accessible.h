// Accessible: the layer's controls as assistive technology sees them, through Qt's
// accessibility framework. Forms are windows named by their captions; windowed controls are
// one object each (a button or memo is its Qt widget, not a wrapper around it); windowless
// controls, which Qt cannot see, get an interface of their own; hidden controls are left
// out; a panel with neither caption nor hint adds no level of its own: its children stand in
// its place. Kinds with more to say subclass these interfaces and install a factory of their
// own after InstallControlAccessibility (factories installed later are asked first).
#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleObject>
#include <QAccessibleWidget>

#include <vector>

class TControl;
class TForm;
class TFormFrame;
class TGraphicControl;
class TNativeWindow;
class TWinControl;

// Installs the layer's factory once; later calls do nothing.
void InstallControlAccessibility();

// A caption as spoken: "&" marks dropped, "&&" kept as one "&".
QString AccessibleCaption(const QString& caption);
// The interface that stands for the control (its window's for a windowed control).
QAccessibleInterface* ControlAccessible(TControl* control);
// The object a control shows up under: the nearest ancestor that is not see-through (a form's
// frame window for controls on a form).
QAccessibleInterface* AccessibleParentOf(const TControl* control);
// The visible children of a windowed control as listed to assistive technology.
std::vector<QAccessibleInterface*> AccessibleChildrenOf(TWinControl* control);

// A windowed control: its window's widget, with the control's caption, hint and children.
class TWinControlAccessible : public QAccessibleWidget {
 public:
  explicit TWinControlAccessible(TNativeWindow* window);
  TWinControl* Control() const;
  // Lends no level of its own to the tree: its children are listed in its place.
  virtual bool SeeThrough() const;
  // The children as listed; by default the visible child controls.
  virtual std::vector<QAccessibleInterface*> Children() const;

  bool isValid() const override;
  QAccessibleInterface* parent() const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QString text(QAccessible::Text t) const override;
  QAccessible::Role role() const override;
};

// A windowed control that shows a Qt widget over its whole window (button, radio button,
// memo): the widget's own interface speaks for it, under the control's place in the tree.
class TInnerWidgetAccessible : public TWinControlAccessible {
 public:
  TInnerWidgetAccessible(TNativeWindow* window, QWidget* inner);
  bool SeeThrough() const override { return false; }
  std::vector<QAccessibleInterface*> Children() const override { return {}; }
  QString text(QAccessible::Text t) const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType t) override;

 private:
  QAccessibleInterface* Inner() const;
  QPointer<QWidget> FInner;
};

// A form's frame window: the form's caption, its controls and its menu bar.
class TFormFrameAccessible : public QAccessibleWidget {
 public:
  explicit TFormFrameAccessible(TFormFrame* frame);
  bool isValid() const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QString text(QAccessible::Text t) const override;
  QAccessible::Role role() const override { return QAccessible::Window; }

 private:
  std::vector<QAccessibleInterface*> Children() const;
  TForm* Form() const;
};

// A windowless control: label text, or a picture named by its caption or hint.
class TGraphicControlAccessible : public QAccessibleObject {
 public:
  explicit TGraphicControlAccessible(TGraphicControl* control);
  TGraphicControl* Control() const;

  bool isValid() const override;
  QWindow* window() const override;
  QRect rect() const override;
  QAccessibleInterface* parent() const override;
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
};
