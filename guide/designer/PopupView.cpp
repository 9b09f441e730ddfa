#include "PopupView.h"

#include "BoardHighlight.h"
#include "Check.h"
#include "CheckPanel.h"
#include "Document.h"
#include "Guard.h"
#include "HighlightItems.h"
#include "Outline.h"
#include "RadioPanel.h"
#include "Selection.h"
#include "template.h"

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The tallest the picture's room asks to be; a taller popup scrolls.
constexpr int kMostShownHeight = 420;

// The radio panel a control sits on, at any depth; the panel itself for a panel.
const TRadioPanel* PanelUnder(const TComponent* component) {
  for (auto* c = qobject_cast<const TControl*>(component); c; c = c->Parent())
    if (auto* panel = qobject_cast<const TRadioPanel*>(c)) return panel;
  return nullptr;
}

// The index of the component's item among items, or -1 when it has none.
int ItemOf(const std::vector<THighlightItem>& items, const TComponent* component) {
  const auto* highlight = qobject_cast<const TBoardHighlight*>(component);
  const TRadioPanel* panel = highlight ? nullptr : PanelUnder(component);
  for (size_t i = 0; i < items.size(); ++i) {
    for (const TBoardHighlight* member : items[i].members)
      if (member == highlight || (panel && member->RadioPanel() == panel))
        return static_cast<int>(i);
  }
  return -1;
}

// A place for a control wanted at want (one axis) that keeps it inside its parent's room, or at
// least no further out than it started.
int Within(int want, int start, int size, int room) {
  return std::clamp(want, std::min(0, start), std::max(room - size, start));
}

// The one line of a failed tool worth showing: its own complaint, else its last word.
QString Complaint(const QString& err) {
  const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  static const QLatin1String own("qx8840-guide preview: ");
  for (auto it = lines.crbegin(); it != lines.crend(); ++it)
    if (it->startsWith(own)) return it->mid(own.size()).trimmed();
  return lines.isEmpty() ? QString() : lines.last().trimmed();
}

}  // namespace

TPopupView::TPopupView(TDesignDocument* document, TSelection* selection, TCheckPanel* check,
                       QString tool, QWidget* parent)
    : QWidget(parent),
      FDocument(document),
      FSelection(selection),
      FCheck(check),
      FRun(std::move(tool)) {
  FNote = new QLabel(this);
  FNote->setWordWrap(true);
  FNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
  FBoard = new QWidget;
  FBoard->setFocusPolicy(Qt::StrongFocus);
  FBoard->setAttribute(Qt::WA_OpaquePaintEvent);
  FBoard->installEventFilter(this);
  FScroll = new QScrollArea(this);
  FScroll->setWidget(FBoard);
  FScroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  FScroll->setBackgroundRole(QPalette::Dark);
  FTextLine = new QLabel(this);
  FTextLine->setWordWrap(true);
  FFit = new QPushButton(tr("Fit to Text"), this);
  FFit->setToolTip(tr("Make the text box as high as its text needs (the panel's MemoHeight)"));
  auto* textRow = new QHBoxLayout;
  textRow->addWidget(FTextLine, 1);
  textRow->addWidget(FFit);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  layout->addWidget(FNote);
  layout->addWidget(FScroll, 1);
  layout->addLayout(textRow);
  // Without a picture the words stand at the top.
  layout->addStretch();

  FDelay.setSingleShot(true);
  FDelay.setInterval(TCheckPanel::kDelayMs);
  // Drawn only while an item is shown; a change made meanwhile is drawn when one is chosen.
  connect(&FDelay, &QTimer::timeout, this, [this] {
    if (!FItem.isEmpty()) DrawNow();
  });
  // A drag elsewhere (a ring on the board) is shown at its end; one of this view's own shows
  // its panel at every move.
  connect(document, &TDesignDocument::Changed, this, [this] {
    FDelay.start();
    if (!FDocument->Changing() || FChanging) Refresh();
  });
  connect(selection, &TSelection::Changed, this, &TPopupView::Refresh);
  if (check) connect(check, &TCheckPanel::Checked, this, &TPopupView::ShowTextBox);
  connect(FFit, &QPushButton::clicked, this, [this] { Guarded([this] { Fit(); }); });
  connect(&FRun, &TToolRun::Ended, this, &TPopupView::Finished);
  Refresh();
}

