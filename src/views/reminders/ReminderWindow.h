#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The reminders that fell due, in one window however many fall due at once: each item's picture
// and caption with its due-time text, and the answers Dismiss, Dismiss All and Snooze (five
// minutes to a day). The window keeps no items of its own; it says which were answered how.
class ReminderWindow : public QWidget
{
    Q_OBJECT
public:
    struct Entry
    {
        qint32 id;
        QString caption;
        QPixmap picture;
    };

    explicit ReminderWindow(QWidget *parent = nullptr);

    // The due-time text of every reminder.
    static QString sdbsCalendarRemindersGetEventDueTimeText();

    void addEntries(const QList<Entry> &entries);
    // These entries are over (answered, their items changed or deleted). The window hides when
    // the last goes.
    void removeEntries(const QList<qint32> &ids);
    QList<qint32> entryIds() const;
    qsizetype count() const { return m_rows.size(); }
    // The snooze choices, in seconds, in their order.
    static QList<int> snoozeChoices();

    QTreeWidget *lvReminders;
    QPushButton *btnDismissAll;
    QPushButton *btnDismiss;
    QComboBox *cbSnoozeTime;
    QPushButton *btnSnooze;

signals:
    void dismissRequested(const QList<qint32> &ids);
    // seconds: from now on.
    void snoozeRequested(const QList<qint32> &ids, int seconds);

private:
    QList<qint32> selectedIds() const;
    void selectionChanged();

    QHash<qint32, QTreeWidgetItem *> m_rows;
};
