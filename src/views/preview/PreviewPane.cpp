/*
 * Picks a display for a stored item and records the choice in m_display, m_shownFile and
 * m_shownAddress, from which showCopyOf rebuilds the view in another pane. showItem unpacks the
 * side file, then tries in turn a folder, a file, a web address, an e-mail address and the content
 * type; files go on to previewFile, which chooses by extension and then by content. showItem hides
 * nothing left from the former item, so clear() has to run before it. Office conversion, media and
 * pages report back later, when another display may already be up.
 */
#include "PreviewPane.h"

#include "FolderTree.h"
#include "HtmlItemPage.h"
#include "LinkedText.h"
#include "MediaPlayerView.h"
#include "OfficeConversion.h"
#include "PictureView.h"
#include "PreviewModule.h"
#include "ShownText.h"
#include "TextLoader.h"

#include "capture/FileVersions.h"
#include "core/AppContext.h"
#include "core/ItemKinds.h"
#include "core/ItemSideFiles.h"
#include "core/SettingChanges.h"
#include "core/SettingKeys.h"
#include "core/SideFiles.h"
#include "core/Texts.h"
#include "files/FileKinds.h"
#include "files/FileSystem.h"
#include "files/PrivateFiles.h"
#include "files/ZipArchive.h"
#include "formats/rtf/RtfReader.h"
#include "platform/Alerts.h"
#include "platform/ShellPort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {

constexpr int kVersionsHeight = 120;
constexpr int kTreeRowHeight = 21;
constexpr int kConversionTimeoutMs = 60000;
// Kept under Qt::UserRole in the first entry of the versions list. The version entries carry no
// such data and read as 0, so the mark must not be 0.
constexpr int kCurrentFileMark = 1;

QString cannotPreview()
{
    return TranslateText(QStringLiteral("Cannot preview this file"));
}

QString fileContentLine()
{
    return TranslateText(QStringLiteral("File Content")) + u':';
}

// Text files are UTF-8 as a rule; others are read in the Windows Western code page.
QString decodeTextFile(const QByteArray &bytes)
{
    // A byte order mark settles the matter: its three bytes are dropped and the rest is read as
    // UTF-8 without a check.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.sliced(3));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // The decoder knows of errors only once the text has been made above. One invalid sequence
    // rejects UTF-8 for the whole file: the bytes E9 20 fail, since E9 needs continuation bytes
    // after it, and are read below as an accented e and a space.
    if (!utf8.hasError())
        return text;
    QStringDecoder western("windows-1252");
    // Qt may be built without a windows-1252 converter; Latin-1 is built in and differs from it
    // only in the bytes 80 to 9F.
    return western.isValid() ? QString(western(bytes)) : QString::fromLatin1(bytes);
}

} // namespace

PreviewPane::PreviewPane(AppContext &context, QWidget *parent, Role role)
    : QWidget(parent),
      m_context(context),
      m_role(role)
{
    setObjectName(QStringLiteral("pnlPreview"));
    // If the private folder cannot be made, m_scratch stays null and scratchFolder falls back to
    // the Temp folder.
    if (role == Role::Detached && MakePrivateFolder(context.folders.detachedPreviewsFolder()))
        m_scratch =
            std::make_unique<QTemporaryDir>(context.folders.detachedPreviewsFolder() + QStringLiteral("XXXXXX"));
    buildDisplays();
    // Needs the widgets, so it comes after buildDisplays, which leaves most displays visible.
    clear();
    connect(&context.settingsStore, &SettingsStore::changed, this, [this](const SettingChanges &changes) {
        if (changes.contains(Preferences::ClippedTextSize))
            setTextSize(int(Preferences::ClippedTextSize.read(m_context.settings)));
    });
}

// The converter and the player let go of the scratch folder's files before it goes.
PreviewPane::~PreviewPane()
{
    // m_scratch is destroyed right after this body, but child objects are deleted later still, by
    // the base class. Without these two calls they could hold files open while the folder is being
    // removed.
    m_officeConverter->cancel();
    mpClipboardItem->stop();
}

QString PreviewPane::scratchFolder() const
{
    // The separator matters, as callers add names by plain concatenation.
    if (m_scratch && m_scratch->isValid())
        return WithTrailingSeparator(m_scratch->path());
    return m_context.folders.temp;
}

