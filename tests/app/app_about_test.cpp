// The "About Tessel" entry: reachable from the window and F1, and its box shows the release
// number the converter prints for --version.
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "tessel_version.h"
#include "ui/about.h"

using namespace tessel::app;

// Installs the entry on a bare widget, checks how it can be reached, then triggers it and inspects
// the message box from a timer callback, comparing what that callback captured.
class AboutTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void entryIsOnTheWindowAndShowsTheVersion() {
    QWidget window;
    QAction* about = installAboutEntry(window);
    QVERIFY(window.actions().contains(about));
    QCOMPARE(window.contextMenuPolicy(), Qt::ActionsContextMenu);
    QCOMPARE(about->text(), QStringLiteral("About Tessel"));
    QCOMPARE(about->shortcut(), QKeySequence(QKeySequence::HelpContents));

    QString title, text;
    // Queued before the trigger because the modal box holds trigger() in its own event loop, where
    // this callback runs and closes it. If no box is active, both strings stay empty and the
    // comparisons below fail.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      title = box->windowTitle();
      text = box->text();
      box->accept();
    });
    about->trigger();
    QCOMPARE(title, QStringLiteral("About Tessel"));
    QVERIFY2(text.contains(QStringLiteral("Tessel ") + QString::fromLatin1(tessel::kVersion)), qPrintable(text));
  }
};

QTEST_MAIN(AboutTest)
#include "app_about_test.moc"
