#include "SupportForms.h"

#include "Application.h"
#include "BoardImage.h"

#include <algorithm>
#include <cstdint>

namespace {
// n / d rounded to the nearest integer, halves to the even neighbour; n >= 0, d > 0.
std::int64_t DivideRoundHalfEven(std::int64_t n, std::int64_t d) {
  const std::int64_t q = n / d;
  const std::int64_t twiceRest = 2 * (n % d);
  if (twiceRest > d || (twiceRest == d && (q & 1))) return q + 1;
  return q;
}
}  // namespace

QSize ScaleHelpClient(QSize client, QSize screen) {
  // The factor as a fraction num / den: the smaller of w / 800 and h / 450.
  std::int64_t num = std::max(0, screen.width());
  std::int64_t den = 800;
  if (std::int64_t{std::max(0, screen.height())} * 800 < num * 450) {
    num = std::max(0, screen.height());
    den = 450;
  }
  // The window grows with large screens and never shrinks.
  if (num < den) return client;
  return {static_cast<int>(DivideRoundHalfEven(std::int64_t{client.width()} * num, den)),
          static_cast<int>(DivideRoundHalfEven(std::int64_t{client.height()} * num, den))};
}

THelpForm::THelpForm(TComponent* AOwner) : TForm(AOwner) {}

void THelpForm::StartButtonClick(TObject*) {
  Hide();
  // The tour runs on the main window's board photograph, the first one among its children.
  TWinControl* main = Application ? Application->MainForm() : nullptr;
  if (!main) main = qobject_cast<TWinControl*>(Owner());
  if (!main) return;
  for (int i = 0; i < main->ControlCount(); ++i) {
    TControl* control = main->Controls(i);
    if (control->InheritsFrom("TBoardImage")) {
      control->Perform(WM_STARTTOUR, 0, 0);
      return;
    }
  }
}

TTechForm::TTechForm(TComponent* AOwner) : TForm(AOwner) {}

TPCIForm::TPCIForm(TComponent* AOwner) : TForm(AOwner) {}