// The fixed displays share one column, each with stretch 1. Hidden widgets take no room in a
// layout, so whichever display is shown fills the space below the versions.
void PreviewPane::buildDisplays()
{
    m_layers = new QGridLayout(this);
    m_layers->setContentsMargins(0, 0, 0, 0);
    cxGroupBox2 = new QWidget(this);
    cxGroupBox2->setObjectName(QStringLiteral("cxGroupBox2"));
    // The browser is later put into this same grid cell, which is how it comes to lie over the
    // column.
    m_layers->addWidget(cxGroupBox2, 0, 0);
    auto *column = new QVBoxLayout(cxGroupBox2);
    column->setContentsMargins(0, 0, 0, 0);

    btnSaveChanges = new QPushButton(TranslateText(QStringLiteral("Save changes")), cxGroupBox2);
    btnSaveChanges->setObjectName(QStringLiteral("btnSaveChanges"));
    btnSaveChanges->hide();
    column->addWidget(btnSaveChanges);

    gbVersions = new QGroupBox(cxGroupBox2);
    gbVersions->setObjectName(QStringLiteral("gbVersions"));
    gbVersions->setFixedHeight(kVersionsHeight);
    auto *versions = new QVBoxLayout(gbVersions);
    lvVersions = new QListWidget(gbVersions);
    lvVersions->setProperty("keepsItsEntries", true); // file names
    lvVersions->setObjectName(QStringLiteral("lvVersions"));
    lvVersions->setViewMode(QListView::ListMode);
    lvVersions->setIconSize(QSize(24, 24));
    versions->addWidget(lvVersions);
    gbVersions->hide();
    column->addWidget(gbVersions);
    connect(lvVersions, &QListWidget::itemClicked, this, &PreviewPane::versionClicked);
    connect(lvVersions, &QListWidget::itemDoubleClicked, this, &PreviewPane::versionDoubleClicked);

    mClipboardItemContent = new QTextBrowser(cxGroupBox2);
    mClipboardItemContent->setObjectName(QStringLiteral("mClipboardItemContent"));
    // The box must not follow links itself, or it would replace the item's text with the target; a
    // click goes to the shell instead.
    mClipboardItemContent->setOpenLinks(false);
    // Otherwise loaded text could be kept a second time on the undo stack.
    mClipboardItemContent->document()->setUndoRedoEnabled(false);
    m_textLoader = new TextLoader(mClipboardItemContent);
    connect(mClipboardItemContent, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &link) { m_context.ports.shell().open(LinkAddress(link.toString())); });
    column->addWidget(mClipboardItemContent, 1);

    m_officeConverter = new OfficeConverter(this);
    connect(m_officeConverter, &OfficeConverter::finished, this, &PreviewPane::officeConverted);
    imgClipboardItem = new PictureView(cxGroupBox2);
    imgClipboardItem->setObjectName(QStringLiteral("imgClipboardItem"));
    column->addWidget(imgClipboardItem, 1);

    mpClipboardItem = new MediaPlayerView(cxGroupBox2);
    mpClipboardItem->setObjectName(QStringLiteral("mpClipboardItem"));
    connect(mpClipboardItem, &MediaPlayerView::cannotPlay, this, &PreviewPane::mediaCannotPlay);
    column->addWidget(mpClipboardItem, 1);

    tvItem = new QTreeWidget(cxGroupBox2);
    tvItem->setProperty("keepsItsEntries", true); // a folder's files
    tvItem->setObjectName(QStringLiteral("tvItem"));
    tvItem->setHeaderHidden(true);
    tvItem->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvItem->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvItem->setUniformRowHeights(true);
    tvItem->setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; }").arg(kTreeRowHeight));
    column->addWidget(tvItem, 1);

    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSize(10);
    mClipboardItemContent->setFont(font);
}

