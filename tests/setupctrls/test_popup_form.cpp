// The highlights' popup windows on the real description: their layout and place, one popup
// per linked group, the caption-and-tag rule, showing again, closing, the pointer leaving,
// and activation.
#include "SetupCtrls.h"
#include "TestSupport.h"
#include "template.h"

#include "ComCtrls.h"
#include "Memo.h"
#include "PopupForm.h"

#include <QCursor>

#include <climits>

#include <gtest/gtest.h>

namespace {

// Fixture giving each test a freshly created and shown main window from the real description.
// SetUp pumps events before asserting that the board image has recorded its initial position,
// because the popups are placed relative to where the board image has moved since then.
class PopupTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    form = app->CreateForm<TMainForm>();
    form->Show();
    ProcessEvents();
    board = form->BoardImage1;
    ASSERT_TRUE(board->InitialPosRecorded());
  }
  // A highlight of the test's own on the board image.
  TBoardHighlight* AddHighlight(const QString& title, THighlightType type) {
    // Parenting to the board image puts the highlight on the board like the described ones; the
    // title and type are what the caption-and-tag rule compares.
    auto* h = new TBoardHighlight(form);  // owned by the main window
    h->SetParent(board);
    h->SetTitle(title);
    h->SetHighlightType(type);
    return h;
  }
  // Counts every form on the screen with that caption, shown or hidden, so a second popup for a
  // group would be seen even if it never showed.
  int PopupCount(const QString& caption) const {
    int n = 0;
    // The comparison adds as 0 or 1.
    for (int i = 0; i < Screen->FormCount(); ++i) n += Screen->Forms(i)->Caption() == caption;
    return n;
  }
  TMainForm* form = nullptr;
  TBoardImage* board = nullptr;
};

TRect BoundsOf(const TControl* c) {
  return Bounds(c->Left(), c->Top(), c->Width(), c->Height());
}
// Uses Left, Top, Width and Height, which take in the window frame, unlike ClientWidth and
// ClientHeight.
TRect OuterOf(const TForm* f) {
  return Bounds(f->Left(), f->Top(), f->Width(), f->Height());
}

}  // namespace

