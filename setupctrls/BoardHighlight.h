// TBoardHighlight: one region of interest on the board photograph, a child of the board
// image placed in the photograph's pixels. It draws an elliptical ring blended over the
// photograph, coloured by its kind; pointing at it lights it and its linked group and opens
// the group's popup window; clicking pins the popup; it lists itself in the category menu of
// its kind, whose entries chain the popups' Previous and Next.
//
// The popup side (ShowPopup, PopupClosed) lives in PopupForm.cpp; the menu side (AddToMenu
// and the entry and button handlers) in HighlightMenu.cpp.
#pragma once

#include "Controls.h"
#include "GuideTypes.h"

#include <QPointer>

#include <memory>
#include <vector>

class TRadioPanel;
class TPopupForm;
class TMainMenu;
class TMenuItem;
Q_MOC_INCLUDE("RadioPanel.h")

class TBoardHighlight : public TGraphicControl {
  Q_OBJECT
  Q_PROPERTY(bool CreatePopup READ CreatePopup WRITE SetCreatePopup)
  Q_PROPERTY(guide::THighlightType HighlightType READ HighlightType WRITE SetHighlightType)
  Q_PROPERTY(TRadioPanel* RadioPanel READ RadioPanel WRITE SetRadioPanel)
  Q_PROPERTY(QString Title READ Title WRITE SetTitle)
  // Not published: the ring's look comes from the highlight type; a double click and a help
  // context are no part of a highlight's description.
  Q_PROPERTY(int Color READ Color WRITE SetColor DESIGNABLE false)
  Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor DESIGNABLE false)
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption DESIGNABLE false)
  Q_PROPERTY(TFont* Font READ Font DESIGNABLE false)
  Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont DESIGNABLE false)
  Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize DESIGNABLE false)
  Q_PROPERTY(int HelpContext READ HelpContext WRITE SetHelpContext DESIGNABLE false)
  Q_PROPERTY(TNotifyEvent OnDblClick READ OnDblClick WRITE SetOnDblClick DESIGNABLE false)
 public:
  explicit TBoardHighlight(TComponent* AOwner);
  ~TBoardHighlight() override;

  bool CreatePopup() const { return FCreatePopup; }
  void SetCreatePopup(bool value) { FCreatePopup = value; }
  THighlightType HighlightType() const { return FHighlightType; }
  void SetHighlightType(THighlightType value);
  TRadioPanel* RadioPanel() const { return FRadioPanel; }
  void SetRadioPanel(TRadioPanel* value);
  const QString& Title() const { return FTitle; }
  void SetTitle(const QString& value);

  // The title without its "&" marks (the popup's caption), and reduced to an identifier
  // (the base of the menu entry's name).
  const QString& PlainTitle() const { return FPlainTitle; }
  const QString& TitleIdent() const { return FTitleIdent; }
  static QString StripAmpersands(const QString& value);
  static QString MakeIdentifier(const QString& value);

  // Blends the ring into a 32-bit image in place.
  static void RenderRing(TBitmap& image, float strength, TColor color, bool whiteCore);

  // Pointer notifications; WParam 1 marks one forwarded by a linked member.
  void CMMouseEnter(TMessage& message) override;
  void CMMouseLeave(TMessage& message) override;
  // The platform's click (OnClick), then Pin.
  void Click() override;
  // Pins this highlight's popup and every linked member's.
  void Pin();
  // Pins this highlight's own popup and gives it the focus.
  void PinAndFocus();
  // The group's popup became the active window (or stopped being it).
  void SetPopupActive(bool value, bool propagate);
  void Unlight();

  // The popup window (PopupForm.cpp): shows, builds, or does nothing when a linked member
  // owns the group's popup; PopupClosed is the popup's OnClose.
  void ShowPopup();
  void PopupClosed(TObject* Sender, TCloseAction& Action);

  // The category menus (HighlightMenu.cpp).
  void AddToMenu();
  void MenuItemClick(TObject* Sender);
  void SetMenuCheck(bool value);
  void PreviousClick(TObject* Sender);
  void NextClick(TObject* Sender);
  void DoneClick(TObject* Sender);

  // State, for the popup, the menus and tests.
  bool Lit() const { return FLit; }
  bool Pinned() const { return FPinned; }
  bool PopupActive() const { return FPopupActive; }
  bool Prepared() const { return FPrepared; }
  TPopupForm* Popup() const { return FPopup; }
  TMainMenu* MainMenu() const { return FMainMenu; }
  TBitmap* IdleImage() const { return FIdleImage.get(); }
  TBitmap* FocusImage() const {
    RenderPendingRings();
    return FFocusImage.get();
  }
  TBitmap* LitImage() const {
    RenderPendingRings();
    return FLitImage.get();
  }
  // The linked group: same parent, equal Title and HighlightType. Such highlights are one
  // item to the user (HighlightItems.h).
  bool LinkedWith(const TBoardHighlight* other) const;

 protected:
  void Paint() override;

 private:
  friend class TPopupForm;
  void BuildImages();
  // One ring blended into several images of the same size in a single pass: the geometry
  // and weight of a pixel are worked out once for all of them.
  struct RingPass {
    TBitmap* image;
    float strength;
    bool whiteCore;
  };
  static void RenderRings(const std::vector<RingPass>& passes, TColor color);
  // The lit and focus rings are blended when first asked for, with the colour and strengths
  // of the build: a first paint needs only the idle ring.
  void RenderPendingRings() const;
  void Prepare();
  bool OnBoardImage() const;
  // The linked members among the parent's children, in child order, taken before acting
  // on them; empty when the parent is not a board image.
  std::vector<QPointer<TBoardHighlight>> LinkedMembers(bool includeSelf);
  // The menu side's helpers (HighlightMenu.cpp).
  TMenuItem* FindMenuEntry() const;
  TMenuItem* NewMenuItem(const QString& caption, const QString& nameBase) const;

  std::unique_ptr<TBitmap> FIdleImage;
  std::unique_ptr<TBitmap> FFocusImage;
  std::unique_ptr<TBitmap> FLitImage;
  struct PendingRings {
    bool pending = false;
    float focusStrength = 0;
    float litStrength = 0;
    TColor color = 0;
  };
  mutable PendingRings FPendingRings;
  float FIdleStrength = 0;
  float FFocusStrength = 0;
  float FLitStrength = 0;
  TColor FRingColor = 0;
  THighlightType FHighlightType = htOptions;
  bool FLit = false;
  TPopupForm* FPopup = nullptr;
  QString FTitle;
  QString FPlainTitle;
  QString FTitleIdent;
  TMainMenu* FMainMenu = nullptr;
  bool FPrepared = false;
  bool FCreatePopup = true;
  bool FPinned = false;
  TRadioPanel* FRadioPanel = nullptr;
  bool FPopupActive = false;
};
