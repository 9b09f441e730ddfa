/*
 * Implements controls and windowed controls on top of Qt widgets. TControl holds bounds,
 * visibility, alignment, colour, font and click state, and turns its changes into repaint requests
 * on its parent's native window. TWinControl owns a TNativeWindow and a list of child controls. It
 * realigns the children when its size changes, and paints its windowless TGraphicControl children
 * itself after its own Paint. TNativeWindow turns Qt paint, posted, resize and mouse events into
 * PaintHandler calls and window-style messages for WndProc, and keeps a left-button capture
 * between press and release. Colour and font flow down the parent chain through ParentColorChanged
 * and ParentFontChanged.
 */
#include "Controls.h"

#include "DesignHook.h"
#include "Guard.h"

#include <QAbstractScrollArea>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPaintEvent>

#include <algorithm>

// ---- TSizeConstraints

void TSizeConstraints::Apply(int& width, int& height) const {
  // A limit of zero or less means no maximum. The maximum is applied before the minimum, so the
  // minimum wins when they conflict: with min 100, max 50 and width 80, the width goes 80 → 50 →
  // 100.
  if (FMaxWidth > 0) width = std::min(width, FMaxWidth);
  if (FMaxHeight > 0) height = std::min(height, FMaxHeight);
  width = std::max(width, FMinWidth);
  height = std::max(height, FMinHeight);
}

// ---- TControl

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner),
      FConstraints(std::make_unique<TSizeConstraints>()),
      FFont(std::make_unique<TFont>()) {
  FFont->OnChange = [this] {
    // A font change made anywhere but in ParentFontChanged stops the control following its
    // parent's font.
    if (!FSettingParentFont) FParentFont = false;
    FontChanged();
  };
}

TControl::~TControl() {
  MarkDestroying();
  MouseControlDestroying(this);
  // Leaving the parent's list means the parent never keeps a pointer to this control.
  // RemoveControl also repaints the area the control took.
  if (FParent) FParent->RemoveControl(this);
}

void TControl::SetParentComponent(TComponent* parent) {
  auto* window = qobject_cast<TWinControl*>(parent);
  // Only windowed controls take children; any other parent, null included, throws.
  if (!window) {
    throw EComponentError(QStringLiteral("Control %1 cannot be placed on %2, which is no windowed control")
                              .arg(Name(), parent ? parent->Name() : QStringLiteral("nothing")));
  }
  SetParent(window);
}

void TControl::SetParent(TWinControl* value) {
  if (value == FParent) return;
  // Only a window with children can be above its new parent; a fresh control is placed
  // without walking the parent chain.
  const auto* self = qobject_cast<const TWinControl*>(this);
  // The walk up from the new parent continues only while a cycle is possible. A control that is
  // not a window, or a window without children, can only be its own parent, and the first step
  // catches that. Example: making A's child B the parent of A finds A among B's parents and
  // throws.
  for (TWinControl* p = value; p && (p == this || (self && self->ControlCount() > 0)); p = p->Parent()) {
    if (p == this) throw EComponentError(QStringLiteral("A control cannot have itself as its parent"));
  }
  if (FParent) FParent->RemoveControl(this);
  if (value) value->InsertControl(this);
  // The new parent's font and colour are taken if the control follows them; with no parent both
  // calls return at once.
  ParentFontChanged();
  ParentColorChanged();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // Auto-size adjusts the requested size first, then the constraints apply, then negative sizes
  // become zero. Width -5 gives 0 without constraints, and 10 with a minimum of 10.
  if (FAutoSize) CanAutoSize(width, height);
  FConstraints->Apply(width, height);
  width = std::max(0, width);
  height = std::max(0, height);
  // If the bounds are unchanged after adjustment, BoundsChanged is not called at all.
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  // The old rectangle lets BoundsChanged repaint where the control was, and lets a window realign
  // its children against its old size.
  const TRect old = BoundsRect();
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  BoundsChanged(old);
}

bool TControl::CanAutoSize(int&, int&) { return true; }

void TControl::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  // Sizing waits until the control sits in a window and is not being read.
  if (value && FParent && !IsLoading()) SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::BoundsChanged(const TRect& oldBounds) {
  if (FParent && FParent->NativeWindow()) {
    QWidget* w = FParent->NativeWindow();
    // Both the old and the new area are repainted, so the control leaves no trace where it was.
    w->update(oldBounds.Left, oldBounds.Top, oldBounds.Width(), oldBounds.Height());
    w->update(FLeft, FTop, FWidth, FHeight);
  }
}

