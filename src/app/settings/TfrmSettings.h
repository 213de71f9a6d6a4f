#pragma once

#include "core/Preferences.h"

#include <QDialog>

#include <functional>
#include <vector>

class AppContext;
class LanguageChoice;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;

// The settings dialog: eight pages over the settings document. It loads its controls on every
// opening and writes them back on OK; Cancel writes nothing. Controls carry the names the
// program's documentation uses, as their objectName too.
class TfrmSettings : public QDialog
{
    Q_OBJECT
public:
    enum Page { Personalization, Clipboard, DataFolders, Translations, EmailFacebook, Application, Sources, Integrity };

    // executablePath: the running program, for the start-up entry and the desktop launcher.
    TfrmSettings(AppContext &context, const QString &executablePath, QWidget *parent = nullptr);
    ~TfrmSettings() override;

    void showPage(Page page);

    // The dialog's state besides its controls.
    bool CurrentlyZipped = false;
    bool ChangedWorkingFolder = false;
    bool ChangeHotKey = false;

    // Control rules that tests and the buttons share.
    void addExtension(const QString &text);
    // False when the folder is refused (the program's own folders, a missing folder, a copy).
    bool addWatchedFolder(const QString &folder);
    void addApplication(const QString &executable);
    void chooseSoundFile(const QString &path);
    // OK; the dialog stays open when a step failed.
    void btnOKClick();

    QListWidget *dxNavBar1 = nullptr;
    QStackedWidget *pageControl = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    // Personalization
    QCheckBox *cbPlaySound = nullptr;
    QLineEdit *beSoundFile = nullptr;
    QToolButton *btnChooseSound = nullptr;
    QToolButton *btnPlaySound = nullptr;
    QComboBox *cbDCOptions = nullptr;
    QSpinBox *seLimitItems = nullptr;
    QSpinBox *seLimitKB = nullptr;
    QSpinBox *seOlderThanDays = nullptr;
    QSpinBox *seFileVersions = nullptr;
    QCheckBox *cbAero = nullptr;
    QLineEdit *txtYourName = nullptr;
    QComboBox *cbLayout = nullptr;

    // Clipboard
    QCheckBox *cbText = nullptr;
    QCheckBox *cbGraphics = nullptr;
    QComboBox *cbGraphicsStore = nullptr;
    QCheckBox *cbFiles = nullptr;
    QSpinBox *seFileSize = nullptr;
    QCheckBox *cbFolders = nullptr;
    QSpinBox *seFolderSize = nullptr;
    QCheckBox *cbEmails = nullptr;
    QCheckBox *cbURLs = nullptr;
    QSpinBox *seClippedTextSize = nullptr;
    QCheckBox *cbHTML = nullptr;
    QComboBox *cbHTMLStore = nullptr;
    QCheckBox *cbRTF = nullptr;
    QSpinBox *seWarnLimit = nullptr;
    QPlainTextEdit *mApps = nullptr;
    QToolButton *btnAddApp = nullptr;

    // Data Folders
    QListWidget *lbFolders = nullptr;
    QLineEdit *txtCurrentFolder = nullptr;
    QCheckBox *cbZip = nullptr;

    // Translations
    QComboBox *cbLangs = nullptr;
    QLabel *cxLabel7 = nullptr; // the language box's note

    // Email/Facebook
    QLineEdit *txtName = nullptr;
    QLineEdit *txtEmail = nullptr;
    QLineEdit *txtPassword = nullptr;
    QLineEdit *txtServer = nullptr;
    QSpinBox *sePort = nullptr;
    QCheckBox *cbSSL = nullptr;
    QLabel *cxLabel2 = nullptr;
    QLabel *lblSecretStorage = nullptr;
    QPushButton *btnSSL = nullptr;

    // Application
    QComboBox *cbHK1 = nullptr;
    QComboBox *cbHK2 = nullptr;
    QComboBox *cbHK3 = nullptr;
    QLabel *lblHotKeyTaken = nullptr;
    QLabel *lblHotKeyTypesCharacter = nullptr;
    QCheckBox *cbLastUsed = nullptr;
    QSpinBox *seLastUsedCount = nullptr;
    QCheckBox *cbMostUsed = nullptr;
    QSpinBox *seMostUsedCount = nullptr;
    QCheckBox *cbFavorites = nullptr;
    QCheckBox *cbStartup = nullptr;
    QCheckBox *cbShowSideBar = nullptr;
    QComboBox *cbDateFormat = nullptr;
    QComboBox *cbTimeFormat = nullptr;
    QCheckBox *cbWizard = nullptr;
    QCheckBox *cbStartMinimize = nullptr;
    QCheckBox *cbConfirmExit = nullptr;
    QCheckBox *cbMinimizeX = nullptr;
    QSpinBox *seSidebarTransparency = nullptr;
    QCheckBox *cbShowIconsInSidebar = nullptr;
    QLabel *lblCreateShortcut = nullptr;
    QCheckBox *cbTaskbarEntry = nullptr;
    QCheckBox *cbShowProgressPopup = nullptr;
    QCheckBox *cbConfirmDelete = nullptr;

    // Sources
    QCheckBox *cbClipboard = nullptr;
    QCheckBox *cbShell = nullptr;
    QGroupBox *gbExtensions = nullptr;
    QLineEdit *beNewExtension = nullptr;
    QToolButton *btnAddExtension = nullptr;
    QListWidget *clbExtensions = nullptr;
    QGroupBox *gbFolders = nullptr;
    QListWidget *clbFolders = nullptr;

    // Integrity
    QPushButton *btnCheckVersion = nullptr;
    QLineEdit *txtVersionNote = nullptr;
    QCheckBox *cbCheckVersion = nullptr;
    QPushButton *btnCheckData = nullptr;
    QPlainTextEdit *mLog = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One key of the document and its control: how it is loaded and written back.
    struct Binding
    {
        std::function<void()> load;
        std::function<void()> save;
    };

    QWidget *buildPersonalization();
    QWidget *buildClipboard();
    QWidget *buildDataFolders();
    QWidget *buildTranslations();
    QWidget *buildEmailFacebook();
    QWidget *buildApplication();
    QWidget *buildSources();
    QWidget *buildIntegrity();
    void connectRules();
    void bindInSaveOrder();
    void bind(QCheckBox *box, const BoolSetting &setting);
    void bind(QSpinBox *box, const IntegerSetting &setting);
    void bind(QComboBox *box, const ChoiceSetting &setting);
    void bind(QLineEdit *field, const TextSetting &setting);
    void bind(std::function<void()> load, std::function<void()> save);

    void FormShow();
    void loadHotKey();
    void loadCheckList(QListWidget *list, const QStringList &entries, const QStringList &checked);
    void loadWorkingFolders();
    void loadSoundFile();
    // What a change of the three hot-key boxes implies; the note when another program holds it.
    void hotKeyBoxChanged(QComboBox *changed);
    // The hot key as the three boxes name it, in the stored form.
    QString chosenHotKey() const;
    // The notes under the boxes: another program holds the key; it takes a character from
    // every program.
    void showHotKeyNotes(bool taken);
    // A new combination that takes a character from every program is kept only when the user
    // says so.
    bool hotKeyConfirmed();
    void updatePlayButton();
    void PlaySoundFile();
    void keepSoundFile();
    void RunKeyEntry();
    void CreateDesktopShortcut();
    void chooseFolderToWatch();
    void chooseApplication();

    AppContext &m_context;
    LanguageChoice *m_languages = nullptr;
    const QString m_executablePath;
    std::vector<Binding> m_bindings;
};
