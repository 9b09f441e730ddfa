// TStatusBar: the strip of status panels along a window's bottom edge, each panel a box of
// text with an optional lowered or raised bevel. Drawn by the control itself.
#pragma once

#include "Controls.h"

#include <memory>
#include <vector>

enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };

class TStatusBar;

class TStatusPanel {
 public:
  explicit TStatusPanel(TStatusBar* owner) : FOwner(owner) {}
  TStatusPanelBevel Bevel() const { return FBevel; }
  void SetBevel(TStatusPanelBevel value);
  const QString& Text() const { return FText; }
  void SetText(const QString& value);
  int Width() const { return FWidth; }
  void SetWidth(int value);

 private:
  TStatusBar* FOwner;
  TStatusPanelBevel FBevel = pbLowered;
  QString FText;
  int FWidth = 50;
};

class TStatusPanels {
 public:
  explicit TStatusPanels(TStatusBar* owner) : FOwner(owner) {}
  TStatusPanel* Add();
  int Count() const { return static_cast<int>(FItems.size()); }
  TStatusPanel* Items(int index) const { return FItems.at(index).get(); }
  void Clear();

 private:
  TStatusBar* FOwner;
  std::vector<std::unique_ptr<TStatusPanel>> FItems;
};

class TStatusBar : public TWinControl {
  Q_OBJECT
  Q_PROPERTY(bool SizeGrip READ SizeGrip WRITE SetSizeGrip)
 public:
  explicit TStatusBar(TComponent* AOwner);
  ~TStatusBar() override;

  TStatusPanels* Panels() const { return FPanels.get(); }
  bool SizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool value);

  // The box a panel takes: panels run from the left at their widths; the last one takes
  // what remains of the bar.
  TRect PanelRect(int index) const;

  // Takes its aligned place in the new parent at once.
  void SetParent(TWinControl* value) override;

 protected:
  void Paint() override;

 private:
  std::unique_ptr<TStatusPanels> FPanels;
  bool FSizeGrip = true;
};
