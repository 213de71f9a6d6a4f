#pragma once

#include <QMenu>

class ContentTypeIcons;
class History;
class QuickLists;
class SettingsDocument;

// The menu the hot key pops up at the mouse: the most recently used items, the most often used
// ones and the favorites, then "Cancel". It is built again only before it opens after something
// changed (UpdateHKMenu), from lists that are kept in order, never by walking the history.
class QuickMenu : public QMenu
{
    Q_OBJECT
public:
    // settings: how many recent and frequent items; icons: one for each content type.
    QuickMenu(const History &history, const SettingsDocument &settings, const ContentTypeIcons &icons,
              const QuickLists &lists, QWidget *parent = nullptr);

    // The menu must be rebuilt before it opens next.
    bool UpdateHKMenu = false;

    QMenu *LastUsed1;
    QMenu *MostUsed1;
    QMenu *Favorites1;
    QAction *Cancel1;

    // Before the menu opens: rebuilds the three submenus when UpdateHKMenu is set (the
    // favorites, which may be thousands, when their submenu opens).
    void pmHKPopup();

signals:
    // An entry was chosen: the item with this identifier.
    void itemChosen(qint32 id);

private:
    QMenu *submenu(const char *name, const QString &caption);
    void fill(QMenu *menu, const QList<qint32> &ids);
    void fillFavorites();

    const History &m_history;
    const SettingsDocument &m_settings;
    const ContentTypeIcons &m_contentIcons;
    const QuickLists &m_lists;
    bool m_favoritesStale = false;
};