// Made when the first office document is shown: most histories never need the PDF renderer.
OfficeView *PreviewPane::officeViewer()
{
    // Null when the module cannot be loaded. LoadedPreviewModule remembers its result, so later
    // calls here cost little and get the same answer.
    if (ocOfficeViewer)
        return ocOfficeViewer;
    PreviewModule *module = LoadedPreviewModule();
    if (!module)
        return nullptr;
    ocOfficeViewer = module->createOfficeView(cxGroupBox2);
    QWidget *viewer = ocOfficeViewer->widget();
    viewer->setObjectName(QStringLiteral("ocOfficeViewer"));
    // The cast holds because buildDisplays gives cxGroupBox2 a QVBoxLayout.
    auto *column = static_cast<QVBoxLayout *>(cxGroupBox2->layout());
    column->insertWidget(column->indexOf(mClipboardItemContent) + 1, viewer, 1);
    viewer->hide();
    return ocOfficeViewer;
}

// Made once and then reused. Code that touches wbClipboardItem without calling this has to allow
// for null, unless it runs in answer to the browser itself.
PageView *PreviewPane::browser()
{
    if (wbClipboardItem)
        return wbClipboardItem;
    PreviewModule *module = LoadedPreviewModule();
    if (!module)
        return nullptr;
    // The parent is the pane, not cxGroupBox2, so that the page can cover the whole column. The
    // three callbacks report a finished page, a refused download and a failed address.
    wbClipboardItem = module->createPageView(this, {[this] { documentComplete(); }, [this] { downloadRefused(); },
                                                    [this](const QString &reason) { webAddressFailed(reason); }});
    QWidget *view = wbClipboardItem->widget();
    view->setObjectName(QStringLiteral("wbClipboardItem"));
    view->hide();
    m_layers->addWidget(view, 0, 0);
    return wbClipboardItem;
}

void PreviewPane::setTextSize(int points)
{
    QFont font = mClipboardItemContent->font();
    font.setPointSize(points);
    mClipboardItemContent->setFont(font);
}

// ---- Clearing

void PreviewPane::hideDisplays()
{
    imgClipboardItem->hide();
    if (ocOfficeViewer) {
        ocOfficeViewer->widget()->hide();
        ocOfficeViewer->close();
    }
    mClipboardItemContent->hide();
    mpClipboardItem->stop();
    // The hidden state also tells mediaCannotPlay to ignore a report that comes in late.
    mpClipboardItem->hide();
    if (wbClipboardItem)
        wbClipboardItem->widget()->hide();
    tvItem->clear();
    tvItem->hide();
    m_display = Display::Nothing;
    // Forgotten here, so a caller that goes on to show a file must do so after this call;
    // previewFile sets it again.
    m_shownFile.clear();
    m_shownAddress.clear();
}

void PreviewPane::clear()
{
    // Loader and converter are cancelled before the displays are hidden, so that neither brings
    // the text box or a document back for an item that is gone.
    m_textLoader->cancel();
    m_officeConverter->cancel();
    hideDisplays();
    // Takes down the pop-up of a page that was still loading.
    documentComplete();
    if (wbClipboardItem)
        wbClipboardItem->stopAndBlank();
}

// ---- One item

void PreviewPane::showItem(const ItemRecord &item)
{
    // Must come first: the path below, listVersions and versionClicked all build on m_baseFolder.
    m_baseFolder = unpackSideFile(item);
    const QString sidePath = m_baseFolder + item.caption;
    const bool sideFileName = IsSideFileName(item.caption);
    if (sideFileName && QFileInfo(sidePath).isDir()) {
        showFolderTree(item.caption, sidePath);
    } else if (sideFileName && QFileInfo(sidePath).isFile()) {
        // A side file found on disk goes before the address tests and the content type, so its
        // extension decides how it is shown.
        previewFile(sidePath);
    } else if (IsUrl(item.caption.toLower())) {
        showWebAddress(item.caption);
    } else if (IsEmailAddress(item.caption)) {
        // No form and no other display here; the versions list is skipped too, which a detached
        // pane leaves empty anyway.
        if (m_role == Role::Detached)
            return;
        const auto emailSetting = [this](const TextSetting &setting) {
            return setting.read(m_context.settings).trimmed();
        };
        // Sending counts as possible only when both the address and the server are set to more
        // than blanks.
        emit emailFormRequested(item.caption, !emailSetting(Preferences::EmailAddress).isEmpty()
                                                  && !emailSetting(Preferences::EmailServer).isEmpty());
    } else if (item.contentType == ContentCode::Text || item.contentType == ContentCode::RichText) {
        if (item.contentType == ContentCode::RichText)
            showRichText(item.theContent.toString());
        else
            showText(item.theContent.toString());
        // A text whose caption is the absolute path of an existing folder shows that folder's tree
        // instead. The text is loaded first either way and hidden during the scan; if no tree
        // appeared, it is shown again.
        mClipboardItemContent->hide();
        const QFileInfo folder(item.caption);
        if (folder.isAbsolute() && folder.isDir())
            showFolderTree(item.caption, item.caption);
        // isHidden asks whether the tree itself was hidden, so this works even while the whole
        // pane is not on screen.
        if (tvItem->isHidden())
            mClipboardItemContent->show();
    } else if (item.contentType == ContentCode::Html) {
        showHtmlItem(item.theContent.toString());
    }
    listVersions(item);
}