TPoint TControl::ClientOrigin() const {
  // With no parent, the control's own position is its origin. With a parent origin of (100,50) and
  // Left/Top of (10,20), the origin is (110,70), and ScreenToClient((120,75)) gives (10,5).
  if (!FParent) return {FLeft, FTop};
  const TPoint origin = FParent->ClientOrigin();
  return {origin.X + FLeft, origin.Y + FTop};
}

TPoint TControl::ScreenToClient(const TPoint& p) const {
  const TPoint origin = ClientOrigin();
  return {p.X - origin.X, p.Y - origin.Y};
}

TPoint TControl::ClientToScreen(const TPoint& p) const {
  const TPoint origin = ClientOrigin();
  return {p.X + origin.X, p.Y + origin.Y};
}

void TControl::SetVisible(bool value) {
  if (value == FVisible) return;
  FVisible = value;
  VisibleChanged();
}

void TControl::VisibleChanged() {
  if (FParent && FParent->NativeWindow()) {
    FParent->NativeWindow()->update(FLeft, FTop, FWidth, FHeight);
  }
}

// A control without a parent never counts as showing.
bool TControl::Showing() const { return FVisible && FParent && FParent->Showing(); }

void TControl::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  EnabledChanged();
  // EnabledChanged runs before the repaint request, so a window's widget is enabled or disabled
  // first.
  Invalidate();
}

void TControl::SetAlign(TAlign value) {
  if (value == FAlign) return;
  FAlign = value;
  // The parent passes its current client size as the old size. Anchored children then see no
  // change (dw = dh = 0), and only aligned children take new places.
  if (FParent && !IsLoading()) FParent->AlignControls(FParent->ClientWidth(), FParent->ClientHeight());
}

void TControl::SetAnchors(TAnchors value) { FAnchors = value; }

void TControl::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  // Setting a colour explicitly stops the control following its parent's colour.
  FParentColor = false;
  ColorChanged();
}

void TControl::SetParentColor(bool value) {
  if (value == FParentColor) return;
  FParentColor = value;
  ParentColorChanged();
}

void TControl::ParentColorChanged() {
  // Only a real difference calls ColorChanged, which keeps a window from walking an unchanged
  // subtree again.
  if (FParentColor && FParent && FParent->Color() != FColor) {
    FColor = FParent->Color();
    ColorChanged();
  }
}

void TControl::SetParentFont(bool value) {
  if (value == FParentFont) return;
  FParentFont = value;
  ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!FParentFont || !FParent) return;
  // An unchanged font stops here rather than going down the whole subtree again.
  const TFont* theirs = FParent->Font();
  if (FFont->Name() == theirs->Name() && FFont->Height() == theirs->Height() &&
      FFont->Style() == theirs->Style() && FFont->Color() == theirs->Color() &&
      FFont->Charset() == theirs->Charset()) {
    return;
  }
  // The flag keeps the font's OnChange handler from clearing FParentFont while the inherited font
  // is copied in.
  FSettingParentFont = true;
  FFont->Assign(FParent->Font());
  FSettingParentFont = false;
}

void TControl::FontChanged() { Invalidate(); }

void TControl::SetCaption(const QString& value) {
  if (value == FCaption) return;
  FCaption = value;
  CaptionChanged();
}

void TControl::Invalidate() {
  // A windowless control has no widget of its own, so it asks its parent's window to repaint its
  // rectangle.
  if (FParent && FParent->NativeWindow()) FParent->NativeWindow()->update(FLeft, FTop, FWidth, FHeight);
}

void TControl::Repaint() {
  if (FParent && FParent->NativeWindow() && FParent->NativeWindow()->isVisible()) {
    // repaint draws at once rather than queueing, so it is only done for a visible window.
    FParent->NativeWindow()->repaint(FLeft, FTop, FWidth, FHeight);
  }
}

void TControl::BringToFront() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // The last control is painted last, over its siblings, and ControlAtPos finds it first because
  // it searches from the back.
  list.push_back(this);
  Invalidate();
}

void TControl::SendToBack() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  list.insert(list.begin(), this);
  // Native windows follow list order only after a restack. Going to the front needs only the raise
  // in TWinControl::BringToFront, but going to the back needs every sibling raised again.
  FParent->RestackWindows();
  Invalidate();
}

TWinControl* TControl::TopLevelControl() const {
  const TControl* c = this;
  while (c->FParent) c = c->FParent;
  // The result is null when the topmost ancestor is not a windowed control.
  return qobject_cast<TWinControl*>(const_cast<TControl*>(c));
}

