/*
 * Drives the Settings dialog through the main window's own command and checks what OK and Cancel
 * leave behind for the hot key, the folder watch and the widgets that show settings. Program joins
 * a window to ports that record their calls, so the tests compare calls and not desktop effects. A
 * test builds a Program with the stored settings, hands applySettings a function that works the
 * dialog, and then reads the recorders or the widgets.
 */
#include "app/TfrmMain.h"
#include "app/settings/TfrmSettings.h"
#include "core/AppContext.h"
#include "core/SettingKeys.h"
#include "platform/FileChangePort.h"
#include "platform/HotKeyPort.h"
#include "platform/fake/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "versions/FileVersionCapture.h"
#include "views/ItemGrid.h"
#include "views/model/ItemTableModel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMutex>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

namespace {

// Accepts each combination and keeps them in order: the first is what the dialog tried, the last
// is what stays in force.
class RecordingHotKey : public HotKeyPort
{
public:
    QList<HotKeyCombination> registered;
    bool registerHotKey(const HotKeyCombination &keys) override
    {
        registered << keys;
        return true;
    }
    void unregisterHotKey() override {}
    bool isTaken() const override { return false; }
};

// The watch is started and stopped from the file versions' own thread.
class RecordingFileChanges : public FileChangePort
{
public:
    bool start(const WatchedFolders &) override
    {
        record(QStringLiteral("start"));
        return true;
    }
    void stop() override { record(QStringLiteral("stop")); }
    QStringList fixedDriveRoots() override { return {}; }
    // A copy made under the lock, so the test can compare it while the watching thread goes on
    // recording.
    QStringList calls() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    void clear()
    {
        const QMutexLocker lock(&m_mutex);
        m_calls.clear();
    }

private:
    void record(const QString &call)
    {
        const QMutexLocker lock(&m_mutex);
        m_calls << call;
    }
    mutable QMutex m_mutex;
    QStringList m_calls;
};

// The window is declared after the ports, the context and fileVersions. Members are destroyed in
// reverse order, so the window goes first, while the objects it was joined to still exist.
struct Program
{
    TempFolder tmp;
    ScriptedDialogs dialogs;
    RecordingHotKey hotKey;
    RecordingFileChanges fileChanges;
    AppContext context{dialogs};
    FileVersionCapture fileVersions{context, fileChanges};
    std::unique_ptr<TfrmMain> window;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");

    explicit Program(const QStringList &settings)
    {
        // Set before the window exists, so that configuration files looked up through this
        // variable land in the temporary folder.
        qputenv("XDG_CONFIG_HOME", tmp.path(QStringLiteral("config")).toLocal8Bit());
        context.ports.setHotKey(hotKey);
        window = std::make_unique<TfrmMain>(context, tmp.path(QStringLiteral("StowIt")));
        window->connectFileVersions(fileVersions);
        window->FormCreate();
        // Replaced only after FormCreate, so the window has not started with these values. What
        // start-up registered as hot key is then dropped from the record, leaving only the
        // dialog's calls to compare.
        context.settings.setLines(QStringList{"[General Settings]"} + settings);
        hotKey.registered.clear();
    }
    // The watch as start-up leaves it with these settings.
    void startWatchingAsStored()
    {
        if (Preferences::ShellAsSource.read(context.settings)) {
            fileVersions.startWatching();
            // The call comes from another thread, so it is awaited before the record is cleared;
            // arriving later, it would count as the dialog's.
            QTRY_COMPARE(fileChanges.calls(), QStringList{"start"});
        }
        fileChanges.clear();
    }
    // A null value means the variable was not set before, which is not the same as set to nothing,
    // so it is removed instead of being written back empty.
    ~Program() { oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig); }

    // Runs the Settings command; `use` works the dialog once it is up and closes it.
    void applySettings(const std::function<void(TfrmSettings &)> &use)
    {
        // The command may not return while the dialog is open, so the timer has to be running
        // before the trigger and gets its turn in the dialog's event loop.
        auto *poll = new QTimer(window.get());
        QObject::connect(poll, &QTimer::timeout, poll, [poll, use] {
            if (auto *dialog = qobject_cast<TfrmSettings *>(QApplication::activeModalWidget())) {
                // Stopped before use runs: a click in there may spin the event loop, and another
                // tick would work the dialog twice.
                poll->stop();
                use(*dialog);
                poll->deleteLater();
            }
        });
        poll->start(10);
        window->findChild<QAction *>(QStringLiteral("Settings1"))->trigger();
    }
};

} // namespace

