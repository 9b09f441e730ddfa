// The designer's tree of components: the description's entries as they nest in its text
// (a control under its parent, a menu item under its menu), siblings in stored order, each row
// "Name: Class". The highlights of one linked group (one parent, title and kind) stand together
// under a row of the group's own, "Title (linked)": choosing it chooses them all.
//
// The tree follows its document: made again after every change, keeping the chosen components by
// name. What the author chooses here is told by name (NamesChosen); what is chosen elsewhere
// (the board) is shown with ShowChosen, which tells nothing back.
#pragma once

#include <QStringList>
#include <QTreeWidget>

class TDesignDocument;

class TComponentTree : public QTreeWidget {
  Q_OBJECT
 public:
  explicit TComponentTree(TDesignDocument* document, QWidget* parent = nullptr);

  // Chooses the rows of these components (a linked group's row as well when all its members
  // are among them), and no others.
  void ShowChosen(const QStringList& names);
  // The chosen components, in the tree's order, each once.
  QStringList ChosenNames() const;

 signals:
  void NamesChosen(const QStringList& names);

 private:
  void Rebuild();
  void RowsChosen();

  TDesignDocument* FDocument;
  bool FShowing = false;
};