void TControl::Loaded() {
  TComponent::Loaded();
  // Font and colour inheritance that was skipped while loading is caught up here.
  ParentFontChanged();
  ParentColorChanged();
}

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Result starts at 0; the handlers in WndProc may set it.
  TMessage message{msg, wParam, lParam, 0};
  WndProc(message);
  return message.Result;
}

void TControl::WndProc(TMessage& message) {
  const bool mouse = message.Msg >= WM_MOUSEMOVE && message.Msg <= WM_RBUTTONUP;
  // A disabled control drops every mouse message in this range.
  if (mouse && !FEnabled) return;
  UINT msg = message.Msg;
  // Without double-click handling the second press of a double-click is a press.
  if (msg == WM_LBUTTONDBLCLK && !(FControlStyle & csDoubleClicks)) msg = WM_LBUTTONDOWN;
  const TPoint pos = PosFromParam(message.LParam);
  switch (msg) {
    case CM_MOUSEENTER: CMMouseEnter(message); break;
    case CM_MOUSELEAVE: CMMouseLeave(message); break;
    case WM_LBUTTONDOWN: HandleButtonDown(message, false); break;
    case WM_LBUTTONDBLCLK: HandleButtonDown(message, true); break;
    case WM_LBUTTONUP: HandleButtonUp(message); break;
    case WM_RBUTTONDOWN: MouseDown(mbRight, TShiftState(), pos.X, pos.Y); break;
    case WM_RBUTTONUP: MouseUp(mbRight, TShiftState(), pos.X, pos.Y); break;
    case WM_MOUSEMOVE: MouseMove(TShiftState(), pos.X, pos.Y); break;
    default: break;
  }
}

void TControl::HandleButtonDown(TMessage& message, bool dblClick) {
  const TPoint pos = PosFromParam(message.LParam);
  if (dblClick) {
    // DblClick fires before MouseDown, which carries ssDouble. No click is armed, so the release
    // after a double-click gives no Click.
    if (FControlStyle & csClickEvents) DblClick();
    MouseDown(mbLeft, TShiftState(ssDouble) | ssLeft, pos.X, pos.Y);
  } else {
    // The press arms a click; the matching release decides whether Click fires.
    if (FControlStyle & csClickEvents) FClicked = true;
    MouseDown(mbLeft, TShiftState(ssLeft), pos.X, pos.Y);
  }
}

void TControl::HandleButtonUp(TMessage& message) {
  const TPoint pos = PosFromParam(message.LParam);
  if (FClicked) {
    FClicked = false;
    // pos is in the control's own coordinates, so releasing outside the control after dragging off
    // it gives no Click.
    if (PtInRect(ClientRect(), pos)) Click();
  }
  MouseUp(mbLeft, TShiftState(), pos.X, pos.Y);
}

void TControl::Click() {
  if (FOnClick) FOnClick(this);
}

void TControl::DblClick() {
  if (FOnDblClick) FOnDblClick(this);
}

void TControl::CMMouseEnter(TMessage&) {
  // Enter and leave are passed up to the parent, with this control in LParam.
  if (FParent) FParent->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(this));
}

void TControl::CMMouseLeave(TMessage&) {
  if (FParent) FParent->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(this));
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (FOnMouseDown) FOnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (FOnMouseMove) FOnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (FOnMouseUp) FOnMouseUp(this, button, shift, x, y);
}

// ---- TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
  FWindow = new TNativeWindow(this);  // owned by this control; deleted in the destructor
  // The widget stays hidden until AttachWindow gives it a parent.
  FWindow->hide();
}

TWinControl::~TWinControl() {
  MarkDestroying();
  // Child controls go with their parent, whoever owns them.
  while (!FControls.empty()) delete FControls.back();
  if (FParent) FParent->RemoveControl(this);
  if (FWindow) {
    FWindow->Detach();
    delete FWindow.data();
  }
}

int TWinControl::IndexOfControl(const TControl* control) const {
  auto it = std::find(FControls.begin(), FControls.end(), control);
  // Returns -1 for a control that is not a child.
  return it == FControls.end() ? -1 : static_cast<int>(it - FControls.begin());
}

void TWinControl::InsertControl(TControl* control) {
  FControls.push_back(control);
  control->FParent = this;
  if (auto* win = qobject_cast<TWinControl*>(control)) {
    // A windowed child moves its native widget under this window. A windowless child only needs
    // its area repainted.
    win->AttachWindow();
  } else {
    control->Invalidate();
  }
}