TEST_F(PopupTest, PullPanelPopupHasItsWindowSettingsSizePlaceAndChildren) {
  TRadioPanel* panel = form->PullPanel;
  // The handler counts calls and keeps the Sender, so the test can check that focus entering the
  // popup runs it once with the popup as Sender.
  int activations = 0;
  TObject* activatedSender = nullptr;
  // The event carries the name "PanelOn", so the popup's copy can still be recognised after the
  // panel's own handler is cleared.
  panel->SetOnActivate(TNotifyEvent(
      [&](TObject* sender) {
        ++activations;
        activatedSender = sender;
      },
      form, QStringLiteral("PanelOn")));
  form->PullHighlight->ShowPopup();
  TPopupForm* popup = form->PullHighlight->Popup();
  ASSERT_NE(popup, nullptr);
  // Clearing the panel's handler after the popup exists shows that the popup took its own copy
  // when it was built.
  panel->SetOnActivate({});
  EXPECT_EQ(popup->OnActivate().Name(), QStringLiteral("PanelOn")) << "copied at creation, kept";
  EXPECT_EQ(popup->Owner(), form->PullHighlight);
  EXPECT_EQ(popup->Highlight(), form->PullHighlight);
  EXPECT_EQ(popup->Caption(), QStringLiteral("Pull-Up Configuration"));
  EXPECT_EQ(popup->Tag(), 1);
  EXPECT_EQ(popup->BorderStyle(), bsSizeToolWin);
  EXPECT_EQ(popup->FormStyle(), fsStayOnTop);
  EXPECT_FALSE(popup->AutoScroll());
  EXPECT_EQ(popup->Position(), poDesigned);
  EXPECT_TRUE(popup->Showing());
  EXPECT_FALSE(form->PullHighlight->Pinned());

  // Width is the panel's 193; height 246 = 137 for the panel + 1 gap + 58 memo + 6 gap + 25
  // buttons + 19 status bar, as the child table below lays out.
  EXPECT_EQ(popup->ClientWidth(), 193);
  EXPECT_EQ(popup->ClientHeight(), 246);
  // The minimum is the built outer size, so the popup can be enlarged but never shrunk below its
  // designed layout.
  EXPECT_EQ(popup->Constraints()->MinWidth(), popup->Width());
  EXPECT_EQ(popup->Constraints()->MinHeight(), popup->Height());
  // The panel's designed place (256, 248) moved as the board image moved from (142, 2).
  ASSERT_LE(board->Left() + 114 + popup->Width(), Screen->Width()) << "no clamping expected";
  ASSERT_LE(board->Top() + 246 + popup->Height(), Screen->Height());
  EXPECT_EQ(popup->Left(), board->Left() + 114);
  EXPECT_EQ(popup->Top(), board->Top() + 246);

  EXPECT_EQ(panel->Parent(), popup);
  // Reparented, the panel sits at the popup's top-left and keeps its own size.
  EXPECT_EQ(BoundsOf(panel), Bounds(0, 0, 193, 137));
  EXPECT_TRUE(panel->Visible());
  // Only once it is in the popup does the panel take its final anchors and set the applied flag; a
  // new panel has neither (see the radio panel tests).
  EXPECT_EQ(panel->Anchors(), panel->FinalAnchors());
  EXPECT_TRUE(panel->FinalAnchorsApplied());
  // Focus and activation arrive through the event loop, so they are checked only after pending
  // events are processed.
  ProcessEvents();
  EXPECT_TRUE(panel->Focused());
  // The focus moving into the popup runs the panel's handler, with the popup as Sender.
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(activatedSender, popup);

  // The table's order is the order in which the popup creates its components, so entry i must
  // match Components(i).
  const struct {
    const char* name;
    const char* cls;
    TRect rect;
    TAnchors anchors;
    const char* caption;
  } children[] = {
      {"PopupStatus", "TStatusBar", Bounds(0, 227, 193, 19), TAnchors(akLeft) | akRight | akBottom,
       ""},
      {"PreviousButton", "TButton", Bounds(6, 202, 58, 25), TAnchors(akLeft) | akBottom,
       "Previous"},
      {"NextButton", "TButton", Bounds(67, 202, 58, 25), TAnchors(akBottom), "Next"},
      {"DoneButton", "TButton", Bounds(129, 202, 58, 25), TAnchors(akRight) | akBottom, "Done"},
      {"StatusMemo", "TMemo", Bounds(6, 138, 181, 58),
       TAnchors(akLeft) | akTop | akRight | akBottom, ""},
  };
  // Five components only: the panel is parented to the popup but is not one of the popup's
  // components.
  ASSERT_EQ(popup->ComponentCount(), 5);
  for (int i = 0; i < 5; ++i) {
    const auto& c = children[i];
    // qobject_cast gives null for a component that is not a control; the assertion then names the
    // expected child.
    auto* control = qobject_cast<TControl*>(popup->Components(i));
    ASSERT_NE(control, nullptr) << c.name;
    EXPECT_EQ(control->Name(), QLatin1String(c.name)) << "creation order " << i;
    EXPECT_EQ(control->ClassName(), QLatin1String(c.cls)) << c.name;
    EXPECT_EQ(control->Parent(), popup) << c.name;
    EXPECT_EQ(BoundsOf(control), c.rect) << c.name;
    EXPECT_EQ(control->Anchors(), c.anchors) << c.name;
    EXPECT_EQ(control->Caption(), QLatin1String(c.caption)) << c.name;
  }
  EXPECT_EQ(popup->PopupStatus, popup->FindComponent(QStringLiteral("PopupStatus")));
  EXPECT_EQ(popup->PopupStatus->Align(), alNone);
  ASSERT_EQ(popup->PopupStatus->Panels()->Count(), 1);
  EXPECT_EQ(popup->PopupStatus->Panels()->Items(0)->Bevel(), pbNone);
  EXPECT_TRUE(popup->PopupStatus->Panels()->Items(0)->Text().isEmpty());
  auto* memo = qobject_cast<TMemo*>(popup->FindComponent(QStringLiteral("StatusMemo")));
  ASSERT_NE(memo, nullptr);
  EXPECT_TRUE(memo->ReadOnly());
  EXPECT_TRUE(memo->WordWrap());
  EXPECT_EQ(memo->ScrollBars(), ssVertical);
  // Guard: with no lines, the copy check below would pass without proving anything.
  EXPECT_FALSE(panel->Lines().isEmpty());
  EXPECT_EQ(memo->Lines(), panel->Lines());
  // Changing the panel's lines after the build leaves the memo unchanged, so the memo got a copy
  // when it was built.
  panel->SetLines({QStringLiteral("later")});
  EXPECT_NE(memo->Lines(), panel->Lines()) << "the memo keeps the lines of its building";

  // The children follow a resize by their anchors.
  popup->SetClientWidth(293);
  // Client grows by 100 each way: the status bar (left, right, bottom) moves to 327 and stretches
  // to 293; the memo stretches to 281 × 158; Done (right) goes from 129 to 229; Previous (bottom)
  // from 202 to 302; the panel (left, top) stays put.
  popup->SetClientHeight(346);
  EXPECT_EQ(BoundsOf(popup->PopupStatus), Bounds(0, 327, 293, 19));
  EXPECT_EQ(BoundsOf(memo), Bounds(6, 138, 281, 158));
  EXPECT_EQ(popup->FindComponent(QStringLiteral("DoneButton"))->property("Left").toInt(), 229);
  EXPECT_EQ(popup->FindComponent(QStringLiteral("PreviousButton"))->property("Top").toInt(), 302);
  EXPECT_EQ(BoundsOf(panel), Bounds(0, 0, 193, 137)) << "left and top anchors";
}

