// The eight pages: each control with its caption, range and hint.
#include "TfrmSettings.h"
#include "core/HotKeyText.h"
#include "storage/Texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Spin boxes whose 0 means no limit take up to this.
constexpr int kUnlimited = 999999999;

QString tr(const char *text)
{
    return TranslateText(QString::fromUtf8(text));
}

template<typename Control>
Control *named(Control *control, const char *name, const char *hint)
{
    control->setObjectName(QString::fromLatin1(name));
    if (hint)
        control->setToolTip(tr(hint));
    return control;
}

QCheckBox *check(const char *name, const char *caption, const char *hint = nullptr)
{
    return named(new QCheckBox(tr(caption)), name, hint);
}

QSpinBox *spin(const char *name, int minimum, int maximum, const char *hint = nullptr)
{
    auto *box = named(new QSpinBox, name, hint);
    box->setRange(minimum, maximum);
    return box;
}

QComboBox *choice(const char *name, const QStringList &entries, const char *hint = nullptr)
{
    auto *box = named(new QComboBox, name, hint);
    for (const QString &entry : entries)
        box->addItem(TranslateText(entry));
    return box;
}

QLineEdit *field(const char *name, const char *hint = nullptr)
{
    return named(new QLineEdit, name, hint);
}

QToolButton *toolButton(const char *name, const QString &text, const char *hint)
{
    auto *button = named(new QToolButton, name, hint);
    button->setText(text);
    return button;
}

QLabel *note(const char *text)
{
    auto *label = new QLabel(tr(text));
    label->setWordWrap(true);
    return label;
}

// A row of widgets, stretched at its end.
QWidget *row(std::initializer_list<QWidget *> widgets)
{
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    layout->addStretch(1);
    return line;
}

QWidget *scrolled(QWidget *content, const char *name)
{
    auto *area = new QScrollArea;
    area->setObjectName(QString::fromLatin1(name));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    return area;
}

} // namespace

QWidget *TfrmSettings::buildPersonalization()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    cbPlaySound = check("cbPlaySound", "When an action occurs, please play the following sound file:",
                        "Play this sound whenever an item is kept");
    beSoundFile = field("beSoundFile", "An MP3 or WAV file; it is copied into the settings folder");
    beSoundFile->setReadOnly(true);
    btnChooseSound = toolButton("btnChooseSound", QStringLiteral("..."), "Choose the sound file");
    btnPlaySound = toolButton("btnPlaySound", QStringLiteral("▶"), "Play the sound file");
    form->addRow(cbPlaySound);
    form->addRow(row({beSoundFile, btnChooseSound, btnPlaySound}));
    cbDCOptions = choice("cbDCOptions", {QStringLiteral("Copy to clipboard"), QStringLiteral("Open/Edit content")},
                         "What a double click on an item does");
    form->addRow(tr("When I doubleclick an item, please: "), cbDCOptions);

    auto *limits = new QGroupBox(tr("Limits"));
    auto *limitsForm = new QFormLayout(limits);
    seLimitItems = spin("seLimitItems", 0, kUnlimited, "Most items kept; 0 means no limit");
    seLimitKB = spin("seLimitKB", 0, kUnlimited, "Most total size of the items in KB; 0 means no limit");
    limitsForm->addRow(tr("Items"), seLimitItems);
    limitsForm->addRow(tr("KB"), seLimitKB);
    limitsForm->addRow(note("When the limit is reached, oldest items that are not protected will be deleted. KB "
                            "limit is approximate."));
    limitsForm->addRow(note("0 means unlimit"));
    form->addRow(limits);
    seOlderThanDays = spin("seOlderThanDays", 0, kUnlimited, "Items older than this are deleted at start; 0 never");
    form->addRow(tr("Delete items older than:"), row({seOlderThanDays, note("days"), note("0 means unlimit")}));
    seFileVersions = spin("seFileVersions", 1, 50, "Versions kept of each watched file");
    form->addRow(tr("Versions to keep:"), seFileVersions);
    cbAero = check("cbAero", "Aero effect", "The glass effect of the main window");
    form->addRow(cbAero);
    txtYourName = field("txtYourName", "Your name, at most 25 characters");
    txtYourName->setMaxLength(25);
    form->addRow(tr("My name is:"), txtYourName);
    cbLayout = choice("cbLayout", {QStringLiteral("Horizontal Layout"), QStringLiteral("Vertical Layout")},
                      "The item list beside or above the preview");
    form->addRow(cbLayout);
    return scrolled(page, "tsPersonalization");
}

