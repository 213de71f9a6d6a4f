/*
 * Builds the item menu once, with fixed entries, and refills two sub-menus on demand. Picking a
 * group or a version leaves as a signal carrying the name or path, so the menu itself changes no
 * item. applyAvailability sets the enabled states from a ready-made set of flags; setVersions can
 * then turn the versions sub-menu off again, so it has to run after applyAvailability to have the
 * last word.
 */
#include "ItemMenu.h"

#include "commands/ItemMenuRules.h"
#include "core/Texts.h"

#include <QFileInfo>

ItemMenu::ItemMenu(QWidget *parent)
    : QMenu(parent)
{
    setObjectName(QStringLiteral("pmItem"));
    Copytoclipboard1 = entry(this, "Copytoclipboard1", QStringLiteral("Copy to clipboard"));
    Opencontent1 = entry(this, "Opencontent1", QStringLiteral("Open/Edit content"));
    DeleteSelected1 = entry(this, "DeleteSelected1", QStringLiteral("Delete Selected"));
    SetAsReminder1 = entry(this, "SetAsReminder1", QStringLiteral("Set/Cancel A Reminder"));
    ShareonFacebook1 = entry(this, "ShareonFacebook1", QStringLiteral("Share on Facebook"));
    Versions1 = addMenu(TranslateText(QStringLiteral("Versions")));
    Versions1->setObjectName(QStringLiteral("Versions1"));
    addSeparator();
    SetGroupName1 = addMenu(TranslateText(QStringLiteral("Set Group Name")));
    SetGroupName1->setObjectName(QStringLiteral("SetGroupName1"));
    NewGroup1 = entry(SetGroupName1, "NewGroup1", QStringLiteral("New Group"));
    NewGroup1->setData(-1);
    ClearGroup1 = entry(SetGroupName1, "ClearGroup1", QStringLiteral("Clear Group"));
    ClearGroup1->setData(-2);
    m_groupSeparator = SetGroupName1->addSeparator();
    Protect1 = entry(this, "Protect1", QStringLiteral("Protect"));
    Unprotect1 = entry(this, "Unprotect1", QStringLiteral("Unprotect"));
    Favorite1 = entry(this, "Favorite1", QStringLiteral("Favorite"));
    Unfavorite1 = entry(this, "Unfavorite1", QStringLiteral("Unfavorite"));
    // Clearing uses the same signal as choosing a group: an empty name stands for no group, and
    // isNew is false since nothing joins the list.
    connect(ClearGroup1, &QAction::triggered, this, [this] { emit groupChosen(QString(), false); });
}

QAction *ItemMenu::entry(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(TranslateText(caption));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

void ItemMenu::applyAvailability(const ItemMenuAvailability &availability)
{
    Copytoclipboard1->setEnabled(availability.copy);
    Opencontent1->setEnabled(availability.open);
    DeleteSelected1->setEnabled(availability.remove);
    SetAsReminder1->setEnabled(availability.reminder);
    ShareonFacebook1->setEnabled(availability.share);
    Versions1->setEnabled(availability.versions);
    SetGroupName1->setEnabled(availability.setGroup);
    Protect1->setEnabled(availability.protect);
    Unprotect1->setEnabled(availability.unprotect);
    Favorite1->setEnabled(availability.favorite);
    Unfavorite1->setEnabled(availability.unfavorite);
}

void ItemMenu::setGroupNames(const QStringList &names)
{
    // The list is a copy, so deleting actions while walking it is sound; a deleted QAction also
    // leaves its menu. The separator marks where the fixed part ends: with New Group at 0, Clear
    // Group at 1 and the separator at 2, deleting starts at 3.
    const QList<QAction *> entries = SetGroupName1->actions();
    for (qsizetype i = entries.indexOf(m_groupSeparator) + 1; i < entries.size(); ++i)
        delete entries[i];
    for (const QString &name : names) {
        QAction *group = SetGroupName1->addAction(name);
        group->setToolTip(name);
        connect(group, &QAction::triggered, this, [this, name] { emit groupChosen(name, false); });
    }
}

void ItemMenu::setVersions(const QStringList &paths)
{
    // The old entries go first, so repeated calls don't pile up. The lambda keeps its own copy of
    // the full path, because the entry's text is just the file name and two versions could share
    // it.
    Versions1->clear();
    for (const QString &path : paths) {
        QAction *version = Versions1->addAction(QFileInfo(path).fileName());
        version->setData(path);
        connect(version, &QAction::triggered, this, [this, path] { emit versionChosen(path); });
    }
    // An empty list turns the sub-menu off, but a filled one doesn't turn it on: that is left to
    // applyAvailability.
    if (paths.isEmpty())
        Versions1->setEnabled(false);
}
