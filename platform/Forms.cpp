#include "Forms.h"

#include "FormActivation.h"
#include "Guard.h"
#include "Jpeg.h"
#include "Reader.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <climits>
#include <cstdio>

// ---- TForm

namespace {
// How long after a show the window manager may take to frame and place the window.
constexpr int kPlacingTickMs = 40;
constexpr int kPlacingTicks = 150;
// How long a frame rectangle must stand before it counts as the normal place: a window manager
// that maximises or minimises a window may move its frame first and report the state after.
constexpr int kNormalBoundsMs = 300;

Qt::WindowStates QtState(TWindowState state) {
  switch (state) {
    case wsMaximized: return Qt::WindowMaximized;
    case wsMinimized: return Qt::WindowMinimized;
    default: return Qt::WindowNoState;
  }
}

constexpr Qt::WindowStates kShownStates = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
}  // namespace

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
  TrackFormActivation();
  FFrame = new TFormFrame(this);  // owned by the form; deleted in the destructor
  FFrame->setCentralWidget(NativeWindow());
  NativeWindow()->show();
  SetVisible(false);  // a form appears when it is shown
  SetParentFont(false);
  SetColor(clBtnFace);
  ApplyWindowFlags();
  SetBounds(0, 0, 320, 240);
  FLayoutWidth = ClientWidth();
  FLayoutHeight = ClientHeight();
  if (Screen) Screen->FForms.push_back(this);
}

TForm::~TForm() {
  MarkDestroying();
  if (FOnDestroy) Guarded([this] { FOnDestroy(this); });
  if (Screen) std::erase(Screen->FForms, this);
  if (FFrame) {
    FFrame->Detach();
    FFrame->hide();
  }
  // Child controls first, while their windows still have a parent to leave.
  while (ControlCount() > 0) delete Controls(ControlCount() - 1);
  if (NativeWindow()) NativeWindow()->Detach();
  delete FFrame.data();
}

void TForm::ReadDescription(const QString& path) { ReadComponentDescriptionFile(this, path); }

void TForm::ReadDescription(const TDescriptionSource& source) { ReadComponentDescription(this, source); }

void TForm::AfterConstruction() {
  if (FOnCreate) FOnCreate(this);
}

void TForm::Loaded() {
  TWinControl::Loaded();
  // The description's children were placed for the client size it gave; the menu bar, known
  // only now, must not shrink that client area.
  MarginsChanged();
  FLayoutWidth = ClientWidth();
  FLayoutHeight = ClientHeight();
}

void TForm::AttachWindow() {
  // A form keeps its window in its own frame.
}

int TForm::ClientWidth() const {
  if (!FFrame) return Width();
  const QMargins e = FFrame->Extents();
  return std::max(0, Width() - e.left() - e.right());
}

int TForm::ClientHeight() const {
  if (!FFrame) return Height();
  const QMargins e = FFrame->Extents();
  const int inner = Height() - e.top() - e.bottom();
  return std::max(0, inner - FFrame->MenuHeight());
}

void TForm::SetClientWidth(int value) {
  FSettingClient = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{FSettingClient};
  FKeepClientWidth = std::max(0, value);
  SetWidth(Width() - ClientWidth() + FKeepClientWidth);
}

void TForm::SetClientHeight(int value) {
  FSettingClient = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{FSettingClient};
  FKeepClientHeight = std::max(0, value);
  SetHeight(Height() - ClientHeight() + FKeepClientHeight);
}

TPoint TForm::ClientOrigin() const {
  if (!NativeWindow()) return {Left(), Top()};
  const QPoint origin = NativeWindow()->mapToGlobal(QPoint(0, 0));
  return {origin.x(), origin.y()};
}

void TForm::SetMenu(TMainMenu* value) {
  if (value == FMenu) return;
  FMenu = value;
  if (!FFrame) return;
  // The frame owns its menu bar and deletes the one it replaces.
  FFrame->setMenuBar(value ? value->CreateMenuBar() : nullptr);
  if (!IsLoading()) MarginsChanged();
}

void TForm::SetWindowState(TWindowState value) {
  FShowState = value;
  if (value == FWindowState) return;
  FWindowState = value;
  if (!FFrame || !FFrame->isVisible()) return;
  switch (value) {
    case wsMaximized: FFrame->showMaximized(); break;
    case wsMinimized: FFrame->showMinimized(); break;
    default: FFrame->showNormal(); break;
  }
}

void TForm::SetBorderStyle(TFormBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  ApplyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle value) {
  if (value == FFormStyle) return;
  FFormStyle = value;
  ApplyWindowFlags();
}

