// Feeds arbitrary bytes to the description reader as the main window's description file; for
// each text it accepts, the writer must give the same text back unchanged, and after a small
// edit derived from the input a text that reads back to an equal tree and that a second
// write repeats byte for byte.
#include "Edits.h"
#include "Reader.h"
#include "SetupCtrls.h"
#include "Writer.h"
#include "template.h"

#include "FuzzFolder.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
TFuzzFolder* gFolder = nullptr;

[[noreturn]] void Fail(const char* what, const QString& a, const QString& b) {
  std::fprintf(stderr, "%s\n--- expected\n%s\n--- got\n%s\n", what, qPrintable(a), qPrintable(b));
  std::abort();
}

// A small edit chosen by the input's last bytes: a control moved or resized, a caption or
// title changed (a ring's as the designer makes it), a component renamed or deleted. Places
// and sizes stay within what the reader takes: the setters take more, and the designer refuses
// such a change before it is written.
void Edit(TMainForm& form, const uint8_t* data, size_t size) {
  if (size < 3 || form.ComponentCount() == 0) return;
  const uint8_t what = data[size - 1];
  TComponent* c = form.Components(data[size - 2] % form.ComponentCount());
  const int amount = data[size - 3];
  switch (what % 5) {
    case 0:
      if (auto* control = qobject_cast<TControl*>(c))
        control->SetLeft(std::clamp(control->Left() + amount % 32 - 16, -MaxControlPlace,
                                    MaxControlPlace));
      break;
    case 1:
      if (auto* control = qobject_cast<TControl*>(c)) {
        const qint64 byArea = control->Height() > 0 ? MaxControlArea / control->Height() : MaxControlSide;
        const int widest = static_cast<int>(std::min<qint64>(MaxControlSide, byArea));
        control->SetWidth(std::clamp(control->Width() + amount % 32 - 16, 0, std::max(0, widest)));
      }
      break;
    case 2: {
      const QString text = QStringLiteral("it's #%1 & \"").arg(amount) + QChar(amount % 40);
      if (c->metaObject()->indexOfProperty("Caption") >= 0) c->setProperty("Caption", text);
      if (auto* ring = qobject_cast<TBoardHighlight*>(c)) {
        // As the designer retitles a ring: the rings it shared a panel with follow it, or it
        // gives the panel up.
        const std::vector<TBoardHighlight*> partners = PanelPartners(ring);
        ring->SetTitle(text);
        SettleParting(ring, PartedPartners(ring, partners), amount % 2 == 0);
      } else if (c->metaObject()->indexOfProperty("Title") >= 0) {
        c->setProperty("Title", text);
      }
      break;
    }
    case 3: {
      const QString name = QStringLiteral("Renamed%1").arg(amount);
      if (!form.FindComponent(name)) c->SetName(name);
      break;
    }
    case 4:
      // A control goes with its children, a menu item with its items, as the writer removes
      // an entry with the entries inside it.
      if (!qobject_cast<TControl*>(c) && !qobject_cast<TMenuItem*>(c)) break;
      delete c;
      break;
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication qt(*argc, *argv);
  RegisterStandardGraphics();
  RegisterSetupControls();
  gFolder = new TFuzzFolder;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gFolder->Write(QStringLiteral("MainForm.form"),
                 QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  const QString path = gFolder->Path(QStringLiteral("MainForm.form"));
  TDescriptionSource source;
  std::unique_ptr<TMainForm> form;
  try {
    source = ReadDescriptionSource(path);
    form = std::make_unique<TMainForm>(nullptr, source);
  } catch (const EReadError&) {
    return 0;
  }
  const TDescriptionDocument document(form.get(), source.text);
  const QString unchanged = document.Write();
  if (unchanged != source.text)
    Fail("an unchanged tree wrote another text", source.text, unchanged);

  Edit(*form, data, size);
  const QString written = document.Write();
  if (document.Write() != written) Fail("a second write differs", written, document.Write());
  const QString before = DescribeComponentTree(form.get());
  gFolder->Write(QStringLiteral("MainForm.form"), written.toUtf8());
  try {
    TMainForm again(nullptr, path);
    const QString after = DescribeComponentTree(&again);
    if (after != before) Fail("the written text reads back to another tree", before, after);
  } catch (const EReadError& e) {
    Fail("the written text does not read", written, e.Message());
  }
  return 0;
}
