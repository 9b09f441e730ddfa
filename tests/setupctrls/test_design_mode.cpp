// The components in design mode: the real description loaded by a test host, as a form
// designer loads it, with the host receiving the form's input.
#include "DesignHook.h"
#include "Reader.h"
#include "SetupCtrls.h"
#include "TestSupport.h"
#include "template.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Keeps the input the form sends to its host.
class RecordingHook : public TDesignHook {
 public:
  struct Received {
    QPointer<TControl> control;
    QEvent::Type type;
  };
  std::vector<Received> events;
  void DesignEvent(TControl* control, QEvent* event) override {
    events.push_back({control, event->type()});
  }
  bool Got(const TControl* control, QEvent::Type type) const {
    return std::any_of(events.begin(), events.end(),
                       [&](const Received& r) { return r.control == control && r.type == type; });
  }
};

// A host that loads the real description as a designer does: through a designing owner, so
// that the window is designing from its own construction on, then as the application would
// finish a form (OnCreate's turn).
struct DesignHost {
  explicit DesignHost(bool designing = true) : owner(nullptr) {
    owner.SetDesigning(designing);
    form = new TMainForm(&owner);  // owned by owner
    SetDesignHook(form, &hook);
    form->AfterConstruction();
  }
  ~DesignHost() { SetDesignHook(form, nullptr); }
  void ShowAndSettle() {
    form->Show();
    ProcessEvents();
  }

  RecordingHook hook;
  TComponent owner;
  TMainForm* form;
};

// A real pointer move over the middle of control, as the window system delivers it.
void MovePointerOver(TControl* control) {
  const TPoint centre = control->ClientToScreen({control->Width() / 2, control->Height() / 2});
  QCursor::setPos(centre.X, centre.Y);
  TWinControl* window = qobject_cast<TWinControl*>(control);
  if (!window) window = control->Parent();
  QWidget* widget = window->NativeWindow();
  const QPointF global(centre.X, centre.Y);
  QMouseEvent move(QEvent::MouseMove, widget->mapFromGlobal(global), global, Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
  ProcessEvents();
}

void ClickOn(TControl* control) {
  const TPoint centre = control->ClientToScreen({control->Width() / 2, control->Height() / 2});
  QWidget* widget = control->Parent()->NativeWindow();
  const QPointF global(centre.X, centre.Y);
  const QPointF local = widget->mapFromGlobal(global);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QApplication::sendEvent(widget, &release);
  ProcessEvents();
}

QRgb PhotoPixel(TBoardImage* image, int x, int y) {
  TBitmap photo;
  photo.SetSize(image->Picture()->Width(), image->Picture()->Height());
  photo.Canvas().Draw(0, 0, image->Picture()->Graphic());
  return photo.Image().pixel(x, y) & 0xFFFFFF;
}

}  // namespace

using DesignModeTest = AppTest;

TEST_F(DesignModeTest, EveryComponentIsDesigningFromItsConstructionOnAndRunModeNone) {
  for (const bool designing : {true, false}) {
    DesignHost host(designing);
    TMainForm* form = host.form;
    EXPECT_EQ(form->IsDesigning(), designing);
    ASSERT_EQ(form->ComponentCount(), 25);
    for (int i = 0; i < form->ComponentCount(); ++i) {
      EXPECT_EQ(form->Components(i)->IsDesigning(), designing)
          << form->Components(i)->Name().toStdString();
    }
    auto* added = new TBoardHighlight(form);  // owned by the form
    EXPECT_EQ(added->IsDesigning(), designing) << "a component added after loading";
  }
}

TEST_F(DesignModeTest, HandlersAreBoundByNameButNotRun) {
  for (const bool designing : {true, false}) {
    SCOPED_TRACE(designing ? "design mode" : "run mode");
    DesignHost host(designing);
    TMainForm* form = host.form;
    EXPECT_EQ(form->OnCreate().Name().toStdString(), "FormCreate");
    EXPECT_EQ(form->PullDownRadio->OnClick().Name().toStdString(), "PullRadioClick");
    // OnCreate hooks the supporter's one-time build, which would open the help window.
    EXPECT_EQ(app->OnIdle().Assigned(), !designing);
    // Checking a radio button raises its OnClick, whose handler would move the jumper.
    form->PullDownRadio->SetChecked(true);
    EXPECT_EQ(form->PullJumper->JumperState(), designing ? jsLeft : jsRight);
    app->DoIdle();
    EXPECT_EQ(form->SetSup->WindowsBuilt(), !designing);
  }
}

