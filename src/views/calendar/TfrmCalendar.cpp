/*
 * Joins the history to the day view and the date navigator. A day picked in the navigator reaches
 * showDay, which asks the index of last use for that day's entries, looks each up in the item
 * table and hands the events to the day view. A change in the index starts a timer that runs
 * showDay again for the same day and repaints the navigator, whose bold days come from the same
 * index through hasItems.
 */
#include "TfrmCalendar.h"

#include "DateNavigator.h"
#include "DayView.h"

#include "core/ContentTypeIcons.h"
#include "core/History.h"
#include "core/Texts.h"
#include "views/AreaCover.h"
#include "views/model/BidiControls.h"

#include <QHBoxLayout>
#include <QMenu>

namespace {

constexpr int kPictureSize = 16;
// Where the day view opens on a day without items: the start of the work day.
const QTime kWorkDayStart(8, 0);

std::optional<QDateTime> lastUsedOf(const ItemRecord &item)
{
    return item.lastUsed.isValid() ? std::optional(item.lastUsed) : std::nullopt;
}

} // namespace

TfrmCalendar::TfrmCalendar(const History &history, const ContentTypeIcons &icons, QWidget &area, QWidget *parent)
    : QWidget(parent),
      m_history(history),
      m_icons(icons),
      m_lastUsed(history, &lastUsedOf)
{
    setObjectName(QStringLiteral("frmCalendar"));
    setAccessibleName(TranslateText(QStringLiteral("Logbook")));
    setAutoFillBackground(true);
    sCalendar = new DayView([this](qint32 contentType) { return picture(contentType); }, this);
    dnNavigator = new DateNavigator(this);
    dnNavigator->setBusyDays([this](QDate day) { return hasItems(day); });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(sCalendar, 1);
    row->addWidget(dnNavigator, 0, Qt::AlignTop);

    pmItem = new QMenu(this);
    pmItem->setObjectName(QStringLiteral("pmItem"));
    CopyToClipboard1 = pmItem->addAction(TranslateText(QStringLiteral("Copy To Clipboard")));
    CopyToClipboard1->setObjectName(QStringLiteral("CopyToClipboard1"));
    DeleteSelected1 = pmItem->addAction(TranslateText(QStringLiteral("Delete Selected")));
    DeleteSelected1->setObjectName(QStringLiteral("DeleteSelected1"));
    OpenFileFolder1 = pmItem->addAction(TranslateText(QStringLiteral("Open File/Folder/URL")));
    OpenFileFolder1->setObjectName(QStringLiteral("OpenFileFolder1"));

    connect(dnNavigator, &DateNavigator::dateSelected, this, &TfrmCalendar::showDay);
    m_refresh.setSingleShot(true);
    // With an interval of 0 the timer fires once control is back in the event loop, so a run of
    // changes made in one go rebuilds the day once.
    m_refresh.setInterval(0);
    connect(&m_lastUsed, &ItemTimeIndex::changed, &m_refresh, qOverload<>(&QTimer::start));
    connect(&m_refresh, &QTimer::timeout, this, [this] {
        showDay(sCalendar->day());
        dnNavigator->update();
    });
    new AreaCover(*this, area);
    showDay(QDate::currentDate());
}

void TfrmCalendar::showDay(QDate day)
{
    m_refresh.stop();
    const ItemTable &items = m_history.items();
    std::vector<CalendarEvent> events;
    // Both limits are the start of a calendar day rather than 24 hours apart, so days of 23 or 25
    // hours at a clock change are covered exactly. The events are not sorted here, though DayView
    // needs them in time order, so they rely on the order of the entries.
    for (const ItemTimeIndex::Entry &entry : m_lastUsed.between(day.startOfDay(), day.addDays(1).startOfDay())) {
        const int row = items.rowOfId(entry.id);
        if (row < 0)
            continue;
        const ItemRecord &item = items.row(row);
        events.push_back(
            {item.id, item.lastUsed.toLocalTime().time(), WithBidiControlsShown(item.caption), item.contentType});
    }
    // Must be read before setEvents, which overwrites the day shown. Only a new day scrolls, so a
    // refresh leaves the user's position alone.
    const bool newDay = day != sCalendar->day();
    sCalendar->setEvents(day, std::move(events));
    // Skipped when the date already matches: otherwise a refresh would pull the navigator back to
    // the selected day after the user had paged away from it.
    if (dnNavigator->selectedDate() != day)
        dnNavigator->setSelectedDate(day);
    if (newDay)
        sCalendar->scrollToTime(sCalendar->events().empty() ? kWorkDayStart : sCalendar->events().front().time);
}

bool TfrmCalendar::hasItems(QDate day) const
{
    return !m_lastUsed.between(day.startOfDay(), day.addDays(1).startOfDay()).empty();
}

QPixmap TfrmCalendar::picture(qint32 contentType) const
{
    auto it = m_pictures.constFind(contentType);
    if (it == m_pictures.cend()) {
        const QImage image = m_icons.image(contentType);
        // A type without an image is stored as a null pixmap, so it is looked up once and not on
        // every repaint; DayView then draws no picture.
        it = m_pictures.insert(contentType,
                               image.isNull()
                                   ? QPixmap()
                                   : QPixmap::fromImage(image.scaled(kPictureSize, kPictureSize, Qt::KeepAspectRatio,
                                                                     Qt::SmoothTransformation)));
    }
    return *it;
}
