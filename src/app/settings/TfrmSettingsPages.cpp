// The eight pages: each control with its caption, range and hint.
#include "LanguageChoice.h"
#include "TfrmSettings.h"

#include "core/HotKeyText.h"
#include "core/Texts.h"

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
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Spin boxes whose 0 means no limit take up to this.
constexpr int kUnlimited = 999999999;

// The settings pages name their texts as C strings; they pass the same lookup as every other text.
QString translated(const char *text)
{
    // The English caption is itself the text handed to the lookup, so rewording one, or dropping
    // the space at the end of "please: ", asks for a different text.
    return TranslateText(QString::fromUtf8(text));
}

// Returns the control with its own type, so that creating, naming and assigning fit in one
// expression. The name must be plain Latin-1 and is not translated; a null hint leaves the control
// without a tool tip.
template<typename Control>
Control *named(Control *control, const char *name, const char *hint)
{
    control->setObjectName(QString::fromLatin1(name));
    if (hint)
        control->setToolTip(translated(hint));
    return control;
}

// Like the other helpers here, it creates the control without a parent. The control gets its
// parent, and with it its owner, when its layout belongs to a widget, so each control made must
// end up in a layout.
QCheckBox *check(const char *name, const char *caption, const char *hint = nullptr)
{
    return named(new QCheckBox(translated(caption)), name, hint);
}

// Both ends are included. The range also limits what the setting can hold, because bind clamps the
// loaded value to it and OK writes the result back; narrowing a range therefore changes stored
// values.
QSpinBox *spin(const char *name, int minimum, int maximum, const char *hint = nullptr)
{
    auto *box = named(new QSpinBox, name, hint);
    box->setRange(minimum, maximum);
    return box;
}

// Where the box is bound to a ChoiceSetting, the position of an entry is the stored number, which
// keeps the setting independent of the language shown. New entries belong at the end: one inserted
// earlier would shift the meaning of numbers already stored.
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

// The text is a symbol such as "..." or "+" and is set untranslated; the hint, which explains the
// symbol, is translated.
QToolButton *toolButton(const char *name, const QString &text, const char *hint)
{
    auto *button = named(new QToolButton, name, hint);
    button->setText(text);
    return button;
}

// A text on a line of its own, wrapped to the width it gets.
QLabel *note(const char *text)
{
    auto *label = new QLabel(translated(text));
    label->setWordWrap(true);
    return label;
}

// A word or two beside other controls in a row: never wrapped.
QLabel *words(const char *text)
{
    return new QLabel(translated(text));
}

// A row of widgets: `widest` takes the room left, or the row ends in empty room.
QWidget *row(std::initializer_list<QWidget *> widgets, QWidget *widest = nullptr)
{
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 against 0 gives all spare width to the widest widget. In the sound file row the
    // field grows and its two buttons keep their size. The widget named as widest must also be in
    // the list, or nothing is set to take the room.
    for (QWidget *widget : widgets)
        layout->addWidget(widget, widget == widest ? 1 : 0);
    if (!widest)
        layout->addStretch(1);
    return line;
}

// Widgets one below the other, with no margins of their own.
QWidget *column(std::initializer_list<QWidget *> widgets)
{
    auto *block = new QWidget;
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    return block;
}

// A check box with a note under it, indented to the box's text.
QWidget *withNote(QCheckBox *box, QLabel *explanation)
{
    // The indent is measured from the style when the page is built: an indicator of 16 pixels and
    // a spacing of 6 put the note at 22, level with the caption.
    const int indent = box->style()->pixelMetric(QStyle::PM_IndicatorWidth)
                       + box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    explanation->setContentsMargins(indent, 0, 0, 0);
    QWidget *block = column({box, explanation});
    // column has just installed this layout, so it cannot be null. Without spacing the note reads
    // as part of its box and not as a separate line.
    block->layout()->setSpacing(0);
    return block;
}

// The widgets pass to the group box through its layout, so callers need to keep only the pointers
// they use later.
QGroupBox *group(const char *caption, std::initializer_list<QWidget *> widgets)
{
    auto *box = new QGroupBox(translated(caption));
    auto *layout = new QVBoxLayout(box);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    return box;
}

// The pages are never scrolled: the dialog is as large as its largest page, laid out to fit
// small screens (1024 x 700).
QWidget *page(const char *name)
{
    // Has no parent yet: the constructor adds the sheet to pageControl, which takes ownership.
    auto *sheet = new QWidget;
    sheet->setObjectName(QString::fromLatin1(name));
    return sheet;
}

