#pragma once

#include <QObject>

class Alerts;
class ContentTypeIcons;
class CopyBackController;
class History;
class HotKeyPort;
class ItemGrid;
class KeySender;
class PreviewController;
class QuickLists;
class QuickMenu;
class SettingsStore;
class ViewsController;

// The global hot key and the quick menu it pops up at the mouse: choosing an entry copies the
// item and pastes it into the window that had the focus when the key was pressed.
class QuickAccessController : public QObject
{
    Q_OBJECT
public:
    // icons: the quick menu's, one for each content type.
    QuickAccessController(History &history, SettingsStore &settings, const ContentTypeIcons &icons, HotKeyPort &hotKey,
                          KeySender &keys, Alerts &alerts, ItemGrid &grid, ViewsController &views,
                          CopyBackController &copyBack, PreviewController &preview, QObject *parent = nullptr);

    // The stored hot key taken anew; it follows HotKey.
    void RegisterGlobalHotKey();
    // A note at the start when another program holds the stored hot key.
    void tellHotKeyTaken();
    void QuickMenuItemClick(qint32 id);
    // Favorites or items changed: the menu is built anew before it opens next.
    void listsChanged();
    // The lists the menu and the sidebar offer.
    const QuickLists &quickLists() const { return *m_quickLists; }

signals:
    void quickListsChanged();

private:
    void hotKeyPressed();

    SettingsStore &m_settings;
    HotKeyPort &m_hotKey;
    KeySender &m_keys;
    Alerts &m_alerts;
    ViewsController &m_views;
    CopyBackController &m_copyBack;
    PreviewController &m_preview;
    QuickLists *m_quickLists;
    QuickMenu *pmHK;
    quint64 m_pasteTarget = 0; // the window that had the focus when the hot key came
};