TEST_F(PopupTest, PopupIsClampedToTheScreenByItsOuterFrame) {
  const int sw = Screen->Width();
  const int sh = Screen->Height();
  // Expected places: kFar puts the outer frame's far edge on the screen's far edge.
  constexpr int kFar = INT_MIN;
  const struct {
    const char* name;
    int boardLeft, boardTop, panelWidth;
    int left, top;
  } cases[] = {
      {"off the right and bottom", sw - 100, sh - 100, 193, kFar, kFar},
      {"off the left and top", -400, -400, 193, 0, 0},
      {"wider than the screen", 0, 0, sw + 200, kFar, 246},
  };
  for (const auto& c : cases) {
    // A main window of its own per case: a popup is built once.
    const std::unique_ptr<TMainForm> own(new TMainForm(nullptr));
    own->Show();
    ProcessEvents();
    // Widening the pull panel widens its popup, which gives the case whose frame is wider than the
    // screen.
    own->PullPanel->SetWidth(c.panelWidth);
    TBoardImage* ownBoard = own->BoardImage1;
    // Moving the board image moves the popup's designed place with it.
    ownBoard->SetBounds(c.boardLeft, c.boardTop, ownBoard->Width(), ownBoard->Height());
    own->PullHighlight->ShowPopup();
    const TPopupForm* popup = own->PullHighlight->Popup();
    ASSERT_NE(popup, nullptr) << c.name;
    // Off the right and bottom, the frame's far edges meet the screen's edges. Off the left and
    // top, the popup is clamped to 0. Wider than the screen, the far-edge clamp wins and Top stays
    // at the unclamped 246, because the board is at (0, 0).
    EXPECT_EQ(popup->Left(), c.left == kFar ? sw - popup->Width() : c.left) << c.name;
    EXPECT_EQ(popup->Top(), c.top == kFar ? sh - popup->Height() : c.top) << c.name;
    // When the frame is wider than the screen, meeting the far edge pushes the left edge off the
    // screen, and the near-edge clamp does not undo it.
    if (c.panelWidth > sw) {
      EXPECT_LT(popup->Left(), 0) << c.name;
    }
  }
}

TEST_F(PopupTest, OneLinkedGroupGetsOnePopupSizedUpToTheMinimum) {
  // All three members of the linked group are asked to show their popup; only the first one builds
  // it.
  for (TBoardHighlight* h : {form->DataHighlight0, form->DataHighlight1, form->DataHighlight}) {
    h->ShowPopup();
  }
  TPopupForm* popup = form->DataHighlight0->Popup();
  ASSERT_NE(popup, nullptr);
  // The later members show the group's existing popup, so their own Popup() stays null.
  EXPECT_EQ(form->DataHighlight1->Popup(), nullptr);
  EXPECT_EQ(form->DataHighlight->Popup(), nullptr);
  EXPECT_EQ(PopupCount(QStringLiteral("Digital Connector")), 1);
  EXPECT_EQ(form->DataPanel->Parent(), popup);
  // 118 = 9 + 32 + 58 + 19: the memo's top at 10 leaves 9 rows for the panel plus a 1-row gap, and
  // 32 = 1 + 6 + 25 is that gap, the gap below the memo and the button row, followed by the memo's
  // 58 and the status bar's 19.
  EXPECT_EQ(popup->ClientWidth(), 242);
  EXPECT_EQ(popup->ClientHeight(), 9 + 32 + 58 + 19);
  EXPECT_EQ(popup->FindComponent(QStringLiteral("StatusMemo"))->property("Top").toInt(), 10);

  // Closed, the popup is the group's still: the other members build none.
  popup->Close();
  // The group's popup still exists while hidden, so another member reuses it and builds no second
  // window.
  form->DataHighlight1->ShowPopup();
  EXPECT_EQ(form->DataHighlight1->Popup(), nullptr);
  EXPECT_EQ(PopupCount(QStringLiteral("Digital Connector")), 1);
}