void TForm::ApplyWindowFlags() {
  if (!FFrame) return;
  Qt::WindowFlags flags = Qt::Window;
  switch (FBorderStyle) {
    case bsNone: flags |= Qt::FramelessWindowHint; break;
    case bsToolWindow:
    case bsSizeToolWin: flags = Qt::Tool; break;
    case bsDialog: flags = Qt::Dialog; break;
    default: break;
  }
  if (FFormStyle == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
  const bool visible = FFrame->isVisible();
  FFrame->setWindowFlags(flags);
  FFrame->EstimateExtents();
  ApplyLimits();
  MarginsChanged();
  if (visible) FFrame->show();
}

void TForm::ApplyLimits() {
  if (!FFrame) return;
  // A single border, a dialog's and a fixed tool window's cannot be dragged to another size.
  const bool fixed = FBorderStyle == bsSingle || FBorderStyle == bsDialog || FBorderStyle == bsToolWindow;
  const TSizeConstraints* c = Constraints();
  FFrame->SetLimits(c->MinWidth(), c->MinHeight(), c->MaxWidth(), c->MaxHeight(), fixed);
}

void TForm::MarginsChanged() {
  if (!FFrame || FSyncingFromFrame) return;
  int width = Width();
  int height = Height();
  if (FKeepClientWidth >= 0) width += FKeepClientWidth - ClientWidth();
  if (FKeepClientHeight >= 0) height += FKeepClientHeight - ClientHeight();
  if (width != Width() || height != Height()) {
    FSettingClient = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{FSettingClient};
    SetBounds(Left(), Top(), width, height);
  } else {
    Realign();
  }
}

void TForm::Realign() {
  const int width = ClientWidth();
  const int height = ClientHeight();
  if (width == FLayoutWidth && height == FLayoutHeight) return;
  const int oldWidth = FLayoutWidth;
  const int oldHeight = FLayoutHeight;
  FLayoutWidth = width;
  FLayoutHeight = height;
  // While a description is read, its children arrive placed for the size it gives.
  if (!IsLoading()) AlignControls(oldWidth, oldHeight);
}

void TForm::BoundsChanged(const TRect& oldBounds) {
  if (!FFrame) return;
  if (!FSyncingFromFrame) {
    // An outer size set by the program replaces a client size set before.
    if (!FSettingClient) {
      if (oldBounds.Width() != Width()) FKeepClientWidth = -1;
      if (oldBounds.Height() != Height()) FKeepClientHeight = -1;
    }
    // Before the first show, the window gets only its size: its place is decided at the show.
    // While the window manager holds the window maximised, the program's place is its normal
    // place, taken up when the window is shown normal again.
    if (!HeldByWindowManager()) FFrame->Place(Left(), Top(), Width(), Height(), FShownOnce && FFrame->isVisible());
    if (FBorderStyle == bsSingle || FBorderStyle == bsDialog || FBorderStyle == bsToolWindow) ApplyLimits();
  }
  // What the program asks while following a frame (a client size kept through a new frame, a
  // centring) is its own wanted place; only the frame's own moves wait to be sure of their state.
  NoteNormalBounds(FSyncingFromFrame);
  Realign();
}

void TForm::FrameGeometryChanged() {
  if (!FFrame || !FFrame->isVisible() || FSyncingFromFrame) return;
  if (HeldByWindowManager()) {
    // Maximised or full screen by the window manager or the user: the frame (often without its
    // borders then) is theirs. The numbers follow it; nothing is measured, resized or moved back.
    SyncFromFrame();
    return;
  }
  const QMargins measured = FFrame->MeasuredExtents();
  const bool framed = !FFrame->FramedByWindowManager() || !measured.isNull();
  // A new frame, or a frame still being placed, may be a maximise whose state report is on its way.
  if ((FPlacing || (framed && measured != FFrame->Extents())) && !IsMainForm() && FShowState == wsNormal &&
      EnlargedByWindowManager(this)) {
    SyncFromFrame();
    return;
  }
  if (framed && measured != FFrame->Extents()) {
    FFrame->SetExtents(measured);
    FrameExtentsChanged();
    ApplyLimits();
    MarginsChanged();
  }
  if (FPlacing) {
    // Until the window manager has framed the window, the form's numbers are the wanted ones.
    if (FWindowState == wsNormal && framed) {
      // A centred form is centred by its real frame and the main form's, once they are known.
      int left = 0;
      int top = 0;
      if (FCentring && CentredPlace(left, top) && (left != Left() || top != Top())) {
        SetBounds(left, top, Width(), Height());
      }
      // In an assumed frame, the window stands where the form says, now that the platform's
      // own frame is known.
      FFrame->Place(Left(), Top(), Width(), Height(), PositionIsOurs() || FFrame->AssumedExtents());
    }
    return;
  }
  SyncFromFrame();
}

void TForm::SyncFromFrame() {
  const QRect outer = FFrame->OuterGeometry();
  {
    const QScopedValueRollback<bool> syncing(FSyncingFromFrame, true);
    SetBounds(outer.left(), outer.top(), outer.width(), outer.height());
  }
  Realign();
}

void TForm::SettlePlacement() {
  if (!FPlacing || !FFrame) return;
  FrameGeometryChanged();
  const QRect outer = FFrame->OuterGeometry();
  const bool framed = !FFrame->FramedByWindowManager() || !FFrame->MeasuredExtents().isNull();
  // A form centred on the main form waits for the main form's own placement as well.
  const TForm* main = Application ? Application->MainForm() : nullptr;
  const bool mainPlaced = !FCentring || !main || main == this || !main->FPlacing;
  const bool placed = FWindowState != wsNormal ||
                      (outer.size() == QSize(Width(), Height()) && mainPlaced &&
                       (!PositionIsOurs() || outer.topLeft() == QPoint(Left(), Top())));
  if ((framed && placed) || ++FPlacingTicks >= kPlacingTicks) {
    EndPlacement();
    return;
  }
  QTimer::singleShot(kPlacingTickMs, this, [this] { Guarded([this] { SettlePlacement(); }); });
}

void TForm::EndPlacement() {
  FPlacing = false;
  FCentring = false;
  FrameGeometryChanged();
}

void TForm::StartPlacement() {
  FPlacing = FWindowState == wsNormal;
  FPlacingTicks = 0;
}

void TForm::WatchPlacement() {
  if (FPlacing && FFrame->FramedByWindowManager()) {
    // The frame arrives later, when the window manager has taken the window.
    QTimer::singleShot(kPlacingTickMs, this, [this] { Guarded([this] { SettlePlacement(); }); });
  } else if (FPlacing) {
    FrameGeometryChanged();
    EndPlacement();
  } else {
    FrameGeometryChanged();
  }
}

bool TForm::IsMainForm() const { return Application && Application->MainForm() == this; }

bool TForm::HeldByWindowManager() const {
  if (!FFrame || !FFrame->isVisible() || IsMainForm()) return false;
  return (FFrame->windowState() & kShownStates) != QtState(FShowState);
}

bool TForm::CentredPlace(int& left, int& top) const {
  if (FPosition == poScreenCenter || FPosition == poDesktopCenter) {
    const TRect work = Screen ? Screen->WorkAreaRect() : TRect{};
    left = work.Left + Halved(work.Width() - Width());
    top = work.Top + Halved(work.Height() - Height());
    return true;
  }
  if ((FPosition == poMainFormCenter || FPosition == poOwnerFormCenter) && Application &&
      Application->MainForm() && !IsMainForm()) {
    // Both are outer frames: the main form's numbers follow its real frame once shown.
    const TForm* main = Application->MainForm();
    left = main->Left() + Halved(main->Width() - Width());
    top = main->Top() + Halved(main->Height() - Height());
    return true;
  }
  return false;
}

void TForm::FollowMainForm() {
  if (IsMainForm() || !Application || !Application->MainForm()) return;
  const TFormFrame* mainFrame = Application->MainForm()->Frame();
  QWindow* parent = mainFrame ? mainFrame->windowHandle() : nullptr;
  if (!parent) return;
  FFrame->winId();  // the native window, which carries the relation
  QWindow* window = FFrame->windowHandle();
  if (window && window->transientParent() != parent) window->setTransientParent(parent);
}

bool TForm::FrameShowsNormal() const {
  return FFrame && FFrame->isVisible() && !(FFrame->windowState() & kShownStates) && FWindowState == wsNormal;
}

void TForm::NoteNormalBounds(bool fromFrame) {
  if (!FFrame) return;
  const TRect bounds = BoundsRect();
  if (!fromFrame) {
    // A place the program gives is the normal place, whatever the window shows now.
    if (FFrame->isVisible() && (FFrame->windowState() & kShownStates) && !HeldByWindowManager()) return;
    FPendingNormal = 0;
    FNormalBounds = bounds;
    FHasNormalBounds = true;
    return;
  }
  // The frame counts only while it is shown in the normal state: a maximised or full-screen frame
  // never, nor the one a window keeps while hidden (the window manager's state report on hiding
  // says normal, with the maximised frame still on it).
  if (!FrameShowsNormal()) return;
  static int generation = 0;
  generation = generation == INT_MAX ? 1 : generation + 1;
  const int mine = generation;
  FPendingNormal = mine;
  FPendingNormalBounds = bounds;
  QTimer::singleShot(kNormalBoundsMs, this, [this, mine] {
    if (FPendingNormal != mine) return;
    FPendingNormal = 0;
    if (!FrameShowsNormal()) return;
    FNormalBounds = FPendingNormalBounds;
    FHasNormalBounds = true;
  });
}

bool TForm::RestorePlacement(bool keepShownState) {
  if (!FFrame || IsMainForm()) return false;
  const Qt::WindowStates wanted = QtState(FShowState);
  const Qt::WindowStates shown = FFrame->windowState() & kShownStates;
  // Shown while it stays on the screen, a window the user maximised stays so; only one that was
  // minimised comes back.
  if (keepShownState && !(shown & Qt::WindowMinimized)) return false;
  const bool stateOff = shown != wanted || FWindowState != FShowState;
  // Shown again after a hide, the window comes back at its normal place and size, whatever the
  // window manager's reports left in the numbers meanwhile.
  const bool placeOff = !keepShownState && FShowState == wsNormal && FHasNormalBounds && BoundsRect() != FNormalBounds;
  if (!stateOff && !placeOff) return false;
  FPendingNormal = 0;
  // Mapping an iconified window again brings it back; the maximised state is taken off.
  FFrame->setWindowState((FFrame->windowState() & ~kShownStates) | wanted);
  FWindowState = FShowState;
  if (FShowState == wsNormal && FHasNormalBounds) {
    // The place and size the program gave it, with the client size it keeps.
    FSettingClient = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{FSettingClient};
    const TRect b = FNormalBounds;
    SetBounds(b.Left, b.Top, b.Width(), b.Height());
  }
  return true;
}

void TForm::WindowResized() { Realign(); }

void TForm::FrameStateChanged() {
  const Qt::WindowStates state = FFrame->windowState();
  const bool wasHeld = FWindowState != wsNormal;
  // A frame rectangle noted just before the state came is the new state's, not the normal one.
  if (state & kShownStates) FPendingNormal = 0;
  if (wasHeld && !(state & kShownStates) && FFrame->isVisible() && !IsMainForm() && FShowState == wsNormal &&
      FHasNormalBounds) {
    // Given back its normal state while shown: the window manager brings the frame back from the
    // maximised one in steps, which must not be taken for the normal frame; the form is placed
    // again at its normal place and size, as on a show.
    FWindowState = wsNormal;
    FPendingNormal = 0;
    {
      const QScopedValueRollback<bool> setting(FSettingClient, true);
      const TRect b = FNormalBounds;
      SetBounds(b.Left, b.Top, b.Width(), b.Height());
    }
    StartPlacement();
    WatchPlacement();
    return;
  }
  if (state & Qt::WindowMinimized) {
    FWindowState = wsMinimized;
  } else if (state & Qt::WindowMaximized) {
    FWindowState = wsMaximized;
  } else {
    FWindowState = wsNormal;
  }
}

void TForm::FrameExtentsNoticed() {
  if (!FFrame || !FFrame->isVisible()) return;
  FFrame->MeasureAgain();
  // A window placed by a frame that Qt had read before the window manager's word (the frame it had
  // while maximised, say) stands off its place by the difference: it is placed again by its real
  // frame, its outer frame where the form says, with the client size it keeps. The same frame told
  // again, around a window where the form has it, changes nothing, nor fights a drag in progress.
  const QRect outer = FFrame->OuterGeometry();
  const bool off = outer != QRect(Left(), Top(), Width(), Height()) || FFrame->MeasuredExtents() != FFrame->Extents();
  if (!FPlacing && FrameShowsNormal() && off) {
    StartPlacement();
    WatchPlacement();
    return;
  }
  FrameGeometryChanged();
}

void TForm::FrameActivationChanged() {
  // The window system's activation, for a form that handles WM_ACTIVATE itself; OnActivate
  // and OnDeactivate follow the focus (FormActivation).
  const bool active = FFrame && FFrame->isActiveWindow();
  Perform(WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
}

void TForm::SetActiveState(bool active) {
  if (active == FActive) return;
  FActive = active;
  if (active) {
    Activate();
  } else {
    Deactivate();
  }
}

void TForm::Activate() {
  if (FOnActivate) FOnActivate(this);
}

void TForm::Deactivate() {
  if (FOnDeactivate) FOnDeactivate(this);
}

bool TForm::Showing() const { return FFrame && FFrame->isVisible(); }

void TForm::Show() {
  if (Visible() && Showing()) {
    if (RestorePlacement(true)) {
      StartPlacement();
      WatchPlacement();
    }
    ActivateFormWindow(this);
    return;
  }
  SetVisible(true);
}

void TForm::BringToFront() { RaiseFormWindow(this); }

bool TForm::PositionIsOurs() const { return FPosition != poDefault && FPosition != poDefaultPosOnly; }

void TForm::ShowFrame() {
  if (!FFrame) return;
  const bool firstShow = !FShownOnce;
  if (firstShow) {
    FShownOnce = true;
    const TRect work = Screen ? Screen->WorkAreaRect() : TRect{};
    int left = 0;
    int top = 0;
    if (Align() == alClient && Screen) {
      SetBounds(work.Left, work.Top, work.Width(), work.Height());
    } else if (CentredPlace(left, top)) {
      SetBounds(left, top, Width(), Height());
      FCentring = true;
    }
    ApplyLimits();
  } else {
    RestorePlacement(false);
  }
  // Without a place of its own, the window manager chooses one at the first show. Qt makes the
  // window with static gravity (the window manager keeps its inside where it is put), and its
  // idea of the frame around a hidden window may be gone (after a hide under load, or a maximise:
  // none), so that a move by the frame would put the inside at the frame's place. Shown again on
  // a display, a window is put by its inside, with the frame it had in the normal state around it.
  if (!firstShow && !FFrame->AssumedExtents()) {
    const QMargins e = FFrame->Extents();
    FFrame->PlaceInside(Left() + e.left(), Top() + e.top());
  } else if (!firstShow || PositionIsOurs() || FFrame->AssumedExtents()) {
    // Off screen in an assumed frame no window manager chooses: the window stands where the
    // form says.
    FFrame->MoveOuter(Left(), Top());
  }
  // After the move: a window not yet made takes a place as its outer frame's only when it is
  // made after that place was given.
  FollowMainForm();
  StartPlacement();
  switch (FWindowState) {
    case wsMaximized: FFrame->showMaximized(); break;
    case wsMinimized: FFrame->showMinimized(); break;
    default: FFrame->show(); break;
  }
  WatchPlacement();
  // Qt names the owner only for dialogs and tool windows, and takes the name off others at
  // every show.
  if (!IsMainForm() && Application && Application->MainForm()) MarkTransientFor(this, Application->MainForm());
  // Shown again, a secondary form becomes the active window, as it did the first time.
  if (!firstShow && !IsMainForm() && FWindowState != wsMinimized) ActivateFormWindow(this);
  if (OnShow()) OnShow()(this);
}

void TForm::VisibleChanged() {
  if (!FFrame) return;
  if (Visible()) {
    ShowFrame();
  } else {
    // Hidden while still being placed: a place the window manager chose is its place, even where
    // no frame came to say the window was framed (a window manager that draws none for it).
    if (FPlacing && !PositionIsOurs() && FrameShowsNormal()) SyncFromFrame();
    FPlacing = false;
    FCentring = false;
    // A frame that stood in the normal state until the hide is the normal place, however short
    // the time; what the window manager reports after the hide is not.
    if (FPendingNormal && FrameShowsNormal()) {
      FNormalBounds = FPendingNormalBounds;
      FHasNormalBounds = true;
    }
    FPendingNormal = 0;
    FFrame->hide();
    if (FOnHide) FOnHide(this);
  }
}

void TForm::FontChanged() {
  TWinControl::FontChanged();
  if (FFrame) FFrame->setFont(Font()->ToQFont());
}

void TForm::CaptionChanged() {
  if (FFrame) FFrame->setWindowTitle(Caption());
}

void TForm::Close() {
  const bool isMain = Application && Application->MainForm() == this;
  // Every form is offered caHide; for the main form any answer but caNone ends the program.
  TCloseAction action = caHide;
  if (FOnClose) FOnClose(this, action);
  if (action == caNone) return;
  if (isMain) {
    Application->Terminate();
  } else if (action == caMinimize) {
    SetWindowState(wsMinimized);
  } else {
    // Freeing a window while its own events run is unsafe; it is hidden here and
    // destroyed with its owner.
    Hide();
  }
}
