#pragma once

#include <QString>

// What the item menu's availability depends on, gathered when it opens.
struct ItemMenuInput
{
    bool tableView = true;
    int selectedCount = 0; // selected rows or cards, group rows included
    bool groupRowSelected = false;
    qint32 contentType = 0; // of the focused item
    QString caption;        // of the focused item
    bool secureConnection = false;
    // The enabled state of the navigation-bar twins.
    bool copyLink = false;
    bool openLink = false;
    bool deleteLink = false;
};

struct ItemMenuAvailability
{
    bool copy = false;
    bool open = false;
    bool remove = false;
    bool reminder = false;
    bool share = false;
    bool versions = false; // before its entries are known: at least one entry is needed too
    bool setGroup = false;
    bool protect = false;
    bool unprotect = false;
    bool favorite = true;
    bool unfavorite = true;
};

ItemMenuAvailability ItemMenuRules(const ItemMenuInput &input);

// The Logbook's "Open File/Folder/URL" takes files without an own icon, folders, pictures and
// addresses: the items whose caption names what is opened.
bool OpensFromCalendar(qint32 contentType);
