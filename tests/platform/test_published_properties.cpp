// Every published property of every class a description may name can be set from a description
// and read back as set; every property a class keeps unpublished is refused where it is named.

#include "Component.h"
#include "Events.h"
#include "Forms.h"
#include "Reader.h"
#include "TestSupport.h"

#include <QDir>
#include <QMetaEnum>
#include <QMetaProperty>

#include <gtest/gtest.h>

#include <optional>

// A root with one handler of every shape an event of the classes may take.
class TProbeForm : public TForm {
  Q_OBJECT
 public:
  using TForm::TForm;
 public slots:
  void Notify(TObject*) {}
  void Mouse(TObject*, TMouseButton, TShiftState, int, int) {}
  void MouseMove(TObject*, TShiftState, int, int) {}
  void Close(TObject*, TCloseAction&) {}
  QString CardText(TObject*, int) { return {}; }
  QString CalibText(TObject*, int, bool&) { return {}; }
};

namespace {

bool Published(const QMetaProperty& p) {
  return p.isDesignable() && p.propertyIndex() >= QObject::staticMetaObject.propertyCount();
}

// A class may declare again a name that its base declares (to keep it unpublished): the last
// declaration is the class's own.
bool Redeclared(const QMetaObject* meta, int index) {
  return meta->indexOfProperty(meta->property(index).name()) != index;
}

QString Quote(const QString& s) {
  return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) +
         QLatin1Char('\'');
}

// The slot of the probe form that handles events of type, or -1.
int HandlerFor(const QMetaProperty& prop) {
  const events::Binding* binding = events::FindBinding(prop.metaType());
  if (!binding) return -1;
  const QMetaObject& meta = TProbeForm::staticMetaObject;
  for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
    const QMetaMethod m = meta.method(i);
    const QByteArray result =
        m.returnMetaType().id() == QMetaType::Void ? QByteArray() : QByteArray(m.typeName());
    if (m.methodType() == QMetaMethod::Slot && m.parameterTypes() == binding->parameterTypes &&
        result == binding->returnType)
      return i;
  }
  return -1;
}

struct Probe {
  QString text;       // the value as a description writes it
  QVariant expected;  // what reading the property back must give
  QString extra;      // entries the value refers to
};

// A value other than the default for prop, the default being what object holds when new; none for
// properties a description gives by a data record (pictures), which have tests of their own.
std::optional<Probe> ProbeValue(const QObject* object, const QMetaProperty& prop,
                                TProbeForm& root) {
  const QVariant now = prop.read(object);
  const QMetaType type = prop.metaType();
  if (events::FindBinding(type)) {
    const int slot = HandlerFor(prop);
    if (slot < 0) return Probe{QStringLiteral("<no slot>"), {}, {}};
    const QString name = QString::fromLatin1(TProbeForm::staticMetaObject.method(slot).name());
    return Probe{name, events::FindBinding(type)->make(&root, slot, name), {}};
  }
  if (type.flags() & QMetaType::PointerToQObject) {
    const QMetaObject* pointee = type.metaObject();
    if (!pointee->inherits(&TComponent::staticMetaObject)) return std::nullopt;
    for (const QString& className : RegisteredComponentClasses()) {
      const TRegisteredClass* c = FindComponentClass(className);
      if (!c->meta->inherits(pointee)) continue;
      return Probe{QStringLiteral("Target"),
                   {},
                   QStringLiteral("  object Target: %1\n  end\n").arg(className)};
    }
    return Probe{
        QStringLiteral("<no class for %1>").arg(QLatin1String(pointee->className())), {}, {}};
  }
  if (prop.isFlagType()) {
    const QMetaEnum e = prop.enumerator();
    const int bits = now.toInt() == e.value(0) ? e.value(1) : e.value(0);
    return Probe{
        QStringLiteral("[%1]").arg(QLatin1String(e.valueToKeys(bits))), QVariant(type, &bits), {}};
  }
  if (prop.isEnumType()) {
    const QMetaEnum e = prop.enumerator();
    const int value = now.toInt() == e.value(0) ? e.value(1) : e.value(0);
    return Probe{QLatin1String(e.valueToKey(value)), QVariant(type, &value), {}};
  }
  switch (type.id()) {
    case QMetaType::Bool:
      return Probe{
          now.toBool() ? QStringLiteral("False") : QStringLiteral("True"), !now.toBool(), {}};
    case QMetaType::Int: {
      const int value = now.toInt() + 1;
      return Probe{QString::number(value), value, {}};
    }
    case QMetaType::Double: {
      const double value = now.toDouble() + 0.25;
      return Probe{QString::number(value), value, {}};
    }
    case QMetaType::QString: {
      const QString value = QStringLiteral("It's A&B ") + now.toString();
      return Probe{Quote(value), value, {}};
    }
    case QMetaType::QStringList: {
      const QStringList value = {QStringLiteral("one"), QStringLiteral("it's two")};
      return Probe{QStringLiteral("(%1 %2)").arg(Quote(value[0]), Quote(value[1])), value, {}};
    }
    default:
      return Probe{QStringLiteral("<no value for %1>").arg(QLatin1String(type.name())), {}, {}};
  }
}

