#pragma once

#include "core/ItemTimeIndex.h"

#include <QHash>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

class ContentTypeIcons;
class DateNavigator;
class DayView;
class History;
class QAction;
class QMenu;

// The Logbook: the history as a calendar, every item an event at the time it was last used. A
// day view with a date navigator of three months beside it, laid over the grid and the preview.
// Only the shown day's items are laid out, found through an index of the times of last use. The
// events cannot be edited; their menu offers copying, deleting and opening.
class TfrmCalendar : public QWidget
{
    Q_OBJECT
public:
    // CreateCal. area: the part of the parent window the calendar covers.
    TfrmCalendar(const History &history, const ContentTypeIcons &icons, QWidget &area, QWidget *parent);

    void showDay(QDate day);
    // The content-type picture, at the calendar's size.
    QPixmap picture(qint32 contentType) const;

    DayView *sCalendar;
    DateNavigator *dnNavigator;
    QMenu *pmItem;
    QAction *CopyToClipboard1;
    QAction *DeleteSelected1;
    QAction *OpenFileFolder1;

private:
    bool hasItems(QDate day) const;

    const History &m_history;
    const ContentTypeIcons &m_icons;
    ItemTimeIndex m_lastUsed;
    QTimer m_refresh; // the history changed: the day shown anew once the change is over
    mutable QHash<qint32, QPixmap> m_pictures;
};
