/*
 * Builds the supporter's windows on the main window (a header label, a help window showing a
 * rich-text guide and a technical support window) and runs one timer for them. AppIdle builds
 * everything from the application's idle event, and building then asks for the help window to be
 * shown. A window of the supporter's own receives the timer's ticks: a tick shows pending help
 * once, and otherwise runs a calibration pass. UpdateTimer arms or kills the timer from the
 * calibrating and pending-help flags, so a change to either flag takes effect only when it runs.
 */
#include "SetupSupporter.h"

#include "Application.h"
#include "FormFit.h"
#include "Memo.h"
#include "MessageWindow.h"
#include "RichEdit.h"
#include "StdCtrls.h"
#include "SupportForms.h"

namespace {
// One timer id on the supporter's own window, so arming and killing always name this one.
constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTimerPeriod = 100;  // ms

// A property value as the document's bytes: the document declares the Latin code page, so
// characters up to U+00FF go in as they are; any other is written as a Unicode escape with
// "?" as its fallback, rather than lost.
QByteArray DocumentBytes(const QString& value) {
  QByteArray bytes;
  bytes.reserve(value.size());
  for (const QChar c : value) {
    if (c.unicode() <= 0xFF) {
      bytes.append(static_cast<char>(c.unicode()));
    } else {
      bytes.append("\\u").append(QByteArray::number(static_cast<qint16>(c.unicode()))).append('?');
    }
  }
  return bytes;
}
}  // namespace

TSetupSupporter::TSetupSupporter(TComponent* AOwner) : TComponent(AOwner) {
  // The window's procedure captures this, and the destructor frees the window before the object
  // goes.
  FTimerWindow = AllocateHWnd([this](TMessage& message) { TimerWndProc(message); });
}

TSetupSupporter::~TSetupSupporter() {
  // Both flags are cleared first so that UpdateTimer only kills the timer and arms nothing before
  // the window is freed.
  FCalibrating = false;
  FShowHelpPending = false;
  Guarded([this] { UpdateTimer(); });
  DeallocateHWnd(FTimerWindow);
  FTimerWindow = nullptr;
}

void TSetupSupporter::SetChannels(int value) {
  // The bounds are inclusive: 255 is kept, while 256 throws and the old count stays.
  if (value < 0 || value > 255) {
    throw EComponentError(QStringLiteral("Channels must lie between 0 and 255, not %1").arg(value));
  }
  FChannels = value;
}

void TSetupSupporter::SetOnBeginCalib(const TNotifyEvent& value) {
  FOnBeginCalib = value;
  UpdateTimer();
}

void TSetupSupporter::AppIdle(TObject* Sender, bool&) {
  // Runs exactly once: the first thing it does is take itself off the idle event.
  if (auto* app = qobject_cast<TApplication*>(Sender)) app->SetOnIdle(TIdleEvent());
  BuildWindows();
}

QByteArray TSetupSupporter::HelpDocument() const {
  const QByteArray company = DocumentBytes(FCompanyName);
  const QByteArray card = DocumentBytes(CardName());
  QByteArray doc;
  doc += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Verdana;}}"
         "{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64\\blue255;"
         "\\red255\\green64\\blue64;}\\viewkind4\\uc1\\pard\\f0\\fs32\\cf0\r\n{\\b ";
  // The title reads company, a space, card and suffix, then " Settings Program", in bold at \fs32,
  // which is 16 points.
  doc += company;
  doc += " ";
  doc += card;
  doc += DocumentBytes(SeriesSuffix());
  doc += " Settings Program}\\par\\par\\fs24\r\n";
  doc += "This program will help you configure the option jumpers and settings associated with this "
         "product. You should have the product in-hand when first using this program.\\par\\par\r\n";
  doc += "{\\cf1\\fs24\\b Yellow circles} provide information on configuring jumpers and "
         "switches.\\par\\par\r\n";
  doc += "{\\cf2\\fs24\\b Blue circles} are informational only. They provide information on standard "
         "and optional features of the product family.\\par\\par\r\n";
  doc += "{\\cf3\\fs24\\b Red circles} handle calibration and types of configuration that require "
         "actually controlling the hardware device. Run this settings program again once the card is "
         "installed. ";
  doc += "Repeat the {\\cf1 setup circles} (using the same settings) to configure this program, then "
         "perform the {\\cf3 calibration circles}.\\par\\par\r\n";
  doc += "Mouse over the highlight circles to see configuration or information popups for {\\cf1 setup}, "
         "{\\cf2 features}, and {\\cf3 calibration}. Click a highlight circle to make its popup remain "
         "on-screen. ";
  doc += "You can have all or as many of these popups onscreen at the same time as you "
         "desire.\\par\\par\r\n";
  if (FMultiPort) {
    doc += "{\\fs32\\b Note:} Make sure to set the jumpers for each option group \\emdash  the "
           "configuration options for each port are handled identically; ";
    doc += "this program only shows the setup once, but you need to perform this setup for each group "
           "of options on your device.\\par\\par\r\n";
  }
  // The listing paragraph appears only when a card-string handler is set, the same condition under
  // which BuildWindows builds a listing.
  if (FOnGetCardString) {
    doc += "To see a list of ";
    doc += card;
    doc += " cards installed, click \"Display ";
    doc += card;
    doc += " Cards Installed\" under the File menu.\\par\\par\r\n";
  }
  doc += "}";
  return doc;
}

