// The application object (main form, message loop, idle, the standard exception report),
// the screen, and message boxes through a replaceable function.
#pragma once

#include "Component.h"
#include "Events.h"
#include "Guard.h"
#include "Types.h"

#include <exception>
#include <functional>
#include <vector>

class TForm;

// Message box flags and answers, with the window system's values.
constexpr int MB_OK = 0x0;
constexpr int MB_OKCANCEL = 0x1;
constexpr int MB_ABORTRETRYIGNORE = 0x2;
constexpr int MB_YESNOCANCEL = 0x3;
constexpr int MB_YESNO = 0x4;
constexpr int MB_RETRYCANCEL = 0x5;
constexpr int MB_ICONSTOP = 0x10;
constexpr int MB_ICONERROR = MB_ICONSTOP;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONEXCLAMATION = 0x30;
constexpr int MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr int MB_ICONINFORMATION = 0x40;
constexpr int MB_DEFBUTTON1 = 0x0;
constexpr int MB_DEFBUTTON2 = 0x100;
constexpr int MB_DEFBUTTON3 = 0x200;
constexpr int MB_SETFOREGROUND = 0x10000;
constexpr int MB_TOPMOST = 0x40000;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows a message box and returns the answer. Replaceable, so that tests answer boxes
// without a person.
using TMessageBoxFunction = std::function<int(const QString& text, const QString& caption, int flags)>;
TMessageBoxFunction SetMessageBoxFunction(TMessageBoxFunction function);
int ShowQtMessageBox(const QString& text, const QString& caption, int flags);

class TApplication : public TComponent {
  Q_OBJECT
 public:
  // Needs the QApplication to exist. Initialises the layer (graphic formats) and becomes
  // the global Application.
  TApplication();
  ~TApplication() override;

  void Initialize() {}
  // Creates a form owned by the application; the first form created becomes the main form
  // once its construction, OnCreate included, has finished.
  template <typename T, typename... Args>
  T* CreateForm(Args&&... args) {
    auto* form = new T(this, std::forward<Args>(args)...);  // owned by the application from here on
    try {
      form->AfterConstruction();
    } catch (...) {
      delete form;
      throw;
    }
    if (!FMainForm) {
      FMainForm = form;
      MainFormCreated();
    }
    return form;
  }
  TForm* MainForm() const { return FMainForm; }
  // Shows the main form as its WindowState says and runs the message loop until the main
  // form closes.
  void Run();
  void Terminate();
  bool Terminated() const { return FTerminated; }
  void ProcessMessages();

  TIdleEvent OnIdle() const { return FOnIdle; }
  void SetOnIdle(const TIdleEvent& value) { FOnIdle = value; }
  // Raises OnIdle. The message loop calls it each time the queue has run empty, but not
  // before the main form has painted once, nor inside a message box's own loop.
  void DoIdle();

  int MessageBox(const QString& text, const QString& caption, int flags);
  // The standard report of an exception: a message box with its text.
  void HandleException(std::exception_ptr error);
  void ShowException(const QString& message);

  QString Title() const { return FTitle; }
  void SetTitle(const QString& value) { FTitle = value; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MainFormCreated();
  void LoopIdle();

  TForm* FMainForm = nullptr;
  // The main form has not painted yet: the program's first idle moment is still to come.
  bool FAwaitingFirstPaint = false;
  int FMessageBoxDepth = 0;
  bool FTerminated = false;
  TIdleEvent FOnIdle;
  QString FTitle;
  TExceptionReporter FPreviousReporter = nullptr;
};

extern TApplication* Application;

class TScreen {
 public:
  int Width() const;
  int Height() const;
  TRect WorkAreaRect() const;
  int FormCount() const { return static_cast<int>(FForms.size()); }
  TForm* Forms(int index) const { return FForms.at(index); }
  TForm* ActiveForm() const;

 private:
  friend class TForm;
  std::vector<TForm*> FForms;
};

extern TScreen* Screen;

// Runs posted events and paints until what they post in turn has run too: for hosts that lay
// forms out without a message loop (the guide tool's off-screen work).
void SettlePendingMessages();

// The text of an exception as the standard report shows it.
QString ExceptionMessage(std::exception_ptr error);