// Two columns side by side, each filled from the top.
QWidget *twoColumns(std::initializer_list<QWidget *> left, std::initializer_list<QWidget *> right)
{
    auto *both = new QWidget;
    auto *columns = new QHBoxLayout(both);
    columns->setContentsMargins(0, 0, 0, 0);
    // Both lists are treated alike, and equal stretch gives the columns the same share of the
    // width. The stretch below each list keeps a shorter column at the top instead of spreading it
    // over the height.
    for (const auto &widgets : {left, right}) {
        auto *side = new QVBoxLayout;
        for (QWidget *widget : widgets)
            side->addWidget(widget);
        side->addStretch(1);
        // The widgets of this side get their parent only here, when the side layout joins one that
        // is already installed on a widget.
        columns->addLayout(side, 1);
    }
    return both;
}

// Widgets one below the other filling a page.
void stack(QWidget *sheet, std::initializer_list<QWidget *> widgets)
{
    // Adds no stretch at the end, so spare height goes to the widgets themselves, as their size
    // policies allow.
    auto *layout = new QVBoxLayout(sheet);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
}

} // namespace

QWidget *TfrmSettings::buildPersonalization()
{
    QWidget *sheet = page("tsPersonalization");
    auto *form = new QFormLayout(sheet);
    cbPlaySound = check("cbPlaySound", "When an action occurs, please play the following sound file:",
                        "Play this sound whenever an item is kept");
    beSoundFile = field("beSoundFile", "An MP3 or WAV file; it is copied into the settings folder");
    // Read-only, so that the text comes from the file chooser or the stored setting and not from
    // typing. PlaySoundFile relies on it being either a path or a bare file name.
    beSoundFile->setReadOnly(true);
    btnChooseSound = toolButton("btnChooseSound", QStringLiteral("..."), "Choose the sound file");
    btnPlaySound = toolButton("btnPlaySound", QStringLiteral("▶"), "Play the sound file");
    form->addRow(cbPlaySound);
    form->addRow(row({beSoundFile, btnChooseSound, btnPlaySound}, beSoundFile));
    // Stored by position: 0 copies to the clipboard, 1 opens the content.
    cbDCOptions = choice("cbDCOptions", {QStringLiteral("Copy to clipboard"), QStringLiteral("Open/Edit content")},
                         "What a double click on an item does");
    form->addRow(translated("When I doubleclick an item, please: "), cbDCOptions);

    auto *limits = new QGroupBox(translated("Limits"));
    auto *limitsForm = new QFormLayout(limits);
    // For these boxes 0 is a value of its own, "no limit", and not the smallest limit, so the
    // minimum must stay 0.
    seLimitItems = spin("seLimitItems", 0, kUnlimited, "Most items kept; 0 means no limit");
    seLimitKB = spin("seLimitKB", 0, kUnlimited, "Most total size of the items in KB; 0 means no limit");
    limitsForm->addRow(translated("Items"), seLimitItems);
    limitsForm->addRow(translated("KB"), seLimitKB);
    limitsForm->addRow(note("When the limit is reached, oldest items that are not protected will be deleted. KB "
                            "limit is approximate."));
    limitsForm->addRow(note("0 means unlimit"));
    form->addRow(limits);
    seOlderThanDays = spin("seOlderThanDays", 0, kUnlimited, "Items older than this are deleted at start; 0 never");
    form->addRow(translated("Delete items older than:"),
                 row({seOlderThanDays, words("days"), words("0 means unlimit")}));
    // Starts at 1, not 0: there is no "no limit" here, and a stored 0 loads as 1 because bind
    // clamps it.
    seFileVersions = spin("seFileVersions", 1, 50, "Versions kept of each watched file");
    form->addRow(translated("Versions to keep:"), seFileVersions);
    cbAero = check("cbAero", "Aero effect", "The glass effect of the main window");
    form->addRow(cbAero);
    txtYourName = field("txtYourName", "Your name, at most 25 characters");
    // The limit also holds for text set by the program: a stored name of 30 characters is cut to
    // its first 25 on loading, and OK then stores the short form.
    txtYourName->setMaxLength(25);
    form->addRow(translated("My name is:"), txtYourName);
    // Stored by position: 0 is horizontal, 1 is vertical.
    cbLayout = choice("cbLayout", {QStringLiteral("Horizontal Layout"), QStringLiteral("Vertical Layout")},
                      "The item list beside or above the preview");
    form->addRow(cbLayout);
    return sheet;
}

