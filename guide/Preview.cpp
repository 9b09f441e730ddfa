#include "Preview.h"

#include "Application.h"
#include "AssumedScreen.h"
#include "BoardHighlight.h"
#include "BoardImage.h"
#include "Commands.h"
#include "FormActivation.h"
#include "HighlightItems.h"
#include "OffscreenRun.h"
#include "PopupForm.h"
#include "RadioPanel.h"
#include "SetupCtrls.h"
#include "template.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A screen side beyond this is no screen: each picture of the run is a screen's size.
constexpr int kMaxScreenSide = 8192;
// Below this the program's windows do not fit: its main window alone is 600 pixels of
// photograph and a menu bar.
constexpr int kMinScreenWidth = 640;
constexpr int kMinScreenHeight = 480;

// A failure that ends the run with status 1; its text names what failed.
struct PreviewError {
  QString message;
};

struct Options {
  QString description;
  QString outputDir;
  QSize screen{1280, 1024};
  TAssumedFrame frame = DefaultFrame();
  bool help = false;
};

// Fills options from the command's arguments; returns an empty string or what is wrong.
QString ParseArguments(const QStringList& args, Options& options) {
  bool haveOutput = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    auto value = [&](const QString& name, QString& into) -> QString {
      if (i + 1 >= args.size()) return QStringLiteral("%1 needs a value").arg(name);
      into = args[++i];
      return {};
    };
    QString screen;
    QString frame;
    if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
      options.help = true;
      return {};
    }
    if (arg == QLatin1String("-o") || arg == QLatin1String("--output")) {
      if (QString e = value(arg, options.outputDir); !e.isEmpty()) return e;
      haveOutput = true;
    } else if (arg.startsWith(QLatin1String("--output="))) {
      options.outputDir = arg.mid(9);
      haveOutput = true;
    } else if (arg == QLatin1String("--screen") || arg.startsWith(QLatin1String("--screen="))) {
      if (arg == QLatin1String("--screen")) {
        if (QString e = value(arg, screen); !e.isEmpty()) return e;
      } else {
        screen = arg.mid(9);
      }
      static const QRegularExpression size(QStringLiteral("^([0-9]{1,5})x([0-9]{1,5})$"));
      const QRegularExpressionMatch m = size.match(screen);
      if (!m.hasMatch()) return QStringLiteral("--screen wants WIDTHxHEIGHT in pixels (such as 1024x768), not '%1'").arg(screen);
      const int w = m.captured(1).toInt();
      const int h = m.captured(2).toInt();
      if (w < kMinScreenWidth || h < kMinScreenHeight) {
        return QStringLiteral("--screen %1 is smaller than %2x%3, the smallest screen the program's windows fit on")
            .arg(screen)
            .arg(kMinScreenWidth)
            .arg(kMinScreenHeight);
      }
      if (w > kMaxScreenSide || h > kMaxScreenSide) {
        return QStringLiteral("--screen %1 is larger than %2x%2, the largest screen it draws").arg(screen).arg(kMaxScreenSide);
      }
      options.screen = QSize(w, h);
    } else if (arg == QLatin1String("--frame") || arg.startsWith(QLatin1String("--frame="))) {
      if (arg == QLatin1String("--frame")) {
        if (QString e = value(arg, frame); !e.isEmpty()) return e;
      } else {
        frame = arg.mid(8);
      }
      if (QString e = ParseFrame(frame, options.frame); !e.isEmpty()) return e;
    } else if (arg == QLatin1String("--")) {
      for (++i; i < args.size(); ++i) {
        if (!options.description.isEmpty()) return QStringLiteral("more than one description given");
        options.description = args[i];
      }
    } else if (arg.startsWith(QLatin1Char('-')) && arg != QLatin1String("-")) {
      return QStringLiteral("unknown option '%1'").arg(arg);
    } else {
      if (!options.description.isEmpty()) return QStringLiteral("more than one description given");
      options.description = arg;
    }
  }
  if (options.description.isEmpty()) return QStringLiteral("no description given");
  if (!haveOutput || options.outputDir.isEmpty()) return QStringLiteral("no output folder given (-o DIR)");
  return {};
}

QString Escape(const QString& text) { return text.toHtmlEscaped(); }

// The title as the popup's caption shows it, or a word for its absence.
QString ShownTitle(const TBoardHighlight* h) {
  return h->PlainTitle().isEmpty() ? QStringLiteral("(no title)") : h->PlainTitle();
}

QString KindName(THighlightType type) {
  switch (type) {
    case htOptions: return QStringLiteral("information (blue ring)");
    case htSettings: return QStringLiteral("setting (yellow ring)");
    case htCalibration: return QStringLiteral("calibration (red ring)");
  }
  return QStringLiteral("unknown");
}

