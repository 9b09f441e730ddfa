// TSetupSupporter: carries the product's identity and, at the application's first idle
// moment, builds the parts of the interface that are made from it.
#pragma once

#include "Component.h"
#include "Events.h"
#include "Messages.h"

#include <QByteArray>
#include <QSize>

#include <vector>

class TButton;
class TControl;
class TForm;
class TLabel;
class TMemo;
class THelpForm;
class TTechForm;
class TPCIForm;

// The product's line for one installed card (CardIndex counts from 0); empty for none.
using TPCIEvent = TResultEvent<QString, TObject*, int>;
// The reading of one calibration channel (0 to 255); the handler clears ItsAllBad when the
// channel reads correctly.
using TCalibEvent = TResultEvent<QString, TObject*, int, bool&>;
Q_DECLARE_METATYPE(TPCIEvent)
Q_DECLARE_METATYPE(TCalibEvent)

// Where a calibration pass writes and what it hides. Each member points at the variable
// that holds the control, so the control is looked up anew on every use.
struct TCalibView {
  TMemo** ResultLines = nullptr;  // line n receives channel n's result
  TButton** CalibButton = nullptr;  // the view's start/stop button
  TControl** HideControl = nullptr;  // hidden at the start of every pass
};

class TSetupSupporter : public TComponent {
  Q_OBJECT
  Q_PROPERTY(QString CompanyName READ CompanyName WRITE SetCompanyName)
  Q_PROPERTY(QString CardNameA READ CardNameA WRITE SetCardNameA)
  Q_PROPERTY(QString CardNameB READ CardNameB WRITE SetCardNameB)
  Q_PROPERTY(bool UseCardNameB READ UseCardNameB WRITE SetUseCardNameB)
  Q_PROPERTY(QString CallHow READ CallHow WRITE SetCallHow)
  Q_PROPERTY(bool MultiPort READ MultiPort WRITE SetMultiPort)
  Q_PROPERTY(int Channels READ Channels WRITE SetChannels)
  Q_PROPERTY(bool ChangeButtons READ ChangeButtons WRITE SetChangeButtons)
  Q_PROPERTY(bool bSeries READ bSeries WRITE SetbSeries)
  Q_PROPERTY(TNotifyEvent OnBeginCalib READ OnBeginCalib WRITE SetOnBeginCalib)
  Q_PROPERTY(TPCIEvent OnGetCardString READ OnGetCardString WRITE SetOnGetCardString)
  Q_PROPERTY(TCalibEvent OnGetCalibString READ OnGetCalibString WRITE SetOnGetCalibString)
  Q_PROPERTY(TNotifyEvent OnStopButtonClick READ OnStopButtonClick WRITE SetOnStopButtonClick)
  Q_PROPERTY(TNotifyEvent OnStartButtonClick READ OnStartButtonClick WRITE SetOnStartButtonClick)
 public:
  explicit TSetupSupporter(TComponent* AOwner);
  ~TSetupSupporter() override;

  const QString& CompanyName() const { return FCompanyName; }
  void SetCompanyName(const QString& value) { FCompanyName = value; }
  const QString& CardNameA() const { return FCardNameA; }
  void SetCardNameA(const QString& value) { FCardNameA = value; }
  const QString& CardNameB() const { return FCardNameB; }
  void SetCardNameB(const QString& value) { FCardNameB = value; }
  bool UseCardNameB() const { return FUseCardNameB; }
  void SetUseCardNameB(bool value) { FUseCardNameB = value; }
  const QString& CallHow() const { return FCallHow; }
  void SetCallHow(const QString& value) { FCallHow = value; }
  bool MultiPort() const { return FMultiPort; }
  void SetMultiPort(bool value) { FMultiPort = value; }
  // A byte: the number of channels read per calibration pass.
  int Channels() const { return FChannels; }
  void SetChannels(int value);
  bool ChangeButtons() const { return FChangeButtons; }
  void SetChangeButtons(bool value) { FChangeButtons = value; }
  bool bSeries() const { return FbSeries; }
  void SetbSeries(bool value) { FbSeries = value; }
  TNotifyEvent OnBeginCalib() const { return FOnBeginCalib; }
  void SetOnBeginCalib(const TNotifyEvent& value);
  TPCIEvent OnGetCardString() const { return FOnGetCardString; }
  void SetOnGetCardString(const TPCIEvent& value) { FOnGetCardString = value; }
  TCalibEvent OnGetCalibString() const { return FOnGetCalibString; }
  void SetOnGetCalibString(const TCalibEvent& value) { FOnGetCalibString = value; }
  TNotifyEvent OnStopButtonClick() const { return FOnStopButtonClick; }
  void SetOnStopButtonClick(const TNotifyEvent& value) { FOnStopButtonClick = value; }
  TNotifyEvent OnStartButtonClick() const { return FOnStartButtonClick; }
  void SetOnStartButtonClick(const TNotifyEvent& value) { FOnStartButtonClick = value; }

