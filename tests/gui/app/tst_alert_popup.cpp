/*
 * Plays short scripts of show, wait and close on one AlertPopup and compares what is left on
 * screen. Each data row gives the steps as words, which the test body turns into calls, and the
 * text expected at the end. A note is shown with a time limit, a progress message with 0.
 */
#include "app/AlertPopup.h"

#include <QLabel>
#include <QTest>

namespace {

QString shownText(const AlertPopup &popup)
{
    // The popup's message is found as its word-wrapping label; without one the result is a null
    // string.
    for (const QLabel *label : popup.findChildren<QLabel *>())
        if (label->wordWrap())
            return label->text();
    return {};
}

} // namespace

// Progress pop-ups come and go around every preview and file copy; a warning shown meanwhile (the
// history cannot be saved) must stay on screen for its whole time.
class TestAlertPopup : public QObject
{
    Q_OBJECT
private slots:
    void progressNeverHidesATimedNote_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("shown"); // empty: hidden
        QTest::newRow("progress over a note, then closed") << QStringList{"note", "progress", "close"} << "note";
        QTest::newRow("note over progress, then closed") << QStringList{"progress", "note", "close"} << "note";
        QTest::newRow("progress alone, closed") << QStringList{"progress", "close"} << QString();
        // The note's 50 ms pass during the 150 ms wait, while progress covers it, so close finds
        // nothing left to bring back.
        QTest::newRow("note ran out under progress")
            << QStringList{"short note", "progress", "wait", "close"} << QString();
        QTest::newRow("note runs out") << QStringList{"short note", "wait"} << QString();
    }
    void progressNeverHidesATimedNote()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, shown);
        AlertPopup popup;
        for (const QString &step : steps) {
            // 20000 ms far outlasts the steps, so this note cannot run out by itself.
            if (step == u"note")
                popup.show(QStringLiteral("Stow.it"), QStringLiteral("note"), QImage(), 20000);
            else if (step == u"short note")
                popup.show(QStringLiteral("Stow.it"), QStringLiteral("note"), QImage(), 50);
            else if (step == u"progress")
                popup.show(QStringLiteral("Stow.it"), QStringLiteral("progress"), QImage(), 0);
            else if (step == u"wait")
                QTest::qWait(150);
            else
                popup.close();
        }
        QCOMPARE(popup.isVisible(), !shown.isEmpty());
        if (!shown.isEmpty())
            QCOMPARE(shownText(popup), shown);
    }
};

QTEST_MAIN(TestAlertPopup)
#include "tst_alert_popup.moc"