TEST_F(PopupTest, HighlightWithoutPanelGetsTheSmallPopupBelowTheBoardWithDoneFocused) {
  // With the board's top at −300, the expected top is −300 + 549 + 38 = 287, which is on the
  // screen, so no clamping takes part.
  board->SetBounds(board->Left(), -300, board->Width(), board->Height());
  // A highlight without a panel; its type htCalibration gives the popup tag 2.
  TBoardHighlight* h = AddHighlight(QStringLiteral("&Spare"), htCalibration);
  h->ShowPopup();
  TPopupForm* popup = h->Popup();
  ASSERT_NE(popup, nullptr);
  // With no panel, the popup takes the minimum outer size 194 × 141, with its left edge at the
  // board image's left.
  EXPECT_EQ(OuterOf(popup), Bounds(board->Left(), -300 + 549 + 38, 194, 141));
  EXPECT_EQ(popup->Tag(), 2);
  EXPECT_EQ(popup->Constraints()->MinWidth(), 194);
  EXPECT_EQ(popup->Constraints()->MinHeight(), 141);
  auto* memo = qobject_cast<TMemo*>(popup->FindComponent(QStringLiteral("StatusMemo")));
  ASSERT_NE(memo, nullptr);
  EXPECT_TRUE(memo->Lines().isEmpty());
  // The memo is placed from the client's bottom: 50 = 6 + 25 + 19 for the gap, the buttons and the
  // status bar, with 6 margins on each side.
  EXPECT_EQ(BoundsOf(memo),
            Bounds(6, popup->ClientHeight() - 50 - 58, popup->ClientWidth() - 12, 58));
  // With no panel to focus, the focus goes to Done once events are processed.
  ProcessEvents();
  EXPECT_TRUE(
      qobject_cast<TWinControl*>(popup->FindComponent(QStringLiteral("DoneButton")))->Focused());
  // With no panel, there is no OnActivate to copy.
  EXPECT_FALSE(popup->OnActivate().Assigned());
}

TEST_F(PopupTest, ASmallPanelsPopupIsEnlargedToTheMinimumOuterSize) {
  TRadioPanel* panel = form->LEDPanel;
  // A 100 × 0 panel is below the minimum size, which forces the popup to be enlarged.
  panel->SetBounds(panel->Left(), panel->Top(), 100, 0);
  form->LedHighlight->ShowPopup();
  TPopupForm* popup = form->LedHighlight->Popup();
  ASSERT_NE(popup, nullptr);
  ProcessEvents();
  EXPECT_EQ(popup->Width(), 194);
  // The outer height is the larger of the minimum 122 and the frame plus the 109 client rows that
  // sit below a zero-height panel.
  EXPECT_EQ(popup->Height(), std::max(122, popup->Height() - popup->ClientHeight() + 109));
  EXPECT_EQ(popup->Constraints()->MinWidth(), 194);
  EXPECT_EQ(popup->Constraints()->MinHeight(), popup->Height());
  // The children sit in the enlarged inside.
  const int cw = popup->ClientWidth();
  const int ch = popup->ClientHeight();
  EXPECT_GT(cw, 100);
  const auto left = [&](const char* name) {
    return popup->FindComponent(QLatin1String(name))->property("Left").toInt();
  };
  // Done sits 64 = 58 width + 6 margin from the right, Next is centred at (cw − 58) / 2, and the
  // memo's top is 108 = 58 + 50 above the client's bottom.
  EXPECT_EQ(left("DoneButton"), cw - 64);
  EXPECT_EQ(left("NextButton"), (cw - 58) / 2);
  EXPECT_EQ(popup->FindComponent(QStringLiteral("StatusMemo"))->property("Top").toInt(), ch - 108);
  EXPECT_EQ(popup->PopupStatus->Width(), cw);
}

TEST_F(PopupTest, AnyWindowWithTheSameCaptionAndTagStopsANewPopup) {
  // Never shown, yet still a form on the screen, so it still takes part in the caption-and-tag
  // rule.
  auto* hidden = new TForm(form);  // owned by the main window, never shown
  hidden->SetCaption(QStringLiteral("Spare"));
  hidden->SetTag(2);
  // The title's ampersand, wherever it sits, is ignored when it is compared with captions. Only a
  // match of both caption and tag stops a popup; htOptions maps to tag 0 and htCalibration to tag
  // 2.
  const struct {
    const char* name;
    const char* title;
    THighlightType type;
    bool popup;
  } cases[] = {
      {"the main window's caption and tag 0", "&Setup", htOptions, false},
      {"the main window's caption, another tag", "&Setup", htSettings, true},
      {"a hidden window's caption and tag", "Sp&are", htCalibration, false},
      {"a hidden window's caption, another tag", "Spare", htOptions, true},
  };
  for (const auto& c : cases) {
    // Each case adds another highlight to the same main window.
    TBoardHighlight* h = AddHighlight(QString::fromLatin1(c.title), c.type);
    h->ShowPopup();
    EXPECT_EQ(h->Popup() != nullptr, c.popup) << c.name;
  }
}