// The text of a description that makes one component of className under the probe form, with
// the given lines in its entry (and the entries they refer to beside it).
QString Fixture(const QString& className, const QString& lines, const QString& extra = {}) {
  const bool menuItem = FindComponentClass(className)->meta->inherits(&TMenuItem::staticMetaObject);
  QString entry = QStringLiteral("  object Probe: %1\n%2  end\n").arg(className, lines);
  if (menuItem)
    entry =
        QStringLiteral("  object ProbeMenu: TMainMenu\n") +
        entry.replace(QLatin1String("\n  "), QLatin1String("\n    ")).prepend(QLatin1String("  ")) +
        QStringLiteral("  end\n");
  return QStringLiteral("object Root: TProbeForm\n") + extra + entry + QStringLiteral("end\n");
}

std::string Read(TProbeForm& root, const QString& text) {
  try {
    ReadComponentDescription(&root, text, QStringLiteral("probe.form"), QDir::tempPath());
  } catch (const EReadError& e) {
    return e.Message().toStdString();
  }
  return {};
}

// Every published property of object (sub-objects' as dotted paths), with the object that holds it.
void Walk(QObject* object, const QString& prefix,
          const std::function<void(QObject*, const QMetaProperty&, const QString&)>& visit) {
  const QMetaObject* meta = object->metaObject();
  for (int i = 0; i < meta->propertyCount(); ++i) {
    const QMetaProperty p = meta->property(i);
    if (!Published(p) || Redeclared(meta, i) || QLatin1String(p.name()) == QLatin1String("Name"))
      continue;
    const QString path = prefix + QLatin1String(p.name());
    QObject* sub = (p.metaType().flags() & QMetaType::PointerToQObject) &&
                           !p.metaType().metaObject()->inherits(&TComponent::staticMetaObject)
                       ? p.read(object).value<QObject*>()
                       : nullptr;
    if (sub) {
      Walk(sub, path + QLatin1Char('.'), visit);
    } else {
      visit(object, p, path);
    }
  }
}

// A size that follows the content (AutoSize) is set only with the following turned off.
QString SizeFixed(const QObject* blank, const QString& path) {
  const bool size = path == QLatin1String("Width") || path == QLatin1String("Height");
  const int autoSize = blank->metaObject()->indexOfProperty("AutoSize");
  if (!size || autoSize < 0 || !Published(blank->metaObject()->property(autoSize)) ||
      !blank->property("AutoSize").toBool()) {
    return {};
  }
  return QStringLiteral("    AutoSize = False\n");
}

QObject* Resolve(QObject* object, const QString& path) {
  const QStringList parts = path.split(QLatin1Char('.'));
  for (qsizetype i = 0; i + 1 < parts.size(); ++i)
    object = object->property(parts[i].toLatin1()).value<QObject*>();
  return object;
}

}  // namespace