void TWinControl::RemoveControl(TControl* control) {
  // Children usually go last first: searching from the back keeps that linear.
  auto rit = std::find(FControls.rbegin(), FControls.rend(), control);
  if (rit == FControls.rend()) return;
  control->Invalidate();
  FControls.erase(std::next(rit).base());
  control->FParent = nullptr;
  // A removed window is re-attached with no parent, which leaves its widget hidden. Children of a
  // parent that is being destroyed skip this.
  if (auto* win = qobject_cast<TWinControl*>(control); win && !IsDestroying()) win->AttachWindow();
}

TControl* TWinControl::ControlAtPos(const TPoint& pos, bool allowDisabled,
                                    bool allowWinControls) const {
  // Children are searched from the back, the topmost first.
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* c = *it;
    if (!allowWinControls && qobject_cast<TWinControl*>(c)) continue;
    if (!c->Visible() || (!allowDisabled && !c->Enabled())) continue;
    if (PtInRect(c->BoundsRect(), pos)) return c;
  }
  return nullptr;
}

HWND TWinControl::Handle() const { return FWindow.data(); }

QWidget* TWinControl::ClientWidget() const { return FWindow.data(); }

void TWinControl::AttachWindow() {
  if (!FWindow) return;
  QWidget* parentWidget = FParent ? FParent->ClientWidget() : nullptr;
  // QWidget::setParent hides the widget, so it is called only when the parent really changes.
  if (FWindow->parentWidget() != parentWidget) FWindow->setParent(parentWidget);
  FWindow->setGeometry(Left(), Top(), Width(), Height());
  // A widget is shown only when the control is drawn visible and has a parent widget.
  FWindow->setVisible(DrawnVisible() && parentWidget);
  // The newest window, last in both lists, is in order already: restacking all siblings
  // for every new one would make many siblings quadratic.
  const bool inOrder = FParent && !FParent->FControls.empty() && FParent->FControls.back() == this &&
                       parentWidget && parentWidget->children().last() == FWindow.data();
  if (FParent && !inOrder) FParent->RestackWindows();
}

void TWinControl::RestackWindows() {
  for (TControl* c : FControls) {
    // Raising in list order leaves the last child's window on top.
    if (auto* win = qobject_cast<TWinControl*>(c); win && win->FWindow) win->FWindow->raise();
  }
}

void TWinControl::SetInner(QWidget* inner) {
  FInner = inner;
  inner->setParent(FWindow);
  // Focusing the control focuses its widget, so that its keys work after SetFocus.
  FWindow->setFocusProxy(inner);
  // The inner widget fills the whole window and gets the control's font.
  inner->setGeometry(0, 0, Width(), Height());
  inner->setFont(Font()->ToQFont());
  inner->show();
}

void TWinControl::BoundsChanged(const TRect& oldBounds) {
  // Only a child window's widget follows Left and Top here.
  if (FWindow && FParent) FWindow->setGeometry(Left(), Top(), Width(), Height());
  if (FInner) FInner->setGeometry(0, 0, Width(), Height());
  if (oldBounds.Width() != Width() || oldBounds.Height() != Height()) {
    // Children realign against the old size, so anchored children move by the difference.
    AlignControls(oldBounds.Width(), oldBounds.Height());
  }
}

void TWinControl::AlignControls(int oldClientWidth, int oldClientHeight) {
  // Alignment waits while the control is being read.
  if (IsLoading() || FControls.empty()) return;
  const int dw = ClientWidth() - oldClientWidth;
  const int dh = ClientHeight() - oldClientHeight;
  // Aligned children take their space from free in list order, so an earlier alTop child sits
  // above a later one. With a 200×100 client, alTop height 20 and then alBottom height 19 leave
  // free at 20..81, and an alClient child fills 200×61.
  TRect free = ClientRect();
  for (TControl* c : FControls) {
    if (!c->Visible()) continue;
    int l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
    switch (c->Align()) {
      case alTop: l = free.Left; t = free.Top; w = free.Width(); free.Top += h; break;
      case alBottom: l = free.Left; t = free.Bottom - h; w = free.Width(); free.Bottom -= h; break;
      case alLeft: l = free.Left; t = free.Top; h = free.Height(); free.Left += w; break;
      case alRight: l = free.Right - w; t = free.Top; h = free.Height(); free.Right -= w; break;
      case alClient: l = free.Left; t = free.Top; w = free.Width(); h = free.Height(); break;
      default: {
        const TAnchors a = c->Anchors();
        // akLeft with akRight stretches the control, akRight alone moves it, and neither centres
        // it by half the change. If the width grows by 40, a right-anchored control moves 40 and a
        // stretched one widens by 40.
        if (a.testFlag(akRight)) {
          if (a.testFlag(akLeft)) w += dw; else l += dw;
        } else if (!a.testFlag(akLeft)) {
          l += Halved(dw);
        }
        if (a.testFlag(akBottom)) {
          if (a.testFlag(akTop)) h += dh; else t += dh;
        } else if (!a.testFlag(akTop)) {
          t += Halved(dh);
        }
        break;
      }
    }
    // SetBounds still applies each child's auto-size and constraints to the computed box.
    c->SetBounds(l, t, w, h);
  }
}