TPopupView::~TPopupView() {
  // The run ends with the view, unheard.
  FRun.disconnect(this);
}

QString TPopupView::Note() const {
  return FNote->text();
}

QString TPopupView::TextLine() const {
  return FTextLine->isHidden() ? QString() : FTextLine->text();
}

TControl* TPopupView::Find(const QString& name) const {
  TMainForm* form = FDocument->Form();
  return form && !name.isEmpty() ? qobject_cast<TControl*>(form->FindComponent(name)) : nullptr;
}

TRadioPanel* TPopupView::Panel() const {
  return qobject_cast<TRadioPanel*>(Find(FPanel));
}

void TPopupView::DrawNow() {
  FDelay.stop();
  // With its dock closed the view draws nothing: it draws what it shows when it is shown again.
  if (Closed()) return;
  if (FRun.Running()) {
    FAgain = true;
    return;
  }
  FAgain = false;
  FRunText = FDocument->Text();
  // Without a folder of its own the tool would write its pictures beside the description.
  if (!FDir.isValid()) {
    FRunError =
        tr("The popup could not be drawn: no temporary folder (%1)").arg(FDir.errorString());
    Refresh();
    emit Drawn();
    return;
  }
  FRunItems.clear();
  if (TMainForm* form = FDocument->Form()) {
    for (const THighlightItem& item : HighlightItems(form)) FRunItems << item.first->Name();
  }
  // A folder of its own for each drawing: no picture of an earlier one is taken for this one's.
  const QString out = FDir.filePath(QStringLiteral("popups"));
  QDir(out).removeRecursively();
  FRun.Start({QStringLiteral("preview"), QStringLiteral("-"), QStringLiteral("-o"), out}, FRunText,
             QFileInfo(FDocument->Path()).absolutePath());
}

void TPopupView::Finished() {
  if (FRun.Succeeded()) {
    FPopups.clear();
    const QDir out(FDir.filePath(QStringLiteral("popups")));
    for (int i = 0; i < FRunItems.size(); ++i) {
      const QImage picture(out.filePath(QStringLiteral("item-%1-popup.png").arg(i + 1)));
      if (!picture.isNull())
        FPopups.insert(FRunItems[i], picture.convertToFormat(QImage::Format_RGB32));
    }
    FRunError.clear();
  } else {
    QString why = !FRun.StartFailure().isEmpty() ? FRun.StartFailure() : Complaint(FRun.Errors());
    if (why.isEmpty()) {
      why = FRun.Crashed() ? tr("it crashed") : tr("it ended with status %1").arg(FRun.ExitCode());
    }
    FRunError = tr("The popup could not be drawn (%1): %2").arg(FRun.Tool(), why);
  }
  FDrawnOnce = true;
  Refresh();
  emit Drawn();
  // Refresh may have started the next drawing already.
  if (!FRun.Running() &&
      (FAgain || (!FItem.isEmpty() && FRunText != FDocument->Text())))
    DrawNow();
}

bool TPopupView::Closed() const {
  // A dock closed, docked or floating; or the view hidden in a window that is shown.
  for (const QWidget* w = this; w; w = w->parentWidget()) {
    if (qobject_cast<const QDockWidget*>(w) && w->isHidden()) return true;
    if (w->isWindow()) break;
  }
  return !isVisible() && window()->isVisible();
}

void TPopupView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The rows and the note followed the choice meanwhile; only the picture may be behind.
  if (!FItem.isEmpty() && FRunText != FDocument->Text() && !FRun.Running() && !FDelay.isActive())
    DrawNow();
}