QWidget *TfrmSettings::buildClipboard()
{
    QWidget *sheet = page("tsClipboard");
    cbText = check("cbText", "Text", "Keep plain text");
    cbGraphics = check("cbGraphics", "Graphics", "Keep pictures");
    // Ask is stored as 0, Image as 1 and File as 2. As an empty selection is saved as 0, the first
    // entry also serves as the fallback.
    cbGraphicsStore =
        choice("cbGraphicsStore", {QStringLiteral("Ask"), QStringLiteral("Image"), QStringLiteral("File")},
               "How a picture goes back to the clipboard");
    cbFiles = check("cbFiles", "Files", "Keep copied files");
    seFileSize = spin("seFileSize", 0, kUnlimited, "Keep a file only when smaller than this; 0 means no limit");
    cbFolders = check("cbFolders", "Folders", "Keep copied folders");
    seFolderSize = spin("seFolderSize", 0, kUnlimited, "Keep a folder only when smaller than this; 0 means no limit");
    cbEmails = check("cbEmails", "Emails", "Keep e-mail addresses");
    cbURLs = check("cbURLs", "URLs", "Keep web addresses");
    cbHTML = check("cbHTML", "HTML", "Keep web pages");
    cbHTMLStore = choice("cbHTMLStore", {QStringLiteral("HTML"), QStringLiteral("TEXT"), QStringLiteral("Both")},
                         "Keep the page, its text or both");
    cbRTF = check("cbRTF", "RTF", "Keep rich text");
    // The rows name no widest widget, so each ends in a stretch and its controls stay together at
    // the left. The note about 0 applies to both size boxes of the group.
    QGroupBox *keep = group("Stow.it should keep:",
                            {cbText, row({cbGraphics, words("Store:"), cbGraphicsStore}),
                             row({cbFiles, words("Only when size <"), seFileSize, words("KB")}),
                             row({cbFolders, words("Only when size <"), seFolderSize, words("KB")}), cbEmails, cbURLs,
                             row({cbHTML, words("Keep:"), cbHTMLStore}), cbRTF, note("0 means unlimit")});

    seClippedTextSize = spin("seClippedTextSize", 6, 76, "Font size of the text preview");
    seWarnLimit = spin("seWarnLimit", 0, kUnlimited, "With no size limit, ask before keeping anything larger");
    // The line break separates the entries: bindInSaveOrder joins the stored list with it for
    // display and splits the text at it on saving.
    mApps = named(new QPlainTextEdit, "mApps", "Programs whose copies are not kept, one executable name a line");
    btnAddApp = toolButton("btnAddApp", QStringLiteral("..."), "Choose a program");
    auto *appsLabel = words("Apps not to store:");
    // Label and field sit in different rows, so the buddy states which field the label names, for
    // keyboard access and assistive tools.
    appsLabel->setBuddy(mApps);
    stack(sheet, {twoColumns({keep}, {row({words("Clipped text size:"), seClippedTextSize, words("px")}),
                                      note("If no limits were set, Warn if files/folders are larger than:"),
                                      row({seWarnLimit, words("MB")}), appsLabel, row({mApps, btnAddApp}, mApps)})});
    return sheet;
}

QWidget *TfrmSettings::buildDataFolders()
{
    QWidget *sheet = page("tsDataFolders");
    auto *form = new QFormLayout(sheet);
    // loadWorkingFolders fills the list and puts the local folder in row 0; OK stores all rows in
    // the order shown.
    lbFolders = named(new QListWidget, "lbFolders", "The working folders; the first is the local data folder");
    form->addRow(translated("Working folders:"), lbFolders);
    txtCurrentFolder = field("txtCurrentFolder", "The working folder in use");
    // Shows the result of resolving the working folder and has no binding, so an edit here would
    // have no effect.
    txtCurrentFolder->setReadOnly(true);
    form->addRow(translated("Current:"), txtCurrentFolder);
    // Besides being saved like other boxes, this one starts work: btnOKClick compares it with
    // CurrentlyZipped and runs the conversion when they differ.
    cbZip = check("cbZip", "Keep files and folders zipped",
                  "Side files of files and folders are kept as zip archives; changing this converts them all");
    form->addRow(cbZip);
    return sheet;
}

