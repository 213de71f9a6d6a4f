// What the controls do while the dialog is open.
#include "TfrmSettings.h"

#include "core/AppContext.h"
#include "core/GlobalHotKey.h"
#include "core/HotKeyText.h"
#include "core/SettingKeys.h"
#include "core/Texts.h"
#include "platform/Dialogs.h"
#include "platform/HotKeyPort.h"
#include "platform/linux/DesktopLauncher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>

namespace {

// The whole text is compared without regard to case: ".TXT" finds ".txt", but a folder is found
// only when it carries the same trailing slash as the entry, which addWatchedFolder() sees to.
bool listHolds(const QListWidget *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void addChecked(QListWidget *list, const QString &text)
{
    // Passing the list to the constructor inserts the item and gives the list ownership, so
    // nothing here has to delete it.
    auto *item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // The check box is drawn only once a check state is set; the flag above lets the user change
    // it.
    item->setCheckState(Qt::Checked);
    list->sortItems();
}

} // namespace

// Call this before stored values are put into the controls: the loop at the end leaves its four
// boxes unchecked, whatever they held.
void TfrmSettings::connectRules()
{
    connect(cbPlaySound, &QCheckBox::toggled, beSoundFile, &QWidget::setEnabled);
    connect(cbPlaySound, &QCheckBox::toggled, btnChooseSound, &QWidget::setEnabled);
    connect(btnChooseSound, &QToolButton::clicked, this, [this] {
        const QString path =
            QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("MP3 (*.mp3);;WAV (*.wav)"));
        if (!path.isEmpty())
            chooseSoundFile(path);
    });
    connect(btnPlaySound, &QToolButton::clicked, this, &TfrmSettings::PlaySoundFile);
    connect(cbFiles, &QCheckBox::toggled, seFileSize, &QWidget::setEnabled);
    connect(cbFolders, &QCheckBox::toggled, seFolderSize, &QWidget::setEnabled);
    // Each toggle replaces the port, even one typed by hand: 2525 becomes 465 when SSL goes on. A
    // stored port therefore has to be set after cbSSL.
    connect(cbSSL, &QCheckBox::toggled, this, [this](bool on) { sePort->setValue(on ? 465 : 25); });
    // currentIndexChanged also fires for changes made by code, so filling or setting these boxes
    // runs the rule too.
    for (QComboBox *box : {cbHK1, cbHK2, cbHK3})
        connect(box, &QComboBox::currentIndexChanged, this, [this, box] { hotKeyBoxChanged(box); });
    connect(btnAddApp, &QToolButton::clicked, this, &TfrmSettings::chooseApplication);
    connect(cbShell, &QCheckBox::toggled, gbExtensions, &QWidget::setEnabled);
    connect(cbShell, &QCheckBox::toggled, gbFolders, &QWidget::setEnabled);
    connect(beNewExtension, &QLineEdit::textChanged, this,
            [this](const QString &text) { btnAddExtension->setEnabled(!text.isEmpty()); });
    connect(btnAddExtension, &QToolButton::clicked, this, [this] { addExtension(beNewExtension->text()); });
    beNewExtension->installEventFilter(this);
    connect(lblCreateShortcut, &QLabel::linkActivated, this, &TfrmSettings::CreateDesktopShortcut);

    // The states the rules give before the first change.
    for (QCheckBox *box : {cbPlaySound, cbFiles, cbFolders, cbShell}) {
        // toggled is emitted only on a real change. Going to true and then to false emits
        // toggled(false) from either starting state, so the dependent controls are sure to be
        // disabled.
        box->setChecked(true);
        box->setChecked(false);
    }
    btnAddExtension->setEnabled(false);
}

// Enter in the extension field adds the extension; passed on, it would press OK.
bool TfrmSettings::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == beNewExtension && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            addExtension(beNewExtension->text());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Settles conflicts between the three boxes, then tries the result with the system. When both
// modifiers are equal it is cbHK2 that gives way, whichever of the two was changed: Ctrl + Ctrl +
// K becomes Ctrl + K.
void TfrmSettings::hotKeyBoxChanged(QComboBox *changed)
{
    ChangeHotKey = true;
    {
        // The corrections below would emit currentIndexChanged and enter this method again. The
        // blockers last until the inner scope closes, so one change by the user leads to one
        // registration attempt.
        const QSignalBlocker quiet1(cbHK2), quiet3(cbHK3);
        if (changed != cbHK3 && !cbHK1->currentText().isEmpty() && cbHK1->currentText() == cbHK2->currentText())
            cbHK2->setCurrentIndex(0);
        // A key needs at least one modifier.
        if (cbHK1->currentText().isEmpty() && cbHK2->currentText().isEmpty())
            cbHK3->setCurrentIndex(-1);
    }
    // An incomplete choice parses to nothing; the && then skips the registration, and the "taken"
    // note stays hidden.
    const std::optional<HotKeyCombination> keys = ParseHotKey(chosenHotKey());
    // Trying it takes it; whatever the dialog ends with is registered again afterwards.
    showHotKeyNotes(keys && !m_context.ports.hotKey().registerHotKey(*keys));
}

