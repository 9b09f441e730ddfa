#include "SetupSupporter.h"

#include "Application.h"
#include "MessageWindow.h"
#include "SupportForms.h"

namespace {
constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTimerPeriod = 100;  // ms
}  // namespace

TSetupSupporter::TSetupSupporter(TComponent* AOwner) : TComponent(AOwner) {
  FTimerWindow = AllocateHWnd([this](TMessage& message) { TimerWndProc(message); });
}

TSetupSupporter::~TSetupSupporter() {
  FCalibrating = false;
  FShowHelpPending = false;
  Guarded([this] { UpdateTimer(); });
  DeallocateHWnd(FTimerWindow);
  FTimerWindow = nullptr;
}

void TSetupSupporter::SetChannels(int value) {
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

void TSetupSupporter::BuildWindows() { FWindowsBuilt = true; }

void TSetupSupporter::UpdateTimer() {
  if (!FTimerWindow) return;
  KillTimer(FTimerWindow, kTimerId);
  if (FCalibrating || FShowHelpPending) {
    if (SetTimer(FTimerWindow, kTimerId, kTimerPeriod) == 0) {
      throw EOutOfResources(QStringLiteral("Not enough timers available"));
    }
  }
}

void TSetupSupporter::TimerWndProc(TMessage& Message) {
  if (Message.Msg == WM_TIMER) {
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
  if (control && control->Parent()) control->Parent()->Hide();
}

void TSetupSupporter::DisplayPCIClick(TObject*) {
  if (PCIForm) PCIForm->Show();
}
