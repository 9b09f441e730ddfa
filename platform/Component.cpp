/*
 * Maintains the ownership tree of components, their per-owner name index, and the registry of
 * creatable classes. A component built with an owner inserts itself into that owner's list and
 * copies only its designing flag. On destruction it marks itself destroying, deletes its owned
 * components last first, and leaves its owner. Each owner keeps a lower-case name hash in step
 * with its list: InsertComponent, RemoveComponent and SetName call IndexName and UnindexName, and
 * a counter records names that were shadowed by an earlier equal name. The class registry is a
 * function-local static hash from class name to meta-object and factory.
 */
#include "Component.h"

#include <QHash>

#include <algorithm>

void TPersistent::Assign(TPersistent* source) {
  // The base refuses every source, null included, by throwing EComponentError with both class
  // names. A class that can copy overrides Assign.
  throw EComponentError(QStringLiteral("Cannot assign a %1 to a %2")
                            .arg(source ? source->metaObject()->className() : "nil",
                                 metaObject()->className()));
}

void TPersistent::ReadRecord(const QString& kind, const QByteArray&) {
  // The base throws EReadError for any record. Classes that take data records override ReadRecord.
  throw EReadError(QStringLiteral("A %1 takes no data record (%2)")
                       .arg(metaObject()->className(), kind));
}

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) {
    AOwner->InsertComponent(this);
    // Only csDesigning passes from the owner; loading and destroying state stay the component's
    // own.
    FComponentState |= AOwner->FComponentState & csDesigning;
  }
}

TComponent::~TComponent() {
  FComponentState |= csDestroying;
  // Owned components go first, while this one still has its owner, name and list.
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
  // Each destroyed component takes itself out of the list.
  while (!FComponents.empty()) {
    TComponent* last = FComponents.back();
    // Removing before deleting clears last's owner, so its destructor does not search this list
    // again. It also takes last off the back, which ends the loop.
    RemoveComponent(last);
    delete last;
  }
}

void TComponent::InsertComponent(TComponent* component) {
  // A component that moves from another owner leaves that owner first, so it is in at most one
  // owner's list at a time.
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  FComponents.push_back(component);
  component->FOwner = this;
  // An unnamed component is never indexed. A name that is already indexed here, as can happen
  // after a change of owner, only raises the duplicate count.
  if (!component->FName.isEmpty()) IndexName(component);
}

void TComponent::RemoveComponent(TComponent* component) {
  // Components usually go last first: searching from the back keeps that linear.
  auto it = std::find(FComponents.rbegin(), FComponents.rend(), component);
  if (it == FComponents.rend()) return;
  // std::next(it).base() turns the reverse iterator into a forward iterator pointing at the same
  // element.
  FComponents.erase(std::next(it).base());
  component->FOwner = nullptr;
  UnindexName(component);
}

void TComponent::IndexName(TComponent* component) {
  // Keys are lower case, so "Button1" and "button1" collide.
  const QString key = component->FName.toLower();
  if (FNames.contains(key)) {
    // The earlier component keeps the key. The newcomer can still be found by the list walk in
    // UnindexName once the earlier one leaves.
    ++FDuplicateNames;
  } else {
    FNames.insert(key, component);
  }
}

void TComponent::UnindexName(TComponent* component) {
  // An empty name is never indexed, so there is nothing to remove.
  if (component->FName.isEmpty()) return;
  const QString key = component->FName.toLower();
  auto found = FNames.find(key);
  // If the key holds another component, this one was a counted duplicate and the index stays as it
  // is.
  if (found == FNames.end() || found.value() != component) return;
  FNames.erase(found);
  // If no duplicate was ever counted, no other component can share this name, and the list walk is
  // skipped.
  if (FDuplicateNames == 0) return;
  // Another component of the same name (placed here by a change of owner) takes its place.
  for (TComponent* c : FComponents) {
    // The first other component in list order with the same name (ignoring case) takes the freed
    // key.
    if (c != component && c->FName.compare(component->FName, Qt::CaseInsensitive) == 0) {
      FNames.insert(key, c);
      return;
    }
  }
}