void TWinControl::VisibleChanged() {
  if (FWindow) FWindow->setVisible(DrawnVisible() && FParent);
}

void TWinControl::EnabledChanged() {
  if (FWindow) FWindow->setEnabled(Enabled());
}

void TWinControl::ColorChanged() {
  Invalidate();
  // Children that follow this colour pick it up.
  for (TControl* c : FControls) c->ParentColorChanged();
}

void TWinControl::FontChanged() {
  const QFont font = Font()->ToQFont();
  if (FWindow) FWindow->setFont(font);
  if (FInner) FInner->setFont(font);
  Invalidate();
  // Children that follow this font pick it up.
  for (TControl* c : FControls) c->ParentFontChanged();
}

void TWinControl::SetFocus() {
  if (!FWindow) return;
  // Focus in another form than the active one moves the activation there, as a click would.
  QWidget* top = FWindow->window();
  // top differs from FWindow only when the control sits inside a form.
  if (top != FWindow && top->isVisible() && !top->isActiveWindow()) {
    top->raise();
    top->activateWindow();
  }
  FWindow->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const { return FWindow && FWindow->hasFocus(); }

void TWinControl::Invalidate() {
  if (FWindow) FWindow->update();
}

void TWinControl::Repaint() {
  if (FWindow && FWindow->isVisible()) FWindow->repaint();
}

void TWinControl::BringToFront() {
  TControl::BringToFront();
  if (FWindow) FWindow->raise();
}

void TWinControl::PaintHandler(QPainter& painter, const QRect& area) {
  struct CanvasBinding {
    TCanvas& canvas;
    ~CanvasBinding() { canvas.SetPainter(nullptr); }
  } binding{FCanvas};
  FCanvas.SetPainter(&painter);
  FCanvas.Font.Assign(Font());
  // A csOpaque control fills its own background in Paint.
  if (!(ControlStyle() & csOpaque)) painter.fillRect(area, ColorToQColor(Color()));
  Paint();
  FCanvas.SetPainter(nullptr);
  for (TControl* c : FControls) {
    auto* graphic = qobject_cast<TGraphicControl*>(c);
    if (!graphic || !graphic->DrawnVisible()) continue;
    const QRect bounds(graphic->Left(), graphic->Top(), graphic->Width(), graphic->Height());
    // Graphic children outside the damaged area are skipped.
    if (!bounds.intersects(area)) continue;
    painter.save();
    // Clipping and translating let each graphic child paint from (0,0) and only within its own
    // bounds.
    painter.setClipRect(bounds, Qt::IntersectClip);
    painter.translate(bounds.topLeft());
    Guarded([&] { graphic->PaintTo(painter); });
    painter.restore();
  }
}

// ---- TNativeWindow

TNativeWindow::TNativeWindow(TWinControl* control, QWidget* parent)
    : QWidget(parent), FControl(control) {
  setMouseTracking(true);
  setAutoFillBackground(false);
  InstallMouseTracking();
  // Design input is installed only if the control is already designing when its window is built.
  if (control && control->IsDesigning()) InstallDesignInput();
}

TNativeWindow::~TNativeWindow() = default;

void TNativeWindow::DeliverMessage(TMessage& message) {
  if (FControl) FControl->WndProc(message);
}

bool TNativeWindow::event(QEvent* event) {
  if (event->type() == TPostedMessageEvent::EventType()) {
    // Posted messages arrive as Qt events of this type and are consumed here.
    Guarded([&] { DeliverPostedMessage(this, event); });
    return true;
  }
  return QWidget::event(event);
}

void TNativeWindow::paintEvent(QPaintEvent* event) {
  if (!FControl) return;
  QPainter painter(this);
  Guarded([&] { FControl->PaintHandler(painter, event->rect()); });
}

TControl* TNativeWindow::TargetAt(const QPoint& pos) const {
  if (!FControl) return nullptr;
  // An enabled, visible windowless child under the pointer takes the event. Otherwise the window's
  // own control does, including when the child there is disabled.
  if (TControl* child = FControl->ControlAtPos({pos.x(), pos.y()}, false, false)) return child;
  return FControl;
}

void TNativeWindow::SendMouse(TControl* target, UINT msg, const QPoint& windowPos) {
  if (!target || !FControl) return;
  QPoint local = windowPos;
  // For a child, the position is made relative to that child's top-left corner.
  if (target != FControl) local -= QPoint(target->Left(), target->Top());
  Guarded([&] { target->Perform(msg, 0, MakePosParam(local.x(), local.y())); });
}

void TNativeWindow::mousePressEvent(QMouseEvent* event) {
  if (!TrackPointer()) return;
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  TControl* target = TargetAt(event->position().toPoint());
  // The left-button target is captured, so moves and the release reach it even outside its bounds.
  if (event->button() == Qt::LeftButton) FCapture = target;
  SendMouse(target, event->button() == Qt::LeftButton ? WM_LBUTTONDOWN : WM_RBUTTONDOWN,
            event->position().toPoint());
}

void TNativeWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!TrackPointer()) return;
  if (event->button() != Qt::LeftButton) return;
  TControl* target = TargetAt(event->position().toPoint());
  FCapture = target;
  SendMouse(target, WM_LBUTTONDBLCLK, event->position().toPoint());
}

void TNativeWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (!TrackPointer()) return;
  const QPoint pos = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    TControl* target = FCapture;
    FCapture = nullptr;
    // With no capture, the release goes to whatever lies under the pointer.
    SendMouse(target ? target : TargetAt(pos), WM_LBUTTONUP, pos);
  } else if (event->button() == Qt::RightButton) {
    SendMouse(TargetAt(pos), WM_RBUTTONUP, pos);
  }
}

void TNativeWindow::mouseMoveEvent(QMouseEvent* event) {
  if (!TrackPointer()) return;
  const QPoint pos = event->position().toPoint();
  // During a left drag, moves go to the captured control rather than to whatever lies under the
  // pointer.
  SendMouse(FCapture ? FCapture.data() : TargetAt(pos), WM_MOUSEMOVE, pos);
}

bool TNativeWindow::TrackPointer() {
  // A notification handler may destroy this window's control, or the window itself.
  QPointer<TNativeWindow> self(this);
  UpdateMouseControl();
  // The QPointer becomes null if this widget was deleted, and is checked before FControl is read.
  return self && FControl;
}

// Qt's enter and leave only say that something changed; the pointer's position decides.
void TNativeWindow::enterEvent(QEnterEvent*) { UpdateMouseControl(); }

void TNativeWindow::leaveEvent(QEvent*) { UpdateMouseControl(); }

void TNativeWindow::resizeEvent(QResizeEvent*) {
  if (FControl) Guarded([this] { FControl->WindowResized(); });
}

// ---- TGraphicControl

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::PaintTo(QPainter& painter) {
  struct CanvasBinding {
    TCanvas& canvas;
    ~CanvasBinding() { canvas.SetPainter(nullptr); }
  } binding{FCanvas};
  FCanvas.SetPainter(&painter);
  // The canvas font is taken from the control's font on every paint.
  FCanvas.Font.Assign(Font());
  Paint();
}

void TWinControl::ApplyEditColors() {
  if (!FInner) return;
  QPalette palette = FInner->palette();
  palette.setColor(QPalette::Base, ColorToQColor(Color()));
  // The edit's Base role gets the control's colour and its Text role gets the font colour.
  palette.setColor(QPalette::Text, ColorToQColor(Font()->Color()));
  FInner->setPalette(palette);
}

void TWinControl::ApplyScrollStyle(TScrollStyle value) {
  auto* area = qobject_cast<QAbstractScrollArea*>(Inner());
  if (!area) return;
  // ssBoth asks for both scroll bars; any other value turns off the bars it does not name.
  const bool vertical = value == ssVertical || value == ssBoth;
  const bool horizontal = value == ssHorizontal || value == ssBoth;
  // A scroll bar asked for is always there, as the window system's edit box shows it.
  area->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  area->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}
