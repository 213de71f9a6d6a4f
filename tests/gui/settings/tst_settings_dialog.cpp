/*
 * Drives the settings dialog through its controls and slots and compares what it shows, stores and
 * writes to disk. Each test builds a Fixture that keeps data folders, settings document, ports and
 * XDG configuration inside a temporary folder, seeds stored values and scripted answers, and only
 * then opens a dialog, since the dialog reads its state on opening. Saving goes through
 * btnOKClick, after which the tests read the settings document, the files or a second dialog
 * opened on the same context. Tests with a _data slot of the same name run once for each row, with
 * a fresh fixture each time.
 */
#include "app/settings/TfrmSettings.h"
#include "core/AppContext.h"
#include "core/GlobalHotKey.h"
#include "core/SettingKeys.h"
#include "core/items/FileNames.h"
#include "platform/HotKeyPort.h"
#include "platform/fake/RecordingSound.h"
#include "platform/fake/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace {

// A hot key port that refuses the combinations another program is said to hold.
class HotKeysHeldElsewhere : public HotKeyPort
{
public:
    // Filled by a test before the combination is registered; an empty list means that no
    // combination is refused.
    QList<HotKeyCombination> heldElsewhere;
    QList<HotKeyCombination> registered;
    bool registerHotKey(const HotKeyCombination &keys) override
    {
        // Recorded before the verdict, so refused attempts are in the list too and its last entry
        // is the combination asked for most recently.
        registered << keys;
        // The flag speaks of the latest attempt alone: asking for a free combination after a held
        // one turns it back to false.
        m_taken = heldElsewhere.contains(keys);
        return !m_taken;
    }
    void unregisterHotKey() override { m_taken = false; }
    bool isTaken() const override { return m_taken; }

private:
    bool m_taken = false;
};

// A working folder, the ports the dialog uses and a scratch XDG configuration folder.
struct Fixture
{
    // Members are destroyed in reverse order, so the context goes before the hot key port, sound
    // port and dialogs it works with, and the temporary folder goes last.
    TempFolder tmp;
    ScriptedDialogs dialogs;
    RecordingSound sound;
    HotKeysHeldElsewhere hotKeys;
    AppContext context{dialogs};
    // Read while the members are initialised, before the constructor body changes the variable. A
    // null array means the variable was not set at all, which the destructor tells apart from a
    // variable set to an empty text.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QString program = QStringLiteral("/opt/stowit/StowIt");

    Fixture()
    {
        context.folders = DataFolders::forExecutableFolder(tmp.path());
        QDir().mkpath(context.folders.temp);
        QDir().mkpath(context.folders.versions);
        // The dialog reaches sound and hot keys through the context, so what it plays or registers
        // can be read from the fixture's own objects. Both ports must be in place before open() is
        // called.
        context.ports.setSound(sound);
        context.ports.setHotKey(hotKeys);
        // Startup entries are looked for under this folder, so the tests do not touch the
        // autostart folder of the user who runs them.
        qputenv("XDG_CONFIG_HOME", tmp.path(QStringLiteral("config")).toLocal8Bit());
    }
    ~Fixture() { oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig); }
    // Each call builds a new dialog on the same context, which is how a test sees what a later
    // opening would show. Keep the pointer in a local declared after the fixture, so that the
    // dialog is destroyed first.
    std::unique_ptr<TfrmSettings> open() { return std::make_unique<TfrmSettings>(context, program); }
    // Changes the settings document in memory without writing the settings file, so a test can
    // still use the file's existence as a sign that the dialog saved. A value meant for the dialog
    // has to be set before open().
    void set(const QString &key, const QString &value) { context.settings.writeString("General Settings", key, value); }
    QString get(const QString &key) const { return context.settings.readString("General Settings", key); }
};

// What a control shows, as text: check boxes 1 or 0, spin boxes their number, list boxes the
// chosen entry, fields their text.
QString shown(QWidget *control)
{
    if (auto *box = qobject_cast<QCheckBox *>(control))
        return box->isChecked() ? "1" : "0";
    if (auto *box = qobject_cast<QSpinBox *>(control))
        return QString::number(box->value());
    // A box with nothing selected gives the empty text, the same as a selected empty entry; tests
    // that need to tell them apart look at currentIndex().
    if (auto *box = qobject_cast<QComboBox *>(control))
        return box->currentText();
    if (auto *field = qobject_cast<QLineEdit *>(control))
        return field->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        return memo->toPlainText();
    // No row of the defaults expects this text, so a control of a kind not handled above fails its
    // comparison instead of passing as empty.
    return "?";
}

// Gives the texts in list order, so comparing with a QStringList checks order as well as content.
// Passing Qt::Unchecked returns the entries that are listed but not ticked.
QStringList checked(const QListWidget *list, Qt::CheckState state = Qt::Checked)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == state)
            entries << list->item(i)->text();
    return entries;
}

} // namespace