QWidget *TfrmSettings::buildTranslations()
{
    QWidget *sheet = page("tsTranslations");
    auto *form = new QFormLayout(sheet);
    // Holds just the built-in language for now; FormShow calls fill() on m_languages, which adds
    // the language files.
    cbLangs = choice("cbLangs", {QStringLiteral("English")}, "The language of the program");
    form->addRow(translated("Language:"), cbLangs);
    cxLabel7 = named(new QLabel, "cxLabel7", nullptr);
    form->addRow(cxLabel7);
    // Must follow the creation of both controls, because they are passed as references and
    // dereferenced here. It must also run before the constructor connects languageChosen. The
    // dialog is its parent and deletes it.
    m_languages = new LanguageChoice(m_context, *cbLangs, *cxLabel7, this);
    return sheet;
}

QWidget *TfrmSettings::buildEmailFacebook()
{
    QWidget *sheet = page("tsEmailFacebook");
    auto *form = new QFormLayout(sheet);
    form->addRow(note("The following is required for emailing and for sharing on Facebook"));
    txtName = field("txtName", "Sender name of e-mails");
    form->addRow(translated("Name:"), txtName);
    txtEmail = field("txtEmail", "Your e-mail address");
    form->addRow(translated("Email:"), txtEmail);
    txtPassword = field("txtPassword", "The mail server password");
    // Typed and loaded passwords are both shown masked, as FormShow puts the stored one into this
    // field.
    txtPassword->setEchoMode(QLineEdit::Password);
    form->addRow(translated("Password:"), txtPassword);
    // Left without text: FormShow writes here whether the password goes to the keyring or to the
    // settings file.
    lblSecretStorage = named(new QLabel, "lblSecretStorage", nullptr);
    lblSecretStorage->setWordWrap(true);
    form->addRow(lblSecretStorage);
    txtServer = field("txtServer", "The outgoing (SMTP) mail server");
    form->addRow(translated("Outgoing server:"), txtServer);
    // The range is that of a 16-bit port number, so 65535 is the highest port there is.
    sePort = spin("sePort", 0, 65535, "The mail server's port");
    cbSSL = check("cbSSL", "SSL", "Implicit TLS; sets the port to 465");
    form->addRow(translated("Port:"), row({sePort, cbSSL}));
    form->addRow(note("We do not collect the information entered on this screen"));
    // Display only: FormShow fills in the expiry date of the access token, or "N/A" when none is
    // stored.
    cxLabel2 = named(new QLabel, "cxLabel2", nullptr);
    form->addRow(cxLabel2);
    btnSSL = named(new QPushButton(translated("Download SSL support (This will download 2 files)")), "btnSSL",
                   "Secure connections use the system's own TLS library: nothing to download");
    // Stays disabled, with the hint giving the reason: the system's TLS library is used and
    // nothing needs to be fetched.
    btnSSL->setEnabled(false);
    form->addRow(btnSSL);
    return sheet;
}

