#include "NewDescription.h"

#include "FormFrame.h"
#include "Jpeg.h"
#include "Reader.h"
#include "Writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Around the photograph in the window's client area, so that it stands clear of the edges when
// the window is not maximised.
constexpr int kMargin = 16;
// The most that the window manager's frame and the menu bar add to the client area: the reader
// bounds the window's whole area, frame included.
constexpr int kMenuBarAllowance = 100;
constexpr int kFrameWidth = 2 * TFormFrame::kMaxFrameSide;
constexpr int kFrameHeight =
    TFormFrame::kMaxFrameTop + TFormFrame::kMaxFrameSide + kMenuBarAllowance;

// The maker's identity, as the guide's own description gives it: the technical support window
// and the help's heading are sentences made with it.
const QString kCompanyName = QStringLiteral("Quorvel");
const QString kCallHow = QStringLiteral("between 8 am and 5 pm Pacific Time at 1-800-555-0147");

bool WindowFits(qint64 clientWidth, qint64 clientHeight) {
  return clientWidth <= MaxControlSide && clientHeight <= MaxControlSide &&
         (clientWidth + kFrameWidth) * (clientHeight + kFrameHeight) <= MaxControlArea;
}

// The photograph's bytes, read as the reader reads a data file: a plain file within its limit.
bool ReadPhotograph(const QString& path, QByteArray& bytes, QString& reason) {
  const QFileInfo info(path);
  if (!info.exists()) {
    reason = QStringLiteral("cannot read the photograph %1: no such file").arg(path);
    return false;
  }
  if (!info.isFile()) {
    reason =
        QStringLiteral("the photograph %1 is not a regular file (a folder, a device or a pipe)")
            .arg(path);
    return false;
  }
  if (info.size() > MaxDataFileSize) {
    reason = QStringLiteral("the photograph %1 is larger than the limit of %2 MiB")
                 .arg(path)
                 .arg(MaxDataFileSize >> 20);
    return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    reason = QStringLiteral("cannot read the photograph %1: %2").arg(path, file.errorString());
    return false;
  }
  // A piece at a time up to the limit: the file may have grown since it was looked at.
  bytes.clear();
  while (bytes.size() <= MaxDataFileSize) {
    const QByteArray piece = file.read(64 * 1024);
    if (piece.isEmpty()) break;
    bytes += piece;
  }
  if (file.error() != QFileDevice::NoError) {
    reason = QStringLiteral("cannot read the photograph %1: %2").arg(path, file.errorString());
    return false;
  }
  if (bytes.size() > MaxDataFileSize) {
    reason = QStringLiteral("the photograph %1 is larger than the limit of %2 MiB")
                 .arg(path)
                 .arg(MaxDataFileSize >> 20);
    return false;
  }
  return true;
}
}  // namespace