QWidget *TfrmSettings::buildClipboard()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    auto *keep = new QGroupBox(tr("Stow.it should keep:"));
    auto *form = new QFormLayout(keep);
    cbText = check("cbText", "Text", "Keep plain text");
    form->addRow(cbText);
    cbGraphics = check("cbGraphics", "Graphics", "Keep pictures");
    cbGraphicsStore = choice("cbGraphicsStore", {QStringLiteral("Ask"), QStringLiteral("Image"), QStringLiteral("File")},
                             "How a picture goes back to the clipboard");
    form->addRow(row({cbGraphics, note("Store:"), cbGraphicsStore}));
    cbFiles = check("cbFiles", "Files", "Keep copied files");
    seFileSize = spin("seFileSize", 0, kUnlimited, "Keep a file only when smaller than this; 0 means no limit");
    form->addRow(row({cbFiles, note("Only when size <"), seFileSize, note("KB")}));
    cbFolders = check("cbFolders", "Folders", "Keep copied folders");
    seFolderSize = spin("seFolderSize", 0, kUnlimited, "Keep a folder only when smaller than this; 0 means no limit");
    form->addRow(row({cbFolders, note("Only when size <"), seFolderSize, note("KB")}));
    cbEmails = check("cbEmails", "Emails", "Keep e-mail addresses");
    form->addRow(cbEmails);
    cbURLs = check("cbURLs", "URLs", "Keep web addresses");
    form->addRow(cbURLs);
    seClippedTextSize = spin("seClippedTextSize", 6, 76, "Font size of the text preview");
    form->addRow(tr("Clipped text size:"), row({seClippedTextSize, note("px")}));
    cbHTML = check("cbHTML", "HTML", "Keep web pages");
    cbHTMLStore = choice("cbHTMLStore", {QStringLiteral("HTML"), QStringLiteral("TEXT"), QStringLiteral("Both")},
                         "Keep the page, its text or both");
    form->addRow(row({cbHTML, note("Keep:"), cbHTMLStore}));
    cbRTF = check("cbRTF", "RTF", "Keep rich text");
    form->addRow(cbRTF);
    seWarnLimit = spin("seWarnLimit", 0, kUnlimited, "With no size limit, ask before keeping anything larger");
    form->addRow(tr("If no limits were set, Warn if files/folders are larger than:"), row({seWarnLimit, note("MB")}));
    mApps = named(new QPlainTextEdit, "mApps", "Programs whose copies are not kept, one executable name a line");
    btnAddApp = toolButton("btnAddApp", QStringLiteral("..."), "Choose a program");
    form->addRow(tr("Apps not to store:"), row({mApps, btnAddApp}));
    column->addWidget(keep);
    column->addWidget(note("0 means unlimit"));
    return scrolled(page, "tsClipboard");
}

QWidget *TfrmSettings::buildDataFolders()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    lbFolders = named(new QListWidget, "lbFolders", "The working folders; the first is the local data folder");
    form->addRow(tr("Working folders:"), lbFolders);
    txtCurrentFolder = field("txtCurrentFolder", "The working folder in use");
    txtCurrentFolder->setReadOnly(true);
    form->addRow(tr("Current:"), txtCurrentFolder);
    cbZip = check("cbZip", "Keep files and folders zipped",
                  "Side files of files and folders are kept as zip archives; changing this converts them all");
    form->addRow(cbZip);
    return scrolled(page, "tsDataFolders");
}

QWidget *TfrmSettings::buildTranslations()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    cbLangs = choice("cbLangs", {QStringLiteral("English")}, "The language of the program");
    form->addRow(tr("Language:"), cbLangs);
    return scrolled(page, "tsTranslations");
}

QWidget *TfrmSettings::buildEmailFacebook()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->addRow(note("The following is required for emailing and for sharing on Facebook"));
    txtName = field("txtName", "Sender name of e-mails");
    form->addRow(tr("Name:"), txtName);
    txtEmail = field("txtEmail", "Your e-mail address");
    form->addRow(tr("Email:"), txtEmail);
    txtPassword = field("txtPassword", "The mail server password");
    txtPassword->setEchoMode(QLineEdit::Password);
    form->addRow(tr("Password:"), txtPassword);
    lblSecretStorage = named(new QLabel, "lblSecretStorage", nullptr);
    lblSecretStorage->setWordWrap(true);
    form->addRow(lblSecretStorage);
    txtServer = field("txtServer", "The outgoing (SMTP) mail server");
    form->addRow(tr("Outgoing server:"), txtServer);
    sePort = spin("sePort", 0, 65535, "The mail server's port");
    cbSSL = check("cbSSL", "SSL", "Implicit TLS; sets the port to 465");
    form->addRow(tr("Port:"), row({sePort, cbSSL}));
    form->addRow(note("We do not collect the information entered on this screen"));
    cxLabel2 = named(new QLabel, "cxLabel2", nullptr);
    form->addRow(cxLabel2);
    btnSSL = named(new QPushButton(tr("Download SSL support (This will download 2 files)")), "btnSSL",
                   "Secure connections use the system's own TLS library: nothing to download");
    btnSSL->setEnabled(false);
    form->addRow(btnSSL);
    return scrolled(page, "tsEmailFacebook");
}