// The tests share no members, so they can run alone or in any order. QTest calls the private
// slots; one whose name ends in _data supplies the rows for the slot named before the suffix.
class TestSettingsDialog : public QObject
{
    Q_OBJECT
private slots:
    void anEmptyDocumentShowsEveryDefault_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("value");
        // Pairs of a control's object name and the text shown() must give for it when the settings
        // hold nothing. Combo boxes are listed by their visible entry here, while most of them are
        // saved as an index.
        const QList<std::pair<const char *, const char *>> defaults = {{"cbPlaySound", "0"},
                                                                       {"beSoundFile", ""},
                                                                       {"cbDCOptions", "Copy to clipboard"},
                                                                       {"seLimitItems", "0"},
                                                                       {"seLimitKB", "0"},
                                                                       {"seOlderThanDays", "0"},
                                                                       {"seFileVersions", "1"},
                                                                       {"cbAero", "1"},
                                                                       {"txtYourName", ""},
                                                                       {"cbLayout", "Horizontal Layout"},
                                                                       {"cbText", "1"},
                                                                       {"cbGraphics", "1"},
                                                                       {"cbGraphicsStore", "Ask"},
                                                                       {"cbFiles", "1"},
                                                                       {"seFileSize", "0"},
                                                                       {"cbFolders", "1"},
                                                                       {"seFolderSize", "0"},
                                                                       {"cbEmails", "1"},
                                                                       {"cbURLs", "1"},
                                                                       {"seClippedTextSize", "10"},
                                                                       {"cbHTML", "1"},
                                                                       {"cbHTMLStore", "HTML"},
                                                                       {"cbRTF", "1"},
                                                                       {"seWarnLimit", "10"},
                                                                       {"mApps", ""},
                                                                       {"cbZip", "0"},
                                                                       {"cbLangs", "English"},
                                                                       {"txtName", ""},
                                                                       {"txtEmail", ""},
                                                                       {"txtPassword", ""},
                                                                       {"txtServer", ""},
                                                                       {"sePort", "25"},
                                                                       {"cbSSL", "0"},
                                                                       {"cbHK1", ""},
                                                                       {"cbHK2", ""},
                                                                       {"cbHK3", ""},
                                                                       {"cbLastUsed", "1"},
                                                                       {"seLastUsedCount", "10"},
                                                                       {"cbMostUsed", "1"},
                                                                       {"seMostUsedCount", "10"},
                                                                       {"cbFavorites", "1"},
                                                                       {"cbStartup", "0"},
                                                                       {"cbShowSideBar", "0"},
                                                                       {"cbDateFormat", "dd/mm/yyyy"},
                                                                       {"cbTimeFormat", "hh:nn"},
                                                                       {"cbWizard", "1"},
                                                                       {"cbStartMinimize", "0"},
                                                                       {"cbConfirmExit", "0"},
                                                                       {"cbMinimizeX", "0"},
                                                                       {"seSidebarTransparency", "200"},
                                                                       {"cbShowIconsInSidebar", "1"},
                                                                       {"cbTaskbarEntry", "0"},
                                                                       {"cbShowProgressPopup", "1"},
                                                                       {"cbConfirmDelete", "1"},
                                                                       {"cbClipboard", "1"},
                                                                       {"cbShell", "0"},
                                                                       {"cbCheckVersion", "0"}};
        // The control's name doubles as the row's name, so a failure names the control and a
        // single one can be run from the command line.
        for (const auto &[control, value] : defaults)
            QTest::newRow(control) << control << value;
    }
    void anEmptyDocumentShowsEveryDefault()
    {
        QFETCH(QString, control);
        QFETCH(QString, value);
        Fixture fixture;
        auto dialog = fixture.open();
        auto *widget = dialog->findChild<QWidget *>(control);
        // Stops the row with the missing name in the message when a control was renamed or
        // removed, rather than with a puzzling "?" from shown().
        QVERIFY2(widget, qPrintable(control));
        QCOMPARE(shown(widget), value);
    }

    // The dialog fits a 1024 x 700 screen with every page whole: no control cut or scrolled
    // away or made smaller than it needs, no note squeezed into more than two lines, and the
    // sound file's field wide enough to show a path.
    void everyPageFitsASmallScreen_data()
    {
        QTest::addColumn<int>("page");
        // Indexed by the page number, so the names must stand in the order of the Page enumeration
        // and reach as far as Integrity. A page added to the enumeration needs a name here, or the
        // loop reads past the array.
        const char *names[] = {"Personalization", "Clipboard",   "Data Folders", "Translations",
                               "Email/Facebook",  "Application", "Sources",      "Integrity"};
        for (int page = TfrmSettings::Personalization; page <= TfrmSettings::Integrity; ++page)
            QTest::newRow(names[page]) << page;
    }
    void everyPageFitsASmallScreen()
    {
        QFETCH(int, page);
        Fixture fixture;
        // SHIFT with A meets both conditions at once: another program holds it, and it types a
        // character. That makes the Application page as full as it gets.
        fixture.hotKeys.heldElsewhere << HotKeyCombination{HotKeyCombination::kShift, 'A'};
        fixture.set("HotKey", "SHIFT++A");
        // Must come before open(): the dialog takes the state of the stored key from the port when
        // it opens.
        RegisterGlobalHotKey(fixture.hotKeys, fixture.get("HotKey")); // both hot key notes shown
        auto dialog = fixture.open();
        dialog->show();
        dialog->showPage(TfrmSettings::Page(page));
        // Sizes are final only after the window is shown and laid out; measured earlier, they
        // could be those from before the layout ran. The limits below leave 24 pixels of width and
        // 60 of height from a 1024 x 700 screen.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // A window manager's frame and a panel take some of the screen.
        QVERIFY2(dialog->width() <= 1000 && dialog->height() <= 640,
                 qPrintable(QStringLiteral("%1 x %2").arg(dialog->width()).arg(dialog->height())));
        QWidget *sheet = dialog->pageControl->currentWidget();
        const QList<QWidget *> controls = sheet->findChildren<QWidget *>();
        int checked = 0;
        for (QWidget *control : controls) {
            // Picks out what a user reads or operates. Plain containers such as group boxes are
            // passed over, since their contents are measured one by one.
            const bool isControl = qobject_cast<QAbstractButton *>(control) || qobject_cast<QLineEdit *>(control)
                                   || qobject_cast<QComboBox *>(control) || qobject_cast<QAbstractSpinBox *>(control)
                                   || qobject_cast<QAbstractScrollArea *>(control) || qobject_cast<QLabel *>(control);
            // Controls hidden on purpose have no place to be checked. The line edit inside a spin
            // box is skipped because the spin box around it is measured itself.
            if (!isControl || !control->isVisibleTo(sheet)
                || control->parent() && control->parent()->inherits("QAbstractSpinBox"))
                continue;
            ++checked;
            // The control's rectangle in the page's coordinates. Mapping is needed because a
            // control inside a group box has a position relative to that box, not to the page.
            const QRect shown(control->mapTo(sheet, QPoint(0, 0)), control->size());
            QVERIFY2(sheet->rect().contains(shown),
                     qPrintable(control->objectName() + u' ' + control->metaObject()->className()));
            // Catches a control that lies inside the page but was squeezed by the layout below the
            // height it needs to draw itself.
            QVERIFY2(control->height() >= control->minimumSizeHint().height(), qPrintable(control->objectName()));
            // Only labels that wrap are held to two lines. With a line spacing of 17 pixels the
            // limit is 2 * 17 + 2 = 36, the last 2 being slack for rounding.
            if (auto *label = qobject_cast<QLabel *>(control); label && label->wordWrap())
                QVERIFY2(label->height() <= 2 * label->fontMetrics().lineSpacing() + 2, qPrintable(label->text()));
        }
        // Without this a page whose controls were all filtered out would pass with nothing
        // measured.
        QVERIFY(checked > 0);
        // The sound field is on this page; on the others it belongs to a page not shown, and its
        // width would say nothing.
        if (page == TfrmSettings::Personalization)
            QVERIFY2(dialog->beSoundFile->width() >= 300, qPrintable(QString::number(dialog->beSoundFile->width())));
    }

    void theListsStartAsBuiltIn()
    {
        Fixture fixture;
        auto dialog = fixture.open();
        QCOMPARE(checked(dialog->clbExtensions), Preferences::BuiltInExtensions());
        QCOMPARE(dialog->clbExtensions->count(), 41);
        QCOMPARE(dialog->clbFolders->count(), 0);
        // The program's own data folder is the first working folder even though the settings name
        // none.
        QCOMPARE(dialog->lbFolders->item(0)->text(), fixture.context.folders.localDataFolder());
        // The extension group starts disabled along with an unticked cbShell, which is why the
        // tests that add extensions tick that box first.
        QVERIFY(!dialog->gbExtensions->isEnabled());
        QCOMPARE(dialog->pageControl->currentIndex(), int(TfrmSettings::Personalization));
    }

    // OK on an empty document writes every key the dialog edits, by its exact name, in the order
    // of the save, with the catalogue's defaults in their stored form.
    void okWritesEveryKeyWithItsName()
    {
        Fixture fixture;
        auto dialog = fixture.open();
        // Calls the slot directly, without a click, so the dialog need not be shown. The slot both
        // saves and sets the dialog's result.
        dialog->btnOKClick();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        const QStringList extensions = Preferences::BuiltInExtensions();
        // The selection is stored as a semicolon followed by length:text for each entry, with
        // nothing between entries. For .txt and .cpp that makes ";4:.txt4:.cpp"; the length says
        // where an entry ends. ExtensionsList holds the same names simply joined by commas.
        QString selected = ";";
        for (const QString &e : extensions)
            selected += QString::number(e.size()) + ':' + e;
        // The order counts, as the whole document is compared line by line. Choices such as Layout
        // and GraphicsStore are stored as an index, while the date and time formats are stored as
        // text. Two settings are absent on purpose: the language is stored when it is chosen, and
        // the startup choice lives in an autostart entry.
        const QStringList expected = {"[Email]",
                                      "Name=",
                                      "Email=",
                                      "Pass=",
                                      "SSL=0",
                                      "Server=",
                                      "Port=25",
                                      "",
                                      "[General Settings]",
                                      "DateFormat=dd/mm/yyyy",
                                      "TimeFormat=hh:nn",
                                      "ClipboardAsSource=1",
                                      "ShellAsSource=0",
                                      "SelectedExtensions=" + selected,
                                      "ExtensionsList=" + extensions.join(','),
                                      "SelectedFolders=",
                                      "FoldersList=",
                                      "HotKey=++",
                                      "LastUsed=1",
                                      "MostUsed=1",
                                      "Favorites=1",
                                      "LastUsedCount=10",
                                      "MostUsedCount=10",
                                      "ZipFolder=0",
                                      "ShowSidebar=0",
                                      "CopyText=1",
                                      "CopyEmails=1",
                                      "CopyURLs=1",
                                      "CopyHTML=1",
                                      "CopyRTF=1",
                                      "CopyGraphics=1",
                                      "CopyFiles=1",
                                      "CopyFolders=1",
                                      "FileSize=0",
                                      "FolderSize=0",
                                      "HTMLStore=0",
                                      "GraphicsStore=0",
                                      "CheckVersionStartup=0",
                                      "PlaySound=0",
                                      "DoubleClickOption=0",
                                      "Layout=0",
                                      "LimitItems=0",
                                      "LimitKB=0",
                                      "OlderThanDays=0",
                                      "FileVersionsToKeep=1",
                                      "Aero=1",
                                      "StartMinimize=0",
                                      "StartWizard=1",
                                      "ShowTaskbarEntry=0",
                                      "ShowProgressPopup=1",
                                      "ConfirmDelete=1",
                                      "SidebarTransparency=200",
                                      "SidebarShowIcons=1",
                                      "ConfirmExit=0",
                                      "UserName=",
                                      "MinimizeX=0",
                                      "ClippedTextSize=10",
                                      "AppsNotToStore=",
                                      "WarnLimit=10",
                                      "WorkingFolders=" + fixture.context.folders.localDataFolder(),
                                      "SoundFile=",
                                      ""};
        QStringList lines = fixture.context.settings.lines();
        // Drops surplus empty lines at the end only, and stops once both lists have the same
        // length. An unexpected line with text in it, or a missing one, still makes the comparison
        // fail.
        while (!lines.isEmpty() && lines.last().isEmpty() && expected.last().isEmpty()
               && lines.size() > expected.size())
            lines.removeLast();
        QCOMPARE(lines, expected);
        // The lines above come from memory; this shows that OK also wrote them out.
        QVERIFY(QFileInfo::exists(fixture.context.folders.settingsFile()));
    }

    void keysNobodyKnowsAreKept()
    {
        Fixture fixture;
        // Seeds a whole section and one key that the dialog has no control for, next to one key
        // that it does edit. A save that rebuilt the document from the controls would lose the
        // first two.
        fixture.context.settings.setLines(
            {"[Later Version]", "Shiny=1", "[General Settings]", "FutureKey=42", "CopyText=0"});
        auto dialog = fixture.open();
        QCOMPARE(dialog->cbText->isChecked(), false);
        // The box is turned from the stored 0 to 1, so the last check proves that the known key
        // was rewritten and not just left alone.
        dialog->cbText->setChecked(true);
        dialog->btnOKClick();
        QCOMPARE(fixture.get("FutureKey"), QStringLiteral("42"));
        QCOMPARE(fixture.context.settings.readString("Later Version", "Shiny"), QStringLiteral("1"));
        QCOMPARE(fixture.get("CopyText"), QStringLiteral("1"));
    }

    void cancelWritesNothing()
    {
        Fixture fixture;
        auto dialog = fixture.open();
        // Gives Cancel a real change to throw away; without one, an unchanged document would prove
        // little.
        dialog->cbText->setChecked(false);
        dialog->btnCancel->click();
        QVERIFY(fixture.context.settings.isEmpty());
        QVERIFY(!QFileInfo::exists(fixture.context.folders.settingsFile()));
    }

    // A language is stored as soon as it is chosen, and stays after Cancel; one whose file is
    // gone sends the box back to English with a note.
    void theLanguageBoxStoresAChoiceAtOnce_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("fileGone");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("note");
        // The columns are the stored language, whether its file vanishes while the dialog is open,
        // the choice made, and then the language and the note expected afterwards. Going back to
        // English expects a restart note, and a missing file sends the box to English.
        QTest::newRow("a language with a file") << "English" << false << "German"
                                                << "German"
                                                << "";
        QTest::newRow("back to English") << "German" << false << "English"
                                         << "English"
                                         << "This will require a restart of Stow.it";
        QTest::newRow("its file gone") << "English" << true << "German"
                                       << "English"
                                       << "Translation file does not exist";
        QTest::newRow("its file gone, German stored") << "German" << true << "German"
                                                      << "English"
                                                      << "Translation file does not exist";
    }
    void theLanguageBoxStoresAChoiceAtOnce()
    {
        QFETCH(QString, stored);
        QFETCH(bool, fileGone);
        QFETCH(QString, chosen);
        QFETCH(QString, language);
        QFETCH(QString, note);
        Fixture fixture;
        // The folder's path is joined to the name without a separator, so the stored folder has to
        // end in one. The same holds for the other places here that append a name to it.
        const QString german = fixture.context.folders.settings + QStringLiteral("German.clf");
        QFile file(german);
        // The file must exist before the dialog opens, because the box is filled from the files
        // found then: English and German make the two entries counted below.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Strings]\nSettings=Einstellungen\n");
        file.close();
        fixture.set(QStringLiteral("Language"), stored);
        auto dialog = fixture.open();
        QCOMPARE(dialog->cbLangs->count(), 2);
        QCOMPARE(dialog->cbLangs->currentText(), stored);
        // Removed only after the box was filled, so German can still be chosen although its file
        // is no longer there.
        if (fileGone)
            QFile::remove(german);
        // QComboBox emits no change when the current entry is set again. In the row with German
        // stored and chosen, going through -1 first turns the choice into a change, so the missing
        // file is noticed.
        if (dialog->cbLangs->currentText() == chosen) // chosen again: the box tells every change
            dialog->cbLangs->setCurrentIndex(-1);
        dialog->cbLangs->setCurrentText(chosen);
        dialog->btnCancel->click();
        QCOMPARE(fixture.get(QStringLiteral("Language")), language);
        QCOMPARE(dialog->cbLangs->currentText(), language);
        QCOMPARE(dialog->cxLabel7->text(), note);
        // The file appears only where the stored language changed. English to German writes it;
        // English that falls back to English leaves no file; German that falls back to English
        // writes it again.
        QCOMPARE(QFileInfo::exists(fixture.context.folders.settingsFile()), language != stored);
    }

    void hotKeyTextGoesToItsBoxesAndBack_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("written");
        // The stored text has three parts split by two plus signs: modifier, modifier, key. An
        // empty part keeps its sign, so no hot key is "++" and CTRL with F9 is "CTRL++F9".
        QTest::newRow("none") << "++" << QStringList{"", "", ""} << "++";
        QTest::newRow("two modifiers") << "CTRL+ALT+V" << QStringList{"CTRL", "ALT", "V"} << "CTRL+ALT+V";
        QTest::newRow("one modifier") << "CTRL++F9" << QStringList{"CTRL", "", "F9"} << "CTRL++F9";
        // WIN is no entry of the first box, so nothing is selected there and the part is saved as
        // empty. The other two parts survive: "WIN+ALT+V" comes back as "+ALT+V".
        QTest::newRow("unknown modifier") << "WIN+ALT+V" << QStringList{"<none>", "ALT", "V"} << "+ALT+V";
        QTest::newRow("unknown key") << "SHIFT+CTRL+F13" << QStringList{"SHIFT", "CTRL", "<none>"} << "SHIFT+CTRL+";
        // Entries are matched with their case, so none of the three parts is found and saving
        // clears the whole combination.
        QTest::newRow("lower case is another text")
            << "ctrl+alt+v" << QStringList{"<none>", "<none>", "<none>"} << "++";
    }
    void hotKeyTextGoesToItsBoxesAndBack()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, boxes);
        QFETCH(QString, written);
        Fixture fixture;
        fixture.set("HotKey", stored);
        auto dialog = fixture.open();
        const QComboBox *controls[] = {dialog->cbHK1, dialog->cbHK2, dialog->cbHK3};
        // An index below 0 means nothing is selected, which currentText() alone would show as the
        // same empty text as the box's empty entry.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(controls[i]->currentIndex() < 0 ? QStringLiteral("<none>") : controls[i]->currentText(), boxes[i]);
        // Filling the boxes from the settings must not count as a change; the flag is for changes
        // made in the boxes afterwards.
        QVERIFY(!dialog->ChangeHotKey);
        dialog->btnOKClick();
        QCOMPARE(fixture.get("HotKey"), written);
    }

    void hotKeyBoxRules()
    {
        Fixture fixture;
        fixture.set("HotKey", "CTRL+ALT+V");
        auto dialog = fixture.open();
        // CTRL is already in the first box, so the second is emptied again. The key V stays,
        // because one modifier is left.
        dialog->cbHK2->setCurrentText("CTRL");
        QVERIFY(dialog->ChangeHotKey);
        QCOMPARE(dialog->cbHK2->currentText(), QString());
        QCOMPARE(dialog->cbHK3->currentText(), QStringLiteral("V"));
        // The rule follows the first box's present value: now that it holds SHIFT, it is SHIFT
        // that the second box refuses.
        dialog->cbHK1->setCurrentText("SHIFT");
        dialog->cbHK2->setCurrentText("SHIFT");
        QCOMPARE(dialog->cbHK2->currentText(), QString());
        // Empties the first box while the second is empty too. A key without a modifier is not
        // kept, so the key box loses its selection and "++" is saved.
        dialog->cbHK1->setCurrentIndex(0);
        QCOMPARE(dialog->cbHK3->currentIndex(), -1);
        dialog->btnOKClick();
        QCOMPARE(fixture.get("HotKey"), QStringLiteral("++"));
    }

    void aHotKeyHeldElsewhereIsPointedOut()
    {
        Fixture fixture;
        // The modifiers are summed into one value, so the order in which the boxes name them makes
        // no difference to the comparison with the held combination.
        fixture.hotKeys.heldElsewhere << HotKeyCombination{HotKeyCombination::kControl + HotKeyCombination::kAlt, 'V'};
        auto dialog = fixture.open();
        dialog->show();
        // A widget on a page that is not current reports itself as not visible. Without this call
        // the label checks would fail or pass for the wrong reason.
        dialog->showPage(TfrmSettings::Application);
        dialog->cbHK1->setCurrentText("CTRL");
        dialog->cbHK2->setCurrentText("ALT");
        QVERIFY(!dialog->lblHotKeyTaken->isVisible()); // no key yet
        // The third part completes the combination; it is tried at the port at once, without
        // waiting for OK, and refused.
        dialog->cbHK3->setCurrentText("V");
        QVERIFY(dialog->lblHotKeyTaken->isVisible());
        dialog->cbHK3->setCurrentText("B");
        QVERIFY(!dialog->lblHotKeyTaken->isVisible());
        // The hidden note could also mean that nothing was tried, so the port's record has to show
        // that CTRL+ALT+B was asked for. The extra parentheses keep the comma inside the braces
        // from splitting the macro's argument.
        QVERIFY(fixture.hotKeys.registered.last()
                == (HotKeyCombination{HotKeyCombination::kControl + HotKeyCombination::kAlt, 'B'}));
    }

    // The program registered the stored key at its start: the dialog says at once whether
    // another program holds it.
    void aStoredHotKeyHeldElsewhereIsPointedOutOnOpening_data()
    {
        QTest::addColumn<bool>("heldElsewhere");
        QTest::newRow("held elsewhere") << true;
        QTest::newRow("free") << false;
    }
    void aStoredHotKeyHeldElsewhereIsPointedOutOnOpening()
    {
        QFETCH(bool, heldElsewhere);
        Fixture fixture;
        fixture.set("HotKey", "CTRL+ALT+V");
        if (heldElsewhere)
            fixture.hotKeys.heldElsewhere
                << HotKeyCombination{HotKeyCombination::kControl + HotKeyCombination::kAlt, 'V'};
        // Stands in for the registration at program start and leaves the port's taken flag set or
        // clear. The dialog opened next has no change of its own boxes to go by.
        RegisterGlobalHotKey(fixture.hotKeys, fixture.get("HotKey"));
        auto dialog = fixture.open();
        dialog->show();
        dialog->showPage(TfrmSettings::Application);
        QCOMPARE(dialog->lblHotKeyTaken->isVisible(), heldElsewhere);
    }

    // SHIFT alone with a character key takes that character from every program: the dialog
    // says so under the boxes and asks before keeping a new such combination.
    void aHotKeyThatTypesACharacterIsPointedOutAndAskedFor_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("chosen"); // empty: the boxes are left alone
        QTest::addColumn<Dialogs::Answer>("answer");
        QTest::addColumn<bool>("noted");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("written"); // empty: the dialog stays open and writes nothing
        // Only SHIFT alone with a letter or digit is noted and asked about. SHIFT++F5 and
        // SHIFT+CTRL+V go through unasked, and a combination that was already stored is noted but
        // not asked about again.
        QTest::newRow("shift and a letter, kept")
            << "CTRL+ALT+V" << QStringList{"SHIFT", "", "A"} << Dialogs::Answer::Yes << true << true << "SHIFT++A";
        QTest::newRow("shift and a letter, refused")
            << "CTRL+ALT+V" << QStringList{"", "SHIFT", "A"} << Dialogs::Answer::No << true << true << "";
        QTest::newRow("shift and a digit, refused")
            << "CTRL+ALT+V" << QStringList{"SHIFT", "", "7"} << Dialogs::Answer::No << true << true << "";
        // The scripted answer is No although no question is expected. Should the dialog ask after
        // all, the refusal would keep it open and the stored text would not match.
        QTest::newRow("shift and a function key")
            << "CTRL+ALT+V" << QStringList{"SHIFT", "", "F5"} << Dialogs::Answer::No << false << false << "SHIFT++F5";
        QTest::newRow("shift and control") << "CTRL+ALT+V" << QStringList{"SHIFT", "CTRL", "V"} << Dialogs::Answer::No
                                           << false << false << "SHIFT+CTRL+V";
        QTest::newRow("stored before: pointed out, not asked again")
            << "SHIFT++B" << QStringList{} << Dialogs::Answer::No << true << false << "SHIFT++B";
    }
    void aHotKeyThatTypesACharacterIsPointedOutAndAskedFor()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, chosen);
        QFETCH(Dialogs::Answer, answer);
        QFETCH(bool, noted);
        QFETCH(bool, asked);
        QFETCH(QString, written);
        Fixture fixture;
        fixture.set("HotKey", stored);
        // Queued before the dialog opens, ready for the question that OK may raise.
        fixture.dialogs.answers << answer;
        auto dialog = fixture.open();
        dialog->show();
        dialog->showPage(TfrmSettings::Personalization);
        // The boxes are set one after the other, so the rules between them run at each step. From
        // CTRL+ALT+V, the choice SHIFT, none, A passes through SHIFT+ALT+V and SHIFT++V. One
        // modifier remains throughout, so the key box is not cleared on the way.
        if (!chosen.isEmpty()) {
            dialog->cbHK1->setCurrentText(chosen[0]);
            dialog->cbHK2->setCurrentText(chosen[1]);
            dialog->cbHK3->setCurrentText(chosen[2]);
        }
        dialog->showPage(TfrmSettings::Application);
        QCOMPARE(dialog->lblHotKeyTypesCharacter->isVisible(), noted);
        if (noted)
            QVERIFY(dialog->lblHotKeyTypesCharacter->text().startsWith(QStringLiteral("SHIFT+")));
        // Leaves the Application page before saving, so that finding it current after a refusal
        // shows that the dialog went back to the boxes in question.
        dialog->showPage(TfrmSettings::Personalization);
        dialog->btnOKClick();
        QCOMPARE(fixture.dialogs.shown.size(), asked ? 1 : 0);
        // A refusal must leave the earlier combination in the settings: for the refused rows that
        // is still CTRL+ALT+V.
        QCOMPARE(fixture.get("HotKey"), written.isEmpty() ? stored : written);
        QCOMPARE(dialog->result() == QDialog::Accepted, !written.isEmpty());
        if (written.isEmpty())
            QCOMPARE(dialog->pageControl->currentIndex(), int(TfrmSettings::Application));
    }

    void extensionsAreAddedOnce_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("added");
        // What is typed is put in lower case and given a leading dot if it has none, so TXT2
        // becomes .txt2. The comparison with the list comes after that, which is why TXT meets the
        // built-in .txt and adds nothing.
        QTest::newRow("no dot, upper case") << "TXT2"
                                            << ".txt2" << 1;
        QTest::newRow("with dot") << ".Log"
                                  << ".log" << 1;
        QTest::newRow("already there") << "TXT"
                                       << ".txt" << 0;
        QTest::newRow("already there, with dot") << ".CPP"
                                                 << ".cpp" << 0;
    }
    void extensionsAreAddedOnce()
    {
        QFETCH(QString, typed);
        QFETCH(QString, entry);
        QFETCH(int, added);
        Fixture fixture;
        auto dialog = fixture.open();
        // Enables the extension group. Before that its children are disabled, and neither typing
        // nor clicking would reach them.
        dialog->cbShell->setChecked(true);
        // The button is off while the field is empty, so an empty extension cannot be added with
        // it.
        QVERIFY(!dialog->btnAddExtension->isEnabled());
        QTest::keyClicks(dialog->beNewExtension, typed);
        QVERIFY(dialog->btnAddExtension->isEnabled());
        dialog->btnAddExtension->click();
        QCOMPARE(dialog->clbExtensions->count(), 41 + added);
        // Holds for both outcomes: a new entry arrives ticked, and one that was already there
        // stays ticked.
        QVERIFY(checked(dialog->clbExtensions).contains(entry));
        // The field is cleared after an entry was added; a duplicate stays in it for the user to
        // see or correct.
        QCOMPARE(dialog->beNewExtension->text().isEmpty(), added == 1);
    }

    // Enter in the field adds what it holds and leaves the dialog open, saving nothing.
    void enterInTheExtensionFieldAddsIt_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter);
    }
    void enterInTheExtensionFieldAddsIt()
    {
        QFETCH(int, key);
        Fixture fixture;
        auto dialog = fixture.open();
        // Key presses and focus need a shown window, and the check that the dialog is still open
        // relies on isVisible().
        dialog->show();
        dialog->showPage(TfrmSettings::Sources);
        dialog->cbShell->setChecked(true);
        dialog->beNewExtension->setFocus();
        QTest::keyClicks(dialog->beNewExtension, "md");
        // In a QDialog, Enter normally presses the default button. Here the field has to use the
        // key up, or the dialog would save and close.
        QTest::keyClick(dialog->beNewExtension, Qt::Key(key));
        QVERIFY(dialog->isVisible());
        QVERIFY(checked(dialog->clbExtensions).contains(".md"));
        QVERIFY(dialog->beNewExtension->text().isEmpty());
        QVERIFY(fixture.context.settings.isEmpty());
    }

    // Nothing checked is stored as the empty text; the lists keep their entries and show them
    // all unchecked the next time.
    void uncheckingEveryEntryOfBothLists()
    {
        Fixture fixture;
        const QString watched = fixture.tmp.folder("watched");
        auto dialog = fixture.open();
        dialog->cbShell->setChecked(true);
        // A folder added this way is ticked at first, so the button for none has something to
        // clear.
        QVERIFY(dialog->addWatchedFolder(watched));
        dialog->findChild<QPushButton *>("btnNoExtensions")->click();
        dialog->findChild<QPushButton *>("btnNoFolders")->click();
        dialog->btnOKClick();
        // A key that is present but empty means nothing is ticked, while a missing key means that
        // the built-in extensions are. The second opening below would show all of them ticked if
        // the two were confused.
        QCOMPARE(fixture.get("SelectedExtensions"), QString());
        QCOMPARE(fixture.get("SelectedFolders"), QString());

        auto again = fixture.open();
        // The entries come from ExtensionsList, which is stored apart from the selection, so
        // clearing the ticks loses none of the 41.
        QCOMPARE(again->clbExtensions->count(), 41);
        QCOMPARE(checked(again->clbExtensions), QStringList());
        QCOMPARE(checked(again->clbFolders, Qt::Unchecked), QStringList{watched});
        again->findChild<QPushButton *>("btnAllFolders")->click();
        QCOMPARE(checked(again->clbFolders), QStringList{watched});
    }

    void theProgramsOwnFoldersCannotBeWatched()
    {
        Fixture fixture;
        auto dialog = fixture.open();
        const ::DataFolders &own = fixture.context.folders;
        // Each folder the program writes to itself is refused, and the message names the one that
        // got through.
        for (const QString &folder : {own.working, own.settings, own.temp, own.versions})
            QVERIFY2(!dialog->addWatchedFolder(folder), qPrintable(folder));
        QVERIFY(!dialog->addWatchedFolder(fixture.tmp.path("missing")));
        const QString watched = fixture.tmp.folder("Watched");
        // The same folder is offered first without its closing separator and then with it. The
        // second is refused as a duplicate, so paths are compared in a common form and the list
        // keeps one entry.
        QVERIFY(dialog->addWatchedFolder(watched.chopped(1)));
        QVERIFY(!dialog->addWatchedFolder(watched));
        QCOMPARE(dialog->clbFolders->count(), 1);
    }

    // Stored values out of a box's range show as the nearest bound; typed ones cannot leave it.
    void numbersStayInTheirRange_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("shownValue");
        // The rows go past the upper or the lower bound: 1000 shows as 25, 0 as 1, 2 as 6, -3 as 0
        // and 99 as 50. Text that is no number has no nearest bound and shows the default instead,
        // 200 for the transparency.
        QTest::newRow("count above") << "LastUsedCount"
                                     << "1000"
                                     << "seLastUsedCount" << 25;
        QTest::newRow("count below") << "MostUsedCount"
                                     << "0"
                                     << "seMostUsedCount" << 1;
        QTest::newRow("text size") << "ClippedTextSize"
                                   << "2"
                                   << "seClippedTextSize" << 6;
        QTest::newRow("negative limit") << "LimitItems"
                                        << "-3"
                                        << "seLimitItems" << 0;
        QTest::newRow("versions") << "FileVersionsToKeep"
                                  << "99"
                                  << "seFileVersions" << 50;
        QTest::newRow("not a number") << "SidebarTransparency"
                                      << "lots"
                                      << "seSidebarTransparency" << 200;
    }
    void numbersStayInTheirRange()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, control);
        QFETCH(int, shownValue);
        Fixture fixture;
        fixture.set(key, stored);
        auto dialog = fixture.open();
        auto *box = dialog->findChild<QSpinBox *>(control);
        QCOMPARE(box->value(), shownValue);
        // Selects the present number so that the typed digits replace it. They form a number
        // larger than a 32-bit int can hold, which the box must not take.
        box->selectAll();
        QTest::keyClicks(box, "99999999999");
        QVERIFY(box->value() <= box->maximum());
        dialog->btnOKClick();
        // Read as a 64-bit number on purpose: toInt() gives 0 for a text too large for it, and
        // that would slip under the maximum unnoticed.
        QVERIFY(fixture.get(key).toLongLong() <= box->maximum());
    }

    void soundFileRules()
    {
        Fixture fixture;
        const QString settings = fixture.context.folders.settings;
        fixture.tmp.folder("sounds");
        fixture.tmp.write("sounds/ding.wav", "RIFF ding");
        // Plays the part of a sound kept from an earlier choice, to see that saving a new one
        // clears it away.
        QFile::copy(fixture.tmp.path("sounds/ding.wav"), settings + "old.mp3");
        fixture.set("PlaySound", "1");
        // Names a file that is not in the settings folder. The dialog then shows no sound and an
        // unticked box although PlaySound is stored as 1, and there is nothing for the play button
        // to play.
        fixture.set("SoundFile", "gone.wav");
        auto dialog = fixture.open();
        QVERIFY(!dialog->cbPlaySound->isChecked());
        QCOMPARE(dialog->beSoundFile->text(), QString());
        QVERIFY(!dialog->btnPlaySound->isEnabled());

        dialog->cbPlaySound->setChecked(true);
        dialog->chooseSoundFile(fixture.tmp.path("sounds/ding.wav"));
        QVERIFY(dialog->btnPlaySound->isEnabled());
        dialog->btnPlaySound->click();
        // Before saving, the sound is played from where the user chose it, since nothing has been
        // copied yet.
        QCOMPARE(fixture.sound.played, QStringList{fixture.tmp.path("sounds/ding.wav")});
        dialog->btnOKClick();
        // Only the file's name is stored. The sound is copied into the settings folder, so the
        // setting does not depend on the place it was picked from.
        QCOMPARE(fixture.get("SoundFile"), QStringLiteral("ding.wav"));
        QCOMPARE(fixture.get("PlaySound"), QStringLiteral("1"));
        QVERIFY(QFileInfo::exists(settings + "ding.wav"));
        QVERIFY(!QFileInfo::exists(settings + "old.mp3"));

        auto again = fixture.open();
        QCOMPARE(again->beSoundFile->text(), QStringLiteral("ding.wav"));
        again->btnPlaySound->click();
        // After a new opening the bare name is looked up in the settings folder, and the copy is
        // played instead of the original.
        QCOMPARE(fixture.sound.played.last(), settings + "ding.wav");
    }

    // The chosen sound cannot be copied in: the error is shown, the other settings are saved
    // and the dialog stays open.
    void aSoundFileThatCannotBeCopiedKeepsTheDialogOpen()
    {
        Fixture fixture;
        fixture.tmp.folder("sounds");
        fixture.tmp.write("sounds/ding.wav", "RIFF ding");
        // A folder that is not empty takes the name the copy needs, so the copy can neither be
        // written nor make room by deleting a file.
        QDir().mkpath(fixture.context.folders.settings + "ding.wav/blocker");
        auto dialog = fixture.open();
        dialog->cbPlaySound->setChecked(true);
        dialog->chooseSoundFile(fixture.tmp.path("sounds/ding.wav"));
        dialog->cbText->setChecked(false);
        dialog->btnOKClick();
        // The result stays 0, its value before a dialog is accepted, so OK has not closed it. The
        // single message is the copy error, and CopyText shows that the other settings were saved
        // all the same.
        QCOMPARE(dialog->result(), 0);
        QCOMPARE(fixture.dialogs.shown.size(), 1);
        QCOMPARE(fixture.get("CopyText"), QStringLiteral("0"));
        QVERIFY(QFileInfo::exists(fixture.context.folders.settingsFile()));
    }

    void sslSetsThePort()
    {
        Fixture fixture;
        auto dialog = fixture.open();
        // Ticking the box puts 465 into the port field and clearing it puts 25 back, the port
        // shown by default.
        dialog->cbSSL->setChecked(true);
        QCOMPARE(dialog->sePort->value(), 465);
        dialog->cbSSL->setChecked(false);
        QCOMPARE(dialog->sePort->value(), 25);
    }

    void sizeBoxesFollowTheirKinds()
    {
        Fixture fixture;
        // Only files are switched off in the settings, so the first two checks show that each size
        // box goes by its own kind on opening. The toggles afterwards swap the two and show that
        // the boxes also follow at run time.
        fixture.set("CopyFiles", "0");
        auto dialog = fixture.open();
        QVERIFY(!dialog->seFileSize->isEnabled());
        QVERIFY(dialog->seFolderSize->isEnabled());
        dialog->cbFiles->setChecked(true);
        dialog->cbFolders->setChecked(false);
        QVERIFY(dialog->seFileSize->isEnabled());
        QVERIFY(!dialog->seFolderSize->isEnabled());
    }

    void withoutAKeyringThePasswordStaysInTheDocumentAndTheDialogSaysSo()
    {
        Fixture fixture;
        auto dialog = fixture.open();
        // The fixture sets no port for storing secrets, so the dialog has to tell the user that
        // the password goes into the settings file.
        QVERIFY(dialog->lblSecretStorage->text().contains("settings file"));
        dialog->txtPassword->setText("s3cret");
        dialog->btnOKClick();
        // The password is stored as typed, under the same key that an empty document writes as
        // "Pass=".
        QCOMPARE(fixture.context.settings.readString("Email", "Pass"), QStringLiteral("s3cret"));
        QCOMPARE(fixture.open()->txtPassword->text(), QStringLiteral("s3cret"));
    }

    void theStartupEntryFollowsTheBox()
    {
        Fixture fixture;
        // Lies below the folder that the fixture put into XDG_CONFIG_HOME, where desktop
        // environments look for programs to start at login.
        const QString entry = fixture.tmp.path("config/autostart/StowIt.desktop");
        auto dialog = fixture.open();
        dialog->cbStartup->setChecked(true);
        dialog->btnOKClick();
        QVERIFY(QFileInfo::exists(entry));
        // The box has no key in the settings, so its state on a new opening comes from the entry
        // itself.
        auto again = fixture.open();
        QVERIFY(again->cbStartup->isChecked());
        // Clearing the box and saving deletes the entry. No message may appear on the way, neither
        // for creating nor for deleting it.
        again->cbStartup->setChecked(false);
        again->btnOKClick();
        QVERIFY(!QFileInfo::exists(entry));
        QVERIFY(fixture.dialogs.shown.isEmpty());
    }

    void appsNotToStoreAreLinesOfTheMemo()
    {
        Fixture fixture;
        // The stored form is separated by commas, with quotes around a name that contains a space.
        // The memo shows one name a line without the quotes, and saving puts them back.
        fixture.set("AppsNotToStore", "keepassxc,\"my vault\"");
        auto dialog = fixture.open();
        QCOMPARE(dialog->mApps->toPlainText(), QStringLiteral("keepassxc\nmy vault"));
        // Of a full path only the file's name is kept: /usr/bin/secret-tool is stored as
        // secret-tool, without quotes as it contains no space.
        dialog->addApplication("/usr/bin/secret-tool");
        dialog->btnOKClick();
        QCOMPARE(fixture.get("AppsNotToStore"), QStringLiteral("keepassxc,\"my vault\",secret-tool"));
    }

    // Changing the zip option converts the side files once the user agrees; declining leaves
    // files and option as they were.
    void zipOptionConvertsTheWorkingFolder_data()
    {
        QTest::addColumn<bool>("agree");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void zipOptionConvertsTheWorkingFolder()
    {
        QFETCH(bool, agree);
        Fixture fixture;
        const QString working = fixture.context.folders.working;
        // The data folder inside the temporary one is the working folder, so these are the files
        // looked for below under the working path.
        fixture.tmp.write("data/notes.txt", "a note");
        fixture.tmp.folder("data/project");
        fixture.tmp.write("data/project/a.c", "int a;");
        // The items that keep them: the conversion goes by the history, not by the folder's names.
        for (const auto &[type, caption] : {std::pair{7, "notes.txt"}, std::pair{2, "project"}}) {
            ItemRecord item;
            item.contentType = type;
            // Caption and content both carry the bare name, which ties the item in the history to
            // the file or folder of that name.
            item.theContent = item.caption = QString::fromLatin1(caption);
            fixture.context.history.keep(item);
        }
        // The answer to the question that OK asks once the option differs from the stored one.
        fixture.dialogs.answers << (agree ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        auto dialog = fixture.open();
        dialog->cbZip->setChecked(true);
        dialog->btnOKClick();
        // Declining also resets the option: 0 is saved although the box was ticked, so setting and
        // files still agree.
        QCOMPARE(fixture.get("ZipFolder"), agree ? QStringLiteral("1") : QStringLiteral("0"));
        // The archive's name is the old name with -File.zip or -Folder.zip added, so notes.txt
        // becomes notes.txt-File.zip. Once converted, the original notes.txt is gone; after
        // declining, it is there and no archive is.
        QCOMPARE(QFileInfo::exists(working + "notes.txt-File.zip"), agree);
        QCOMPARE(QFileInfo::exists(working + "project-Folder.zip"), agree);
        QCOMPARE(QFileInfo::exists(working + "notes.txt"), !agree);
        QCOMPARE(fixture.open()->cbZip->isChecked(), agree);
    }
};

// Supplies main with the application object that widgets need. The class with Q_OBJECT is defined
// in this source file, so its moc output has to be included after it.
QTEST_MAIN(TestSettingsDialog)
#include "tst_settings_dialog.moc"