TEST_F(PopupTest, ShowingAgainKeepsPlaceAndSizeAndUnpinsOnlyAHiddenPopup) {
  TBoardHighlight* h = form->LedHighlight;
  h->ShowPopup();
  TPopupForm* popup = h->Popup();
  ASSERT_NE(popup, nullptr);
  // A place and size set by hand, which showing again must keep.
  popup->SetBounds(30, 40, 300, 200);
  ProcessEvents();
  h->Pin();
  ASSERT_TRUE(h->Pinned());
  // Showing a popup that is already shown leaves the pin as it is.
  h->ShowPopup();
  EXPECT_TRUE(h->Pinned()) << "shown already: left as it is";
  popup->Close();
  EXPECT_FALSE(popup->Showing());
  EXPECT_TRUE(h->Pinned()) << "closing does not unpin";
  // Showing a hidden popup again shows the same object, unpins it and keeps the bounds set by
  // hand.
  h->ShowPopup();
  EXPECT_EQ(h->Popup(), popup);
  EXPECT_TRUE(popup->Showing());
  EXPECT_FALSE(h->Pinned());
  EXPECT_EQ(OuterOf(popup), Bounds(30, 40, 300, 200));
  // The status bar still spans the client width after the resize.
  EXPECT_EQ(popup->FindComponent(QStringLiteral("PopupStatus"))->property("Width").toInt(),
            popup->ClientWidth());
}

TEST_F(PopupTest, DoneTheCloseButtonAndLeavingAllHideUnlightAndUncheck) {
  const struct {
    const char* name;
    std::function<void(TPopupForm*)> close;
  } cases[] = {
      {"Done",
       [](TPopupForm* p) {
         qobject_cast<TControl*>(p->FindComponent(QStringLiteral("DoneButton")))->Click();
       }},
      {"the window's close button", [](TPopupForm* p) { p->Frame()->close(); }},
      {"leaving with CloseOnLeave",
       [](TPopupForm* p) {
         // The pointer is put just past the frame's right edge, so the leave counts as leaving the
         // popup.
         QCursor::setPos(p->Left() + p->Width() + 5, p->Top());
         p->Perform(CM_MOUSELEAVE);
       }},
  };
  TBoardHighlight* group[] = {form->DataHighlight0, form->DataHighlight1, form->DataHighlight};
  for (const auto& c : cases) {
    // The pointer starts each case at the same place, away from the popups.
    QCursor::setPos(0, 0);
    form->DataHighlight1->Perform(CM_MOUSEENTER);
    form->DataHighlight1->Click();  // pins the group and checks its entry
    // The member entered first builds the group's popup.
    TPopupForm* popup = form->DataHighlight1->Popup();
    ASSERT_NE(popup, nullptr) << c.name;
    ASSERT_TRUE(popup->Showing()) << c.name;
    for (TBoardHighlight* h : group)
      ASSERT_TRUE(h->Lit()) << c.name << " " << h->Name().toStdString();
    auto* entry =
        qobject_cast<TMenuItem*>(form->FindComponent(QStringLiteral("DigitalConnector1")));
    ASSERT_NE(entry, nullptr) << c.name;
    ASSERT_TRUE(entry->Checked()) << c.name;
    // Set in every case, so the Done and close-button cases also show that closing clears it.
    popup->SetCloseOnLeave(true);

    c.close(popup);
    EXPECT_FALSE(popup->Showing()) << c.name;
    // Still owned by the highlight, so the popup was hidden, not destroyed, and the next case
    // reuses it.
    EXPECT_EQ(popup->Owner(), form->DataHighlight1) << c.name << ": hidden, not destroyed";
    EXPECT_FALSE(popup->CloseOnLeave()) << c.name;
    for (TBoardHighlight* h : group)
      EXPECT_FALSE(h->Lit()) << c.name << " " << h->Name().toStdString();
    EXPECT_FALSE(entry->Checked()) << c.name;
  }
}