// Zipped side files are shown from their unpacked copy in the Temp folder, which is emptied
// first. The item's own form on disk decides: while the working folder is being converted (or
// after a conversion was cut short or refused for a name) both forms are met.
QString PreviewPane::unpackSideFile(const ItemRecord &item)
{
    const QString scratch = scratchFolder();
    // Done for unzipped items as well, so nothing unpacked for the former item stays behind.
    EmptyFolder(scratch, false);
    const SideFile side = SideFileOf(m_context, item.caption, SideKindOf(item.contentType));
    if (!side.zipped)
        return m_context.folders.working;
    // A folder's archive gets a folder of its own name, a file's archive goes straight into the
    // scratch folder. Either way the result is looked for at base folder plus caption: "Photos" is
    // unpacked into scratch + "Photos".
    ExtractZip(side.path, item.contentType == ContentCode::Folder ? scratch + item.caption : scratch);
    return scratch;
}

// ---- The text box

void PreviewPane::showText(const QString &text)
{
    // Set on each call, because showRichText leaves the box with other settings.
    mClipboardItemContent->setAcceptRichText(false);
    mClipboardItemContent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mClipboardItemContent->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textLoader->loadPlainText(ShownText(text));
    mClipboardItemContent->show();
    m_display = Display::Text;
}

void PreviewPane::showRichText(const QString &rtf, const QString &firstLine)
{
    mClipboardItemContent->setAcceptRichText(true);
    mClipboardItemContent->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mClipboardItemContent->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The content is tested, not trusted to be RTF: anything else is shown as plain text, with
    // firstLine on a line above it when one is given.
    if (IsRtf(rtf))
        m_textLoader->loadRichText(rtf, firstLine);
    else
        m_textLoader->loadPlainText(ShownText(firstLine.isEmpty() ? rtf : firstLine + u'\n' + rtf));
    mClipboardItemContent->show();
    m_display = Display::Text;
}

void PreviewPane::finishLoading()
{
    m_textLoader->finish();
}

void PreviewPane::showCannotPreview()
{
    // Goes through showText, so m_display becomes Text and a copy of the pane repeats the message.
    showText(cannotPreview());
}

// ---- Other displays

void PreviewPane::showFolderTree(const QString &rootText, const QString &folder)
{
    // The scan runs to its end within this call, so the pop-up is opened and closed here. rootText
    // is only the label: the caption for a side folder, the full path for a text item that names a
    // folder.
    showProgress(QStringLiteral("Scanning folder"));
    const QIcon folderIcon(QPixmap::fromImage(m_context.icons.image(ContentCode::Folder)));
    // Giving tvItem as parent adds the root to the tree at once. Older roots are not removed here
    // but in hideDisplays.
    auto *root = new QTreeWidgetItem(tvItem, {rootText});
    root->setIcon(0, folderIcon);
    AddFolderTree(root, folder, folderIcon);
    tvItem->expandAll();
    tvItem->scrollToItem(root);
    tvItem->show();
    m_display = Display::FolderTree;
    closeProgress();
}

void PreviewPane::showHtmlItem(const QString &storedContent)
{
    // Each detached window keeps its page: another one's would be written over it.
    const QString folder = m_role == Role::Detached ? scratchFolder() : m_context.folders.settings;
    const QString path = SaveHtmlItemPage(HtmlItemPage(storedContent), folder);
    // An empty path means there is no page to show, and the pane is left as it is.
    if (!path.isEmpty())
        showInBrowser(path);
}