QWidget *TfrmSettings::buildApplication()
{
    QWidget *sheet = page("tsApplication");
    // Both modifier boxes offer the same entries. loadHotKey finds the stored parts by their text
    // and not by position, so the order of these entries may change but their wording must match
    // the stored form.
    cbHK1 = choice("cbHK1", HotKeyText::modifierEntries(), "First modifier of the hot key");
    cbHK2 = choice("cbHK2", HotKeyText::modifierEntries(), "Second modifier of the hot key");
    cbHK3 = choice("cbHK3", HotKeyText::keyEntries(), "The hot key's key; it needs at least one modifier");
    lblHotKeyTaken = named(note("Another program holds this hot key: it does nothing until you choose another one."),
                           "lblHotKeyTaken", nullptr);
    lblHotKeyTypesCharacter = named(note(""), "lblHotKeyTypesCharacter", nullptr);
    // Coloured on the labels themselves, so the two warnings stand out from ordinary notes such as
    // the one under cbStartup.
    for (QLabel *warning : {lblHotKeyTaken, lblHotKeyTypesCharacter})
        warning->setStyleSheet(QStringLiteral("color: #b00020; font-weight: bold"));
    QGroupBox *hotKey =
        group("Define a hot key:", {row({cbHK1, cbHK2, cbHK3}), lblHotKeyTaken, lblHotKeyTypesCharacter});

    cbLastUsed = check("cbLastUsed", "Last used", "The hot-key menu lists the last used items");
    // Starts at 1 because the check box beside it, not a count of 0, takes this part out of the
    // menu. The most used items follow the same rule.
    seLastUsedCount = spin("seLastUsedCount", 1, 25, "How many last used items");
    cbMostUsed = check("cbMostUsed", "Most used", "The hot-key menu lists the most used items");
    seMostUsedCount = spin("seMostUsedCount", 1, 25, "How many most used items");
    cbFavorites = check("cbFavorites", "Favorites", "The hot-key menu lists the favorite items");
    QGroupBox *menu = group("Hotkey will show",
                            {row({cbLastUsed, seLastUsedCount}), row({cbMostUsed, seMostUsedCount}), cbFavorites});

    // The patterns are saved as text, so changing the wording of an entry would leave settings
    // that hold the old one without a match. The time patterns below behave the same way.
    cbDateFormat =
        choice("cbDateFormat", {"dd/mm/yyyy", "mm/dd/yyyy", "yyyy-mm-dd"}, "Date part of the last-used column");
    cbTimeFormat = choice("cbTimeFormat", {"hh:nn", "h:nn ampm"}, "Time part of the last-used column");
    auto *dateTimeLabel = words("Date/Time format:");
    dateTimeLabel->setBuddy(cbDateFormat);

    cbShowSideBar = check("cbShowSideBar", "I want the sidebar to be available", "Show the sidebar");
    seSidebarTransparency = spin("seSidebarTransparency", 0, 255, "Opacity of the sidebar, 0 to 255");
    auto *transparencyLabel = words("Sidebar transparency:");
    transparencyLabel->setBuddy(seSidebarTransparency);
    cbShowIconsInSidebar = check("cbShowIconsInSidebar", "Show icons in Sidebar", "The sidebar lists show icons");
    QGroupBox *sidebar =
        group("Sidebar", {cbShowSideBar, row({transparencyLabel, seSidebarTransparency}), cbShowIconsInSidebar});

    // Has no entry in bindInSaveOrder: FormShow reads the autostart entry itself and RunKeyEntry
    // adds or removes it on OK.
    cbStartup = check("cbStartup", "I want the application to start when I log in",
                      "Adds the program to the desktop's autostart entries");
    cbWizard = check("cbWizard", "I want to start with a wizard", "Open the welcome panel at start");
    cbStartMinimize = check("cbStartMinimize", "I want the application to start minimize", "Start minimised");
    cbConfirmExit = check("cbConfirmExit", "I want to confirm the closing of the application", "Ask before closing");
    cbMinimizeX = check("cbMinimizeX", "When I press X, I want the application to minimize",
                        "The window's close button minimises");
    QGroupBox *startAndClose =
        group("Start and close", {withNote(cbStartup, note("(Adds an entry to the autostart folder)")), cbWizard,
                                  cbStartMinimize, cbConfirmExit, cbMinimizeX});

    cbTaskbarEntry = check("cbTaskbarEntry", "Show Taskbar entry", "The program has a taskbar button");
    cbShowProgressPopup = check("cbShowProgressPopup", "Show progress popup", "Pop-ups during long operations");
    cbConfirmDelete = check("cbConfirmDelete", "Confirm delete", "Ask before deleting items");
    // The "#" target leads nowhere; it makes the caption a link the user can click. As the label
    // is read as rich text, a translation of this caption must not contain characters such as "<"
    // that would be taken as markup.
    lblCreateShortcut =
        named(new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(translated("Create Desktop shortcut"))),
              "lblCreateShortcut", "Puts a launcher for the program on the desktop");
    QGroupBox *window = group("Window", {cbTaskbarEntry, cbShowProgressPopup, cbConfirmDelete, lblCreateShortcut});

    // The hot key's notes take the page's whole width: in a column they would need three lines.
    stack(sheet, {hotKey, twoColumns({menu, row({dateTimeLabel, cbDateFormat, cbTimeFormat}), sidebar},
                                     {startAndClose, window})});
    return sheet;
}