QString TSetupSupporter::TechSupportText() const {
  // Paragraphs are separated by \r\n, and BuildTechForm splits them back into memo lines.
  return QStringLiteral(
             "There are several ways to get technical support. First and fastest is to skim the "
             "relevant sections of the manual. However, some questions require personal assistance, "
             "and ") +
         FCompanyName + QStringLiteral(" stands ready to provide that help. You can call us ") + FCallHow +
         QStringLiteral(" for any of your product questions.\r\n\r\n") +
         QStringLiteral(
             "In order to provide the best and fastest support possible, we ask that you be at your "
             "computer when you call, and have the ") +
         FCompanyName + QStringLiteral(" product manual and Software Master CD at hand.");
}

QString TSetupSupporter::HeaderCaption(bool found) const {
  // Unlike the help title, the caption carries no company. Example with FbSeries set: a card named
  // X gives "No X Series Card Found".
  if (found) return CardName() + SeriesSuffix() + QStringLiteral(" Settings Program");
  return QStringLiteral("No ") + CardName() + (FbSeries ? QStringLiteral(" Series Card") : QString()) +
         QStringLiteral(" Found");
}

TForm* TSetupSupporter::HostForm() const {
  // The description places the supporter on the main window, which owns it.
  if (auto* form = qobject_cast<TForm*>(Owner())) return form;
  return Application ? Application->MainForm() : nullptr;
}

void TSetupSupporter::BuildWindows() {
  TForm* host = HostForm();
  // When this throws, nothing is built and no help is pending.
  if (!host) throw EComponentError(QStringLiteral("The setup supporter has no main window to build on"));
  const QString cardName = CardName();
  BuildHeaderLabel(host);
  BuildHelpForm(host);
  BuildTechForm(host);
  bool found = true;
  if (FOnGetCardString) {
    // Only the listing decides the found caption; without a handler PCIForm is cleared and
    // DisplayPCIClick does nothing.
    found = BuildCardListing(cardName);
  } else {
    PCIForm = nullptr;
  }
  FHeaderLabel->SetCaption(HeaderCaption(found));
  FWindowsBuilt = true;
  // The help window is shown from the first timer tick, not here.
  FShowHelpPending = true;
  UpdateTimer();
}

void TSetupSupporter::BuildHeaderLabel(TForm* host) {
  auto* label = new TLabel(host);  // owned by the main window
  label->SetName(QStringLiteral("HeaderLabel"));
  label->SetParent(host);
  label->SetAlign(alTop);
  label->SetAlignment(taCenter);
  label->Font()->SetName(QStringLiteral("Tahoma"));
  label->Font()->SetSize(18);
  label->Font()->SetStyle(fsBold);
  label->Font()->SetColor(clBlack);
  FHeaderLabel = label;
}

void TSetupSupporter::BuildHelpForm(TForm* host) {
  auto* form = new THelpForm(host);  // owned by the main window
  form->SetName(QStringLiteral("HelpForm"));
  form->SetCaption(QStringLiteral("Instructions for Settings utility"));
  form->SetFormStyle(fsStayOnTop);
  form->SetPosition(poMainFormCenter);
  HelpForm = form;

  auto* label = new TLabel(form);
  label->SetName(QStringLiteral("HelpLabel"));
  label->SetParent(form);
  label->SetAlign(alTop);
  label->SetAlignment(taCenter);
  label->SetCaption(QStringLiteral("How to use this program"));
  label->Font()->SetName(QStringLiteral("Verdana"));
  label->Font()->SetSize(12);
  label->Font()->SetStyle(fsBold);
  form->HelpLabel = label;

  auto* rich = new TRichEdit(form);
  rich->SetName(QStringLiteral("HelpRich"));
  rich->SetParent(form);
  rich->SetBounds(0, 24, 305, 73);
  rich->SetReadOnly(true);
  rich->SetScrollBars(ssVertical);
  rich->SetColor(0xDDDDDD);
  form->HelpRich = rich;
  // The guide is built from the supporter's values at this moment, so later changes to them don't
  // reach it.
  rich->LoadRichText(HelpDocument());

  auto* start = new TButton(form);
  start->SetName(QStringLiteral("StartButton"));
  start->SetParent(form);
  start->SetCaption(QStringLiteral("Start"));
  start->SetBounds(start->Left(), 105, 173, 25);
  start->SetDefault(true);
  start->SetCancel(true);
  start->SetTabOrder(0);
  start->SetOnClick(TNotifyEvent([form](TObject* sender) { form->StartButtonClick(sender); }, form,
                                 QStringLiteral("StartButtonClick")));
  form->StartButton = start;

  form->SetClientWidth(rich->Width());
  FitFormToControls(*form);
  form->SetClientHeight(form->ClientHeight() + 8);

  // Anchors are set only after fitting, so the fit's size changes move nothing; the scaling below
  // then stretches the text box with the window.
  rich->SetAnchors(TAnchors(akLeft) | akTop | akRight | akBottom);
  // Centred on the spare width: with a client width of 305 and a button width of 173, Halved gets
  // 132.
  start->SetLeft(Halved(form->ClientWidth() - start->Width()));
  start->SetAnchors(TAnchors(akBottom));

  const QSize scaled = ScaleHelpClient(QSize(form->ClientWidth(), form->ClientHeight()),
                                       Screen ? QSize(Screen->Width(), Screen->Height()) : QSize());
  form->SetClientWidth(scaled.width());
  form->SetClientHeight(scaled.height());
}