TEST_F(PopupTest, ThePointerLeavingClosesOnlyOutsideTheOuterRectangle) {
  form->PullHighlight->ShowPopup();
  TPopupForm* popup = form->PullHighlight->Popup();
  ASSERT_NE(popup, nullptr);
  // r and b are one past the last pixel, so the outer rectangle is half-open: x in [l, r) and y in
  // [t, b).
  const int l = popup->Left(), t = popup->Top();
  const int r = l + popup->Width(), b = t + popup->Height();
  TControl* done = qobject_cast<TControl*>(popup->FindComponent(QStringLiteral("DoneButton")));
  // A leave closes the popup only when CloseOnLeave is set and the pointer is outside the outer
  // rectangle; a child's leave is judged by the pointer's position in the same way.
  const struct {
    const char* name;
    int x, y;
    bool closeOnLeave;
    TControl* from;  // whose leave; nullptr: the popup's own
    bool closes;
  } cases[] = {
      {"left-top corner is inside", l, t, true, nullptr, false},
      {"last pixel is inside", r - 1, b - 1, true, nullptr, false},
      {"right edge is outside", r, t, true, nullptr, true},
      {"bottom edge is outside", l, b, true, nullptr, true},
      {"left of it", l - 1, t + 10, true, nullptr, true},
      {"outside, not entered from the highlight", r + 10, b + 10, false, nullptr, false},
      {"a child's leave, pointer outside", r + 10, t, true, done, true},
      {"a child's leave, pointer still inside", l + 5, t + 5, true, done, false},
  };
  for (const auto& c : cases) {
    // Showing again each time restores a popup that the previous case closed; for a shown popup it
    // changes nothing.
    form->PullHighlight->ShowPopup();
    ASSERT_TRUE(popup->Showing()) << c.name;
    popup->SetCloseOnLeave(c.closeOnLeave);
    QCursor::setPos(c.x, c.y);
    (c.from ? c.from : popup)->Perform(CM_MOUSELEAVE);
    EXPECT_EQ(!popup->Showing(), c.closes) << c.name;
  }
}

TEST_F(PopupTest, WindowActivationGivesTheHighlightItsActiveLook) {
  form->LedHighlight->ShowPopup();
  TPopupForm* popup = form->LedHighlight->Popup();
  ASSERT_NE(popup, nullptr);
  // WA_ACTIVE and WA_CLICKACTIVE both give the active look, and WA_INACTIVE takes it away; the
  // alternation checks each change in turn.
  const struct {
    WPARAM state;
    bool active;
  } cases[] = {
      {WA_ACTIVE, true}, {WA_INACTIVE, false}, {WA_CLICKACTIVE, true}, {WA_INACTIVE, false}};
  for (const auto& c : cases) {
    // The message handler returns 0 for every state.
    EXPECT_EQ(popup->Perform(WM_ACTIVATE, c.state), 0);
    EXPECT_EQ(form->LedHighlight->PopupActive(), c.active) << c.state;
  }
}

TEST_F(PopupTest, TheTourOpensTheFirstHighlightsPopupPinnedFocusedAndChecked) {
  TBoardHighlight* first = form->PullHighlight;
  ASSERT_EQ(board->First(), first);
  // The tour message goes straight to the board image; its effects appear only after events are
  // processed.
  SendMessage(board->Handle(), WM_STARTTOUR, 0, 0);
  ProcessEvents();
  TPopupForm* popup = first->Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->Showing());
  EXPECT_TRUE(first->Lit());
  EXPECT_TRUE(first->Pinned()) << "the tour's leave must not close it";
  EXPECT_TRUE(form->PullPanel->Focused()) << "the focus goes to the popup's panel";
  // The Settings menu's first entry belongs to the first highlight, as its caption shows.
  TMenuItem* entry = form->MainMenu1->Items()->Find(QStringLiteral("&Settings"));
  ASSERT_NE(entry, nullptr);
  ASSERT_GT(entry->Count(), 0);
  EXPECT_EQ(entry->Items(0)->Caption(), first->Title());
  EXPECT_TRUE(entry->Items(0)->Checked());
  // The pointer that was never on the ring moves over empty board: the pinned popup stays.
  first->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_TRUE(popup->Showing());
}