TEST(PublishedProperties, EachIsSetFromADescriptionAndReadBackAsSet) {
  RegisterClass<TProbeForm>();
  for (const QString& className : RegisteredComponentClasses()) {
    if (className == QLatin1String("TProbeForm")) continue;
    TProbeForm fresh(nullptr);
    const std::string empty = Read(fresh, Fixture(className, {}));
    ASSERT_EQ(empty, "") << className.toStdString() << " cannot be made by a description";
    QObject* blank = fresh.FindComponent(QStringLiteral("Probe"));
    Walk(blank, {}, [&](QObject* holder, const QMetaProperty& prop, const QString& path) {
      const std::string where = className.toStdString() + "." + path.toStdString();
      TProbeForm probeRoot(nullptr);
      const std::optional<Probe> probe = ProbeValue(holder, prop, probeRoot);
      if (!probe) return;
      ASSERT_TRUE(probe->expected.isValid() || !probe->extra.isEmpty())
          << where << ": " << probe->text.toStdString();
      TProbeForm root(nullptr);
      const QString text =
          Fixture(className,
                  SizeFixed(blank, path) + QStringLiteral("    %1 = %2\n").arg(path, probe->text),
                  probe->extra);
      const std::string error = Read(root, text);
      ASSERT_EQ(error, "") << where << " = " << probe->text.toStdString();
      QObject* target = Resolve(root.FindComponent(QStringLiteral("Probe")), path);
      const QVariant back = target->property(prop.name());
      if (!probe->extra.isEmpty()) {
        EXPECT_EQ(back.value<QObject*>(), root.FindComponent(QStringLiteral("Target"))) << where;
      } else if (events::FindBinding(prop.metaType())) {
        // The handler is bound to this root's slot of that name.
        const int slot = HandlerFor(prop);
        const QString name = QString::fromLatin1(TProbeForm::staticMetaObject.method(slot).name());
        EXPECT_EQ(back, events::FindBinding(prop.metaType())->make(&root, slot, name)) << where;
      } else {
        EXPECT_EQ(back, probe->expected) << where << " = " << probe->text.toStdString()
                                         << ", read back " << back.toString().toStdString();
      }
    });
  }
}

TEST(PublishedProperties, AnUnpublishedNameIsRefusedWhereItIsNamed) {
  RegisterClass<TProbeForm>();
  for (const QString& className : RegisteredComponentClasses()) {
    if (className == QLatin1String("TProbeForm")) continue;
    const QMetaObject* meta = FindComponentClass(className)->meta;
    for (int i = 0; i < meta->propertyCount(); ++i) {
      const QMetaProperty p = meta->property(i);
      if (Published(p) || Redeclared(meta, i)) continue;
      const std::string where = className.toStdString() + "." + p.name();
      TProbeForm root(nullptr);
      const QString text =
          Fixture(className, QStringLiteral("    %1 = 1\n").arg(QLatin1String(p.name())));
      const std::string error = Read(root, text);
      const QString line = QStringLiteral("%1 = 1").arg(QLatin1String(p.name()));
      const QString before = text.left(text.indexOf(line));
      const std::string at = QStringLiteral("probe.form, line %1, column %2")
                                 .arg(before.count(QLatin1Char('\n')) + 1)
                                 .arg(before.size() - before.lastIndexOf(QLatin1Char('\n')))
                                 .toStdString();
      EXPECT_NE(error.find(at + ": " + className.toStdString() + " has no property " + p.name()),
                std::string::npos)
          << where << "\n  got: " << error;
    }
  }
}

// Names that a class inherits from the layer but does not publish, as its description shows it.
TEST(PublishedProperties, EachClassPublishesOnlyItsOwnNames) {
  struct Case {
    const char* className;
    std::vector<const char*> unpublished;
  };
  const std::vector<Case> cases = {
      {"TBoardHighlight", {"HelpContext", "OnDblClick", "Color", "Font", "Caption"}},
      {"TThreeJumper", {"HelpContext", "OnDblClick", "Color", "Font"}},
      {"TRadioPanel", {"Caption", "Font", "Anchors"}},
      {"TPanel", {"objectName"}},
  };
  for (const Case& c : cases) {
    const TRegisteredClass* registered = FindComponentClass(QLatin1String(c.className));
    ASSERT_NE(registered, nullptr) << c.className;
    for (const char* name : c.unpublished) {
      const int index = registered->meta->indexOfProperty(name);
      ASSERT_GE(index, 0) << c.className << "." << name << " is no property at all";
      EXPECT_FALSE(Published(registered->meta->property(index))) << c.className << "." << name;
    }
  }
}

#include "test_published_properties.moc"
