// AccessibleBoard: the board's own controls for assistive technology. The board image is a
// named group whose children are its highlights, a linked group once (its first member by
// creation); a highlight is a button named by its title, described by its radio panel's text,
// whose press does what a click does; a jumper picture is a button whose description tells
// where its cap sits, and whose press moves the cap as a click does.
#pragma once

#include "Accessible.h"

class TBoardHighlight;
class TBoardImage;
class TThreeJumper;

// Installs the layer's factory, then this one (asked first); later calls do nothing.
void InstallBoardAccessibility();

// Where the cap sits as the picture shows it: "left", "right", "top", "bottom", or "" (open).
QString JumperCapSide(const TThreeJumper* jumper);

class TBoardImageAccessible : public TWinControlAccessible {
 public:
  using TWinControlAccessible::TWinControlAccessible;
  bool SeeThrough() const override { return false; }
  std::vector<QAccessibleInterface*> Children() const override;
  QString text(QAccessible::Text t) const override;
  QAccessible::Role role() const override { return QAccessible::Grouping; }
};

class TBoardHighlightAccessible : public TGraphicControlAccessible,
                                  public QAccessibleActionInterface {
 public:
  explicit TBoardHighlightAccessible(TBoardHighlight* highlight);
  QString text(QAccessible::Text t) const override;
  QAccessible::Role role() const override { return QAccessible::Button; }
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType t) override;

  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  TBoardHighlight* Highlight() const;
};

class TThreeJumperAccessible : public TGraphicControlAccessible, public QAccessibleActionInterface {
 public:
  explicit TThreeJumperAccessible(TThreeJumper* jumper);
  QString text(QAccessible::Text t) const override;
  QAccessible::Role role() const override { return QAccessible::Button; }
  void* interface_cast(QAccessible::InterfaceType t) override;

  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  TThreeJumper* Jumper() const;
};
