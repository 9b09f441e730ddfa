// The windows the setup supporter builds in code at the first idle moment: the help window
// with its Start button, the technical-support window and the installed-cards window. They
// have no stored layout; the supporter creates their controls.
#pragma once

#include "Forms.h"

#include <QSize>

class TLabel;
class TButton;
class TMemo;
class TRichEdit;

// The help window's client size on a screen of the given size: both sides times
// min(screen width / 800, screen height / 450), a factor never below 1, each rounded to the
// nearest integer with halves to even. Exact: no floating point between the sizes and the
// rounding.
QSize ScaleHelpClient(QSize client, QSize screen);

class THelpForm : public TForm {
  Q_OBJECT
 public:
  explicit THelpForm(TComponent* AOwner);

  TLabel* HelpLabel = nullptr;
  TRichEdit* HelpRich = nullptr;
  TButton* StartButton = nullptr;

 public slots:
  // Hides the help window and starts the guided tour on the main window's board image.
  void StartButtonClick(TObject* Sender);
};

class TTechForm : public TForm {
  Q_OBJECT
 public:
  explicit TTechForm(TComponent* AOwner);

  TMemo* TechMemo = nullptr;
  TButton* CloseButton = nullptr;
};

class TPCIForm : public TForm {
  Q_OBJECT
 public:
  explicit TPCIForm(TComponent* AOwner);

  TMemo* PCIMemo = nullptr;
  TButton* CloseButton = nullptr;
};
