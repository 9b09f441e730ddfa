/*
 * Holds a registry of bindings keyed by meta-type id. RegisterBinding adds entries and FindBinding
 * looks them up. The layer's own event signatures are registered once during static
 * initialisation.
 */
#include "Events.h"

#include "Component.h"

#include <QHash>

namespace events {
namespace {
// A function-local static is built on first use, so it exists before the builtIns initialiser
// registers into it, whatever the static initialisation order.
QHash<int, Binding>& Bindings() {
  static QHash<int, Binding> bindings;
  return bindings;
}

// The event types that the layer itself publishes.
const bool builtIns = [] {
  RegisterEventType<TObject*>({"TObject*"});
  RegisterEventType<TObject*, TMouseButton, TShiftState, int, int>(
      {"TObject*", "TMouseButton", "TShiftState", "int", "int"});
  RegisterEventType<TObject*, TShiftState, int, int>({"TObject*", "TShiftState", "int", "int"});
  RegisterEventType<TObject*, TCloseAction&>({"TObject*", "TCloseAction&"});
  return true;
}();
}  // namespace

bool HandlersHeldBack(const QObject* target) {
  const auto* component = qobject_cast<const TComponent*>(target);
  return component && component->IsDesigning();
}

void RegisterBinding(QMetaType eventType, Binding binding) {
  // A second registration for the same type id replaces the first.
  Bindings().insert(eventType.id(), std::move(binding));
}

const Binding* FindBinding(QMetaType eventType) {
  (void)builtIns;
  auto it = Bindings().constFind(eventType.id());
  return it == Bindings().constEnd() ? nullptr : &it.value();
}

}  // namespace events
