#pragma once

#include <QWidget>

#include <memory>

class AppContext;
class OfficeConverter;
class OfficeView;
class MediaPlayerView;
class PageView;
class PictureView;
class QGridLayout;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTemporaryDir;
class QTextBrowser;
class QTreeWidget;
class TextLoader;
struct ItemRecord;

// The preview pane right of the grid: one item shown in the display that suits it (text box,
// browser, picture, media player, office document, folder tree), with the stored versions of a
// file item above it. The browser lies over the rest of the pane while it is shown. The browser,
// the office viewer and the media player are made when first needed; without the preview module
// a page or document reads "Cannot preview this file".
//
// A detached pane (the window of its own that an item can be previewed in) always shows its
// progress pop-ups, lists no versions, opens no e-mail form, and unpacks, converts and writes
// pages into a scratch folder of its own, removed with it: the main pane empties the Temp folder
// whenever it shows an item.
class PreviewPane : public QWidget
{
    Q_OBJECT
public:
    enum class Role { Main, Detached };

    explicit PreviewPane(AppContext &context, QWidget *parent = nullptr, Role role = Role::Main);
    ~PreviewPane() override;

    // Hides every display: the office document is closed, the folder tree emptied, the browser
    // stopped and blank. The text box keeps its text.
    void clear();
    // Shows the item by its side file, its caption and its content type, unpacking zipped side
    // files into the Temp folder first; then lists its versions. Throws StorageError.
    void showItem(const ItemRecord &item);
    // Shows one file by its extension.
    void previewFile(const QString &path);
    // Shows what the other pane shows now, a copy that no longer follows it: the folder tree,
    // picture and text as they are; an office document, media file or page from its file or
    // address again; an HTML item (item, the one shown) from its stored content.
    void showCopyOf(const PreviewPane &shown, const ItemRecord &item);
    // A long text goes into the text box a slice at a time; readers of the box finish it first.
    void finishLoading();

    // Follows ClippedTextSize.
    void setTextSize(int points);

    QTextBrowser *textBox() const { return mClipboardItemContent; }
    PictureView *picture() const { return imgClipboardItem; }
    // The browser, made on the first call; null when the preview module cannot be loaded.
    PageView *browser();
    // Where the last item's side file was looked for: the working folder, or the Temp folder
    // with zipped side files.
    QString baseFolder() const { return m_baseFolder; }

signals:
    // The item is an e-mail address: the e-mail form takes the pane's place.
    void emailFormRequested(const QString &address, bool canSend);

private:
    // The display that holds the pane; the browser, when shown, lies over the text box.
    enum class Display { Nothing, Text, FolderTree, Picture, Office, Media, Page };

    void buildDisplays();
    QString scratchFolder() const;
    OfficeView *officeViewer();
    void hideDisplays();
    QString unpackSideFile(const ItemRecord &item);
    void showText(const QString &text);
    void showRichText(const QString &rtf, const QString &firstLine = {});
    void showCannotPreview();
    void showFolderTree(const QString &rootText, const QString &folder);
    void showHtmlItem(const QString &storedContent);
    void showInBrowser(const QString &localPage);
    void showWebAddress(const QString &address);
    void raiseBrowser();
    void previewMedia(const QString &path);
    void mediaCannotPlay();
    void previewPicture(const QString &path);
    void previewOffice(const QString &path);
    void officeConverted(const QString &pdf);
    void previewArchive(const QStringList &entries);
    void previewTextFile(const QString &path, bool richText);
    void listVersions(const ItemRecord &item);
    void versionClicked(QListWidgetItem *entry);
    void versionDoubleClicked(QListWidgetItem *entry);
    void documentComplete();
    void downloadRefused();
    void webAddressFailed(const QString &reason);
    bool progressPopups() const;
    void showProgress(const QString &text);
    void closeProgress();

    AppContext &m_context;
    const Role m_role;
    std::unique_ptr<QTemporaryDir> m_scratch; // a detached pane's
    QString m_baseFolder;
    Display m_display = Display::Nothing;
    QString m_shownFile;    // the file shown by previewFile
    QString m_shownAddress; // the web address shown

    QGridLayout *m_layers = nullptr;
    QWidget *cxGroupBox2 = nullptr;
    QPushButton *btnSaveChanges = nullptr;
    QGroupBox *gbVersions = nullptr;
    QListWidget *lvVersions = nullptr;
    QTextBrowser *mClipboardItemContent = nullptr;
    TextLoader *m_textLoader = nullptr;
    OfficeView *ocOfficeViewer = nullptr;
    OfficeConverter *m_officeConverter = nullptr;
    PictureView *imgClipboardItem = nullptr;
    MediaPlayerView *mpClipboardItem = nullptr;
    QTreeWidget *tvItem = nullptr;
    PageView *wbClipboardItem = nullptr;
};
