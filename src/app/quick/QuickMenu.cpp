/*
 * Builds a popup with three submenus and fills them as late as possible. Opening it while
 * UpdateHKMenu is set refills the recent and frequent lists, marks the favorites stale and clears
 * the flag; the favorites are read when their own submenu opens. Each entry reports its item id
 * through itemChosen.
 */
#include "QuickMenu.h"

#include "core/ContentTypeIcons.h"
#include "core/History.h"
#include "core/QuickLists.h"
#include "core/SettingKeys.h"
#include "core/Texts.h"
#include "views/model/QuickEntries.h"

QuickMenu::QuickMenu(const History &history, const SettingsDocument &settings, const ContentTypeIcons &icons,
                     const QuickLists &lists, QWidget *parent)
    : QMenu(parent),
      m_history(history),
      m_settings(settings),
      m_contentIcons(icons),
      m_lists(lists)
{
    setObjectName(QStringLiteral("pmHK"));
    LastUsed1 = submenu("LastUsed1", QStringLiteral("Last Used"));
    MostUsed1 = submenu("MostUsed1", QStringLiteral("Most Used"));
    Favorites1 = submenu("Favorites1", QStringLiteral("Favorites"));
    addSeparator();
    Cancel1 = addAction(TranslateText(QStringLiteral("Cancel")));
    Cancel1->setObjectName(QStringLiteral("Cancel1"));
    connect(this, &QMenu::aboutToShow, this, &QuickMenu::pmHKPopup);
    connect(Favorites1, &QMenu::aboutToShow, this, &QuickMenu::fillFavorites);
}

QMenu *QuickMenu::submenu(const char *name, const QString &caption)
{
    QMenu *menu = addMenu(TranslateText(caption));
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    // The hint is the whole caption of a shortened entry.
    menu->setToolTipsVisible(true);
    return menu;
}

void QuickMenu::pmHKPopup()
{
    if (!UpdateHKMenu)
        return;
    fill(LastUsed1, m_lists.lastUsed(int(Preferences::LastUsedCount.read(m_settings))));
    fill(MostUsed1, m_lists.mostUsed(int(Preferences::MostUsedCount.read(m_settings))));
    // A second flag is needed because UpdateHKMenu is cleared below, perhaps long before the
    // favorites submenu opens.
    m_favoritesStale = true;
    UpdateHKMenu = false;
}

void QuickMenu::fillFavorites()
{
    if (!m_favoritesStale)
        return;
    fill(Favorites1, m_lists.favorites());
    m_favoritesStale = false;
}

void QuickMenu::fill(QMenu *menu, const QList<qint32> &ids)
{
    // Clearing also deletes the old actions, which the menu owns, and their connections with them.
    menu->clear();
    for (const QuickEntry &item : QuickEntries(m_history, m_contentIcons, ids)) {
        QAction *entry = menu->addAction(item.icon, item.caption);
        entry->setToolTip(item.hint);
        entry->setData(item.id);
        // The id is captured by value since the loop variable is gone when the entry is triggered.
        connect(entry, &QAction::triggered, this, [this, id = item.id] { emit itemChosen(id); });
    }
}
