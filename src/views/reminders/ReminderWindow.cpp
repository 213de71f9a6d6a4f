/*
 * Lists reminders in a window and turns button presses into requests. Each row carries its entry's
 * id under Qt::UserRole, and m_rows finds the row by that id, so the two have to change together.
 * The buttons gather ids from the rows and emit them in dismissRequested or snoozeRequested; the
 * rows themselves stay until removeEntries is called. A change of selection decides whether
 * Dismiss and Snooze can be pressed.
 */
#include "ReminderWindow.h"

#include "ScreenCentre.h"

#include "core/Texts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kMinute = 60;
constexpr int kHour = 60 * kMinute;

struct SnoozeChoice
{
    int seconds;
    int count;
    const char *unit;
};

constexpr SnoozeChoice kSnoozeChoices[] = {
    {5 * kMinute, 5, "minutes"},
    {10 * kMinute, 10, "minutes"},
    {15 * kMinute, 15, "minutes"},
    {30 * kMinute, 30, "minutes"},
    {kHour, 1, "hour"},
    {2 * kHour, 2, "hours"},
    {4 * kHour, 4, "hours"},
    {8 * kHour, 8, "hours"},
    {24 * kHour, 1, "day"},
};

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *result = new QPushButton(caption, parent);
    result->setObjectName(QLatin1String(name));
    result->setAccessibleName(caption);
    return result;
}

} // namespace

ReminderWindow::ReminderWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmReminders"));
    setWindowTitle(TranslateText(QStringLiteral("Reminders")));
    lvReminders = new QTreeWidget(this);
    lvReminders->setObjectName(QStringLiteral("lvReminders"));
    lvReminders->setAccessibleName(TranslateText(QStringLiteral("Reminders")));
    lvReminders->setRootIsDecorated(false);
    lvReminders->setUniformRowHeights(true);
    lvReminders->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvReminders->setHeaderLabels({TranslateText(QStringLiteral("Subject")), TranslateText(QStringLiteral("Due In"))});
    lvReminders->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // A tree's header stretches its last section unless told not to; with that off, the spare
    // width goes to the subject alone.
    lvReminders->header()->setStretchLastSection(false);
    btnDismissAll = button(this, "btnDismissAll", TranslateText(QStringLiteral("Dismiss All")));
    btnDismiss = button(this, "btnDismiss", TranslateText(QStringLiteral("Dismiss")));
    cbSnoozeTime = new QComboBox(this);
    cbSnoozeTime->setObjectName(QStringLiteral("cbSnoozeTime"));
    cbSnoozeTime->setAccessibleName(TranslateText(QStringLiteral("Snooze for")));
    // Caption and value come from the same choice: the last one reads "1 day" and carries 86400
    // seconds, which Snooze later hands on.
    for (const SnoozeChoice &choice : kSnoozeChoices)
        cbSnoozeTime->addItem(QString::number(choice.count) + u' ' + TranslateText(QLatin1String(choice.unit)),
                              choice.seconds);
    btnSnooze = button(this, "btnSnooze", TranslateText(QStringLiteral("Snooze")));

    auto *snoozeLabel = new QLabel(TranslateText(QStringLiteral("Click Snooze to be reminded again in:")), this);
    snoozeLabel->setBuddy(cbSnoozeTime);
    auto *column = new QVBoxLayout(this);
    column->addWidget(lvReminders, 1);
    auto *dismissRow = new QHBoxLayout;
    dismissRow->addWidget(btnDismissAll);
    dismissRow->addStretch();
    dismissRow->addWidget(btnDismiss);
    column->addLayout(dismissRow);
    column->addWidget(snoozeLabel);
    auto *snoozeRow = new QHBoxLayout;
    snoozeRow->addWidget(cbSnoozeTime, 1);
    snoozeRow->addWidget(btnSnooze);
    column->addLayout(snoozeRow);
    resize(460, 320);
    CentreOnScreen(*this);

    // Dismiss All takes the ids of all rows, whatever is selected; the other two buttons act on
    // the selection.
    connect(btnDismissAll, &QPushButton::clicked, this, [this] { emit dismissRequested(entryIds()); });
    connect(btnDismiss, &QPushButton::clicked, this, [this] { emit dismissRequested(selectedIds()); });
    connect(btnSnooze, &QPushButton::clicked, this,
            [this] { emit snoozeRequested(selectedIds(), cbSnoozeTime->currentData().toInt()); });
    connect(lvReminders, &QTreeWidget::itemSelectionChanged, this, &ReminderWindow::selectionChanged);
    // Push buttons start out enabled and no selection has been signalled yet: this call disables
    // both for the empty list.
    selectionChanged();
}