void TPopupView::Refresh() {
  FItem.clear();
  FItemNumber = 0;
  FPanel.clear();
  FWhyNone.clear();
  TMainForm* form = FDocument->Form();
  const QStringList names = FSelection->Names();
  std::vector<THighlightItem> items;
  if (form) items = HighlightItems(form);
  QSet<int> chosen;
  for (const QString& name : names) {
    const TComponent* c = form ? form->FindComponent(name) : nullptr;
    if (const int i = c ? ItemOf(items, c) : -1; i >= 0) chosen.insert(i);
  }
  if (chosen.size() == 1) {
    const THighlightItem& item = items[*chosen.begin()];
    FItem = item.first->Name();
    FItemNumber = *chosen.begin() + 1;
    if (item.first->RadioPanel()) FPanel = item.first->RadioPanel()->Name();
  } else if (names.isEmpty()) {
    FWhyNone = tr("Choose a ring, its panel or a control on it to see its popup.");
  } else if (chosen.size() > 1) {
    FWhyNone = tr("The chosen components are of several items: choose one of them.");
  } else if (names.size() == 1 && qobject_cast<const TRadioPanel*>(Find(names.first()))) {
    FWhyNone = tr("No ring shows %1: it appears in no popup.").arg(names.first());
  } else if (names.size() == 1) {
    FWhyNone =
        tr("%1 opens no popup: choose a ring, its panel or a control on it.").arg(names.first());
  } else {
    FWhyNone =
        tr("None of the chosen components opens a popup: choose a ring, its panel or a "
           "control on it.");
  }

  // A picture of the text as it stands is made when an item is first shown after a change.
  if (!FItem.isEmpty() && FRunText != FDocument->Text() &&
      !FRun.Running() && !FDelay.isActive()) {
    DrawNow();
  }

  QString note = FWhyNone;
  bool fault = false;
  if (!FItem.isEmpty()) {
    const auto* first = qobject_cast<const TBoardHighlight*>(Find(FItem));
    const QString title =
        first && !first->PlainTitle().isEmpty() ? first->PlainTitle() : tr("(no title)");
    note = tr("%1. %2 (%3)").arg(FItemNumber).arg(title, FItem);
    const bool drawing = FRun.Running();
    if (!FRunError.isEmpty()) {
      note += QLatin1Char('\n') + FRunError;
      fault = true;
    } else if (!FPopups.contains(FItem) && FDrawnOnce && !drawing && FRunItems.contains(FItem)) {
      note += tr(": it opens no popup.");
    } else if (!FPopups.contains(FItem)) {
      note += tr(": drawing...");
    }
  }
  FNote->setText(note);
  FNote->setStyleSheet(fault ? QStringLiteral("color: #b00020;") : QString());
  Compose();
  ShowTextBox();
}

void TPopupView::Compose() {
  FPicture = QImage();
  if (!FItem.isEmpty()) {
    const QImage drawn = FPopups.value(FItem);
    TRadioPanel* panel = Panel();
    QWidget* inside = panel ? qobject_cast<QWidget*>(panel->Handle()) : nullptr;
    QSize size = drawn.size();
    if (inside) {
      size = size.expandedTo(QSize(kPanelPlace.x() + std::max(1, panel->Width()),
                                   kPanelPlace.y() + std::max(1, panel->Height())));
    }
    if (!size.isEmpty()) {
      FPicture = QImage(size, QImage::Format_RGB32);
      FPicture.fill(palette().window().color());
      if (!drawn.isNull()) {
        QPainter painter(&FPicture);
        painter.drawImage(0, 0, drawn);
      }
      // The panel as the tree has it now: the picture under it may be a change behind. The
      // panel is never shown, so its picture is drawn, as the board's is.
      if (inside) Guarded([&] { inside->render(&FPicture, kPanelPlace); });
    }
  }
  FScroll->setVisible(!FPicture.isNull());
  // The whole popup in view, where the room allows: the dock takes the height from its
  // neighbours.
  const int frame = 2 * FScroll->frameWidth();
  FScroll->setMinimumHeight(std::min(FPicture.height() + frame, kMostShownHeight));
  FBoard->setFixedSize(FPicture.isNull() ? QSize(1, 1) : FPicture.size());
  FBoard->update();
}

