#include "app/quick/QuickAccessController.h"
#include "platform/fake/FakeHotKey.h"
#include "platform/fake/FakeKeySender.h"
#include "platform/fake/RecordingSound.h"
#include "support/CopyBackWidgets.h"

#include <QLineEdit>
#include <QMenu>

namespace {

const QDateTime kMorning(QDate(2026, 12, 1), QTime(9, 0));

// The quick access over the item widgets, copying back for real onto a fake clipboard.
struct Fixture : CopyBackWidgets
{
    FakeHotKey hotKey;
    FakeKeySender keys;
    RecordingAlerts alerts;
    QuickAccessController quick{
        context.history, context.settingsStore, context.icons, hotKey, keys, alerts, *grid, views, copyBack, preview};

    explicit Fixture(const QStringList &settings = {})
    {
        context.settings.setLines(QStringList{"[General Settings]"} + settings);
    }
    // As the program starts: the stored hot key taken, and a note when another program holds it.
    void start()
    {
        quick.RegisterGlobalHotKey();
        quick.tellHotKeyTaken();
    }

    // A text item used that many minutes after nine.
    void keep(const QString &caption, int minute, bool favorite = false)
    {
        ItemRecord r;
        r.theContent = r.caption = caption;
        r.lastUsed = kMorning.addSecs(60 * minute);
        r.favorite = favorite;
        context.history.keep(r);
    }

    template<typename T>
    T *find(const char *name) const
    {
        return window.findChild<T *>(QString::fromLatin1(name));
    }

    // The entries of a submenu as it shows them when it opens.
    QStringList entries(const char *submenu) const
    {
        auto *menu = find<QMenu>(submenu);
        menu->popup(QPoint());
        menu->hide();
        QStringList texts;
        for (QAction *entry : menu->actions())
            texts << entry->text();
        return texts;
    }

    // The hot key pops the menu up; it is closed again at once.
    void openQuickMenu()
    {
        hotKey.press();
        auto *menu = find<QMenu>("pmHK");
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
    }
};

} // namespace

// The hot key and its quick menu, the controller built alone.
class TestQuickAccessController : public QObject
{
    Q_OBJECT
private slots:
    void quickMenuListsFromTheHistory()
    {
        Fixture f({QStringLiteral("LastUsedCount=3"), QStringLiteral("MostUsedCount=2"),
                   QStringLiteral("HotKey=CTRL+ALT+V")});
        f.start();
        QCOMPARE(f.hotKey.registered, (HotKeyCombination{HotKeyCombination::kControl + HotKeyCombination::kAlt, 'V'}));
        const QString longCaption = QString(60, u'x');
        f.keep(QStringLiteral("oldest"), 1, true);
        f.keep(QStringLiteral("newest"), 50);
        f.keep(longCaption, 5, true);
        f.keep(QStringLiteral("middle"), 20);
        f.keep(QStringLiteral("old"), 2);

        f.openQuickMenu();
        QCOMPARE(f.entries("LastUsed1"), (QStringList{"newest", "middle", longCaption.left(50)}));
        QCOMPARE(f.find<QMenu>("LastUsed1")->actions().at(2)->toolTip(), longCaption);
        QCOMPARE(f.entries("Favorites1"), (QStringList{"oldest", longCaption.left(50)}));

        // A use and a new favorite change the lists: the menu shows them the next time it opens.
        f.context.history.setCurrentRow(0);
        f.context.history.markUsed(false);
        ItemRecord old = f.context.history.items().row(4);
        old.favorite = true;
        f.context.history.update(4, old);
        f.openQuickMenu();
        QCOMPARE(f.entries("LastUsed1"), (QStringList{"oldest", "newest", "middle"}));
        QCOMPARE(f.entries("MostUsed1"), (QStringList{"oldest", "newest"}));
        QCOMPARE(f.entries("Favorites1"), (QStringList{"oldest", longCaption.left(50), "old"}));
    }

    // Choosing an entry clears the search, copies the item, marks it used and pastes it into
    // the window that had the focus when the hot key came.
    void choosingAnEntryCopiesAndPastes()
    {
        Fixture f({QStringLiteral("HotKey=CTRL+ALT+V")});
        f.start();
        f.keep(QStringLiteral("alpha"), 1);
        f.keep(QStringLiteral("beta"), 2);
        auto *search = f.find<QLineEdit>("beFilter");
        search->setText(QStringLiteral("beta"));
        QTest::keyClick(search, Qt::Key_Return);
        f.keys.focused = 0x4200007;
        f.openQuickMenu();
        f.keys.focused = 0; // the menu had the focus meanwhile

        f.find<QMenu>("LastUsed1")->actions().at(1)->trigger();
        QCOMPARE(f.clipboard.plainText, QStringLiteral("alpha"));
        QCOMPARE(f.keys.pastes, QList<quint64>{0x4200007});
        QCOMPARE(search->text(), QString());
        QCOMPARE(f.context.history.items().row(0).timesUsed, 1);
    }

    // A stored hot key that another program holds does nothing: the start says so, once.
    void aHotKeyHeldElsewhereIsToldAtTheStart_data()
    {
        QTest::addColumn<bool>("heldElsewhere");
        QTest::addColumn<int>("notes");
        QTest::newRow("held elsewhere") << true << 1;
        QTest::newRow("free") << false << 0;
    }

    void aHotKeyHeldElsewhereIsToldAtTheStart()
    {
        QFETCH(bool, heldElsewhere);
        QFETCH(int, notes);
        Fixture f({QStringLiteral("HotKey=CTRL++F9")});
        if (heldElsewhere)
            f.hotKey.heldElsewhere << HotKeyCombination{HotKeyCombination::kControl, HotKeyCombination::kF1 + 8};
        f.start();
        QVERIFY(f.show());
        QCOMPARE(f.alerts.shown.size(), notes);
        if (notes)
            QVERIFY2(f.alerts.shown.first().contains(QStringLiteral("CTRL+F9")), qPrintable(f.alerts.shown.first()));
    }

    // A caption's bidirectional controls would make "\u202Egnp.exe" read "exe.png": the quick
    // menu shows them as codes.
    void captionsShowTheirBidiControls()
    {
        Fixture f({QStringLiteral("HotKey=CTRL+ALT+V")});
        f.start();
        f.keep(QStringLiteral("\u202Egnp.exe"), 1);
        const QString shown = QStringLiteral("[U+202E]gnp.exe");
        f.openQuickMenu();
        QCOMPARE(f.entries("LastUsed1"), QStringList{shown});
        QCOMPARE(f.find<QMenu>("LastUsed1")->actions().at(0)->toolTip(), shown);
    }

    // An item deleted after the menu was built: its entry does nothing.
    void entryOfADeletedItem()
    {
        Fixture f;
        f.start();
        f.keep(QStringLiteral("gone soon"), 1);
        f.openQuickMenu();
        QAction *entry = f.find<QMenu>("LastUsed1")->actions().at(0);
        f.context.history.remove(0);
        entry->trigger();
        QVERIFY(f.keys.pastes.isEmpty());
        QCOMPARE(f.clipboard.writes, 0);
    }
};

QTEST_MAIN(TestQuickAccessController)
#include "tst_quick_access_controller.moc"