QWidget* WidgetOf(const TWinControl* control) { return qobject_cast<QWidget*>(control->Handle()); }

// The form with its menu bar, as the frame shows it, without the window manager's frame.
QImage GrabInside(TForm* form) {
  QWidget* frame = form->Frame();
  if (!frame) frame = WidgetOf(form);
  return frame ? frame->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

// Draws the form onto a picture of the screen where it stands: its window manager's frame, with
// the caption in the title bar, and its inside. Returns the inside's place.
QPoint DrawWindow(QPainter& painter, TForm* form) {
  TFormFrame* frame = form->Frame();
  if (!frame) return {};
  const QRect outer = frame->OuterGeometry();
  const QRect inner = frame->geometry();
  painter.fillRect(outer, QColor(0x55, 0x5a, 0x60));
  if (inner.top() - outer.top() >= 10) {
    painter.setPen(Qt::white);
    painter.drawText(QRect(inner.left() + 4, outer.top(), inner.width() - 8, inner.top() - outer.top()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, form->Caption());
  }
  painter.drawImage(inner.topLeft(), GrabInside(form));
  return inner.topLeft();
}

void SavePng(const QImage& image, const QString& path) {
  if (image.isNull() || !image.save(path, "PNG")) {
    throw PreviewError{QStringLiteral("cannot write %1").arg(QDir::toNativeSeparators(path))};
  }
}

// One item: a linked group of highlights (same parent, title and kind), shown by its first.
struct Item {
  TBoardHighlight* first = nullptr;
  std::vector<TBoardHighlight*> members;
  QString litFile;
  QString popupFile;
  QSize popupSize;
  QPoint popupPlace;   // the outer frame's top left corner on the screen
  QPoint popupInside;  // the inside's
};

std::vector<Item> CollectItems(TComponent* root) {
  std::vector<Item> items;
  for (THighlightItem& group : HighlightItems(root)) items.push_back(Item{group.first, std::move(group.members), {}, {}, {}, {}, {}});
  return items;
}

// Everything the run changes in the process, put back when it ends however it ends.
class RunScope {
 public:
  RunScope(QTextStream& err, const QSize& screen, const TAssumedFrame& frame)
      : FDisplay(screen, frame, [&err](const QString& text, const QString& caption, int) {
          // A box's text goes to the log.
          err << "preview: the program would show a message box \"" << caption << "\": " << text << "\n";
          err.flush();
          return IDOK;
        }) {}
  ~RunScope() {
    // The application of the run takes its main window with it, as at the program's end;
    // another application keeps only what it had.
    if (FRun.OwnsApplication()) {
      FRun.EndApplication();
    } else {
      delete FForm.data();
    }
  }
  // The main window built from the description at path, as the program builds it. Throws
  // what the reader throws.
  TMainForm* BuildMainForm(const QString& path) {
    // Read once: a pipe, a FIFO or standard input ("-") too.
    const TDescriptionSource source = ReadDescriptionSource(path);
    TMainForm* form = nullptr;
    if (FRun.OwnsApplication()) {
      form = Application->CreateForm<TMainForm>(source);
    } else {
      // Another application object runs (a test's): it keeps its own main form, if any.
      auto owned = std::make_unique<TMainForm>(nullptr, source);
      owned->AfterConstruction();
      form = owned.release();  // deleted by this scope
    }
    FForm = form;
    return form;
  }

 private:
  TOffscreenRun FRun;
  TAssumedDisplay FDisplay;
  QPointer<TForm> FForm;
};

QString HtmlPage(const QString& description, const QSize& screen, const TAssumedFrame& frame, const QPoint& photo,
                 const std::vector<Item>& items) {
  QString html;
  QTextStream page(&html);
  page << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
       << "<title>Preview of " << Escape(QFileInfo(description).fileName()) << "</title>\n"
       << "<style>\nbody { font-family: sans-serif; margin: 1em; }\n"
          "figure { display: inline-block; vertical-align: top; margin: 0 1em 1em 0; }\n"
          "img { border: 1px solid #888; max-width: 640px; height: auto; }\n"
          "img.popup { max-width: none; }\n"
          ".text { white-space: pre-wrap; font-family: monospace; background: #f4f4f4; padding: 0.5em; }\n"
          "section { border-top: 1px solid #ccc; padding-top: 0.5em; }\n</style>\n</head>\n<body>\n"
       << "<h1>Preview of " << Escape(QDir::toNativeSeparators(description)) << "</h1>\n"
       << "<p>Screen " << screen.width() << " x " << screen.height() << " pixels; " << items.size()
       << " item(s). Windows are drawn in a window manager's frame of " << FrameText(frame)
       << " pixels (left, top, right, bottom; qx8840-guide preview --frame gives another): the program"
          " places a popup by its outer frame and keeps that frame on the screen.</p>\n"
       << "<section id=\"main\">\n<h2>Main window</h2>\n<figure><img src=\"main.png\" alt=\"main window\""
       << " data-photo-x=\"" << photo.x() << "\" data-photo-y=\"" << photo.y() << "\">"
       << "<figcaption>The main window with its idle rings.</figcaption></figure>\n</section>\n";
  int n = 0;
  for (const Item& item : items) {
    ++n;
    const TBoardHighlight* h = item.first;
    QStringList text;
    if (const TRadioPanel* panel = h->RadioPanel()) text = panel->Lines();
    page << "<section id=\"item-" << n << "\">\n<h2>" << n << ". " << Escape(ShownTitle(h)) << "</h2>\n"
         << "<p>Kind: " << Escape(KindName(h->HighlightType())) << "; rings: " << item.members.size()
         << "; title as written: <code>" << Escape(h->Title()) << "</code></p>\n"
         << "<div class=\"text\">" << Escape(text.join(QLatin1Char('\n'))) << "</div>\n"
         << "<figure><img src=\"" << item.litFile << "\" alt=\"lit\"><figcaption>Lit";
    if (!item.popupFile.isEmpty()) {
      page << ", its popup placed at " << item.popupPlace.x() << ", " << item.popupPlace.y()
           << "</figcaption></figure>\n<figure><img class=\"popup\" src=\"" << item.popupFile
           << "\" alt=\"popup\" data-inside-x=\"" << item.popupInside.x() << "\" data-inside-y=\""
           << item.popupInside.y() << "\"><figcaption>The popup's inside, " << item.popupSize.width() << " x "
           << item.popupSize.height() << "</figcaption></figure>\n";
    } else {
      page << "; it opens no popup</figcaption></figure>\n";
    }
    page << "</section>\n";
  }
  page << "</body>\n</html>\n";
  page.flush();
  return html;
}

}  // namespace

QString PreviewUsage() {
  return QStringLiteral(
             "Usage: qx8840-guide preview FILE -o DIR [--screen WIDTHxHEIGHT] [--frame FRAME]\n"
             "Draws the main window of the board description FILE (- for standard input) and each\n"
             "item lit with its popup, placed as the program places them on a screen of that size,\n"
             "as PNG files in DIR with a contact sheet, index.html. Progress goes to standard error.\n"
             "\n"
             "  -o, --output DIR       the folder for the pictures, made when missing\n"
             "  --screen WIDTHxHEIGHT  the screen's size in pixels, from %1x%2 to %3x%3\n"
             "                         (default 1280x1024)\n"
             "%4"
             "  -h, --help             show this help and end\n"
             "\n"
             "Exit status: 0 every picture written; 1 the description cannot be read, or a file or\n"
             "the output cannot be written; 2 wrong arguments.\n")
      .arg(kMinScreenWidth)
      .arg(kMinScreenHeight)
      .arg(kMaxScreenSide)
      .arg(FrameUsage());
}

int RunPreview(const QStringList& args, QTextStream& out, QTextStream& err) {
  Options options;
  if (const QString problem = ParseArguments(args, options); !problem.isEmpty()) {
    err << "qx8840-guide preview: " << problem << "\nTry 'qx8840-guide preview --help' for more information.\n";
    return 2;
  }
  if (options.help) {
    out << PreviewUsage();
    return 0;
  }
  const QDir dir(options.outputDir);
  try {
    RunScope scope(err, options.screen, options.frame);
    TMainForm* form = nullptr;
    try {
      form = scope.BuildMainForm(options.description);
    } catch (...) {
      // The reader's fault names the file as given, and the place in it.
      throw PreviewError{QStringLiteral("the board description cannot be read: %1")
                             .arg(ExceptionMessage(std::current_exception()))};
    }
    // Made once the description has been read: a refused one leaves no empty folder behind.
    if (!QDir().mkpath(options.outputDir) || !QFileInfo(options.outputDir).isDir()) {
      throw PreviewError{QStringLiteral("cannot create the folder %1").arg(QDir::toNativeSeparators(options.outputDir))};
    }
    // The program maximizes its main window: on the chosen screen that is the whole screen, in
    // the maximised window's frame.
    if (form->WindowState() == wsMaximized) {
      form->SetWindowState(wsNormal);
      if (form->Frame()) form->Frame()->SetAssumedMaximised(true);
      form->SetBounds(0, 0, options.screen.width(), options.screen.height());
    }
    err << "preview: main window\n";
    err.flush();
    form->Show();
    SettlePendingMessages();
    // The program's first idle moment (the supporter builds its header there); the help
    // window it then opens is not part of the preview.
    Application->DoIdle();
    SettlePendingMessages();
    // The board image centres itself at its first paint, and the popups are placed from
    // where it then stands.
    GrabInside(form);
    SettlePendingMessages();
    const QColor desktop(0x3a, 0x3f, 0x44);
    QImage mainImage(options.screen, QImage::Format_RGB32);
    mainImage.fill(desktop);
    QPoint inside;
    {
      QPainter painter(&mainImage);
      inside = DrawWindow(painter, form);
    }
    SavePng(mainImage, dir.filePath(QStringLiteral("main.png")));
    // Where the photograph's top left pixel is on the screen, for whoever lays the pictures
    // over screenshots of the program.
    QPoint photo(-1, -1);
    if (form->BoardImage1 && form->Frame()) {
      if (QWidget* board = WidgetOf(form->BoardImage1)) {
        const TRect picture = form->BoardImage1->PictureRect();
        photo = inside + board->mapTo(form->Frame(), QPoint(picture.Left, picture.Top));
      }
    }

    std::vector<Item> items = CollectItems(form);
    int n = 0;
    for (Item& item : items) {
      ++n;
      TBoardHighlight* h = item.first;
      err << "preview: " << n << "/" << items.size() << " " << ShownTitle(h) << "\n";
      err.flush();
      // As the pointer's arrival lights it: the group lit, its popup shown and placed.
      h->Perform(CM_MOUSEENTER, 0, 0);
      SettlePendingMessages();
      // The group's popup: the first member's, or the one a linked member opened when the
      // first opens none.
      TBoardHighlight* owner = nullptr;
      for (TBoardHighlight* member : item.members) {
        if (member->Popup() && member->Popup()->Visible()) {
          owner = member;
          break;
        }
      }
      TPopupForm* popup = owner ? owner->Popup() : nullptr;
      // The popup shown is the active window (the window manager gives a new window the focus,
      // and the program activates a popup shown again), so the group wears its focus look.
      // Off screen the first window shown may miss its activation: it is asked for as the
      // window manager would give it.
      if (popup && !owner->PopupActive()) {
        ActivateFormWindow(popup);
        SettlePendingMessages();
      }
      QImage screen(options.screen, QImage::Format_RGB32);
      screen.fill(desktop);
      {
        QPainter painter(&screen);
        DrawWindow(painter, form);
        if (popup) {
          DrawWindow(painter, popup);
          item.popupPlace = QPoint(popup->Left(), popup->Top());
          const TPoint inside = popup->ClientOrigin();
          item.popupInside = QPoint(inside.X, inside.Y);
          QWidget* client = WidgetOf(popup);
          const QImage alone = client ? client->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
          item.popupSize = alone.size();
          item.popupFile = QStringLiteral("item-%1-popup.png").arg(n);
          SavePng(alone, dir.filePath(item.popupFile));
        }
      }
      item.litFile = QStringLiteral("item-%1-lit.png").arg(n);
      SavePng(screen, dir.filePath(item.litFile));
      // Back to idle: the popup closed (which unlights the group) and every member unlit.
      if (popup && popup->Visible()) popup->Close();
      for (TBoardHighlight* member : item.members) member->Unlight();
      SettlePendingMessages();
    }

    const QString indexPath = dir.filePath(QStringLiteral("index.html"));
    QFile index(indexPath);
    const QByteArray page = HtmlPage(options.description, options.screen, options.frame, photo, items).toUtf8();
    if (!index.open(QIODevice::WriteOnly | QIODevice::Truncate) || index.write(page) != page.size() ||
        !index.flush()) {
      throw PreviewError{QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(indexPath), index.errorString())};
    }
    int pictures = 1;
    for (const Item& item : items) pictures += item.popupFile.isEmpty() ? 1 : 2;
    out << "preview: " << pictures << " pictures and index.html written to "
        << QDir::toNativeSeparators(options.outputDir) << "\n";
  } catch (const PreviewError& e) {
    err << "qx8840-guide preview: " << e.message << "\n";
    return 1;
  } catch (...) {
    err << "qx8840-guide preview: " << QDir::toNativeSeparators(options.description) << ": "
        << ExceptionMessage(std::current_exception()) << "\n";
    return 1;
  }
  return 0;
}