QString NewDescriptionText(const QString& photographPath, QString& reason) {
  const QString name = QFileInfo(photographPath).fileName();
  // The reader takes a data file's name alone, and refuses one with either kind of slash.
  if (name.contains(QLatin1Char('\\'))) {
    reason = QStringLiteral(
                 "the photograph %1 has a backslash in its name, which a description cannot name: "
                 "rename it")
                 .arg(photographPath);
    return {};
  }
  QByteArray bytes;
  if (!ReadPhotograph(photographPath, bytes, reason)) return {};
  QImage image;
  try {
    image = TJPEGImage::Decode(bytes);
  } catch (const Exception& e) {
    reason = QStringLiteral("the photograph %1 cannot be read as a JPEG picture: %2")
                 .arg(photographPath, e.Message());
    return {};
  }
  const int width = image.width();
  const int height = image.height();
  if (static_cast<qint64>(width) * height > MaxControlArea) {
    reason = QStringLiteral(
                 "the photograph %1 is %2 x %3 pixels, more than the %4 (4096 x 4096) that a board "
                 "image may "
                 "cover: make it smaller")
                 .arg(photographPath)
                 .arg(width)
                 .arg(height)
                 .arg(MaxControlArea);
    return {};
  }
  // The margin gives way to a photograph near the limits; the window itself must fit them.
  int margin = kMargin;
  while (margin > 0 && !WindowFits(width + 2 * margin, height + 2 * margin)) --margin;
  if (!WindowFits(width, height)) {
    reason = QStringLiteral(
                 "the photograph %1 is %2 x %3 pixels, too large for the guide's window with its "
                 "frame and "
                 "menu bar: make it smaller")
                 .arg(photographPath)
                 .arg(width)
                 .arg(height);
    return {};
  }

  QString card = QFileInfo(photographPath).completeBaseName();
  if (card.isEmpty()) card = name;
  const QString cardName = DescriptionString(card);
  QString text = QStringLiteral(
      "// A board description: the main window and everything on it, in stored order.\n"
      "// Coordinates of the highlights are photograph pixels.\n");
  text += QStringLiteral(
              "object MainForm: TMainForm\n"
              "  ClientWidth = %1\n"
              "  ClientHeight = %2\n"
              "  Align = alClient\n"
              "  Caption = 'Setup'\n"
              "  Color = clWhite\n"
              "  Font.Charset = DEFAULT_CHARSET\n"
              "  Font.Color = clWindowText\n"
              "  Font.Height = -11\n"
              "  Font.Name = 'MS Sans Serif'\n"
              "  Font.Style = []\n"
              "  Menu = MainMenu1\n"
              "  OldCreateOrder = False\n"
              "  WindowState = wsMaximized\n"
              "  OnCreate = FormCreate\n"
              "  PixelsPerInch = 96\n"
              "  TextHeight = 13\n")
              .arg(width + 2 * margin)
              .arg(height + 2 * margin);
  text += QStringLiteral(
              "  object BoardImage1: TBoardImage\n"
              "    Left = %1\n"
              "    Top = %1\n"
              "    Width = %2\n"
              "    Height = %3\n"
              "    Menu = MainMenu1\n"
              "    Picture = TJPEGImage from %4\n"
              "  end\n")
              .arg(margin)
              .arg(width)
              .arg(height)
              .arg(DescriptionString(name));
  text += QStringLiteral(
      "  object MainMenu1: TMainMenu\n"
      "    Left = 16\n"
      "    Top = 8\n"
      "    object File1: TMenuItem\n"
      "      Caption = '&File'\n"
      "      object Exit2: TMenuItem\n"
      "        Caption = '&Exit'\n"
      "        OnClick = Exit2Click\n"
      "      end\n"
      "    end\n"
      "    object Help1: TMenuItem\n"
      "      Caption = '&Help'\n"
      "      object Howtousethisprogram1: TMenuItem\n"
      "        Caption = 'H&ow to use this program'\n"
      "        OnClick = Howtousethisprogram1Click\n"
      "      end\n"
      "      object TechnicalSupport1: TMenuItem\n"
      "        Caption = '&Technical Support'\n"
      "        OnClick = TechnicalSupport1Click\n"
      "      end\n"
      "    end\n"
      "  end\n");
  text += QStringLiteral(
              "  object SetSup: TSetupSupporter\n"
              "    CompanyName = %1\n"
              "    CardNameA = %2\n"
              "    CardNameB = %2\n"
              "    CallHow = %3\n"
              "    Left = 16\n"
              "    Top = 40\n"
              "  end\n"
              "end\n")
              .arg(DescriptionString(kCompanyName), cardName, DescriptionString(kCallHow));
  return text;
}

QString SaveNewDescription(const QString& photographPath, QString& reason) {
  const QString text = NewDescriptionText(photographPath, reason);
  if (text.isEmpty()) return {};
  const QFileInfo photograph(photographPath);
  const QDir folder = photograph.absoluteDir();
  QString base = photograph.completeBaseName();
  if (base.isEmpty()) base = photograph.fileName();
  constexpr int kMostTries = 1000;
  for (int n = 1; n <= kMostTries; ++n) {
    const QString path = folder.filePath(n == 1 ? base + QStringLiteral(".form")
                                                : QStringLiteral("%1-%2.form").arg(base).arg(n));
    // The name is taken by creating the file, which fails on anything there, a dangling link
    // included: no other program's file written meanwhile is ever replaced.
    QFile reserved(path);
    if (reserved.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      reserved.close();
      if (!SaveDescriptionFile(path, text, reason)) {
        QFile::remove(path);
        return {};
      }
      return path;
    }
    const QFileInfo there(path);
    if (there.exists() || there.isSymLink()) continue;
    reason = QStringLiteral("cannot write %1: %2").arg(path, reserved.errorString());
    return {};
  }
  reason =
      QStringLiteral(
          "cannot save a new description beside %1: %2.form and the next %3 names are all taken")
          .arg(photographPath, base)
          .arg(kMostTries - 1);
  return {};
}
