#pragma once

#include <QMenu>

struct ItemMenuAvailability;

// The grid's item menu `pmItem`: its entries in their fixed order, named as the window's
// commands. Group entries and versions are filled in each time it opens.
class ItemMenu : public QMenu
{
    Q_OBJECT
public:
    explicit ItemMenu(QWidget *parent = nullptr);

    QAction *Copytoclipboard1;
    QAction *Opencontent1;
    QAction *DeleteSelected1;
    QAction *SetAsReminder1;
    QAction *ShareonFacebook1;
    QMenu *Versions1;
    QMenu *SetGroupName1;
    QAction *NewGroup1;   // tag -1
    QAction *ClearGroup1; // tag -2
    QAction *Protect1;
    QAction *Unprotect1;
    QAction *Favorite1;
    QAction *Unfavorite1;

    void applyAvailability(const ItemMenuAvailability &availability);
    // The known group names after New Group, Clear Group and the separator, in list order.
    void setGroupNames(const QStringList &names);
    // The stored versions of the focused file item, each entry's data its full path; the
    // sub-menu stays enabled only with at least one.
    void setVersions(const QStringList &paths);

signals:
    void groupChosen(const QString &name, bool isNew);
    void versionChosen(const QString &path);

private:
    QAction *entry(QMenu *menu, const char *name, const QString &caption);
    QAction *m_groupSeparator;
};
