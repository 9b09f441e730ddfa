// The highlights' category menus: entries made at the first paint, their clicks, check marks,
// and the popups' Previous / Next / Done.
#include "BoardHighlight.h"

#include "Menus.h"
#include "PopupForm.h"

#include <QPointer>

namespace {

struct Category {
  const char* caption;
  const char* namePrefix;
  // The category goes before the first top-level item with one of these captions.
  std::initializer_list<const char*> before;
};

// By ordinal of THighlightType.
const Category kCategories[] = {
    {"&Options", "Options", {"&Help"}},
    {"&Settings", "Settings", {"&Calibration", "&Options", "&Help"}},
    {"&Calibration", "Calibration", {"&Options", "&Help"}},
};

const Category& CategoryOf(THighlightType type) {
  return kCategories[std::min<size_t>(type, std::size(kCategories) - 1)];
}

// The category menu of a type among the main menu's top-level items, or nullptr.
TMenuItem* FindCategory(TMainMenu* menu, THighlightType type) {
  const QString caption = QString::fromLatin1(CategoryOf(type).caption);
  TMenuItem* top = menu->Items();
  for (int i = 0; i < top->Count(); ++i) {
    if (top->Items(i)->Caption() == caption) return top->Items(i);
  }
  return nullptr;
}

}  // namespace

// Menu items belong to the main menu's owner (the main window), named by the first number
// that owner has free. A title with nothing of an identifier in it leaves the entry unnamed:
// digits alone would be a name the platform rejects.
TMenuItem* TBoardHighlight::NewMenuItem(const QString& caption, const QString& nameBase) const {
  TComponent* owner = FMainMenu->Owner();
  auto* item = new TMenuItem(owner);
  item->SetCaption(caption);
  if (nameBase.isEmpty()) return item;
  for (int n = 1;; ++n) {
    const QString name = nameBase + QString::number(n);
    if (!owner || !owner->FindComponent(name)) {
      item->SetName(name);
      return item;
    }
  }
}

void TBoardHighlight::AddToMenu() {
  if (!FMainMenu) return;
  const Category& category = CategoryOf(FHighlightType);
  TMenuItem* top = FMainMenu->Items();
  TMenuItem* menu = FindCategory(FMainMenu, FHighlightType);
  if (menu) {
    // A linked member painted earlier already made the group's entry.
    for (int i = 0; i < menu->Count(); ++i) {
      if (menu->Items(i)->Caption() == FTitle) return;
    }
  } else {
    const int n = top->Count();
    int index = n;
    for (int i = 0; i < n && index == n; ++i) {
      for (const char* caption : category.before) {
        if (top->Items(i)->Caption() == QLatin1String(caption)) {
          index = i;
          break;
        }
      }
    }
    menu = NewMenuItem(QString::fromLatin1(category.caption),
                       QString::fromLatin1(category.namePrefix));
    top->Insert(index, menu);
  }
  if (FTitle.isEmpty()) return;
  TMenuItem* entry = NewMenuItem(FTitle, FTitleIdent);
  QPointer<TBoardHighlight> self(this);
  entry->SetOnClick(TNotifyEvent(
      [self](TObject* sender) {
        if (self) self->MenuItemClick(sender);
      },
      this, QStringLiteral("MenuItemClick")));
  menu->Add(entry);
}

TMenuItem* TBoardHighlight::FindMenuEntry() const {
  if (!FMainMenu) return nullptr;
  const QString caption = QString::fromLatin1(CategoryOf(FHighlightType).caption);
  TMenuItem* top = FMainMenu->Items();
  for (int i = 0; i < top->Count(); ++i) {
    TMenuItem* menu = top->Items(i);
    if (menu->Caption() != caption) continue;
    for (int k = 0; k < menu->Count(); ++k) {
      if (menu->Items(k)->Caption() == FTitle) return menu->Items(k);
    }
  }
  return nullptr;
}

void TBoardHighlight::MenuItemClick(TObject* Sender) {
  auto* item = qobject_cast<TMenuItem*>(Sender);
  if (item && item->ClassNameIs("TMenuItem") && item->Checked()) {
    // Checked: the group's popup is open and pinned, so the entry closes it, wherever in the
    // group it was built.
    if (FPopup) {
      FPopup->Close();
    } else {
      for (const auto& member : LinkedMembers(true)) {
        if (member && member->FPopup) member->MenuItemClick(Sender);
      }
    }
    return;
  }
  Perform(CM_MOUSEENTER, 0, 0);
  Pin();
  Perform(CM_MOUSELEAVE, 0, 0);
}

void TBoardHighlight::SetMenuCheck(bool value) {
  if (TMenuItem* entry = FindMenuEntry()) entry->SetChecked(value);
}

namespace {

// The entry `step` places from this highlight's own in its category, wrapping at both ends.
TMenuItem* NeighbourEntry(TMenuItem* entry, int step) {
  TMenuItem* menu = entry->Parent();
  const int count = menu->Count();
  const int k = menu->IndexOf(entry);
  return menu->Items(((k + step) % count + count) % count);
}

}  // namespace

void TBoardHighlight::PreviousClick(TObject*) {
  TMenuItem* entry = FindMenuEntry();
  if (!entry) return;
  TMenuItem* target = NeighbourEntry(entry, -1);
  if (FPopup) FPopup->Close();
  // Entries the description brought itself may have no handler: nothing to call then.
  if (const TNotifyEvent handler = target->OnClick()) handler(this);
}

void TBoardHighlight::NextClick(TObject*) {
  TMenuItem* entry = FindMenuEntry();
  if (!entry) return;
  TMenuItem* target = NeighbourEntry(entry, 1);
  if (FPopup) FPopup->Close();
  if (const TNotifyEvent handler = target->OnClick()) handler(this);
}

void TBoardHighlight::DoneClick(TObject*) {
  if (FPopup) FPopup->Close();
}
