// A detached window's copy of what the main pane shows.
#include "MediaPlayerView.h"
#include "PageView.h"
#include "PictureView.h"
#include "PreviewPane.h"
#include "TextLoader.h"

#include "core/ItemKinds.h"
#include "core/items/ItemRecord.h"

#include <QTextBrowser>
#include <QTreeWidget>

void PreviewPane::showCopyOf(const PreviewPane &shown, const ItemRecord &item)
{
    // Drops this pane's own display, running loads and remembered file before anything is taken
    // over.
    clear();
    m_baseFolder = shown.m_baseFolder;
    // The browser lies over the text box (a page file shows its text beneath): it is what is seen.
    if (shown.wbClipboardItem && !shown.wbClipboardItem->widget()->isHidden()) {
        // Rebuilt from the stored content and written to this pane's own folder, not read from the
        // other pane's page.
        if (item.contentType == ContentCode::Html)
            showHtmlItem(item.theContent.toString());
        else if (!shown.m_shownAddress.isEmpty())
            showWebAddress(shown.m_shownAddress);
        else
            previewFile(shown.m_shownFile);
        return;
    }
    switch (shown.m_display) {
    case Display::FolderTree:
        for (int i = 0; i < shown.tvItem->topLevelItemCount(); ++i)
            tvItem->addTopLevelItem(shown.tvItem->topLevelItem(i)->clone());
        // Expansion is kept by the view, not by the items, so the clones arrive collapsed.
        tvItem->expandAll();
        tvItem->show();
        m_display = Display::FolderTree;
        break;
    case Display::Picture:
        imgClipboardItem->setImage(shown.imgClipboardItem->image());
        imgClipboardItem->show();
        m_display = Display::Picture;
        break;
    // Converts again into this pane's scratch folder, even if the other pane is still converting.
    case Display::Office: previewOffice(shown.m_shownFile); break;
    case Display::Media: previewMedia(shown.m_shownFile); break;
    case Display::Text: {
        // Otherwise a long text still being loaded in slices would be copied only in part.
        shown.m_textLoader->finish();
        const QTextBrowser *box = shown.mClipboardItemContent;
        mClipboardItemContent->setAcceptRichText(box->acceptRichText());
        mClipboardItemContent->setVerticalScrollBarPolicy(box->verticalScrollBarPolicy());
        mClipboardItemContent->setHorizontalScrollBarPolicy(box->horizontalScrollBarPolicy());
        m_textLoader->showCopyOf(*box->document());
        mClipboardItemContent->show();
        m_display = Display::Text;
        break;
    }
    case Display::Page:
    case Display::Nothing: break;
    }
}
