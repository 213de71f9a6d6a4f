/*
 * Sends hand-made drag and drop events to the main window and checks which it accepts and what
 * they leave in the history. Three local files must become three items in the order dropped, even
 * with capture switched off; plain text must be refused at the drag's start.
 */
#include "app/TfrmMain.h"
#include "core/AppContext.h"
#include "platform/fake/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <QUrl>

class TestMainWindowDrop : public QObject
{
    Q_OBJECT
private slots:
    void droppedFilesBecomeItemsWithCaptureOff()
    {
        TempFolder tmp;
        ScriptedDialogs dialogs;
        AppContext context(dialogs);
        TfrmMain window(context, tmp.path(QStringLiteral("StowIt")));
        QVERIFY(window.FormCreate());
        window.findChild<QCheckBox *>(QStringLiteral("cbActive"))->setChecked(false);
        QList<QUrl> urls;
        for (const char *name : {"a.txt", "b.txt", "c.txt"})
            urls << QUrl::fromLocalFile(tmp.write(QLatin1String(name), name));
        QMimeData files;
        files.setUrls(urls);

        // Delivered straight to the window, so no real mouse or drag is needed; files must outlive
        // both events, which only point to it.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &drop);
        QVERIFY(drop.isAccepted());

        // Waited for, since the items may be added after the drop event has returned.
        QTRY_COMPARE(context.history.items().rowCount(), 3);
        QStringList captions;
        for (const ItemRecord &row : context.history.items().rows())
            captions << row.caption;
        QCOMPARE(captions, (QStringList{"a.txt", "b.txt", "c.txt"}));
        QCOMPARE(context.history.items().row(2).timesUsed, 1); // the last one is marked used...
        QCOMPARE(window.findChild<QListWidget *>(QStringLiteral("lvSelected"))->count(), 0); // ...not shown
        // working ends with its slash, so the file name is appended as it is.
        QVERIFY(QFileInfo(context.folders.working + QStringLiteral("c.txt")).isFile());
    }

    void textIsNoDrop()
    {
        TempFolder tmp;
        ScriptedDialogs dialogs;
        AppContext context(dialogs);
        TfrmMain window(context, tmp.path(QStringLiteral("StowIt")));
        QVERIFY(window.FormCreate());
        QMimeData text;
        text.setText(QStringLiteral("just words"));
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        // Ignored first, so the event ends up accepted only if the window accepts it.
        enter.ignore();
        QCoreApplication::sendEvent(&window, &enter);
        QVERIFY(!enter.isAccepted());
    }
};

QTEST_MAIN(TestMainWindowDrop)
#include "tst_main_window_drop.moc"