void PreviewPane::showInBrowser(const QString &localPage)
{
    PageView *view = browser();
    if (!view) {
        showCannotPreview();
        return;
    }
    view->showLocalPage(localPage);
    raiseBrowser();
}

void PreviewPane::showWebAddress(const QString &address)
{
    PageView *view = browser();
    if (!view) {
        showCannotPreview();
        return;
    }
    // Stays up after this method returns, until documentComplete or clear() closes it.
    showProgress(QStringLiteral("Loading site"));
    view->showWebAddress(QUrl::fromUserInput(address));
    raiseBrowser();
    // Kept as it was given, so that showCopyOf can load the address again.
    m_shownAddress = address;
}

// Call only after browser() has returned a view, since wbClipboardItem is used unchecked.
void PreviewPane::raiseBrowser()
{
    wbClipboardItem->widget()->show();
    wbClipboardItem->widget()->raise();
    m_display = Display::Page;
}

// ---- Files

void PreviewPane::previewFile(const QString &path)
{
    m_shownFile = path;
    const QString extension = LowerExtension(path);
    // There is no return after this: a page file also runs through the tests below, and its text
    // is usually put in the box beneath the browser. m_display then ends as Text, which is why
    // showCopyOf looks at the browser first.
    if (extension == u".xml" || extension == u".htm" || extension == u".html")
        showInBrowser(path);
    if (IsMediaExtension(extension)) {
        previewMedia(path);
    } else if (IsImageExtension(extension)) {
        // The extension tests come before the look inside the file. Office files such as .docx are
        // zip archives themselves and would otherwise be listed as archives.
        previewPicture(path);
    } else if (IsOfficeExtension(extension)) {
        previewOffice(path);
    } else if (const std::optional<QStringList> entries = ZipEntryNames(path)) {
        // The value being present is what counts, so an archive with no entries is still shown as
        // an archive.
        previewArchive(*entries);
    } else if (extension == u".txt" || extension == u".rtf" || IsTextFile(path)) {
        previewTextFile(path, extension == u".rtf");
    } else {
        showCannotPreview();
    }
}

void PreviewPane::previewMedia(const QString &path)
{
    // A false result is an immediate failure; a later one arrives through mediaCannotPlay.
    if (mpClipboardItem->load(path)) {
        mpClipboardItem->show();
        m_display = Display::Media;
    } else
        showCannotPreview();
}

// The player finds out late, while loading, that a file cannot be played.
void PreviewPane::mediaCannotPlay()
{
    // A hidden player means that something else has been shown since, and the message must not
    // replace it.
    if (mpClipboardItem->isHidden())
        return;
    mpClipboardItem->stop();
    mpClipboardItem->hide();
    showCannotPreview();
}

void PreviewPane::previewPicture(const QString &path)
{
    if (imgClipboardItem->load(path)) {
        imgClipboardItem->show();
        m_display = Display::Picture;
    } else
        showCannotPreview();
}

// The converter runs on its own while the window goes on, and capture with it: it uses no
// clipboard. Another item shown meanwhile cancels it.
void PreviewPane::previewOffice(const QString &path)
{
    if (m_officeConverter->start(path, scratchFolder(), kConversionTimeoutMs)) {
        showText(TranslateText(QStringLiteral("Converting the document")) + QStringLiteral("..."));
        // Replaces the Text that showText has just set. A copy made during the conversion then
        // starts its own from m_shownFile instead of copying the waiting message.
        m_display = Display::Office;
    } else
        showCannotPreview();
}

void PreviewPane::officeConverted(const QString &pdf)
{
    // An empty path stands for a failed conversion; the message takes the place of the waiting
    // text.
    if (pdf.isEmpty()) {
        showCannotPreview();
        return;
    }
    OfficeView *viewer = officeViewer();
    // Two more ways to fail: the preview module is not there, or the viewer cannot open the PDF.
    if (!viewer || !viewer->open(pdf)) {
        showCannotPreview();
        return;
    }
    // The box still holds the waiting message and would share the column with the document.
    mClipboardItemContent->hide();
    viewer->widget()->show();
    m_display = Display::Office;
}

void PreviewPane::previewArchive(const QStringList &entries)
{
    showProgress(QStringLiteral("Scanning folder"));
    // The heading comes first, then one entry to a line.
    showText(fileContentLine() + u'\n' + entries.join(u'\n'));
    closeProgress();
}