// The pointer stays on a ring while its pinned popup is closed by other means; a click on the
// ring then (it is not lit any more) must not pin the hidden popup or check its entry.
TEST_F(PopupTest, AClickOnARingWhosePopupClosedUnderAStillPointerChecksNothing) {
  TBoardHighlight* h = form->DataHighlight1;
  // The menu entry of the digital connector group, to which DataHighlight1 belongs.
  auto* entry = qobject_cast<TMenuItem*>(form->FindComponent(QStringLiteral("DigitalConnector1")));
  ASSERT_NE(entry, nullptr);
  const struct {
    const char* name;
    std::function<void(TPopupForm*)> close;
  } cases[] = {
      {"Done", [](TPopupForm* p) { qobject_cast<TControl*>(p->FindComponent(QStringLiteral("DoneButton")))->Click(); }},
      {"the checked menu entry", [&](TPopupForm*) { entry->Action()->trigger(); }},
      {"the window's close button", [](TPopupForm* p) { p->Frame()->close(); }},
  };
  for (const auto& c : cases) {
    // QCursor works in screen coordinates, so the ring's centre is converted from client
    // coordinates first.
    const TPoint centre = h->ClientToScreen({h->Width() / 2, h->Height() / 2});
    QCursor::setPos(centre.X, centre.Y);
    // Processing events lets the pointer's move count as entering the ring before the click.
    ProcessEvents();
    h->Click();
    TPopupForm* popup = h->Popup();
    ASSERT_NE(popup, nullptr) << c.name;
    ASSERT_TRUE(popup->Showing() && h->Pinned() && entry->Checked()) << c.name;

    c.close(popup);
    ProcessEvents();
    ASSERT_FALSE(popup->Showing()) << c.name;
    ASSERT_FALSE(h->Lit()) << c.name;
    h->Click();  // the pointer never moved: no entering first
    ProcessEvents();
    EXPECT_FALSE(popup->Showing()) << c.name;
    EXPECT_FALSE(entry->Checked()) << c.name << ": the entry of a hidden popup is checked";

    // Leaving and entering again shows it as usual, not pinned.
    QCursor::setPos(0, 0);
    ProcessEvents();
    QCursor::setPos(centre.X, centre.Y);
    ProcessEvents();
    EXPECT_TRUE(popup->Showing()) << c.name;
    EXPECT_FALSE(entry->Checked()) << c.name;
    // Closing the popup and moving the pointer away leaves a clean start for the next case.
    popup->Close();
    QCursor::setPos(0, 0);
    ProcessEvents();
  }
}

namespace {
// Finds a menu entry among the main window's components by name; the result is null when the name
// is absent or the component is not a menu item.
TMenuItem* EntryOf(TMainForm* form, const char* name) {
  return qobject_cast<TMenuItem*>(form->FindComponent(QLatin1String(name)));
}
}  // namespace

// Previous and Next close the popup they were pressed in, then run the target entry: the
// target's popup ends shown, pinned, active and checked, even when the target is the same item
// (a category of one entry), and the popup left behind is hidden and unchecked.
TEST_F(PopupTest, PreviousAndNextOpenTheTargetPinnedActiveAndChecked) {
  const struct {
    const char* name;
    TBoardHighlight* from;
    bool next;
    TBoardHighlight* owner;  // the target group's popup owner
    const char* entry;
    const char* fromEntry;  // nullptr: the same as entry
  } cases[] = {
      {"Next in a category of one", form->PullHighlight, true, form->PullHighlight,
       "PullUpConfiguration1", nullptr},
      {"Previous in a category of one", form->PullHighlight, false, form->PullHighlight,
       "PullUpConfiguration1", nullptr},
      {"Next from USB to the digital group", form->USBHighlight, true, form->DataHighlight0,
       "DigitalConnector1", "USBConnector1"},
      {"Previous from LED to the digital group", form->LedHighlight, false, form->DataHighlight0,
       "DigitalConnector1", "LEDLight1"},
  };
  for (const auto& c : cases) {
    QCursor::setPos(0, 0);
    TMenuItem* entry = EntryOf(form, c.entry);
    // With no separate entry for the start, the starting and target entries are the same.
    TMenuItem* fromEntry = c.fromEntry ? EntryOf(form, c.fromEntry) : entry;
    ASSERT_TRUE(entry && fromEntry) << c.name;
    fromEntry->Click();  // opens the starting popup pinned
    ProcessEvents();
    TPopupForm* from = c.from->Popup();
    ASSERT_TRUE(from && from->Showing() && c.from->Pinned()) << c.name;

    // Next and Previous are called directly, with a null Sender.
    if (c.next)
      c.from->NextClick(nullptr);
    else
      c.from->PreviousClick(nullptr);
    ProcessEvents();
    TPopupForm* popup = c.owner->Popup();
    ASSERT_NE(popup, nullptr) << c.name;
    EXPECT_TRUE(popup->Showing()) << c.name;
    EXPECT_TRUE(c.owner->Pinned()) << c.name;
    EXPECT_TRUE(entry->Checked()) << c.name;
    EXPECT_TRUE(popup->Active()) << c.name << ": the target's popup has the focus";
    // In a category of one entry, the start and the target are the same window, so the hidden and
    // unchecked checks apply only when they differ.
    if (from != popup) {
      EXPECT_FALSE(from->Showing()) << c.name;
      EXPECT_FALSE(fromEntry->Checked()) << c.name;
    }
    // Whatever is still showing is closed, so the next case starts with every popup hidden.
    for (TPopupForm* p : {from, popup})
      if (p->Showing()) p->Close();
  }
}

