// The designer's selection: the chosen components, by name, in the order they were chosen.
// Every room shows it and changes it through here (the board's handles, the tree's rows, the
// property editor's component); names live through undo and redo, which make every component
// anew, so a chosen component is found again by its name.
#pragma once

#include <QObject>
#include <QStringList>

class TComponent;

class TSelection : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  const QStringList& Names() const { return FNames; }
  bool Contains(const QString& name) const { return FNames.contains(name); }
  bool IsEmpty() const { return FNames.isEmpty(); }
  // The one chosen component's name, or empty when none or several are chosen.
  QString Single() const { return FNames.size() == 1 ? FNames.first() : QString(); }

  // Chooses exactly these (each once, in this order); says so only if the choice changed.
  void Set(const QStringList& names);
  // Adds name if it is not chosen, else takes it out (Ctrl+click).
  void Toggle(const QString& name);
  // Keeps only the names of components that root still owns (after an undo or a delete).
  void KeepExisting(const TComponent* root);

 signals:
  void Changed(const QStringList& names);

 private:
  QStringList FNames;
};
