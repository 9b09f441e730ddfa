// A few forms of every kind for the real-window tests of forms.sh: frames, positions, minimum
// size, raise and activation. Commands arrive one per line on standard input; "print NAME"
// answers with the form's numbers on standard output, so the script can compare them with
// what the X server says.
//
//   show NAME | hide NAME | print NAME | front NAME | focus NAME | clientwidth NAME N | quit
//   events            -> the OnActivate/OnDeactivate log so far, on one line
#include "ExtCtrls.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include <unistd.h>

namespace {

std::string gEvents;

void Out(const QString& line) {
  std::printf("%s\n", qPrintable(line));
  std::fflush(stdout);
}

TForm* MakeForm(const QString& name, TFormBorderStyle border, TPosition position) {
  auto* form = Application->CreateForm<TForm>();
  form->SetName(name);
  form->SetCaption(name);
  form->SetBorderStyle(border);
  form->SetPosition(position);
  form->SetOnActivate(TNotifyEvent([name](TObject*) { gEvents += " +" + name.toStdString(); }));
  form->SetOnDeactivate(TNotifyEvent([name](TObject*) { gEvents += " -" + name.toStdString(); }));
  return form;
}

// The layout of a small dialog: a panel anchored on all four edges, a button on the right
// and bottom ones, laid out for a 193 x 246 client area.
void AddAnchoredChildren(TForm* form) {
  auto* panel = new TPanel(form);
  panel->SetName(QStringLiteral("Panel"));
  panel->SetParent(form);
  panel->SetBounds(6, 6, 181, 58);
  panel->SetAnchors(TAnchors(akLeft) | akTop | akRight | akBottom);
  auto* button = new TButton(form);
  button->SetName(QStringLiteral("Button"));
  button->SetParent(form);
  button->SetBounds(129, 202, 57, 25);
  button->SetAnchors(TAnchors(akRight) | akBottom);
}

QString Numbers(TForm* form) {
  QStringList parts{form->Name()};
  for (int v : {form->Left(), form->Top(), form->Width(), form->Height(), form->ClientWidth(),
                form->ClientHeight()}) {
    parts << QString::number(v);
  }
  parts << QString::number(form->Active() ? 1 : 0);
  for (int i = 0; i < form->ControlCount(); ++i) {
    const TControl* c = form->Controls(i);
    parts << QStringLiteral("%1=%2,%3,%4,%5")
                 .arg(c->Name())
                 .arg(c->Left())
                 .arg(c->Top())
                 .arg(c->Width())
                 .arg(c->Height());
  }
  return parts.join(QLatin1Char(' '));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QStringLiteral("FormsFixture"));
  TApplication application;

  std::map<QString, TForm*> forms;
  TForm* main = MakeForm(QStringLiteral("Main"), bsSizeable, poDesigned);
  main->SetBounds(40, 30, 873, 653);
  auto* menu = new TMainMenu(main);
  auto* file = new TMenuItem(main);
  file->SetCaption(QStringLiteral("&File"));
  menu->Items()->Add(file);
  main->SetMenu(menu);
  auto* edit = new TButton(main);
  edit->SetName(QStringLiteral("MainButton"));
  edit->SetParent(main);
  edit->SetBounds(10, 10, 80, 25);
  forms[main->Name()] = main;

  TForm* tool = MakeForm(QStringLiteral("Tool"), bsToolWindow, poDesigned);
  tool->SetBounds(0, 0, 100, 100);
  tool->SetClientWidth(193);
  tool->SetClientHeight(246);
  AddAnchoredChildren(tool);
  forms[tool->Name()] = tool;

  TForm* sizer = MakeForm(QStringLiteral("Sizer"), bsSizeToolWin, poDesigned);
  sizer->SetBounds(500, 400, 420, 320);
  sizer->Constraints()->SetMinWidth(300);
  sizer->Constraints()->SetMinHeight(200);
  forms[sizer->Name()] = sizer;

  TForm* centred = MakeForm(QStringLiteral("Centred"), bsSizeable, poMainFormCenter);
  centred->SetBounds(0, 0, 301, 201);
  forms[centred->Name()] = centred;

  TForm* placed = MakeForm(QStringLiteral("Placed"), bsSizeable, poDefaultPosOnly);
  placed->SetBounds(700, 600, 333, 222);
  forms[placed->Name()] = placed;

  TForm* dialog = MakeForm(QStringLiteral("Dialog"), bsDialog, poDesigned);
  dialog->SetBounds(300, 500, 260, 180);
  auto* dialogButton = new TButton(dialog);
  dialogButton->SetName(QStringLiteral("DialogButton"));
  dialogButton->SetParent(dialog);
  dialogButton->SetBounds(10, 10, 80, 25);
  forms[dialog->Name()] = dialog;

  QSocketNotifier input(0, QSocketNotifier::Read);
  QByteArray pending;
  std::function<void(const QString&)> run;
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[4096];
    const ssize_t n = ::read(0, buffer, sizeof buffer);
    if (n <= 0) {
      input.setEnabled(false);
      application.Terminate();
      return;
    }
    pending.append(buffer, static_cast<int>(n));
    for (int end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
      const QString line = QString::fromUtf8(pending.left(end));
      pending.remove(0, end + 1);
      run(line);
    }
  });
  run = [&](const QString& line) {
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) return;
    const QString command = words[0];
    TForm* form = words.size() > 1 && forms.count(words[1]) ? forms[words[1]] : nullptr;
    if (command == QStringLiteral("quit")) {
      application.Terminate();
    } else if (command == QStringLiteral("events")) {
      Out(QStringLiteral("events") + QString::fromStdString(gEvents));
    } else if (!form) {
      Out(QStringLiteral("error unknown form in: ") + line);
    } else if (command == QStringLiteral("show")) {
      form->Show();
    } else if (command == QStringLiteral("hide")) {
      form->Hide();
    } else if (command == QStringLiteral("front")) {
      form->BringToFront();
    } else if (command == QStringLiteral("focus")) {
      // A windowed control of that form, as a user's program would focus it.
      for (int i = 0; i < form->ControlCount(); ++i) {
        if (auto* win = qobject_cast<TWinControl*>(form->Controls(i))) {
          win->SetFocus();
          break;
        }
      }
    } else if (command == QStringLiteral("clientwidth") && words.size() > 2) {
      form->SetClientWidth(words[2].toInt());
    } else if (command == QStringLiteral("print")) {
      Out(Numbers(form));
    }
    Out(QStringLiteral("ok ") + command);
  };
  application.Run();
  return 0;
}