TComponent* TComponent::FindComponent(const QString& name) const {
  // An empty name is never indexed, so it can never match.
  if (name.isEmpty()) return nullptr;
  return FNames.value(name.toLower(), nullptr);
}

bool IsComponentReference(const QMetaType& type) {
  const QMetaObject* pointee = type.metaObject();
  // Both conditions must hold: a TControl-derived pointer passes, while a plain QObject* or
  // QWidget* fails the inherits test.
  return (type.flags() & QMetaType::PointerToQObject) && pointee &&
         pointee->inherits(&TComponent::staticMetaObject);
}

bool IsValidIdent(const QString& ident) {
  // A letter or underscore, then letters, digits and underscores; ASCII only.
  if (ident.isEmpty()) return false;
  for (qsizetype i = 0; i < ident.size(); ++i) {
    const char16_t c = ident.at(i).unicode();
    const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    // For example, "_a1" passes; "1a" fails on its first character; "a-b" fails on '-'. Digits are
    // accepted only after position 0.
    if (!letter && (i == 0 || c < u'0' || c > u'9')) return false;
  }
  return true;
}

void TComponent::SetName(const QString& value) {
  // An unchanged name returns before validation, so a name already held is never rejected again.
  if (value == FName) return;
  // An empty value is allowed; it clears the name and takes it out of the owner's index.
  if (!value.isEmpty() && !IsValidIdent(value)) {
    throw EComponentError(QStringLiteral("'%1' is not a valid component name").arg(value));
  }
  if (FOwner && !value.isEmpty()) {
    TComponent* other = FOwner->FindComponent(value);
    // Comparing with this lets a component change only the case of its own name, since the
    // case-insensitive lookup then finds the component itself.
    if (other && other != this) {
      throw EComponentError(QStringLiteral("A component named %1 already exists").arg(value));
    }
  }
  // UnindexName looks up the component's current name, so it must run before FName changes.
  if (FOwner) FOwner->UnindexName(this);
  FName = value;
  // The QObject name is kept equal to Name.
  setObjectName(value);
  if (FOwner && !value.isEmpty()) FOwner->IndexName(this);
}

void TComponent::SetLoading(bool value) {
  if (value) {
    // csLoading and csReading are always set and cleared together.
    FComponentState |= csLoading | csReading;
  } else {
    FComponentState &= ~(csLoading | csReading);
  }
}

void TComponent::SetDesigning(bool value) {
  if (value) {
    FComponentState |= csDesigning;
  } else {
    FComponentState &= ~csDesigning;
  }
  // The flag is passed to every owned component, and recursively through the whole ownership
  // subtree.
  for (TComponent* c : FComponents) c->SetDesigning(value);
}

bool TComponent::ClassNameIs(const char* name) const {
  // This compares the exact class name: ClassNameIs("TControl") is false for a TWinControl, unlike
  // InheritsFrom.
  return qstrcmp(metaObject()->className(), name) == 0;
}

// Finishing the load clears both csLoading and csReading.
void TComponent::Loaded() { SetLoading(false); }

void TComponent::SetParentComponent(TComponent*) {}

namespace {
QHash<QString, TRegisteredClass>& ClassRegistry() {
  // As a function-local static, the registry is built on first use. Registration from static
  // initialisers in other translation units therefore finds it already constructed.
  static QHash<QString, TRegisteredClass> registry;
  return registry;
}
}  // namespace

void RegisterComponentClass(const QMetaObject* meta, TComponentFactory factory) {
  // insert replaces an earlier registration under the same class name.
  ClassRegistry().insert(QString::fromLatin1(meta->className()),
                         TRegisteredClass{meta, std::move(factory)});
}

const TRegisteredClass* FindComponentClass(const QString& className) {
  auto it = ClassRegistry().constFind(className);
  return it == ClassRegistry().constEnd() ? nullptr : &it.value();
}

QStringList RegisteredComponentClasses() {
  QStringList names = ClassRegistry().keys();
  // keys() come in hash order; sorting gives a fixed, case-sensitive alphabetical order.
  names.sort();
  return names;
}
