// The designer's check panel: `qx8840-guide check`'s findings on the document as it stands,
// checked again a moment after each change. The check runs in a process of its own (the tool
// itself, off screen, the text on its standard input, in the description's folder, where the
// photograph is), so that the windows it builds and shows never reach the author's screen and
// a fault in it never takes the designer down. One check runs at a time; changes made meanwhile
// are checked when it ends.
//
// Each finding is a row: error or warning, line and column, the message. Double-clicking a row
// tells the component whose entry holds that line.
#pragma once

#include "ToolRun.h"

#include <QTimer>
#include <QTreeWidget>

#include <vector>

class TDesignDocument;

class TCheckPanel : public QTreeWidget {
  Q_OBJECT
 public:
  // tool: the guide tool's executable.
  TCheckPanel(TDesignDocument* document, QString tool, QWidget* parent = nullptr);
  ~TCheckPanel() override;

  // Checks the text now, or as soon as the check under way ends.
  void CheckNow();
  // The time from a change to its check.
  static constexpr int kDelayMs = 500;

  // A row: "error" or "warning", the line and column (0 when it has no place), the message.
  struct TFinding {
    QString kind;
    int line = 0;
    int column = 0;
    QString message;
  };
  // The rows of the last finished check, and the text they were found in: while that is not
  // the document's text, a newer check is still to come.
  const std::vector<TFinding>& Findings() const { return FFindings; }
  const QString& FindingsText() const { return FShownText; }

 signals:
  // The rows are a finished check's.
  void Checked();
  void ComponentChosen(const QString& name);

 private:
  void Finished();
  void RowActivated(QTreeWidgetItem* row);

  TDesignDocument* FDocument;
  TToolRun FRun;
  QTimer FDelay;
  bool FAgain = false;
  QString FCheckedText;  // the text the check under way (or the last) was given
  QString FShownText;    // the text the rows were found in: their lines are its lines
  std::vector<TFinding> FFindings;
};
