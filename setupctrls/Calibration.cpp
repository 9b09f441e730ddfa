/*
 * Starting and stopping calibration flip one flag that the supporter's timer follows; the pass and
 * result hooks do nothing.
 */
#include "SetupSupporter.h"

// Not built yet.
void TSetupSupporter::SetCalibrating(bool Value) {
  // A repeated value leaves the timer untouched.
  if (Value == FCalibrating) return;
  FCalibrating = Value;
  UpdateTimer();
}

void TSetupSupporter::StopCalibration() { SetCalibrating(false); }
void TSetupSupporter::ShowChannelResult(int, const QString&) {}
void TSetupSupporter::AddCalibView(const TCalibView& view) { FCalibViews.push_back(view); }
void TSetupSupporter::StartCalibration() { SetCalibrating(true); }
void TSetupSupporter::CalibrationPass() {}
