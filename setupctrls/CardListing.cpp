// The installed-cards listing of the one-time build: the File menu entry, the window that opens
// at start-up, the count from the driver library and one line per card from the product's
// handler.
#include "SetupSupporter.h"

#include "Application.h"
#include "DriverLibrary.h"
#include "FormFit.h"
#include "Forms.h"
#include "Library.h"
#include "Memo.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "SupportForms.h"

#include <QPointer>

#include <algorithm>

namespace {
// 256 buses of 32 devices of 8 functions.
constexpr int kMaxCards = 65536;

}  // namespace

bool TSetupSupporter::BuildCardListing(const QString& cardName) {
  TForm* host = qobject_cast<TForm*>(Owner());
  if (!host && Application) host = Application->MainForm();
  if (!host)
    throw EComponentError(QStringLiteral("The setup supporter has no main window to build on"));

  // The entry and the button may outlive the supporter: their handlers check it is still there.
  const QPointer<TSetupSupporter> self(this);

  // The menu entry goes first in "&File", exactly that caption; without one there is no entry.
  if (TMainMenu* menu = host->Menu()) {
    TMenuItem* items = menu->Items();
    for (int i = 0; i < items->Count(); ++i) {
      TMenuItem* file = items->Items(i);
      if (file->Caption() != QLatin1String("&File")) continue;
      auto* entry = new TMenuItem(file);
      entry->SetName(QStringLiteral("DisplayPCI"));
      entry->SetCaption(QStringLiteral("Display ") + cardName + QStringLiteral(" Cards Installed"));
      entry->SetOnClick(TNotifyEvent(
          [self](TObject* sender) {
            if (self) self->DisplayPCIClick(sender);
          },
          this, QStringLiteral("DisplayPCIClick")));
      file->Insert(0, entry);
      break;
    }
  }

  // Shown before its controls exist, so that it opens at start-up.
  auto* form = new TPCIForm(host);
  form->SetName(QStringLiteral("PCIForm"));
  form->SetCaption(cardName + QStringLiteral(" Cards installed"));
  form->SetFormStyle(fsStayOnTop);
  form->SetPosition(poDefaultPosOnly);
  form->Show();
  PCIForm = form;

  auto* memo = new TMemo(form);
  memo->SetName(QStringLiteral("PCIMemo"));
  memo->SetParent(form);
  memo->SetBounds(8, 8, 305, 89);
  memo->Font()->SetName(QStringLiteral("Tahoma"));
  memo->Font()->SetSize(10);
  memo->Font()->SetStyle(TFontStyles(fsBold));
  memo->SetReadOnly(true);
  memo->SetScrollBars(ssVertical);
  form->PCIMemo = memo;

  auto* close = new TButton(form);
  close->SetName(QStringLiteral("CloseButton"));
  close->SetParent(form);
  close->SetCaption(QStringLiteral("Close"));
  // Centred on the new window's outer width, before the fitting shrinks it; not centred again.
  close->SetBounds((form->Width() - 73) / 2, 105, 73, 25);
  close->SetCancel(true);
  close->SetTabOrder(0);
  close->SetOnClick(TNotifyEvent(
      [self](TObject* sender) {
        if (self) self->CloseButtonClick(sender);
      },
      this, QStringLiteral("CloseButtonClick")));
  form->CloseButton = close;

  FitFormToControls(*form);
  memo->SetAnchors(TAnchors(akLeft) | akTop | akRight | akBottom);
  close->SetAnchors(TAnchors(akBottom));

  BindDriverLibrary();
  // Without the library, or without its count, nothing can be counted: no card is listed, and
  // the window says why under the usual "No Card Found".
  if (!GetNumCards) {
    memo->SetLines(
        {QStringLiteral("No Card Found"),
         QStringLiteral("The driver library %1 could not be loaded or cannot count the cards.")
             .arg(SharedObjectName(QLatin1String(DriverLibraryName)))});
    return false;
  }
  const int count = GetNumCards();
  // A faulty driver's count must not keep the start-up asking for ever: no bus holds more cards
  // than this, so the rest are not asked and the window says so.
  const int asked = std::min(count, kMaxCards);
  QStringList lines;
  if (asked > 0) {
    memo->Clear();
    try {
      for (int cardIndex = 0; cardIndex < asked; ++cardIndex) {
        const QString line = FOnGetCardString(this, cardIndex);
        if (!line.isEmpty()) lines << line;
      }
    } catch (...) {
      // The lines listed before the handler failed stay, as they would have been appended.
      memo->SetLines(lines);
      throw;
    }
  }
  QStringList shown = lines.isEmpty() ? QStringList{QStringLiteral("No Card Found")} : lines;
  if (count > kMaxCards) {
    shown << QStringLiteral("The driver library reported %1 cards; only the first %2 were asked.")
                 .arg(count)
                 .arg(kMaxCards);
  }
  memo->SetLines(shown);
  return !lines.isEmpty();
}
