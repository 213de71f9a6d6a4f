#pragma once

#include <QDateTime>
#include <QDialog>

#include <functional>

class QDateTimeEdit;
class QPushButton;

// The date picker of Set A Reminder: "When:", a date and time with the buttons Now and Today,
// OK and Cancel. A tool window centred on the screen.
class TfrmReminder : public QDialog
{
    Q_OBJECT
public:
    // now: the clock the Now and Today buttons read.
    TfrmReminder(const QDateTime &aWhen, std::function<QDateTime()> now = &QDateTime::currentDateTime,
                 QWidget *parent = nullptr);

    QDateTime when() const;

    QDateTimeEdit *deWhen;
    QPushButton *btnNow;
    QPushButton *btnToday;
    QPushButton *btnOK;
    QPushButton *btnCancel;

private:
    QPushButton *button(const char *name, const QString &caption);

    std::function<QDateTime()> m_now;
};