QWidget *TfrmSettings::buildApplication()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    cbHK1 = choice("cbHK1", HotKeyText::modifierEntries(), "First modifier of the hot key");
    cbHK2 = choice("cbHK2", HotKeyText::modifierEntries(), "Second modifier of the hot key");
    cbHK3 = choice("cbHK3", HotKeyText::keyEntries(), "The hot key's key; it needs at least one modifier");
    lblHotKeyTaken = named(note("Another program holds this hot key: it does nothing until you choose another one."),
                           "lblHotKeyTaken", nullptr);
    lblHotKeyTypesCharacter = named(note(""), "lblHotKeyTypesCharacter", nullptr);
    auto *hotKey = new QWidget;
    auto *hotKeyLines = new QVBoxLayout(hotKey);
    hotKeyLines->setContentsMargins(0, 0, 0, 0);
    hotKeyLines->addWidget(row({cbHK1, cbHK2, cbHK3}));
    for (QLabel *warning : {lblHotKeyTaken, lblHotKeyTypesCharacter}) {
        warning->setStyleSheet(QStringLiteral("color: #b00020; font-weight: bold"));
        hotKeyLines->addWidget(warning);
    }
    form->addRow(tr("Define a hot key:"), hotKey);

    auto *menu = new QGroupBox(tr("Hotkey will show"));
    auto *menuForm = new QFormLayout(menu);
    cbLastUsed = check("cbLastUsed", "Last used", "The hot-key menu lists the last used items");
    seLastUsedCount = spin("seLastUsedCount", 1, 25, "How many last used items");
    menuForm->addRow(row({cbLastUsed, seLastUsedCount}));
    cbMostUsed = check("cbMostUsed", "Most used", "The hot-key menu lists the most used items");
    seMostUsedCount = spin("seMostUsedCount", 1, 25, "How many most used items");
    menuForm->addRow(row({cbMostUsed, seMostUsedCount}));
    cbFavorites = check("cbFavorites", "Favorites", "The hot-key menu lists the favorite items");
    menuForm->addRow(cbFavorites);
    form->addRow(menu);

    cbStartup = check("cbStartup", "I want the application to start when I log in",
                      "Adds the program to the desktop's autostart entries");
    form->addRow(row({cbStartup, note("(Adds an entry to the autostart folder)")}));
    cbShowSideBar = check("cbShowSideBar", "I want the sidebar to be available", "Show the sidebar");
    form->addRow(cbShowSideBar);
    cbDateFormat = choice("cbDateFormat", {"dd/mm/yyyy", "mm/dd/yyyy", "yyyy-mm-dd"}, "Date part of the last-used column");
    cbTimeFormat = choice("cbTimeFormat", {"hh:nn", "h:nn ampm"}, "Time part of the last-used column");
    form->addRow(tr("Date/Time format:"), row({cbDateFormat, cbTimeFormat}));
    cbWizard = check("cbWizard", "I want to start with a wizard", "Open the welcome panel at start");
    cbStartMinimize = check("cbStartMinimize", "I want the application to start minimize", "Start minimised");
    cbConfirmExit = check("cbConfirmExit", "I want to confirm the closing of the application", "Ask before closing");
    cbMinimizeX = check("cbMinimizeX", "When I press X, I want the application to minimize",
                        "The window's close button minimises");
    for (QCheckBox *box : {cbWizard, cbStartMinimize, cbConfirmExit, cbMinimizeX})
        form->addRow(box);
    seSidebarTransparency = spin("seSidebarTransparency", 0, 255, "Opacity of the sidebar, 0 to 255");
    form->addRow(tr("Sidebar transparency:"), seSidebarTransparency);
    cbShowIconsInSidebar = check("cbShowIconsInSidebar", "Show icons in Sidebar", "The sidebar lists show icons");
    form->addRow(cbShowIconsInSidebar);
    lblCreateShortcut = named(new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(tr("Create Desktop shortcut"))),
                              "lblCreateShortcut", "Puts a launcher for the program on the desktop");
    form->addRow(lblCreateShortcut);
    cbTaskbarEntry = check("cbTaskbarEntry", "Show Taskbar entry", "The program has a taskbar button");
    cbShowProgressPopup = check("cbShowProgressPopup", "Show progress popup", "Pop-ups during long operations");
    cbConfirmDelete = check("cbConfirmDelete", "Confirm delete", "Ask before deleting items");
    for (QCheckBox *box : {cbTaskbarEntry, cbShowProgressPopup, cbConfirmDelete})
        form->addRow(box);
    return scrolled(page, "tsApplication");
}

