#pragma once

#include <QIcon>
#include <QList>
#include <QString>

class ContentTypeIcons;
class History;

// One entry of a quick list as the quick menu and the sidebar show it.
struct QuickEntry
{
    static constexpr int kCaptionLength = 50;

    qint32 id = 0;
    QString caption; // the item's caption cut to kCaptionLength, bidirectional controls as codes
    QString hint;    // the whole caption, the same way
    QIcon icon;      // of its content type
};

// The entries of the items with these identifiers, in that order; items gone are left out.
QList<QuickEntry> QuickEntries(const History &history, const ContentTypeIcons &icons, const QList<qint32> &ids);