void TSetupSupporter::BuildTechForm(TForm* host) {
  auto* form = new TTechForm(host);  // owned by the main window
  form->SetName(QStringLiteral("TechForm"));
  form->SetCaption(QStringLiteral("Technical Support"));
  form->SetFormStyle(fsStayOnTop);
  form->SetPosition(poDefaultPosOnly);
  TechForm = form;

  auto* memo = new TMemo(form);
  memo->SetName(QStringLiteral("TechMemo"));
  memo->SetParent(form);
  memo->SetBounds(8, 8, 305, 89);
  memo->SetReadOnly(true);
  memo->SetScrollBars(ssVertical);
  // The text's "\r\n\r\n" yields three lines: the first paragraph, an empty line and the second
  // paragraph.
  memo->SetLines(TechSupportText().split(QStringLiteral("\r\n")));
  form->TechMemo = memo;

  auto* close = new TButton(form);
  close->SetName(QStringLiteral("CloseButton"));
  close->SetParent(form);
  close->SetCaption(QStringLiteral("Close"));
  close->SetBounds(165, 105, 73, 25);
  close->SetCancel(true);
  close->SetTabOrder(0);
  // The click hides the button's parent, so the support window is hidden, not freed, and can be
  // shown again.
  close->SetOnClick(TNotifyEvent([this](TObject* sender) { CloseButtonClick(sender); }, this,
                                 QStringLiteral("CloseButtonClick")));
  form->CloseButton = close;

  FitFormToControls(*form);
  memo->SetAnchors(TAnchors(akLeft) | akTop | akRight | akBottom);
  close->SetLeft(Halved(form->ClientWidth() - close->Width()));
  close->SetAnchors(TAnchors(akBottom));
}

void TSetupSupporter::UpdateTimer() {
  if (!FTimerWindow) return;
  // Killing first makes every call restart the period, and killing an unset timer does no harm.
  KillTimer(FTimerWindow, kTimerId);
  if (FCalibrating || FShowHelpPending) {
    if (SetTimer(FTimerWindow, kTimerId, kTimerPeriod) == 0) {
      throw EOutOfResources(QStringLiteral("Not enough timers available"));
    }
  }
}

void TSetupSupporter::TimerWndProc(TMessage& Message) {
  if (Message.Msg == WM_TIMER) {
    // Exceptions must not leave a window procedure, so they go to the application's handler, or to
    // ReportException when there is no application.
    try {
      TimerTick();
    } catch (...) {
      if (Application) {
        Application->HandleException(std::current_exception());
      } else {
        ReportException(std::current_exception());
      }
    }
    return;
  }
  Message.Result = DefWindowProcA(FTimerWindow, Message.Msg, Message.WParam, Message.LParam);
}

void TSetupSupporter::TimerTick() {
  // The help tick runs no calibration pass; if calibration is on, UpdateTimer re-arms the timer
  // and the next tick runs one.
  if (FShowHelpPending) {
    if (HelpForm) HelpForm->Show();
    FShowHelpPending = false;
    UpdateTimer();
    return;
  }
  CalibrationPass();
}

void TSetupSupporter::CloseButtonClick(TObject* Sender) {
  auto* control = qobject_cast<TControl*>(Sender);
  // Only controls with a parent are handled; for the support window's Close button, the parent is
  // that window.
  if (control && control->Parent()) control->Parent()->Hide();
}

void TSetupSupporter::DisplayPCIClick(TObject*) {
  if (PCIForm) PCIForm->Show();
}