// An item whose menu entry cannot be found (its title changed after the menus were made) has
// nowhere to go: Previous and Next leave its popup as it is.
TEST_F(PopupTest, PreviousAndNextWithoutAMenuEntryLeaveThePopupOpen) {
  TBoardHighlight* h = form->LedHighlight;
  QCursor::setPos(0, 0);
  h->Perform(CM_MOUSEENTER, 0, 0);
  h->Click();
  TPopupForm* popup = h->Popup();
  ASSERT_TRUE(popup && popup->Showing() && h->Lit() && h->Pinned());
  h->SetTitle(QStringLiteral("&Renamed"));
  // Both directions are tried on the same popup; it must still be shown after the first.
  for (const bool next : {true, false}) {
    if (next)
      h->NextClick(nullptr);
    else
      h->PreviousClick(nullptr);
    ProcessEvents();
    EXPECT_TRUE(popup->Showing()) << (next ? "Next" : "Previous");
    EXPECT_TRUE(h->Lit()) << (next ? "Next" : "Previous");
  }
}

// The pointer leaving a ring into the ring's own popup keeps it: close-on-leave is set, the
// popup pinned, its entry checked and the focus given to it.
TEST_F(PopupTest, LeavingARingIntoItsOwnPopupPinsItAndGivesItTheFocus) {
  TBoardHighlight* h = form->LedHighlight;
  TMenuItem* entry = EntryOf(form, "LEDLight1");
  ASSERT_NE(entry, nullptr);
  QCursor::setPos(0, 0);
  h->Perform(CM_MOUSEENTER, 0, 0);
  TPopupForm* popup = h->Popup();
  ASSERT_TRUE(popup && popup->Showing());
  ASSERT_FALSE(h->Pinned());
  form->Show();  // the focus back on the main window, as it is while the pointer is on the board
  ProcessEvents();
  ASSERT_FALSE(popup->Active());

  // The pointer is at the popup's centre, inside its rectangle, when the ring's leave arrives.
  QCursor::setPos(popup->Left() + popup->Width() / 2, popup->Top() + popup->Height() / 2);
  h->Perform(CM_MOUSELEAVE, 0, 0);
  ProcessEvents();
  EXPECT_TRUE(popup->Showing());
  EXPECT_TRUE(popup->CloseOnLeave());
  EXPECT_TRUE(h->Pinned());
  EXPECT_TRUE(entry->Checked());
  EXPECT_TRUE(popup->Active());
}

// A ring's click runs its OnClick before it pins the popup: the handler sees it unpinned.
TEST_F(PopupTest, AClickRunsTheHandlerBeforePinning) {
  TBoardHighlight* h = form->LedHighlight;
  std::vector<bool> pinnedInHandler;
  // The handler records Pinned at the moment it runs; one false entry shows it ran once, before
  // the pin.
  h->SetOnClick(TNotifyEvent([&](TObject*) { pinnedInHandler.push_back(h->Pinned()); }));
  QCursor::setPos(0, 0);
  h->Perform(CM_MOUSEENTER, 0, 0);
  ASSERT_TRUE(h->Popup() && h->Popup()->Showing());
  h->Click();
  EXPECT_EQ(pinnedInHandler, std::vector<bool>{false});
  EXPECT_TRUE(h->Pinned());
}

// Closing one popup unlights its own group only: another pinned popup's ring stays lit.
TEST_F(PopupTest, ClosingAPopupUnlightsOnlyItsOwnGroup) {
  QCursor::setPos(0, 0);
  // Enter and click pin three popups: LED, USB and the digital group's.
  for (TBoardHighlight* h : {form->LedHighlight, form->USBHighlight, form->DataHighlight0}) {
    h->Perform(CM_MOUSEENTER, 0, 0);
    h->Click();
  }
  TPopupForm* usb = form->USBHighlight->Popup();
  ASSERT_TRUE(usb && usb->Showing());
  // Done closes the USB popup only.
  qobject_cast<TControl*>(usb->FindComponent(QStringLiteral("DoneButton")))->Click();
  EXPECT_FALSE(form->USBHighlight->Lit());
  // Every member of the digital group stays lit, including those never clicked, and so does the
  // LED ring.
  for (TBoardHighlight* h : {form->LedHighlight, form->DataHighlight0, form->DataHighlight1,
                             form->DataHighlight})
    EXPECT_TRUE(h->Lit()) << h->Name().toStdString();
}