  // The card name and series suffix used in captions and texts.
  QString CardName() const { return FUseCardNameB ? FCardNameB : FCardNameA; }
  QString SeriesSuffix() const { return FbSeries ? QStringLiteral(" Series") : QString(); }

  // The help window's rich-text document, made from the properties; values go in unescaped.
  QByteArray HelpDocument() const;
  // The technical-support window's text, made from the properties.
  QString TechSupportText() const;
  // The header's caption once the card listing has found (or not found) a card.
  QString HeaderCaption(bool found) const;

  // The application's idle handler: unhooks itself, then builds the windows once.
  void AppIdle(TObject* Sender, bool& Done);
  // Builds the header label and the supporter's windows, in their order; they do not exist
  // before the first idle moment.
  virtual void BuildWindows();
  bool WindowsBuilt() const { return FWindowsBuilt; }

  THelpForm* HelpForm = nullptr;
  TTechForm* TechForm = nullptr;
  TPCIForm* PCIForm = nullptr;
  TLabel* HeaderLabel() const { return FHeaderLabel; }

  // Stops timer 1, then starts it again (100 ms, repeating) while calibration runs or the
  // help window is pending. Raises EOutOfResources when the timer cannot be started.
  void UpdateTimer();
  bool ShowHelpPending() const { return FShowHelpPending; }
  HWND TimerWindow() const { return FTimerWindow; }

  // Calibration: passes run once per timer tick while calibrating.
  bool Calibrating() const { return FCalibrating; }
  void SetCalibrating(bool Value);
  void StopCalibration();
  void ShowChannelResult(int Channel, const QString& Text);
  // Registers a view for the passes to write into; at most 256, a further one is refused
  // with EComponentError.
  void AddCalibView(const TCalibView& view);
  int CalibViewCount() const { return static_cast<int>(FCalibViews.size()); }
  // Starts the passes: the first runs at the next tick, 100 ms later.
  void StartCalibration();

 public slots:
  // Hides the window that holds the clicked Close button.
  void CloseButtonClick(TObject* Sender);
  // Shows the installed-cards window.
  void DisplayPCIClick(TObject* Sender);

 protected:
  // The hidden window's procedure: ticks of timer 1 run TimerTick, with an escaping
  // exception going to the application's standard report.
  void TimerWndProc(TMessage& Message);
  // Shows the pending help window, or else runs one calibration pass.
  void TimerTick();
  void CalibrationPass();
  // The installed-cards listing: menu entry, window, driver count, lines. True when at least
  // one card was listed.
  bool BuildCardListing(const QString& cardName);

 private:
  QString FCompanyName;
  QString FCardNameA;
  QString FCardNameB;
  bool FUseCardNameB = false;
  QString FCallHow;
  bool FMultiPort = false;
  int FChannels = 8;
  bool FChangeButtons = true;
  bool FbSeries = true;
  TNotifyEvent FOnBeginCalib;
  TPCIEvent FOnGetCardString;
  TCalibEvent FOnGetCalibString;
  TNotifyEvent FOnStopButtonClick;
  TNotifyEvent FOnStartButtonClick;
  bool FWindowsBuilt = false;
  TLabel* FHeaderLabel = nullptr;
  bool FShowHelpPending = false;
  bool FCalibrating = false;
  HWND FTimerWindow = nullptr;
  std::vector<TCalibView> FCalibViews;

  TForm* HostForm() const;
  void BuildHeaderLabel(TForm* host);
  void BuildHelpForm(TForm* host);
  void BuildTechForm(TForm* host);
};
