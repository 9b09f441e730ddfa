#include "CheckPanel.h"

#include "Document.h"
#include "Reader.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <utility>

namespace {
constexpr int kLineRole = Qt::UserRole;

QTreeWidgetItem* Row(const TCheckPanel::TFinding& f) {
  auto* row = new QTreeWidgetItem(QStringList{
      f.kind, f.line > 0 ? QStringLiteral("%1:%2").arg(f.line).arg(f.column) : QString(),
      f.message});
  row->setData(0, kLineRole, f.line);
  return row;
}
}  // namespace

TCheckPanel::TCheckPanel(TDesignDocument* document, QString tool, QWidget* parent)
    : QTreeWidget(parent), FDocument(document), FRun(std::move(tool)) {
  setColumnCount(3);
  setHeaderLabels({QStringLiteral("Kind"), QStringLiteral("Place"), QStringLiteral("Message")});
  setRootIsDecorated(false);
  setWordWrap(true);
  FDelay.setSingleShot(true);
  FDelay.setInterval(kDelayMs);
  connect(&FDelay, &QTimer::timeout, this, &TCheckPanel::CheckNow);
  connect(document, &TDesignDocument::Changed, &FDelay, qOverload<>(&QTimer::start));
  connect(&FRun, &TToolRun::Ended, this, &TCheckPanel::Finished);
  connect(this, &QTreeWidget::itemActivated, this, &TCheckPanel::RowActivated);
}

TCheckPanel::~TCheckPanel() {
  // The run ends with the panel, unheard.
  FRun.disconnect(this);
}

void TCheckPanel::CheckNow() {
  FDelay.stop();
  if (FRun.Running()) {
    FAgain = true;
    return;
  }
  FAgain = false;
  FCheckedText = FDocument->Text();
  // The photograph and any other data file are read from the description's folder.
  FRun.Start({QStringLiteral("check"), QStringLiteral("-")}, FCheckedText,
             QFileInfo(FDocument->Path()).absolutePath());
}

void TCheckPanel::Finished() {
  clear();
  FFindings.clear();
  FShownText = FCheckedText;
  static const QRegularExpression finding(
      QStringLiteral("^-:(\\d+):(\\d+): (error|warning): (.*)$"));
  const QString& out = FRun.Output();
  const QString err = FRun.Errors().trimmed();
  for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QRegularExpressionMatch m = finding.match(line);
    if (m.hasMatch())
      FFindings.push_back(
          {m.captured(3), m.captured(1).toInt(), m.captured(2).toInt(), m.captured(4)});
  }
  // A check that ended without its summary did not run through: that is a finding too.
  const bool ranThrough = FRun.StartFailure().isEmpty() && !FRun.Crashed() &&
                          out.contains(QLatin1String(" checked: "));
  if (!ranThrough) {
    const QString why = !FRun.StartFailure().isEmpty() ? FRun.StartFailure()
                        : !err.isEmpty()                            ? err
                                         : QStringLiteral("it ended without a report");
    FFindings.push_back({QStringLiteral("error"), 0, 0,
                         QStringLiteral("the check could not run (%1): %2").arg(FRun.Tool(), why)});
  }
  for (const TFinding& f : FFindings) addTopLevelItem(Row(f));
  resizeColumnToContents(0);
  resizeColumnToContents(1);
  emit Checked();
  if (FAgain || FCheckedText != FDocument->Text()) CheckNow();
}

void TCheckPanel::RowActivated(QTreeWidgetItem* row) {
  const int line = row ? row->data(0, kLineRole).toInt() : 0;
  if (line <= 0) return;
  // The entry that holds the line: the last one whose 'object' stands at or before it, in the
  // text the row was found in (a check under way was given a newer one).
  TDescriptionSource source;
  source.text = FShownText;
  source.name = DescriptionSourceName(FDocument->Path());
  TDescriptionPlaces places;
  try {
    places = ReadDescriptionPlaces(source);
  } catch (const EReadError&) {
    return;  // a text the reader refuses has no entries to go to
  }
  QString best;
  TDescriptionPlace bestPlace;
  for (const TDescriptionEntryPlaces& entry : std::as_const(places.entries)) {
    const TDescriptionPlace p = entry.place;
    if (p.line > line) continue;
    if (best.isNull() || p.line > bestPlace.line ||
        (p.line == bestPlace.line && p.column > bestPlace.column)) {
      best = entry.name;
      bestPlace = p;
    }
  }
  if (!best.isNull()) emit ComponentChosen(best);
}