// Reads the boxes as they are now; the trial, the notes and the confirmation all use this text, so
// they judge the same combination.
QString TfrmSettings::chosenHotKey() const
{
    return HotKeyText::join(cbHK1->currentText(), cbHK2->currentText(), cbHK3->currentText());
}

namespace {

QString typesCharacterWarning(const QString &hotKey)
{
    // The key is filled in after translation, so a translated text has to keep the %1.
    return TranslateText(QStringLiteral("%1 takes that character away from every program: while Stow.it runs, it "
                                        "cannot be typed anywhere."))
        .arg(HotKeyText::readable(hotKey));
}

} // namespace

// Whether the key is taken is known only from the registration attempt, so the caller passes it
// in; whether it types a character is worked out from the boxes.
void TfrmSettings::showHotKeyNotes(bool taken)
{
    lblHotKeyTaken->setVisible(taken);
    const QString chosen = chosenHotKey();
    const std::optional<HotKeyCombination> keys = ParseHotKey(chosen);
    lblHotKeyTypesCharacter->setVisible(keys && TypesACharacter(*keys));
    lblHotKeyTypesCharacter->setText(typesCharacterWarning(chosen));
}

// True means the hot key may be kept. The question is asked only for a valid key that types a
// character and differs from the stored one, so this has to run before the new key is written to
// the settings; afterwards both would be equal and nobody would be asked.
bool TfrmSettings::hotKeyConfirmed()
{
    const QString chosen = chosenHotKey();
    const std::optional<HotKeyCombination> keys = ParseHotKey(chosen);
    if (!keys || !TypesACharacter(*keys) || chosen == Preferences::HotKey.read(m_context.settings))
        return true;
    const QString question = typesCharacterWarning(chosen) + QStringLiteral("\r\n\r\n")
                             + TranslateText(QStringLiteral("Keep this hot key?"));
    return m_context.ports.dialogs().askYesNo(question) == Dialogs::Answer::Yes;
}

void TfrmSettings::updatePlayButton()
{
    const QString text = beSoundFile->text();
    // A bare name such as "ding.mp3" is looked up in the settings folder. The two are joined
    // without a separator, so the folder text has to end with a slash.
    const QString path = text.contains(u'/') ? text : m_context.folders.settings + text;
    btnPlaySound->setEnabled(!text.trimmed().isEmpty() && QFileInfo(path).isFile());
}

void TfrmSettings::chooseSoundFile(const QString &path)
{
    beSoundFile->setText(path);
    updatePlayButton();
}

void TfrmSettings::addExtension(const QString &text)
{
    if (text.isEmpty())
        return;
    // Brought to one form before the duplicate check: "TXT", ".Txt" and "txt" all become ".txt".
    const QString extension = (text.startsWith(u'.') ? text : u'.' + text).toLower();
    if (listHolds(clbExtensions, extension))
        return;
    // The field is cleared only after an addition; a duplicate returns earlier and leaves the
    // typed text in place.
    addChecked(clbExtensions, extension);
    beNewExtension->clear();
}

// Returns false, with the list unchanged, for one of the program's own folders, a folder already
// listed or a path that is no existing directory. The slash is added first because both
// comparisons work on text: "/data/in" is checked and stored as "/data/in/".
bool TfrmSettings::addWatchedFolder(const QString &folder)
{
    const QString path = folder.endsWith(u'/') ? folder : folder + u'/';
    const ::DataFolders &own = m_context.folders;
    if (path == own.working || path == own.settings || path == own.versions || path == own.temp)
        return false;
    if (listHolds(clbFolders, path) || !QFileInfo(path).isDir())
        return false;
    addChecked(clbFolders, path);
    return true;
}

void TfrmSettings::chooseFolderToWatch()
{
    const QString folder = QFileDialog::getExistingDirectory(this);
    // A cancelled dialog gives an empty string. A refused folder is dropped without a message, as
    // the result is not looked at.
    if (!folder.isEmpty())
        addWatchedFolder(folder);
}

void TfrmSettings::addApplication(const QString &executable)
{
    // Only the file name is kept: "/usr/bin/gedit" adds the line "gedit". A path ending in a slash
    // has no file name and adds nothing.
    const QString name = QFileInfo(executable).fileName();
    if (!name.isEmpty())
        mApps->appendPlainText(name);
}

void TfrmSettings::chooseApplication()
{
    const QString path = QFileDialog::getOpenFileName(this, QString(), QStringLiteral("/usr/bin"));
    if (!path.isEmpty())
        addApplication(path);
}

// Nothing is shown either way; an existing launcher stays as it is.
void TfrmSettings::CreateDesktopShortcut()
{
    DesktopLauncher::create(m_executablePath, DesktopLauncher::desktopFolder());
}
