/*
 * Turns a press of the global hot key into a paste. The press records which window had the focus
 * and pops up the menu; a chosen entry comes back later as an item id, and that item is made
 * current, copied and pasted into the recorded window. Changes in the history only mark the menu
 * stale and pass a signal on, so refilling waits for the next popup.
 */
#include "QuickAccessController.h"

#include "QuickMenu.h"

#include "app/paste/CopyBackController.h"
#include "app/preview/PreviewController.h"
#include "app/views/ViewsController.h"
#include "core/GlobalHotKey.h"
#include "core/History.h"
#include "core/HotKeyText.h"
#include "core/QuickLists.h"
#include "core/SettingChanges.h"
#include "core/SettingKeys.h"
#include "core/SettingsStore.h"
#include "core/Texts.h"
#include "platform/Alerts.h"
#include "platform/HotKeyPort.h"
#include "platform/KeySender.h"
#include "views/ItemGrid.h"

#include <QCoreApplication>
#include <QCursor>
#include <QImage>

namespace {

// Long enough to be read by someone who looks up from another window.
constexpr int kHotKeyNoteMs = 20000;

} // namespace

// The quick lists are declared before the menu in the class, so they exist when the menu takes its
// reference to them. The grid is the menu's parent and deletes it.
QuickAccessController::QuickAccessController(History &history, SettingsStore &settings, const ContentTypeIcons &icons,
                                             HotKeyPort &hotKey, KeySender &keys, Alerts &alerts, ItemGrid &grid,
                                             ViewsController &views, CopyBackController &copyBack,
                                             PreviewController &preview, QObject *parent)
    : QObject(parent),
      m_settings(settings),
      m_hotKey(hotKey),
      m_keys(keys),
      m_alerts(alerts),
      m_views(views),
      m_copyBack(copyBack),
      m_preview(preview),
      m_quickLists(new QuickLists(history, this)),
      pmHK(new QuickMenu(history, settings.document(), icons, *m_quickLists, &grid))
{
    setObjectName(QStringLiteral("quickAccessController"));
    connect(pmHK, &QuickMenu::itemChosen, this, &QuickAccessController::QuickMenuItemClick);
    connect(&hotKey, &HotKeyPort::activated, this, &QuickAccessController::hotKeyPressed);
    // Items kept, used, changed, deleted or loaded: the menu is rebuilt before it opens next, and
    // the sidebar's lists filled anew.
    connect(&history, &History::changed, this, &QuickAccessController::listsChanged);
    connect(&settings, &SettingsStore::changed, this, [this](const SettingChanges &changes) {
        if (changes.contains(Preferences::HotKey))
            RegisterGlobalHotKey();
    });
}

void QuickAccessController::listsChanged()
{
    pmHK->UpdateHKMenu = true;
    emit quickListsChanged();
}

void QuickAccessController::RegisterGlobalHotKey()
{
    // The flag ends up set whatever it was before, so the next popup refills the menu.
    pmHK->UpdateHKMenu = false;
    ::RegisterGlobalHotKey(m_hotKey, Preferences::HotKey.read(m_settings.document()));
    pmHK->UpdateHKMenu = true;
}

void QuickAccessController::tellHotKeyTaken()
{
    if (!m_hotKey.isTaken())
        return;
    const QString keys = HotKeyText::readable(Preferences::HotKey.read(m_settings.document()));
    m_alerts.show(QStringLiteral("Stow.it"),
                  TranslateText(QStringLiteral("Another program holds the hot key %1: it does nothing until you "
                                               "choose another one in Settings."))
                      .arg(keys),
                  QImage(), kHotKeyNoteMs);
}

void QuickAccessController::hotKeyPressed()
{
    // The menu takes the keyboard while it is open; the paste goes back to this window.
    m_pasteTarget = m_keys.focusedWindow();
    // popup() returns at once, so the paste target has to stay in a member until an entry is
    // chosen.
    pmHK->popup(QCursor::pos());
}

void QuickAccessController::QuickMenuItemClick(qint32 id)
{
    // Focusing comes first because the copy below takes whatever item is current; if it fails,
    // nothing is copied or pasted.
    if (!m_views.focusItem(id))
        return;
    m_copyBack.copyCurrentItem(true);
    // Events already waiting are handled before the paste is sent.
    QCoreApplication::processEvents();
    m_keys.paste(m_pasteTarget);
    m_preview.RefreshPreview();
}