void TPopupView::ShowTextBox() {
  FFitPanel.clear();
  FFitHeight = 0;
  FFit->setEnabled(false);
  const TRadioPanel* panel = Panel();
  const bool shown = FCheck && panel;
  FTextLine->setVisible(shown);
  FFit->setVisible(shown);
  if (!shown) {
    FTextLine->clear();
    return;
  }
  if (FCheck->FindingsText().isNull()) {
    FTextLine->setText(tr("Text box: being checked..."));
    return;
  }
  // The findings may be a change behind: they are shown, but not acted on, until checked again.
  const bool current = FCheck->FindingsText() == FDocument->Text();
  const QString later = current ? QString() : tr(" (checking again...)");
  QStringList members;
  if (TMainForm* form = FDocument->Form()) {
    for (const THighlightItem& item : HighlightItems(form)) {
      if (item.first->Name() != FItem) continue;
      for (const TBoardHighlight* member : item.members) members << member->Name();
    }
  }
  for (const TCheckPanel::TFinding& f : FCheck->Findings()) {
    // The panel's own row for a check that could not run: it has no place.
    if (f.kind == QLatin1String("error") && f.line == 0) {
      FTextLine->setText(tr("Text box: not known, the check could not run (see Check)."));
      return;
    }
  }
  for (const TCheckPanel::TFinding& f : FCheck->Findings()) {
    const std::optional<TTextBoxFinding> box = ReadTextBoxMessage(f.message);
    if (!box || !members.contains(box->highlight)) continue;
    if (box->panel.isEmpty()) {
      FTextLine->setText(tr("Text box: %1 px high, the text needs scrolling at any height%2")
                             .arg(box->boxHeight)
                             .arg(later));
      return;
    }
    const int needed = box->boxHeight + box->fittingMemoHeight - box->memoHeight;
    FTextLine->setText(tr("Text box: %1 px high, the text needs %2 px%3")
                           .arg(box->boxHeight)
                           .arg(needed)
                           .arg(later));
    FFitPanel = box->panel;
    FFitHeight = box->fittingMemoHeight;
    FFit->setEnabled(current && FFitPanel == FPanel);
    return;
  }
  FTextLine->setText(
      tr("Text box: the text fits (MemoHeight = %1)%2").arg(panel->MemoHeight()).arg(later));
}

void TPopupView::Fit() {
  if (FFitPanel.isEmpty() || !FFit->isEnabled()) return;
  const QString name = FFitPanel;
  const int height = FFitHeight;
  FDocument->Change(tr("Fit Text Box"), [&](TMainForm& form) {
    if (auto* panel = qobject_cast<TRadioPanel*>(form.FindComponent(name)))
      panel->SetMemoHeight(height);
  });
}

QRect TPopupView::PictureRect(const TControl* control) const {
  const TRadioPanel* panel = Panel();
  if (!panel || !control) return {};
  QRect rect(control->Left(), control->Top(), control->Width(), control->Height());
  if (control == panel) return rect.translated(kPanelPlace - rect.topLeft());
  for (const TWinControl* p = control->Parent(); p; p = p->Parent()) {
    if (p == panel) return rect.translated(kPanelPlace);
    rect.translate(p->Left(), p->Top());
  }
  return {};
}

QStringList TPopupView::ChosenOnPanel() const {
  QStringList names;
  const TRadioPanel* panel = Panel();
  for (const QString& name : FSelection->Names()) {
    const TControl* c = Find(name);
    if (c && c != panel && !PictureRect(c).isNull()) names << name;
  }
  return names;
}

void TPopupView::MoveBy(const QHash<QString, QPoint>& starts, const QPoint& delta,
                        const QString& what) {
  FDocument->Change(what, [&](TMainForm& form) {
    for (auto it = starts.cbegin(); it != starts.cend(); ++it) {
      auto* c = qobject_cast<TControl*>(form.FindComponent(it.key()));
      if (!c || !c->Parent()) continue;
      const int x = Within(it->x() + delta.x(), it->x(), c->Width(), c->Parent()->ClientWidth());
      const int y = Within(it->y() + delta.y(), it->y(), c->Height(), c->Parent()->ClientHeight());
      if (x != c->Left() || y != c->Top()) c->SetBounds(x, y, c->Width(), c->Height());
    }
  });
}

