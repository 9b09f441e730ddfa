// The designer's edits that make or remove components, each run inside one change of the
// document: a new ring drawn on the photograph, the chosen rings deleted (every reference to them
// cleared, so that nothing points at a component that is gone) or duplicated beside themselves.
// Names are made unique among the main window's components: Highlight1, Highlight2, ...,
// Panel1, ...
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

class TBoardHighlight;
class TBoardImage;
class TComponent;
class TMainForm;

// base followed by the lowest number from 1 that no component of root is named.
QString UniqueName(const TComponent* root, const QString& base);

// The board image the rings stand on: the main window's first.
TBoardImage* BoardOf(const TComponent* root);

// A new ring on board at rect (the board's pixels), named name, with no title yet.
TBoardHighlight* AddHighlight(TMainForm& form, TBoardImage* board, const QRect& rect, const QString& name);

// A new item: a ring as AddHighlight makes it, with a radio panel of its own (named panelName,
// its text still to be written), placed to open beside the ring.
TBoardHighlight* AddItem(TMainForm& form, TBoardImage* board, const QRect& rect, const QString& ringName,
                         const QString& panelName);

// Of the named components, deletes the rings (the photograph, the main window and the other
// controls are not deleted here). Every published reference to them is cleared first. Returns
// the names deleted.
QStringList DeleteHighlights(TMainForm& form, const QStringList& names);

// A copy of each named ring, every published property but its name the same, beside it on the
// board (to its right when it fits there, else down and right by 10 px). Returns the new names.
QStringList DuplicateHighlights(TMainForm& form, const QStringList& names);

// The rings of ring's linked group that show the same panel as it. A change of ring's Title or
// HighlightType parts it from them, and a panel may be shown by one item only: a description
// in which two items show it loses the panel of one of them when it is read again.
std::vector<TBoardHighlight*> PanelPartners(TBoardHighlight* ring);

// Once ring's Title or HighlightType has changed: of partners (PanelPartners taken before the
// change), those it is no longer linked with.
std::vector<TBoardHighlight*> PartedPartners(const TBoardHighlight* ring,
                                             const std::vector<TBoardHighlight*>& partners);

// Mends a parting: with follow, each of parted takes ring's Title and HighlightType and is one
// group with it again; without, ring gives up the panel, which parted keep.
void SettleParting(TBoardHighlight* ring, const std::vector<TBoardHighlight*>& parted, bool follow);