void PreviewPane::previewTextFile(const QString &path, bool richText)
{
    showProgress(QStringLiteral("Loading file's content"));
    QFile file(path);
    // A file that cannot be opened gives empty content, so only the heading is seen.
    const QString content = file.open(QIODevice::ReadOnly) ? decodeTextFile(file.readAll()) : QString();
    if (richText)
        showRichText(content, fileContentLine());
    else
        showText(fileContentLine() + u'\n' + content);
    closeProgress();
}

// ---- Versions

void PreviewPane::listVersions(const ItemRecord &item)
{
    // Relies on m_baseFolder from unpackSideFile. Each entry adds itself to the list through its
    // parent argument, the current file first and marked, then the stored versions by file name.
    lvVersions->clear();
    if (m_role == Role::Main && IsSideFileName(item.caption) && QFileInfo(m_baseFolder + item.caption).isFile()) {
        gbVersions->setTitle(TranslateText(QStringLiteral("Versions for")) + QStringLiteral(": ") + item.caption);
        const QIcon icon(QPixmap::fromImage(m_context.icons.image(item.contentType)));
        auto *current = new QListWidgetItem(icon, item.caption, lvVersions);
        current->setData(Qt::UserRole, kCurrentFileMark);
        for (const QString &version : FileVersionPaths(m_context.folders.versions, item.caption))
            new QListWidgetItem(icon, QFileInfo(version).fileName(), lvVersions);
    }
    // The current file takes one entry, so the box appears from one stored version on: one version
    // makes 2 entries, none makes 1 and the box stays hidden.
    gbVersions->setVisible(lvVersions->count() > 1);
}

void PreviewPane::versionClicked(QListWidgetItem *entry)
{
    if (!entry)
        return;
    const bool current = entry->data(Qt::UserRole).toInt() == kCurrentFileMark;
    // The marked entry lies where the item was unpacked or in the working folder, the others in
    // the versions folder.
    const QString path = (current ? m_baseFolder : m_context.folders.versions) + entry->text();
    // If the file has gone since the list was made, the present display stays.
    if (!QFileInfo::exists(path))
        return;
    // One display at a time: the version takes the place of what was shown.
    hideDisplays();
    // The list itself is not rebuilt, so a click on the first entry leads back to the current
    // file.
    previewFile(path);
}

// Looks in the versions folder alone, so the current file's entry opens nothing unless a file of
// that name lies there. Qt also reports the click, so the version is previewed as well.
void PreviewPane::versionDoubleClicked(QListWidgetItem *entry)
{
    const QString path = m_context.folders.versions + (entry ? entry->text() : QString());
    if (entry && QFileInfo(path).isFile())
        m_context.ports.shell().open(QUrl::fromLocalFile(path));
}

// ---- Browser events

void PreviewPane::documentComplete()
{
    closeProgress();
}

void PreviewPane::downloadRefused()
{
    // showText sets m_display to Text, so with the browser hidden a copy takes over this message.
    showText(TranslateText(QStringLiteral("This is a link to a file, cannot preview")));
    wbClipboardItem->widget()->hide();
}

// Said in the text box: the browser would show a blank page.
void PreviewPane::webAddressFailed(const QString &reason)
{
    if (wbClipboardItem->widget()->isHidden())
        return; // another item is shown by now
    wbClipboardItem->widget()->hide();
    // The reason is translated on its own before it goes into the translated sentence.
    showText(TranslateText(QStringLiteral("Cannot load the page: %1")).arg(TranslateText(reason)));
}

// ---- Progress pop-ups

bool PreviewPane::progressPopups() const
{
    // Asked both on showing and on closing, so a main pane with pop-ups turned off does not close
    // alerts it never opened.
    return m_role == Role::Detached || Preferences::ShowProgressPopup.read(m_context.settings);
}

void PreviewPane::showProgress(const QString &text)
{
    if (progressPopups())
        m_context.ports.alerts().show(QStringLiteral("Stow.it"), TranslateText(text) + QStringLiteral("..."), QImage(),
                                      0);
}

void PreviewPane::closeProgress()
{
    if (progressPopups())
        m_context.ports.alerts().close();
}
