/*
 * Toggle and KeepExisting build a new list and go through Set, which drops empty and repeated
 * names and emits Changed only when the list really differs.
 */
#include "Selection.h"

#include "Component.h"

void TSelection::Set(const QStringList& names) {
  QStringList unique;
  for (const QString& name : names)
    if (!name.isEmpty() && !unique.contains(name)) unique << name;
  if (unique == FNames) return;
  FNames = unique;
  emit Changed(FNames);
}

void TSelection::Toggle(const QString& name) {
  QStringList names = FNames;
  if (!names.removeOne(name)) names << name;
  Set(names);
}

void TSelection::KeepExisting(const TComponent* root) {
  QStringList kept;
  // A null root keeps nothing.
  for (const QString& name : FNames)
    if (root && root->FindComponent(name)) kept << name;
  Set(kept);
}
