/*
 * Test scaffolding around the application object. Each test gets a message-box recorder and a
 * fresh application, made in that order and destroyed in reverse, so boxes raised while the
 * application ends are still answered. AssetCopy gives a test its own writable description and
 * photograph in a temporary folder, and the outline functions turn an accessibility tree or a list
 * of lines into text for comparison.
 */
#include "TestSupport.h"

#include "SetupSupporter.h"

#include <QAccessible>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaEnum>

MessageBoxRecorder::MessageBoxRecorder(int answer) {
  // The lambda captures this, so the recorder must keep its address while installed; the previous
  // function is kept for the destructor to put back.
  FPrevious = SetMessageBoxFunction([this, answer](const QString& text, const QString& caption, int flags) {
    FBoxes.push_back({text, caption, flags});
    return answer;
  });
}

MessageBoxRecorder::~MessageBoxRecorder() { SetMessageBoxFunction(FPrevious); }

void AppTest::SetUp() {
  // The pointer outlives a test; start each one with it in the screen's corner, over no ring.
  QCursor::setPos(0, 0);
  boxes = std::make_unique<MessageBoxRecorder>();
  app = std::make_unique<TApplication>();
}

void AppTest::TearDown() {
  // The application goes first so any box it shows while ending still reaches the recorder.
  app.reset();
  boxes.reset();
}

void ProcessEvents() {
  // A fixed five rounds, each delivering posted events and then running the loop for at most 50
  // ms; it does not test for true idleness.
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
}

namespace {
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  // A file that cannot be opened marks the test failed without stopping it.
  if (!file.open(QIODevice::ReadOnly)) ADD_FAILURE() << "cannot read " << path.toStdString();
  return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) ADD_FAILURE() << "cannot write " << path.toStdString();
  file.write(bytes);
}
}  // namespace

AssetCopy::AssetCopy() {
  WriteAll(DescriptionPath(), ReadAll(QStringLiteral(":/assets/TMAINFORM")));
  WriteAll(PhotoPath(), ReadAll(QStringLiteral(":/assets/board.jpg")));
}

QString AssetCopy::DescriptionPath() const { return FDir.filePath(QStringLiteral("MainForm.form")); }
QString AssetCopy::PhotoPath() const { return FDir.filePath(QStringLiteral("board.jpg")); }
QString AssetCopy::ReadDescription() const { return QString::fromUtf8(ReadAll(DescriptionPath())); }
void AssetCopy::WriteDescription(const QString& text) const { WriteAll(DescriptionPath(), text.toUtf8()); }
QByteArray AssetCopy::ReadPhoto() const { return ReadAll(PhotoPath()); }
void AssetCopy::WritePhoto(const QByteArray& bytes) const { WriteAll(PhotoPath(), bytes); }

// Both card names are equal, so CardName gives the same text whichever UseCardNameB selects.
void SetProductValues(TSetupSupporter& s) {
  s.SetCompanyName(QStringLiteral("Quorvel"));
  s.SetCardNameA(QStringLiteral("QX-8840"));
  s.SetCardNameB(QStringLiteral("QX-8840"));
  s.SetCallHow(QStringLiteral("between 8 am and 5 pm Pacific Time at 1-800-555-0147"));
  s.SetMultiPort(true);
  s.SetChannels(4);
}

namespace {
QString RoleName(QAccessible::Role role) {
  // A role with no key in the enumeration gives an empty name.
  return QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(role));
}

void Outline(QAccessibleInterface* iface, int depth, QStringList& out) {
  QString line = QString(depth * 2, QLatin1Char(' ')) + RoleName(iface->role()) +
                 QStringLiteral(" '") + iface->text(QAccessible::Name) + QLatin1Char('\'');
  if (iface->state().checkable) line += iface->state().checked ? " checked" : " unchecked";
  out << line;
  // The menu bar's own line is kept; its children are left out.
  if (iface->role() == QAccessible::MenuBar) return;
  for (int i = 0; i < iface->childCount(); ++i) {
    QAccessibleInterface* child = iface->child(i);
    if (!child) {
      out << QStringLiteral("null child %1").arg(i);
      continue;
    }
    // Each mark stands on its own line just before the child's outline.
    if (child->parent() != iface) out << QStringLiteral("^ parent is not the object above");
    if (iface->indexOfChild(child) != i) out << QStringLiteral("^ index differs");
    Outline(child, depth + 1, out);
  }
}
}  // namespace

std::string AccessibleOutline(QWidget* window) {
  QStringList out;
  Outline(QAccessible::queryAccessibleInterface(window), 0, out);
  return out.join(QLatin1Char('\n')).toStdString();
}

std::string Lines(const QStringList& lines) { return lines.join(QLatin1Char('\n')).toStdString(); }
