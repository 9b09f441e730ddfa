// The window of the real-window pointer test. Form F ("Pointer fixture") holds board B; on B,
// in child order: graphic G1, windowed W, graphic G2 reaching under W's right part, graphic G3.
// The first time the pointer enters G3, a stay-on-top tool window A ("Pointer tool") appears
// over G3's right part; when the pointer reaches A's windowed child AC, AC hides A.
// Every notification is printed on a line of its own: "enter G1" as sent, "enter B<G1" when B
// hears it from its child G1. Positions are fixed in client coordinates (pointer_tracking.sh
// knows them); nothing here depends on where the window manager puts the windows.
#include "ExtCtrls.h"
#include "Forms.h"

#include <QApplication>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>

namespace {

std::set<const TControl*> gLive;

void Print(const QString& line) {
  std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
  std::fflush(stdout);
}

template <typename Base>
class TPrinting : public Base {
 public:
  TPrinting(TComponent* owner, const QString& name) : Base(owner) {
    this->SetName(name);
    gLive.insert(this);
  }
  ~TPrinting() override { gLive.erase(this); }

  std::function<void()> onDirectEnter;

  void CMMouseEnter(TMessage& m) override {
    Note(QStringLiteral("enter"), m);
    if (m.LParam == 0 && onDirectEnter) onDirectEnter();
    Base::CMMouseEnter(m);
  }
  void CMMouseLeave(TMessage& m) override {
    Note(QStringLiteral("leave"), m);
    Base::CMMouseLeave(m);
  }

 private:
  void Note(const QString& what, const TMessage& m) {
    QString line = what + QLatin1Char(' ') + this->Name();
    if (m.WParam != 0) line += QStringLiteral(" wparam=%1").arg(m.WParam);
    if (m.LParam != 0) {
      auto* child = reinterpret_cast<const TControl*>(m.LParam);
      line += QLatin1Char('<') + (gLive.count(child) ? child->Name() : QStringLiteral("?"));
    }
    Print(line);
  }
};

using TPrintingForm = TPrinting<TForm>;
using TPrintingPanel = TPrinting<TPanel>;
using TPrintingGraphic = TPrinting<TGraphicControl>;

template <typename T>
T* Add(TForm* owner, TWinControl* parent, const QString& name, int l, int t, int w, int h) {
  auto* c = new T(owner, name);  // owned by the form
  c->SetParent(parent);
  c->SetBounds(l, t, w, h);
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  const auto F = std::make_unique<TPrintingForm>(nullptr, QStringLiteral("F"));
  F->SetCaption(QStringLiteral("Pointer fixture"));
  F->SetBorderStyle(bsSingle);
  F->SetBounds(100, 100, 500, 300);
  F->SetClientWidth(500);
  F->SetClientHeight(300);
  auto* B = Add<TPrintingPanel>(F.get(), F.get(), QStringLiteral("B"), 10, 10, 460, 200);
  Add<TPrintingGraphic>(F.get(), B, QStringLiteral("G1"), 10, 20, 60, 120);
  Add<TPrintingPanel>(F.get(), B, QStringLiteral("W"), 80, 20, 60, 120);
  Add<TPrintingGraphic>(F.get(), B, QStringLiteral("G2"), 120, 20, 60, 120);
  auto* G3 = Add<TPrintingGraphic>(F.get(), B, QStringLiteral("G3"), 240, 20, 200, 120);

  const auto A = std::make_unique<TPrintingForm>(nullptr, QStringLiteral("A"));
  A->SetCaption(QStringLiteral("Pointer tool"));
  A->SetFormStyle(fsStayOnTop);
  A->SetBorderStyle(bsToolWindow);
  auto* AC = Add<TPrintingPanel>(A.get(), A.get(), QStringLiteral("AC"), 50, 10, 30, 30);

  G3->onDirectEnter = [G3, tool = A.get()] {
    G3->onDirectEnter = nullptr;
    const TPoint corner = G3->ClientToScreen({100, 5});
    tool->SetBounds(corner.X, corner.Y, 90, 80);
    tool->SetClientWidth(90);
    tool->SetClientHeight(80);
    tool->Show();
  };
  AC->onDirectEnter = [tool = A.get()] { tool->Hide(); };

  F->Show();
  // The test ends the fixture when it is done with it.
  return QApplication::exec();
}
