// The dialog's frame, the opening sequence and OK.
#include "TfrmSettings.h"

#include "LanguageChoice.h"
#include "RezipWorkingFolder.h"

#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/HotKeyText.h"
#include "core/SecretSettings.h"
#include "core/SettingKeys.h"
#include "core/SoundFiles.h"
#include "core/Texts.h"
#include "files/StorageError.h"
#include "platform/HotKeyPort.h"
#include "platform/SecretStore.h"
#include "platform/SoundPort.h"
#include "platform/linux/XdgAutostart.h"
#include "views/TranslateForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// Collects the texts of the checked rows from top to bottom, so a stored selection follows the row
// order and not the order in which the user checked the rows.
QStringList checkedEntries(const QListWidget *list)
{
    QStringList checked;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            checked << list->item(i)->text();
    return checked;
}

// Takes each row whether checked or not. Saved beside the result of checkedEntries, it lets an
// unchecked entry stay in the list after OK instead of vanishing.
QStringList allEntries(const QListWidget *list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    return entries;
}

} // namespace

// The order of the steps matters. The pages come first because bind copies the control pointers,
// which are null until the page builders have run; the stored values are loaded last, into
// controls that are complete.
TfrmSettings::TfrmSettings(AppContext &context, const QString &executablePath, QWidget *parent)
    : QDialog(parent),
      m_context(context),
      m_executablePath(executablePath)
{
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(TranslateText(QStringLiteral("Settings")));
    setWindowFlag(Qt::Tool);
    setModal(true);

    dxNavBar1 = new QListWidget(this);
    dxNavBar1->setObjectName(QStringLiteral("dxNavBar1"));
    dxNavBar1->setFixedWidth(140);
    pageControl = new QStackedWidget(this);
    pageControl->setObjectName(QStringLiteral("pageControl"));
    // The order must match the enum Page, since showPage uses its value as the row and the row is
    // the index in pageControl. Application, for example, is 5 and so must stay the sixth entry. A
    // page added here needs its enumerator at the same place.
    const std::pair<const char *, QWidget *> pages[] = {
        {"Personalization", buildPersonalization()},
        {"Clipboard", buildClipboard()},
        {"Data Folders", buildDataFolders()},
        {"Translations", buildTranslations()},
        {"Email/Facebook", buildEmailFacebook()},
        {"Application", buildApplication()},
        {"Sources", buildSources()},
        {"Integrity", buildIntegrity()},
    };
    for (const auto &[caption, page] : pages) {
        dxNavBar1->addItem(TranslateText(QString::fromLatin1(caption)));
        pageControl->addWidget(page);
    }
    connect(dxNavBar1, &QListWidget::currentRowChanged, pageControl, &QStackedWidget::setCurrentIndex);

    auto *buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(TranslateText(QStringLiteral("OK")), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = buttons->addButton(TranslateText(QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // OK is not wired to accept(): btnOKClick decides whether the dialog may close. Cancel can
    // reject directly because the bindings write to the document in btnOKClick and not while the
    // user edits.
    connect(btnOK, &QPushButton::clicked, this, &TfrmSettings::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *body = new QHBoxLayout;
    body->addWidget(dxNavBar1);
    body->addWidget(pageControl, 1);
    auto *column = new QVBoxLayout(this);
    column->addLayout(body, 1);
    column->addWidget(buttons);

    connectRules();
    bindInSaveOrder();
    // The rows of these controls are data, such as folder paths, extensions and date patterns, and
    // not captions. The mark is set before TranslateForm gets the dialog for the first time.
    for (QWidget *data : std::initializer_list<QWidget *>{cbLangs, lbFolders, cbHK1, cbHK2, cbHK3, cbDateFormat,
                                                          cbTimeFormat, clbExtensions, clbFolders})
        data->setProperty("keepsItsEntries", true);
    TranslateForm(*this);
    // m_languages exists by now because buildTranslations created it. The dialog stays open and is
    // translated in place.
    connect(m_languages, &LanguageChoice::languageChosen, this, [this] { TranslateForm(*this); });
    FormShow();
}

TfrmSettings::~TfrmSettings() = default;

// Only the navigation list is set; its currentRowChanged signal then switches pageControl, so the
// two cannot show different pages.
void TfrmSettings::showPage(Page page)
{
    dxNavBar1->setCurrentRow(page);
}

// Loads and saves run in the order of these calls. Where two steps touch the same control or key,
// the later one wins.
void TfrmSettings::bind(std::function<void()> load, std::function<void()> save)
{
    m_bindings.push_back({std::move(load), std::move(save)});
}

void TfrmSettings::bind(QCheckBox *box, const BoolSetting &setting)
{
    // The lambdas are kept in m_bindings after this call ends. They hold copies of the pointer and
    // the setting but refer to the document itself, so they work on its current content; the
    // context must outlive the dialog.
    SettingsDocument &document = m_context.settings;
    bind([=, &document] { box->setChecked(setting.read(document)); },
         [=, &document] { setting.write(document, box->isChecked()); });
}

void TfrmSettings::bind(QSpinBox *box, const IntegerSetting &setting)
{
    SettingsDocument &document = m_context.settings;
    bind(
        [=, &document] {
            // Clamped as a 64-bit number before the cast, so a huge stored value cannot wrap into
            // the range. With a range of 1 to 25, a stored 0 shows as 1 and 4294967297 shows as
            // 25, where a plain cast would give 1. The next OK stores the clamped value.
            box->setValue(int(std::clamp<qint64>(setting.read(document), box->minimum(), box->maximum())));
        },
        [=, &document] { setting.write(document, box->value()); });
}

void TfrmSettings::bind(QComboBox *box, const ChoiceSetting &setting)
{
    SettingsDocument &document = m_context.settings;
    bind(
        [=, &document] {
            // An index outside the entries selects nothing instead of a wrong entry: with three
            // entries, 2 selects the last and 3 gives -1. Saving turns -1 into 0, so a box without
            // a selection is stored as its first entry.
            const qint64 index = setting.read(document);
            box->setCurrentIndex(index >= 0 && index < box->count() ? int(index) : -1);
        },
        [=, &document] { setting.write(document, std::max(box->currentIndex(), 0)); });
}

void TfrmSettings::bind(QLineEdit *field, const TextSetting &setting)
{
    SettingsDocument &document = m_context.settings;
    bind([=, &document] { field->setText(setting.read(document)); },
         [=, &document] { setting.write(document, field->text()); });
}

// The order in which OK writes the keys; a new document holds them in this order.
void TfrmSettings::bindInSaveOrder()
{
    using namespace Preferences;
    SettingsDocument &document = m_context.settings;
    SecretStore &secrets = m_context.ports.secrets();
    bind(txtName, EmailName);
    bind(txtEmail, EmailAddress);
    // The password goes through ReadSecret and WriteSecret with the secret store, not through a
    // plain text binding, so that it can be kept outside the settings document.
    bind([=, &document, &secrets] { txtPassword->setText(ReadSecret(document, MailPassword, secrets)); },
         [=, &document, &secrets] { WriteSecret(document, MailPassword, txtPassword->text(), secrets); });
    bind(cbSSL, EmailSSL);
    bind(txtServer, EmailServer);
    bind(sePort, EmailPort);
    // Date and time formats are stored as the pattern text and not as an index, so their entries
    // can be reordered without changing what a stored setting means.
    bind([=, &document] { cbDateFormat->setCurrentText(DateFormat.read(document)); },
         [=, &document] { DateFormat.write(document, cbDateFormat->currentText()); });
    bind([=, &document] { cbTimeFormat->setCurrentText(TimeFormat.read(document)); },
         [=, &document] { TimeFormat.write(document, cbTimeFormat->currentText()); });
    bind(cbClipboard, ClipboardAsSource);
    bind(cbShell, ShellAsSource);
    // Stored empty, the list is the built-in one, all checked, whatever SelectedExtensions says.
    bind(
        [=, &document] {
            const QStringList stored = ExtensionsList.read(document);
            if (stored.isEmpty())
                loadCheckList(clbExtensions, BuiltInExtensions(), BuiltInExtensions());
            else
                loadCheckList(clbExtensions, stored, SelectedExtensions.read(document));
        },
        [=, &document] {
            SelectedExtensions.write(document, checkedEntries(clbExtensions));
            ExtensionsList.write(document, allEntries(clbExtensions));
        });
    bind([=, &document] { loadCheckList(clbFolders, FoldersList.read(document), SelectedFolders.read(document)); },
         [=, &document] {
             SelectedFolders.write(document, checkedEntries(clbFolders));
             FoldersList.write(document, allEntries(clbFolders));
         });
    bind([=] { loadHotKey(); }, [=, &document] { HotKey.write(document, chosenHotKey()); });
    bind(cbLastUsed, LastUsed);
    bind(cbMostUsed, MostUsed);
    bind(cbFavorites, Favorites);
    bind(seLastUsedCount, LastUsedCount);
    bind(seMostUsedCount, MostUsedCount);
    bind(cbZip, ZipFolder);
    bind(cbShowSideBar, ShowSidebar);
    bind(cbText, CopyText);
    bind(cbEmails, CopyEmails);
    bind(cbURLs, CopyURLs);
    bind(cbHTML, CopyHTML);
    bind(cbRTF, CopyRTF);
    bind(cbGraphics, CopyGraphics);
    bind(cbFiles, CopyFiles);
    bind(cbFolders, CopyFolders);
    bind(seFileSize, FileSize);
    bind(seFolderSize, FolderSize);
    bind(cbHTMLStore, HTMLStore);
    bind(cbGraphicsStore, GraphicsStore);
    bind(cbCheckVersion, CheckVersionStartup);
    bind(cbPlaySound, PlaySound);
    bind(cbDCOptions, DoubleClickOption);
    bind(cbLayout, Layout);
    bind(seLimitItems, LimitItems);
    bind(seLimitKB, LimitKB);
    bind(seOlderThanDays, OlderThanDays);
    bind(seFileVersions, FileVersionsToKeep);
    bind(cbAero, Aero);
    bind(cbStartMinimize, StartMinimize);
    bind(cbWizard, StartWizard);
    bind(cbTaskbarEntry, ShowTaskbarEntry);
    bind(cbShowProgressPopup, ShowProgressPopup);
    bind(cbConfirmDelete, ConfirmDelete);
    bind(seSidebarTransparency, SidebarTransparency);
    bind(cbShowIconsInSidebar, SidebarShowIcons);
    bind(cbConfirmExit, ConfirmExit);
    bind(txtYourName, UserName);
    bind(cbMinimizeX, MinimizeX);
    bind(seClippedTextSize, ClippedTextSize);
    bind([=, &document] { mApps->setPlainText(AppsNotToStore.read(document).join(u'\n')); },
         [=, &document] {
             // Empty lines are dropped, as a null QString compares equal to an empty one: "a", an
             // empty line, "b" and a final line break are stored as the two entries "a" and "b".
             QStringList lines = mApps->toPlainText().split(u'\n');
             lines.removeAll(QString());
             AppsNotToStore.write(document, lines);
         });
    bind(seWarnLimit, WarnLimit);
    bind([=] { loadWorkingFolders(); }, [=, &document] { WorkingFolders.write(document, allEntries(lbFolders)); });
}

// Runs the bindings first, then the steps that build on them: the zip state is taken from the
// loaded box, and loadSoundFile may overrule the loaded cbPlaySound.
void TfrmSettings::FormShow()
{
    ChangedWorkingFolder = false;
    for (const Binding &binding : m_bindings)
        binding.load();
    // Cleared after the bindings have loaded, so that filling the controls cannot leave it set as
    // if the user had changed the key.
    ChangeHotKey = false;
    // The stored key was registered last: the port knows whether another program holds it.
    showHotKeyNotes(m_context.ports.hotKey().isTaken());
    // The state btnOKClick compares the box with to see whether the side files need converting.
    CurrentlyZipped = cbZip->isChecked();

    const QString expiry = Preferences::AccessTokenExpiration.read(m_context.settings);
    cxLabel2->setText(TranslateText(QStringLiteral("Facebook's access token expiration date:")) + u' '
                      + (expiry.isEmpty() ? TranslateText(QStringLiteral("N/A")) : expiry));
    lblSecretStorage->setText(m_context.ports.secrets().isAvailable()
                                  ? TranslateText(QStringLiteral("The password is kept in the desktop's keyring."))
                                  : TranslateText(QStringLiteral("No keyring answers: the password is kept in the "
                                                                 "settings file.")));
    loadSoundFile();
    m_languages->fill();
    // The start-up box has no binding: its state is read from the autostart entry for this
    // executable, and RunKeyEntry writes it back.
    cbStartup->setChecked(XdgAutostart().isSet(m_executablePath));
    showPage(Personalization);
}

// Entries decide which rows exist, checked only which of them are ticked. With entries .doc and
// .txt and checked .txt and .pdf, .doc is unticked, .txt is ticked and .pdf gets no row, so the
// next OK drops it from the selection. The comparison is case-sensitive.
void TfrmSettings::loadCheckList(QListWidget *list, const QStringList &entries, const QStringList &checked)
{
    list->clear();
    for (const QString &entry : entries) {
        auto *item = new QListWidgetItem(entry, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checked.contains(entry) ? Qt::Checked : Qt::Unchecked);
    }
    list->sortItems();
}

void TfrmSettings::loadHotKey()
{
    const QStringList parts = HotKeyText::split(Preferences::HotKey.read(m_context.settings));
    QComboBox *boxes[] = {cbHK1, cbHK2, cbHK3};
    for (int i = 0; i < 3; ++i) {
        // Loading is not a change by the user, so whatever listens to the box must not hear of it.
        // A part that matches no entry gives -1 and leaves the box without a selection.
        const QSignalBlocker quiet(boxes[i]);
        boxes[i]->setCurrentIndex(boxes[i]->findText(parts[i], Qt::MatchExactly));
    }
}

void TfrmSettings::loadWorkingFolders()
{
    const QString local = m_context.folders.localDataFolder();
    QStringList folders = Preferences::WorkingFolders.read(m_context.settings, {local});
    // Row 0 is reserved for the local data folder, whatever was stored there. The empty list is
    // filled first because folders[0] needs an element: a stored "/a", "/b" becomes the local
    // folder and "/b".
    if (folders.isEmpty())
        folders << local;
    folders[0] = local;
    lbFolders->clear();
    lbFolders->addItems(folders);
    lbFolders->setCurrentRow(0);
    QString current;
    try {
        current = ResolveWorkingFolder(m_context.folders);
    } catch (const StorageError &) {
        // The dialog must open even when the working folder cannot be resolved, so the configured
        // path is shown instead.
        current = m_context.folders.working;
    }
    txtCurrentFolder->setText(current);
}

void TfrmSettings::loadSoundFile()
{
    const QString name = Preferences::SoundFile.read(m_context.settings);
    beSoundFile->setText(name);
    // The name is appended directly to the settings folder, whose path must therefore end in a
    // separator. Without a usable file the box is unticked and the field cleared, but the document
    // changes only with OK.
    if (name.trimmed().isEmpty() || !QFileInfo(m_context.folders.settings + name).isFile()) {
        cbPlaySound->setChecked(false);
        beSoundFile->clear();
    }
    updatePlayButton();
}

void TfrmSettings::btnOKClick()
{
    // Asked before anything is written: when the user declines the hot key, the document is
    // untouched and the dialog shows the box to correct.
    if (!hotKeyConfirmed()) {
        showPage(Application);
        cbHK3->setFocus();
        return;
    }
    bool failed = false;
    {
        const BusyCursor busy;
        try {
            // A StorageError ends the loop. Values saved before it stay in the document, later
            // bindings and the sound file are skipped, and the start-up entry and saveSettings
            // still follow.
            for (const Binding &binding : m_bindings)
                binding.save();
            // Must follow the bindings, because without a sound file it overwrites the PlaySound
            // value that the cbPlaySound binding has just saved.
            keepSoundFile();
        } catch (const StorageError &error) {
            m_context.ports.dialogs().showError(error.message());
            failed = true;
        }
        RunKeyEntry();
        m_context.saveSettings();
    }
    if (cbZip->isChecked() != CurrentlyZipped)
        RezipWorkingFolder(m_context, *this);
    // Read from the box again, since a refused conversion resets it. If the dialog stays open
    // after a failure, the next OK then does not ask about the same change twice.
    CurrentlyZipped = cbZip->isChecked();
    if (!failed)
        accept();
}

void TfrmSettings::keepSoundFile()
{
    const QString name = KeepChosenSoundFile(m_context.folders.settings, beSoundFile->text());
    Preferences::SoundFile.write(m_context.settings, name);
    if (name.isEmpty())
        Preferences::PlaySound.write(m_context.settings, false);
}

// Adds the start-up entry when the box is checked, removes it otherwise, on every OK.
void TfrmSettings::RunKeyEntry()
{
    XdgAutostart autostart;
    QString error;
    if (cbStartup->isChecked())
        autostart.add(m_executablePath, &error);
    else
        autostart.remove(&error); // no entry to remove is no error
    // One check serves both branches, since add and remove report through the same string and
    // leave it empty on success.
    if (!error.isEmpty())
        m_context.ports.dialogs().showError(TranslateText(QStringLiteral("Failed.")) + QStringLiteral("\r\n") + error);
}

void TfrmSettings::PlaySoundFile()
{
    const QString text = beSoundFile->text();
    // A text with a slash is taken as a full path, a bare name as a file in the settings folder.
    // So "ding.wav" is looked up there, while "/tmp/ding.wav" is played from where it is.
    const QString path = text.contains(u'/') ? text : m_context.folders.settings + text;
    m_context.ports.sound().playToEnd(path);
}