TEST_F(DesignModeTest, BoardImageStaysInPlaceAndItsHeightFollowsTheWidth) {
  DesignHost host;
  TBoardImage* image = host.form->BoardImage1;
  host.ShowAndSettle();
  EXPECT_EQ(image->Left(), 142) << "no centring";
  EXPECT_EQ(image->Top(), 2);

  // 700 x 0.915 = 640.5, which rounds to the even 640.
  image->SetAutoSize(false);
  image->SetWidth(700);
  ProcessEvents();
  EXPECT_EQ(image->Height(), 640);
  image->SetScale(false);
  image->SetHeight(300);
  ProcessEvents();
  EXPECT_EQ(image->Height(), 300) << "Scale off";
}

TEST_F(DesignModeTest, BoardImageDrawsADashedOutlineAndKeepsItsSizeWithoutAPicture) {
  // The outline shows where the photograph does not cover: beyond it, or without one.
  struct Case {
    const char* name;
    bool photo;
  } cases[] = {{"photograph", true}, {"empty", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DesignHost host;
    TBoardImage* image = host.form->BoardImage1;
    if (!c.photo) image->Picture()->SetGraphic(nullptr);
    image->SetAutoSize(false);
    image->SetScale(false);
    image->SetBounds(0, 0, 700, 600);
    image->SetAutoSize(true);  // asks CanAutoSize: without a picture the size stays
    ASSERT_EQ(image->Width(), c.photo ? 600 : 700);
    image->SetAutoSize(false);
    image->SetBounds(0, 0, 700, 600);
    host.ShowAndSettle();
    const QImage shot = image->NativeWindow()->grab().toImage();
    ASSERT_EQ(shot.width(), 700);
    ASSERT_EQ(shot.height(), 600);
    // The right edge, x = 699, beside the photograph: dashes of the pen and gaps between.
    int pen = 0, gap = 0;
    for (int y = 0; y < 600; ++y) {
      (QColor(shot.pixel(699, y)) == QColor(Qt::black) ? pen : gap) += 1;
    }
    EXPECT_GT(pen, 100);
    EXPECT_GT(gap, 100);
    EXPECT_NE(QColor(shot.pixel(698, 300)), QColor(Qt::black)) << "one pixel wide, inside";
  }
}

TEST_F(DesignModeTest, RingsAreRebuiltAtEveryPaintAndMakeNoMenuEntries) {
  DesignHost host;
  TMainForm* form = host.form;
  TBoardHighlight* ring = form->PullHighlight;
  host.ShowAndSettle();
  EXPECT_FALSE(ring->Prepared());
  EXPECT_EQ(ring->IdleImage()->Image().pixel(0, 0) & 0xFFFFFF,
            PhotoPixel(form->BoardImage1, ring->Left(), ring->Top()));

  // Moved, the ring shows the photograph at its new place at once.
  ring->SetBounds(ring->Left() + 37, ring->Top() + 11, ring->Width(), ring->Height());
  ProcessEvents();
  EXPECT_EQ(ring->IdleImage()->Image().pixel(0, 0) & 0xFFFFFF,
            PhotoPixel(form->BoardImage1, ring->Left(), ring->Top()));

  QStringList captions;
  for (int i = 0; i < form->MainMenu1->Items()->Count(); ++i)
    captions << form->MainMenu1->Items()->Items(i)->Caption();
  EXPECT_EQ(captions.join(QLatin1Char(' ')).toStdString(), "&File &Help");
  EXPECT_FALSE(ring->MainMenu());
}

TEST_F(DesignModeTest, RadioPanelsHideThemselvesOnceAndStayVisibleWhenShownAgain) {
  DesignHost host;
  TMainForm* form = host.form;
  host.ShowAndSettle();
  for (TRadioPanel* panel : {form->PullPanel, form->USBPanel, form->DataPanel, form->LEDPanel}) {
    SCOPED_TRACE(panel->Name().toStdString());
    panel->NativeWindow()->grab();  // painted, wherever it lies on the form
    EXPECT_TRUE(panel->DesignHidden());
    EXPECT_FALSE(panel->Visible());
    EXPECT_TRUE(panel->NativeWindow()->isVisible()) << "the designer still shows it";
    panel->SetVisible(true);
    panel->NativeWindow()->grab();
    ProcessEvents();
    EXPECT_TRUE(panel->Visible());
  }
}

// A designer opening a description in which two items show one panel: the reader refuses the
// second as it does at run time, and no box comes up while the text is read.
TEST_F(DesignModeTest, ADescriptionWithASharedPanelIsReadWithoutABox) {
  AssetCopy assets;
  TDescriptionSource source = ReadDescriptionSource(assets.DescriptionPath());
  ASSERT_TRUE(source.text.contains(QLatin1String("RadioPanel = USBPanel")));
  source.text.replace(QLatin1String("RadioPanel = USBPanel"), QLatin1String("RadioPanel = PullPanel"));
  MessageBoxRecorder answers;
  TComponent owner(nullptr);
  owner.SetDesigning(true);
  new TMainForm(&owner, source);  // owned by owner
  EXPECT_TRUE(answers.Boxes().empty()) << answers.Boxes()[0].text.toStdString();
}

TEST_F(DesignModeTest, ASharedPanelIsRefusedWithAnErrorBox) {
  for (const bool designing : {true, false}) {
    SCOPED_TRACE(designing ? "design mode" : "run mode");
    MessageBoxRecorder answers;
    DesignHost host(designing);
    TMainForm* form = host.form;
    EXPECT_TRUE(answers.Boxes().empty()) << "loading asks nothing";
    form->USBHighlight->SetRadioPanel(form->PullPanel);
    EXPECT_EQ(form->USBHighlight->RadioPanel(), form->USBPanel);
    if (!designing) {
      EXPECT_TRUE(answers.Boxes().empty()) << "silent at run time";
      continue;
    }
    ASSERT_EQ(answers.Boxes().size(), 1u);
    EXPECT_EQ(answers.Boxes()[0].text.toStdString(),
              "PullPanel has already been assigned to PullHighlight.");
    EXPECT_EQ(answers.Boxes()[0].flags & 0xF, MB_OK);
    EXPECT_EQ(answers.Boxes()[0].flags & 0xF0, MB_ICONERROR);
  }
}

TEST_F(DesignModeTest, ANewPanelIsOfferedToTheLinkedHighlights) {
  const struct {
    const char* name;
    bool designing;
    int answer;
    bool synchronised;
  } cases[] = {{"design, Yes", true, IDYES, true},
               {"design, No", true, IDNO, false},
               {"run mode", false, IDYES, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DesignHost host(c.designing);
    TMainForm* form = host.form;
    MessageBoxRecorder answers(c.answer);
    auto* extra = new TRadioPanel(form);  // owned by the form
    extra->SetName(QStringLiteral("ExtraPanel"));
    extra->SetParent(form);
    form->DataHighlight0->SetRadioPanel(extra);
    EXPECT_EQ(form->DataHighlight0->RadioPanel(), extra);
    TRadioPanel* expected = c.synchronised ? extra : form->DataPanel;
    EXPECT_EQ(form->DataHighlight1->RadioPanel(), expected);
    EXPECT_EQ(form->DataHighlight->RadioPanel(), expected);
    if (!c.designing) {
      EXPECT_TRUE(answers.Boxes().empty());
      continue;
    }
    ASSERT_EQ(answers.Boxes().size(), 2u);
    const std::string start =
        "DataHighlight0's RadioPanel property changed. Synchronize linked component ";
    EXPECT_EQ(answers.Boxes()[0].text.toStdString(), start + "DataHighlight1?");
    EXPECT_EQ(answers.Boxes()[1].text.toStdString(), start + "DataHighlight?");
    EXPECT_EQ(answers.Boxes()[0].flags & 0xF, MB_YESNO);
    // Only highlights whose panel differs are asked: the same panel again asks nothing.
    if (c.synchronised) {
      form->DataHighlight0->SetRadioPanel(nullptr);
      form->DataHighlight0->SetRadioPanel(extra);
      EXPECT_EQ(answers.Boxes().size(), 2u);
    }
  }
}

TEST_F(DesignModeTest, PointerAndClicksGoToTheHostNotToTheComponents) {
  for (const bool designing : {true, false}) {
    SCOPED_TRACE(designing ? "design mode" : "run mode");
    DesignHost host(designing);
    TMainForm* form = host.form;
    host.ShowAndSettle();
    MovePointerOver(form->PullHighlight);
    EXPECT_EQ(form->PullHighlight->Lit(), !designing);
    EXPECT_EQ(form->PullHighlight->Popup() != nullptr, !designing);
    EXPECT_EQ(host.hook.Got(form->PullHighlight, QEvent::MouseMove), designing);
    if (!designing) continue;
    // The jumper lies on its panel, shown in the designer though hidden.
    ClickOn(form->PullJumper);
    EXPECT_EQ(form->PullJumper->JumperState(), jsLeft);
    EXPECT_TRUE(host.hook.Got(form->PullJumper, QEvent::MouseButtonPress));
    // Keys too: the space bar that would check a radio button.
    auto* button = form->PullDownRadio->NativeWindow()->findChild<QRadioButton*>();
    ASSERT_TRUE(button);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(button, &press);
    QApplication::sendEvent(button, &release);
    EXPECT_FALSE(form->PullDownRadio->Checked());
    EXPECT_TRUE(host.hook.Got(form->PullDownRadio, QEvent::KeyPress));
    QCursor::setPos(0, 0);
  }
}
