// The layer's own message box honours the default-button, foreground and topmost flags: the
// box is answered by the Enter key, so the default button decides the answer.
#include "TestSupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

TEST(MessageBoxFlags, DefaultButtonForegroundAndTopmost) {
  const struct {
    const char* name;
    int flags;
    int enterAnswer;
    bool onTop;
  } cases[] = {
      {"retry/cancel, second default, foreground, topmost", 0x50135, IDCANCEL, true},
      {"retry/cancel, first default", MB_RETRYCANCEL | MB_ICONEXCLAMATION, IDRETRY, false},
      {"ok, foreground, topmost", 0x50030, IDOK, true},
      {"yes/no/cancel, third default", MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL, false},
      {"yes/no, second default", MB_YESNO | MB_DEFBUTTON2, IDNO, false},
  };
  for (const auto& c : cases) {
    bool seen = false;
    bool onTop = false;
    bool active = false;
    int waited = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      seen = true;
      onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      active = QApplication::activeWindow() == box;
      // Activation arrives through the event loop; give it a moment before answering.
      if (!active && ++waited < 25) return;
      poll.stop();
      QTest::keyClick(box, Qt::Key_Return);
    });
    poll.start(20);
    const int answer = ShowQtMessageBox(QStringLiteral("text"), QStringLiteral("caption"), c.flags);
    EXPECT_TRUE(seen) << c.name;
    EXPECT_EQ(answer, c.enterAnswer) << c.name << ": Enter presses the default button";
    EXPECT_EQ(onTop, c.onTop) << c.name;
    if (c.flags & MB_SETFOREGROUND) {
      EXPECT_TRUE(active) << c.name << ": the box came to the foreground";
    }
  }
}
