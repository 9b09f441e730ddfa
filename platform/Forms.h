// Forms (top-level windows).
// A form's Left/Top/Width/Height are its outer frame; ClientWidth/ClientHeight the area
// below the menu bar, where its controls live.
#pragma once

#include "Application.h"
#include "Controls.h"
#include "FormFrame.h"
#include "Menus.h"

#include <exception>
#include <functional>
#include <vector>

class TForm;
struct TDescriptionSource;

class TForm : public TWinControl {
  Q_OBJECT
  Q_PROPERTY(int ClientWidth READ ClientWidth WRITE SetClientWidth STORED false)
  Q_PROPERTY(int ClientHeight READ ClientHeight WRITE SetClientHeight STORED false)
  Q_PROPERTY(TMainMenu* Menu READ Menu WRITE SetMenu)
  Q_PROPERTY(ui::TWindowState WindowState READ WindowState WRITE SetWindowState)
  Q_PROPERTY(ui::TPosition Position READ Position WRITE SetPosition)
  Q_PROPERTY(ui::TFormBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
  Q_PROPERTY(ui::TFormStyle FormStyle READ FormStyle WRITE SetFormStyle)
  Q_PROPERTY(bool AutoScroll READ AutoScroll WRITE SetAutoScroll)
  Q_PROPERTY(bool KeyPreview READ KeyPreview WRITE SetKeyPreview)
  Q_PROPERTY(bool Scaled READ Scaled WRITE SetScaled)
  Q_PROPERTY(bool OldCreateOrder READ OldCreateOrder WRITE SetOldCreateOrder)
  Q_PROPERTY(int PixelsPerInch READ PixelsPerInch WRITE SetPixelsPerInch)
  Q_PROPERTY(int TextHeight READ TextHeight WRITE SetTextHeight)
  Q_PROPERTY(TNotifyEvent OnCreate READ OnCreate WRITE SetOnCreate)
  Q_PROPERTY(TNotifyEvent OnDestroy READ OnDestroy WRITE SetOnDestroy)
  Q_PROPERTY(TNotifyEvent OnShow READ OnShow WRITE SetOnShow)
  Q_PROPERTY(TNotifyEvent OnHide READ OnHide WRITE SetOnHide)
  Q_PROPERTY(TNotifyEvent OnActivate READ OnActivate WRITE SetOnActivate)
  Q_PROPERTY(TNotifyEvent OnDeactivate READ OnDeactivate WRITE SetOnDeactivate)
  Q_PROPERTY(TCloseEvent OnClose READ OnClose WRITE SetOnClose)
 public:
  // A form without a description, built in code.
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  // Fills the form from its board description (resource path or file) by the loading
  // rules; throws EReadError with the place of the fault.
  void ReadDescription(const QString& path);
  // The same from a description read before (once, however it came).
  void ReadDescription(const TDescriptionSource& source);
  // Runs after construction: the form's OnCreate.
  virtual void AfterConstruction();

  // The area inside the window manager's frame and below the menu bar. Set before the
  // form is shown, it stays as set while the frame and menu bar find their sizes.
  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetClientWidth(int value);
  void SetClientHeight(int value);
  TPoint ClientOrigin() const override;

  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* value);
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState value);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition value) { FPosition = value; }
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle value);
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle value);
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool value) { FAutoScroll = value; }
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool value) { FKeyPreview = value; }
  bool Scaled() const { return FScaled; }
  void SetScaled(bool value) { FScaled = value; }
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool value) { FOldCreateOrder = value; }
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int value) { FPixelsPerInch = value; }
  int TextHeight() const { return FTextHeight; }
  void SetTextHeight(int value) { FTextHeight = value; }

  TNotifyEvent OnCreate() const { return FOnCreate; }
  void SetOnCreate(const TNotifyEvent& value) { FOnCreate = value; }
  TNotifyEvent OnDestroy() const { return FOnDestroy; }
  void SetOnDestroy(const TNotifyEvent& value) { FOnDestroy = value; }
  TNotifyEvent OnShow() const { return FOnShow; }
  void SetOnShow(const TNotifyEvent& value) { FOnShow = value; }
  TNotifyEvent OnHide() const { return FOnHide; }
  void SetOnHide(const TNotifyEvent& value) { FOnHide = value; }
  TNotifyEvent OnActivate() const { return FOnActivate; }
  void SetOnActivate(const TNotifyEvent& value) { FOnActivate = value; }
  TNotifyEvent OnDeactivate() const { return FOnDeactivate; }
  void SetOnDeactivate(const TNotifyEvent& value) { FOnDeactivate = value; }
  TCloseEvent OnClose() const { return FOnClose; }
  void SetOnClose(const TCloseEvent& value) { FOnClose = value; }

  // Closes the form: OnClose decides; the main form's close ends the program,
  // another form is hidden.
  void Close();
  // Shows the form; a form already visible comes to the front and becomes active.
  void Show();
  bool Showing() const override;
  // Raises the form's window above the application's other windows.
  void BringToFront() override;
  // The form the focus last moved into among the application's forms.
  bool Active() const { return FActive; }
  TFormFrame* Frame() const { return FFrame.data(); }

  // Called by the activation tracking: sets Active and raises OnActivate or OnDeactivate.
  void SetActiveState(bool active);

 protected:
  void BoundsChanged(const TRect& oldBounds) override;
  void VisibleChanged() override;
  void FontChanged() override;
  void CaptionChanged() override;
  void AttachWindow() override;
  void WindowResized() override;
  void Loaded() override;
  virtual void Activate();
  virtual void Deactivate();
  // The window manager's frame was measured and differs from what the numbers assumed; the
  // size limits are applied right after. A form whose size was worked out from a guessed
  // frame works it out again here.
  virtual void FrameExtentsChanged() {}

 private:
  friend class TFormFrame;
  void ApplyWindowFlags();
  void ApplyLimits();
  void ShowFrame();
  bool PositionIsOurs() const;
  void FrameGeometryChanged();
  void FrameStateChanged();
  // The window manager said that the frame has a new size.
  void FrameExtentsNoticed();
  void FrameActivationChanged();
  void SettlePlacement();
  void EndPlacement();
  // From a show until the window manager has framed and placed the window, the form's numbers
  // are the wanted ones: StartPlacement before the window is shown, WatchPlacement after.
  void StartPlacement();
  void WatchPlacement();
  bool IsMainForm() const;
  // Where a form centred on the screen or on the main form goes, from the outer frames as they
  // are known now; false for a form that places itself otherwise.
  bool CentredPlace(int& left, int& top) const;
  // A secondary form's window is transient for the main form's, so that it stays above it
  // wherever the window system ignores positions.
  void FollowMainForm();
  // A secondary form that the window manager minimised or maximised is put back in the state
  // and at the place the program gave it; true when it was. keepShownState: the form is still on
  // the screen, where a maximise the user gave it holds and only a minimised form comes back.
  bool RestorePlacement(bool keepShownState);
  // A secondary form shown maximised or full screen by the window manager (or the user) against
  // the state the program gave it: its frame is theirs until it is shown normal again.
  bool HeldByWindowManager() const;
  // Shown, in the normal state by both the window system and the form.
  bool FrameShowsNormal() const;
  // The form's numbers follow the frame's outer rectangle.
  void SyncFromFrame();
  // The outer rectangle the form had last in its normal state: set by the program at once, taken
  // from the frame a moment later, since a window manager that maximises or minimises may move
  // the frame before it reports the new state.
  void NoteNormalBounds(bool fromFrame);
  // The frame or the menu bar changed size: keeps a client size that was set, else the
  // outer size.
  void MarginsChanged();
  // Lays the children out again when the client area's size differs from the one they were
  // laid out for.
  void Realign();

  QPointer<TFormFrame> FFrame;
  TMainMenu* FMenu = nullptr;
  TWindowState FWindowState = wsNormal;
  TPosition FPosition = poDesigned;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TFormStyle FFormStyle = fsNormal;
  bool FAutoScroll = true;
  bool FKeyPreview = false;
  bool FScaled = true;
  bool FOldCreateOrder = false;
  int FPixelsPerInch = 96;
  int FTextHeight = 13;
  bool FShownOnce = false;
  // The client size the children are laid out for.
  int FLayoutWidth = 0;
  int FLayoutHeight = 0;
  // A client size set by the program (-1: none), kept while the frame finds its size.
  int FKeepClientWidth = -1;
  int FKeepClientHeight = -1;
  bool FSettingClient = false;
  bool FSyncingFromFrame = false;
  // From the show until the window manager has framed and placed the window: the form's
  // numbers are the wanted ones, the window's are on their way.
  bool FPlacing = false;
  int FPlacingTicks = 0;
  // While the first placement runs: the form is centred again whenever a frame becomes known.
  bool FCentring = false;
  // The state the program gave the form (its description or SetWindowState); FWindowState also
  // follows the window manager.
  TWindowState FShowState = wsNormal;
  TRect FNormalBounds;
  bool FHasNormalBounds = false;
  TRect FPendingNormalBounds;
  int FPendingNormal = 0;  // the generation of the pending frame rectangle; 0: none
  bool FActive = false;
  TNotifyEvent FOnCreate;
  TNotifyEvent FOnDestroy;
  TNotifyEvent FOnShow;
  TNotifyEvent FOnHide;
  TNotifyEvent FOnActivate;
  TNotifyEvent FOnDeactivate;
  TCloseEvent FOnClose;
};
