// The global hot key and the quick menu it pops up: choosing an entry copies the item and pastes
// it into the window that had the focus when the key was pressed.
#include "QuickMenu.h"
#include "TfrmMain.h"
#include "app/views/ViewsController.h"
#include "app/paste/CopyBackController.h"
#include "app/preview/PreviewController.h"
#include "core/AppContext.h"
#include "core/GlobalHotKey.h"
#include "core/HotKeyText.h"
#include "core/QuickLists.h"
#include "core/SettingKeys.h"
#include "platform/Alerts.h"
#include "platform/HotKeyPort.h"
#include "platform/KeySender.h"
#include "core/Texts.h"
#include "views/ItemGrid.h"
#include "views/SearchBox.h"

#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QScopeGuard>

namespace {

// Long enough to be read by someone who looks up from another window.
constexpr int kHotKeyNoteMs = 20000;

} // namespace

void TfrmMain::createQuickMenu()
{
    m_quickLists = new QuickLists(m_context.history, this);
    pmHK = new QuickMenu(m_context, *m_quickLists, this);
    connect(pmHK, &QuickMenu::itemChosen, this, &TfrmMain::QuickMenuItemClick);
    connect(&m_context.ports.hotKey(), &HotKeyPort::activated, this, &TfrmMain::hotKeyPressed);
    // Items kept, used, changed, deleted or loaded: the menu is rebuilt before it opens next (and
    // the sidebar's lists are filled here once the sidebar exists).
    connect(&m_context.history, &History::changed, this, [this] { pmHK->UpdateHKMenu = true; });
    connect(this, &TfrmMain::quickListsChanged, this, [this] { pmHK->UpdateHKMenu = true; });
}

void TfrmMain::RegisterGlobalHotKey()
{
    pmHK->UpdateHKMenu = false;
    ::RegisterGlobalHotKey(m_context.ports.hotKey(), Preferences::HotKey.read(m_context.settings));
    pmHK->UpdateHKMenu = true;
}

void TfrmMain::tellHotKeyTaken()
{
    if (!m_context.ports.hotKey().isTaken())
        return;
    const QString keys = HotKeyText::readable(Preferences::HotKey.read(m_context.settings));
    m_context.ports.alerts().show(QStringLiteral("Stow.it"),
                                  TranslateText(QStringLiteral("Another program holds the hot key %1: it does nothing "
                                                               "until you choose another one in Settings."))
                                      .arg(keys),
                                  QImage(), kHotKeyNoteMs);
}

void TfrmMain::hotKeyPressed()
{
    // The menu takes the keyboard while it is open; the paste goes back to this window.
    m_pasteTarget = m_context.ports.keys().focusedWindow();
    pmHK->popup(QCursor::pos());
}

void TfrmMain::QuickMenuItemClick(qint32 id)
{
    // Every item must be reachable in the grid for the copy command to find it.
    m_views->beFilterPropertiesButtonClick(1);
    const int row = m_context.history.items().rowOfId(id);
    if (row < 0)
        return;
    cxGrid1->focusItemRow(row);
    m_context.history.setCurrentRow(row);
    m_copyBack->copyCurrentItem(true);
    QCoreApplication::processEvents();
    m_context.ports.keys().paste(m_pasteTarget);
    m_preview->RefreshPreview();
}