QWidget *TfrmSettings::buildSources()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    cbClipboard = check("cbClipboard", "Clipboard", "Keep what is copied to the clipboard");
    cbShell = check("cbShell", "Shell changes", "Keep versions of files saved in watched folders");
    column->addWidget(row({cbClipboard, cbShell}));

    gbExtensions = named(new QGroupBox(tr("Extensions")), "gbExtensions", nullptr);
    auto *extensions = new QVBoxLayout(gbExtensions);
    beNewExtension = field("beNewExtension", "An extension to add, such as .txt");
    btnAddExtension = toolButton("btnAddExtension", QStringLiteral("+"), "Add the extension");
    extensions->addWidget(row({beNewExtension, btnAddExtension}));
    clbExtensions = named(new QListWidget, "clbExtensions", "Files with the checked extensions are watched");
    extensions->addWidget(clbExtensions);
    auto *allExtensions = named(new QPushButton(tr("All")), "btnAllExtensions", nullptr);
    auto *noExtensions = named(new QPushButton(tr("None")), "btnNoExtensions", nullptr);
    extensions->addWidget(row({allExtensions, noExtensions}));

    gbFolders = named(new QGroupBox(tr("Folders")), "gbFolders", nullptr);
    auto *folders = new QVBoxLayout(gbFolders);
    clbFolders = named(new QListWidget, "clbFolders", "Only the checked folders are watched; none checked: all");
    folders->addWidget(clbFolders);
    auto *addFolder = named(new QPushButton(tr("Add")), "btnAddFolder", nullptr);
    auto *allFolders = named(new QPushButton(tr("All")), "btnAllFolders", nullptr);
    auto *noFolders = named(new QPushButton(tr("None")), "btnNoFolders", nullptr);
    folders->addWidget(row({addFolder, allFolders, noFolders}));

    auto *lists = new QHBoxLayout;
    lists->addWidget(gbExtensions);
    lists->addWidget(gbFolders);
    column->addLayout(lists, 1);

    const auto checkAll = [](QListWidget *list, Qt::CheckState state) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(state);
    };
    connect(allExtensions, &QPushButton::clicked, this, [=] { checkAll(clbExtensions, Qt::Checked); });
    connect(noExtensions, &QPushButton::clicked, this, [=] { checkAll(clbExtensions, Qt::Unchecked); });
    connect(allFolders, &QPushButton::clicked, this, [=] { checkAll(clbFolders, Qt::Checked); });
    connect(noFolders, &QPushButton::clicked, this, [=] { checkAll(clbFolders, Qt::Unchecked); });
    connect(addFolder, &QPushButton::clicked, this, &TfrmSettings::chooseFolderToWatch);
    return scrolled(page, "tsSources");
}

QWidget *TfrmSettings::buildIntegrity()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    btnCheckVersion = named(new QPushButton(tr("Check Version")), "btnCheckVersion", "Not available in this version");
    btnCheckVersion->setEnabled(false);
    txtVersionNote = field("txtVersionNote", nullptr);
    txtVersionNote->setReadOnly(true);
    txtVersionNote->hide();
    form->addRow(row({btnCheckVersion, txtVersionNote}));
    cbCheckVersion = check("cbCheckVersion", "When the application starts, I want it to check if there is a newer version",
                           "Check for a newer version at start");
    form->addRow(cbCheckVersion);
    btnCheckData = named(new QPushButton(tr("Check Data")), "btnCheckData", "Not available in this version");
    btnCheckData->setEnabled(false);
    mLog = named(new QPlainTextEdit, "mLog", nullptr);
    mLog->setReadOnly(true);
    form->addRow(btnCheckData);
    form->addRow(mLog);
    return scrolled(page, "tsIntegrity");
}
