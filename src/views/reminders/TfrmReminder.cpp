/*
 * Builds the dialog around a single date-time field, which holds the choice while the dialog is
 * up. The two clock buttons write into that field, OK and Cancel only set the dialog's result, and
 * when() reads the field back.
 */
#include "TfrmReminder.h"

#include "ScreenCentre.h"

#include "core/Texts.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TfrmReminder::TfrmReminder(const QDateTime &aWhen, std::function<QDateTime()> now, QWidget *parent)
    : QDialog(parent, Qt::Tool),
      m_now(std::move(now))
{
    setObjectName(QStringLiteral("frmReminder"));
    setWindowTitle(TranslateText(QStringLiteral("Reminder")));
    auto *label = new QLabel(TranslateText(QStringLiteral("When:")), this);
    // The caller's moment is converted to local time for editing, so when() answers in local time
    // too.
    deWhen = new QDateTimeEdit(aWhen.toLocalTime(), this);
    deWhen->setObjectName(QStringLiteral("deWhen"));
    deWhen->setAccessibleName(TranslateText(QStringLiteral("When")));
    deWhen->setCalendarPopup(true);
    deWhen->setDisplayFormat(QLocale().dateTimeFormat(QLocale::ShortFormat));
    label->setBuddy(deWhen);
    btnNow = button("btnNow", TranslateText(QStringLiteral("Now")));
    btnToday = button("btnToday", TranslateText(QStringLiteral("Today")));
    btnOK = button("btnOK", TranslateText(QStringLiteral("OK")));
    btnCancel = button("btnCancel", TranslateText(QStringLiteral("Cancel")));
    btnOK->setDefault(true);
    // Replaces date and time of day together, reading the clock at the click and not when the
    // dialog opened.
    connect(btnNow, &QPushButton::clicked, this, [this] { deWhen->setDateTime(m_now()); });
    // Today keeps the time of day chosen.
    connect(btnToday, &QPushButton::clicked, this, [this] { deWhen->setDate(m_now().date()); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(deWhen, 0, 1, 1, 2);
    grid->addWidget(btnNow, 1, 1);
    grid->addWidget(btnToday, 1, 2);
    auto *answers = new QHBoxLayout;
    answers->addStretch();
    answers->addWidget(btnOK);
    answers->addWidget(btnCancel);
    grid->addLayout(answers, 2, 0, 1, 3);

    // The size must be settled first, because centring works from the window's current size.
    adjustSize();
    CentreOnScreen(*this);
}

QPushButton *TfrmReminder::button(const char *name, const QString &caption)
{
    auto *result = new QPushButton(caption, this);
    result->setObjectName(QLatin1String(name));
    result->setAccessibleName(caption);
    // Buttons in a dialog are auto-default and take over the default role when focused; turning
    // that off leaves it with OK.
    result->setAutoDefault(false);
    return result;
}

QDateTime TfrmReminder::when() const
{
    return deWhen->dateTime();
}