class TestApplySettings : public QObject
{
    Q_OBJECT
private slots:
    // The dialog takes each combination chosen in it to try it; afterwards the stored one is
    // registered again: the old one after Cancel, the new one after OK.
    void theStoredHotKeyIsRegisteredAfterTheDialog_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("lastModifiers");
        QTest::newRow("cancel") << false << HotKeyCombination::kControl + HotKeyCombination::kAlt;
        QTest::newRow("ok") << true << HotKeyCombination::kShift + HotKeyCombination::kAlt;
    }
    void theStoredHotKeyIsRegisteredAfterTheDialog()
    {
        QFETCH(bool, ok);
        QFETCH(int, lastModifiers);
        Program p({"HotKey=CTRL+ALT+V"});
        p.applySettings([ok](TfrmSettings &dialog) {
            dialog.cbHK1->setCurrentText(QStringLiteral("SHIFT"));
            (ok ? dialog.btnOK : dialog.btnCancel)->click();
        });
        // Only the first box changes, so CTRL+ALT+V is tried as SHIFT+ALT+V whichever button
        // follows.
        QVERIFY(p.hotKey.registered.first()
                == (HotKeyCombination{HotKeyCombination::kShift + HotKeyCombination::kAlt, 'V'}));
        QVERIFY(p.hotKey.registered.last() == (HotKeyCombination{lastModifiers, 'V'}));
    }

    void theHotKeyIsLeftAloneWhenItsBoxesWereNotTouched()
    {
        Program p({"HotKey=CTRL+ALT+V"});
        p.applySettings([](TfrmSettings &dialog) { dialog.btnOK->click(); });
        QVERIFY(p.hotKey.registered.isEmpty());
    }

    // OK or Cancel, the folder watch stops (when it runs) and starts again as ShellAsSource says.
    void theFolderWatchRestarts_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("check");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("switched on") << "ShellAsSource=0" << true << true << QStringList{"start"};
        QTest::newRow("switched off") << "ShellAsSource=1" << false << true << QStringList{"stop"};
        // The box is unchecked but the dialog cancelled, so the running watch stops and the stored
        // 1 starts it again.
        QTest::newRow("cancelled, on") << "ShellAsSource=1" << false << false << QStringList{"stop", "start"};
        QTest::newRow("cancelled, off") << "ShellAsSource=0" << true << false << QStringList{};
    }
    void theFolderWatchRestarts()
    {
        QFETCH(QString, stored);
        QFETCH(bool, check);
        QFETCH(bool, ok);
        QFETCH(QStringList, calls);
        Program p({stored});
        p.startWatchingAsStored();
        p.applySettings([check, ok](TfrmSettings &dialog) {
            dialog.cbShell->setChecked(check);
            (ok ? dialog.btnOK : dialog.btnCancel)->click();
        });
        QTRY_COMPARE(p.fileChanges.calls(), calls);
        // An empty expected list matches at once, so the extra 100 ms are what would show a late
        // call.
        QTest::qWait(100);
        QCOMPARE(p.fileChanges.calls(), calls);
    }

    // What the dialog changes reaches the owner of the setting on OK; on Cancel nothing moves.
    void theDialogsChangesReachTheirOwners_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("ok");
        for (const char *setting : {"layout", "text size", "date format"})
            for (const bool ok : {true, false})
                QTest::addRow("%s, %s", setting, ok ? "ok" : "cancel") << QString::fromLatin1(setting) << ok;
    }
    void theDialogsChangesReachTheirOwners()
    {
        QFETCH(QString, setting);
        QFETCH(bool, ok);
        Program p({"Layout=0", "ClippedTextSize=10", "DateFormat=dd/mm/yyyy", "TimeFormat=hh:nn"});
        ItemRecord dated;
        dated.theContent = dated.caption = QStringLiteral("dated");
        dated.lastUsed = QDateTime(QDate(2026, 3, 4), QTime(5, 6));
        p.context.history.keep(dated);
        // Reads the value from the widget that uses it, not from the settings, so a change that is
        // merely stored is not enough.
        const auto owner = [&p, &setting]() -> QVariant {
            if (setting == u"layout")
                return int(p.window->findChild<QSplitter *>(QStringLiteral("cxSplitter1"))->orientation());
            if (setting == u"text size")
                return p.window->findChild<QTextBrowser *>(QStringLiteral("mClipboardItemContent"))->font().pointSize();
            return p.window->findChild<ItemGrid *>(QStringLiteral("cxGrid1"))
                ->items()
                .index(0, int(ItemField::LastUsed))
                .data();
        };
        const QVariant before = owner();
        p.applySettings([&setting, ok](TfrmSettings &dialog) {
            if (setting == u"layout")
                dialog.cbLayout->setCurrentIndex(1);
            else if (setting == u"text size")
                dialog.seClippedTextSize->setValue(19);
            else
                dialog.cbDateFormat->setCurrentText(QStringLiteral("yyyy-mm-dd"));
            (ok ? dialog.btnOK : dialog.btnCancel)->click();
        });
        // Layout index 1 puts the panes one above the other; 4 March 2026, 5:06 reads 2026-03-04
        // 05:06 once yyyy-mm-dd joins the time format hh:nn.
        const QVariant changed = setting == u"layout"      ? QVariant(int(Qt::Vertical))
                                 : setting == u"text size" ? QVariant(19)
                                                           : QVariant(QStringLiteral("2026-03-04 05:06"));
        QCOMPARE(owner(), ok ? changed : before);
    }
};

QTEST_MAIN(TestApplySettings)
#include "tst_apply_settings.moc"
