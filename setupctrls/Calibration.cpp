// The calibration flow: while calibrating, each tick of timer 1 runs one pass that reads every
// channel through the product's handler and writes the readings into the registered views.
#include "SetupSupporter.h"

#include "Application.h"
#include "Memo.h"
#include "StdCtrls.h"

namespace {
// The supporter's value-returning events, so that descriptions can bind them by handler name.
// Here because this file is linked wherever the supporter is.
const bool eventsRegistered = [] {
  events::RegisterResultEventType<QString, TObject*, int>("QString", {"TObject*", "int"});
  events::RegisterResultEventType<QString, TObject*, int, bool&>("QString",
                                                                 {"TObject*", "int", "bool&"});
  return true;
}();

// Views are counted with an 8-bit index.
constexpr std::size_t kMaxCalibViews = 256;

int ShowBox(const QString& text, const QString& caption, int flags) {
  return Application ? Application->MessageBox(text, caption, flags) : IDCANCEL;
}
}  // namespace

void TSetupSupporter::SetCalibrating(bool Value) {
  (void)eventsRegistered;
  if (Value == FCalibrating) return;
  FCalibrating = Value;
  UpdateTimer();
}

void TSetupSupporter::StopCalibration() {
  if (FChangeButtons) {
    for (const TCalibView& view : FCalibViews) {
      TButton* button = view.CalibButton ? *view.CalibButton : nullptr;
      if (!button) continue;
      button->SetOnClick(FOnStartButtonClick);
      button->SetCaption(QStringLiteral("Start"));
    }
  }
  SetCalibrating(false);
}

void TSetupSupporter::ShowChannelResult(int Channel, const QString& Text) {
  if (Channel < 0) return;
  const QString line =
      QStringLiteral("Channel ") + QString::number(Channel) + QLatin1Char('\t') + Text;
  for (const TCalibView& view : FCalibViews) {
    TMemo* memo = view.ResultLines ? *view.ResultLines : nullptr;
    if (!memo) continue;
    // A view with fewer lines than channels gets empty lines up to the channel's, rather than
    // losing the reading.
    QStringList lines = memo->Lines();
    while (lines.size() <= Channel) lines << QString();
    lines[Channel] = line;
    memo->SetLines(lines);
  }
}

void TSetupSupporter::AddCalibView(const TCalibView& view) {
  if (FCalibViews.size() >= kMaxCalibViews) {
    throw EComponentError(
        QStringLiteral("A setup supporter takes at most %1 calibration views").arg(kMaxCalibViews));
  }
  FCalibViews.push_back(view);
}

void TSetupSupporter::StartCalibration() {
  SetCalibrating(true);
}

void TSetupSupporter::CalibrationPass() {
  if (FOnBeginCalib) FOnBeginCalib(this);
  if (!FOnGetCalibString) {
    SetCalibrating(false);
    ShowBox(QStringLiteral("Error: calibration begun, but OnGetCalibString isn't assigned."),
            QStringLiteral("OnGetCalibString Not Assigned"),
            MB_OK | MB_ICONEXCLAMATION | MB_SETFOREGROUND | MB_TOPMOST);
    StopCalibration();
    return;
  }
  for (const TCalibView& view : FCalibViews) {
    if (TControl* control = view.HideControl ? *view.HideControl : nullptr) control->Hide();
  }
  bool allBad = true;
  for (int channel = 0; channel < FChannels; ++channel) {
    ShowChannelResult(channel, FOnGetCalibString(this, channel, allBad));
  }
  if (!allBad) return;
  // The timer stops before the box opens, so that no pass runs while it waits.
  SetCalibrating(false);
  const int answer = ShowBox(
      QStringLiteral(
          "Total A/D failure. The card may not be installed, or it may be installed at a different "
          "base address."),
      QStringLiteral("Total A/D failure"),
      MB_RETRYCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2 | MB_SETFOREGROUND | MB_TOPMOST);
  if (answer == IDRETRY) {
    SetCalibrating(true);
  } else {
    StopCalibration();
  }
}