// The text does not depend on an entry, so addEntries fetches it once for all its new rows.
QString ReminderWindow::sdbsCalendarRemindersGetEventDueTimeText()
{
    return TranslateText(QStringLiteral("Now"));
}

// In the order of the combo box, so that an index means the same in both: index 1 is 600 seconds,
// shown as 10 minutes.
QList<int> ReminderWindow::snoozeChoices()
{
    QList<int> seconds;
    for (const SnoozeChoice &choice : kSnoozeChoices)
        seconds.append(choice.seconds);
    return seconds;
}

// An id already listed is skipped, and its row keeps the old caption and picture. As m_rows is
// filled inside the loop, an id given twice in one call also gets a single row.
void ReminderWindow::addEntries(const QList<Entry> &entries)
{
    const QString due = sdbsCalendarRemindersGetEventDueTimeText();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(entries.size());
    for (const Entry &entry : entries) {
        if (m_rows.contains(entry.id))
            continue;
        auto *row = new QTreeWidgetItem({entry.caption, due});
        row->setIcon(0, entry.picture);
        row->setData(0, Qt::UserRole, entry.id);
        m_rows.insert(entry.id, row);
        rows.append(row);
    }
    lvReminders->addTopLevelItems(rows);
    if (!lvReminders->currentItem() && lvReminders->topLevelItemCount() > 0)
        lvReminders->setCurrentItem(lvReminders->topLevelItem(0));
}

// m_rows is thinned out first and then decides which rows go back, in their old order; ids not
// listed are ignored. With 1, 2 and 3 listed, removing 2 and 9 leaves 1 and 3.
void ReminderWindow::removeEntries(const QList<qint32> &ids)
{
    // Taken out and put back in one go: one by one, many thousands would take a while.
    for (qint32 id : ids)
        m_rows.remove(id);
    QList<QTreeWidgetItem *> kept;
    kept.reserve(m_rows.size());
    // takeChildren hands the rows over to this method, so each is either put back or deleted. The
    // pointers left in m_rows stay valid because the same items return.
    for (QTreeWidgetItem *row : lvReminders->invisibleRootItem()->takeChildren()) {
        if (m_rows.contains(row->data(0, Qt::UserRole).toInt()))
            kept.append(row);
        else
            delete row;
    }
    lvReminders->addTopLevelItems(kept);
    // An emptied window is hidden, not closed; addEntries by itself does not bring it back.
    if (m_rows.isEmpty())
        hide();
    else if (!lvReminders->currentItem())
        lvReminders->setCurrentItem(lvReminders->topLevelItem(0));
}

QList<qint32> ReminderWindow::entryIds() const
{
    QList<qint32> ids;
    ids.reserve(lvReminders->topLevelItemCount());
    for (int i = 0; i < lvReminders->topLevelItemCount(); ++i)
        ids.append(lvReminders->topLevelItem(i)->data(0, Qt::UserRole).toInt());
    return ids;
}

QList<qint32> ReminderWindow::selectedIds() const
{
    QList<qint32> ids;
    for (const QTreeWidgetItem *row : lvReminders->selectedItems())
        ids.append(row->data(0, Qt::UserRole).toInt());
    return ids;
}

void ReminderWindow::selectionChanged()
{
    const bool any = !lvReminders->selectedItems().isEmpty();
    btnDismiss->setEnabled(any);
    btnSnooze->setEnabled(any);
}