bool TPopupView::eventFilter(QObject* watched, QEvent* event) {
  if (watched != FBoard) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Paint:
      Paint();
      return true;
    case QEvent::MouseButtonPress:
      Press(static_cast<QMouseEvent*>(event));
      return true;
    case QEvent::MouseMove:
      MoveTo(static_cast<QMouseEvent*>(event));
      return true;
    case QEvent::MouseButtonRelease:
      Release(static_cast<QMouseEvent*>(event));
      return true;
    case QEvent::KeyPress:
      return Key(static_cast<QKeyEvent*>(event));
    default:
      return false;
  }
}

void TPopupView::Paint() {
  QPainter painter(FBoard);
  painter.fillRect(FBoard->rect(), palette().dark());
  painter.drawImage(0, 0, FPicture);
  const TRadioPanel* panel = Panel();
  const bool single = FSelection->Names().size() == 1;
  for (const QString& name : FSelection->Names()) {
    const TControl* c = Find(name);
    const QRect r = PictureRect(c);
    // The panel stays where the popup puts it: outlined, without handles.
    if (!r.isNull()) PaintOutline(painter, palette(), r, single, c != panel);
  }
}

void TPopupView::Press(QMouseEvent* event) {
  FPressed = false;
  TRadioPanel* panel = Panel();
  if (event->button() != Qt::LeftButton || !panel) return;
  FBoard->setFocus(Qt::MouseFocusReason);
  FPressAt = event->position().toPoint();
  const QPoint onPanel = FPressAt - kPanelPlace;
  if (!QRect(0, 0, panel->Width(), panel->Height()).contains(onPanel)) return;
  TControl* hit = TopControlAt(panel, onPanel);
  if (!hit) {
    FSelection->Set({panel->Name()});
    return;
  }
  if (!FSelection->Contains(hit->Name())) FSelection->Set({hit->Name()});
  FPressed = true;
  FDragged = false;
  FStarts.clear();
  for (const QString& name : ChosenOnPanel()) {
    const TControl* c = Find(name);
    FStarts.insert(name, QPoint(c->Left(), c->Top()));
  }
}

void TPopupView::MoveTo(QMouseEvent* event) {
  if (!FPressed || !(event->buttons() & Qt::LeftButton) || FStarts.isEmpty()) return;
  const QPoint at = event->position().toPoint();
  if (!FDragged && (at - FPressAt).manhattanLength() < kDragStartDistance) return;
  FDragged = true;
  Guarded([&] {
    if (!FChanging) {
      FDocument->BeginChange(tr("Move"));
      FChanging = true;
    }
    MoveBy(FStarts, at - FPressAt, tr("Move"));
  });
}

void TPopupView::Release(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  FPressed = false;
  if (std::exchange(FChanging, false)) Guarded([&] { FDocument->EndChange(); });
  FBoard->update();
}

bool TPopupView::Key(QKeyEvent* event) {
  const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
  QPoint delta;
  switch (event->key()) {
    case Qt::Key_Left:
      delta = {-step, 0};
      break;
    case Qt::Key_Right:
      delta = {step, 0};
      break;
    case Qt::Key_Up:
      delta = {0, -step};
      break;
    case Qt::Key_Down:
      delta = {0, step};
      break;
    default:
      return false;
  }
  const QStringList names = ChosenOnPanel();
  if (names.isEmpty() || FPressed) return false;
  QHash<QString, QPoint> starts;
  for (const QString& name : names) {
    const TControl* c = Find(name);
    starts.insert(name, QPoint(c->Left(), c->Top()));
  }
  Guarded([&] { MoveBy(starts, delta, tr("Move")); });
  return true;
}