QWidget *TfrmSettings::buildSources()
{
    QWidget *sheet = page("tsSources");
    // This local name hides the helper column() for the rest of the method, so the helper cannot
    // be called here.
    auto *column = new QVBoxLayout(sheet);
    cbClipboard = check("cbClipboard", "Clipboard", "Keep what is copied to the clipboard");
    cbShell = check("cbShell", "Shell changes", "Keep versions of files saved in watched folders");
    column->addWidget(row({cbClipboard, cbShell}));

    gbExtensions = named(new QGroupBox(translated("Extensions")), "gbExtensions", nullptr);
    auto *extensions = new QVBoxLayout(gbExtensions);
    beNewExtension = field("beNewExtension", "An extension to add, such as .txt");
    btnAddExtension = toolButton("btnAddExtension", QStringLiteral("+"), "Add the extension");
    extensions->addWidget(row({beNewExtension, btnAddExtension}));
    // Empty until loadCheckList adds the rows, which also makes them checkable; the list itself
    // needs no setting for that.
    clbExtensions = named(new QListWidget, "clbExtensions", "Files with the checked extensions are watched");
    extensions->addWidget(clbExtensions);
    // Local variables suffice, since these buttons are used just in the connections below. Their
    // object names still allow them to be found from outside.
    auto *allExtensions = named(new QPushButton(translated("All")), "btnAllExtensions", nullptr);
    auto *noExtensions = named(new QPushButton(translated("None")), "btnNoExtensions", nullptr);
    extensions->addWidget(row({allExtensions, noExtensions}));

    gbFolders = named(new QGroupBox(translated("Folders")), "gbFolders", nullptr);
    auto *folders = new QVBoxLayout(gbFolders);
    clbFolders = named(new QListWidget, "clbFolders", "Only the checked folders are watched; none checked: all");
    folders->addWidget(clbFolders);
    auto *addFolder = named(new QPushButton(translated("Add")), "btnAddFolder", nullptr);
    auto *allFolders = named(new QPushButton(translated("All")), "btnAllFolders", nullptr);
    auto *noFolders = named(new QPushButton(translated("None")), "btnNoFolders", nullptr);
    folders->addWidget(row({addFolder, allFolders, noFolders}));

    auto *lists = new QHBoxLayout;
    lists->addWidget(gbExtensions);
    lists->addWidget(gbFolders);
    // The two lists take all height left under the row of check boxes, where long lists need it.
    column->addLayout(lists, 1);

    // Changes just the ticks in the control. The document follows on OK, so Cancel still undoes a
    // click on All or None.
    const auto checkAll = [](QListWidget *list, Qt::CheckState state) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(state);
    };
    connect(allExtensions, &QPushButton::clicked, this, [=] { checkAll(clbExtensions, Qt::Checked); });
    connect(noExtensions, &QPushButton::clicked, this, [=] { checkAll(clbExtensions, Qt::Unchecked); });
    connect(allFolders, &QPushButton::clicked, this, [=] { checkAll(clbFolders, Qt::Checked); });
    // As the list's hint says, no folder checked means that all are watched, so None widens the
    // watch here, whereas for the extensions it clears the selection.
    connect(noFolders, &QPushButton::clicked, this, [=] { checkAll(clbFolders, Qt::Unchecked); });
    connect(addFolder, &QPushButton::clicked, this, &TfrmSettings::chooseFolderToWatch);
    return sheet;
}

QWidget *TfrmSettings::buildIntegrity()
{
    QWidget *sheet = page("tsIntegrity");
    auto *form = new QFormLayout(sheet);
    btnCheckVersion =
        named(new QPushButton(translated("Check Version")), "btnCheckVersion", "Not available in this version");
    // Disabled when built, and the hint tells the user why; the same goes for btnCheckData.
    btnCheckVersion->setEnabled(false);
    txtVersionNote = field("txtVersionNote", nullptr);
    txtVersionNote->setReadOnly(true);
    // Hidden explicitly, because Qt would otherwise show the field together with its page.
    txtVersionNote->hide();
    form->addRow(row({btnCheckVersion, txtVersionNote}));
    // Independent of the disabled button above: the box stays usable and is loaded and saved
    // through its CheckVersionStartup binding.
    cbCheckVersion =
        check("cbCheckVersion", "When the application starts, I want it to check if there is a newer version",
              "Check for a newer version at start");
    form->addRow(cbCheckVersion);
    btnCheckData = named(new QPushButton(translated("Check Data")), "btnCheckData", "Not available in this version");
    btnCheckData->setEnabled(false);
    mLog = named(new QPlainTextEdit, "mLog", nullptr);
    // Output only: the user can select and copy the text but not change it.
    mLog->setReadOnly(true);
    form->addRow(btnCheckData);
    form->addRow(mLog);
    return sheet;
}
