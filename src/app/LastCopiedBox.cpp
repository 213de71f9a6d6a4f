/*
 * A list of at most one entry that carries its item's id in Qt::UserRole: showItem puts it there,
 * and the copy key reads it back for copyRequested.
 */
#include "LastCopiedBox.h"

#include <QKeyEvent>
#include <QScrollBar>

LastCopiedBox::LastCopiedBox(QWidget *parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("lvSelected"));
    setProperty("keepsItsEntries", true); // captions of items, not of the program
    setIconSize(QSize(24, 24));
    setFixedHeight(40);
    // A long caption is cut short with an ellipsis, never scrolled.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void LastCopiedBox::showItem(qint32 id, const QString &caption, const QIcon &icon)
{
    clear();
    // A viewport 200 wide leaves 200 - 24 - 12 = 164 pixels for the caption; a very narrow one
    // still counts as 40.
    const int room = viewport()->width() - iconSize().width() - 12;
    auto *entry = new QListWidgetItem(icon, fontMetrics().elidedText(caption, Qt::ElideRight, std::max(room, 40)));
    entry->setToolTip(caption);
    entry->setData(Qt::UserRole, id);
    addItem(entry);
}

void LastCopiedBox::keyPressEvent(QKeyEvent *event)
{
    if (!event->matches(QKeySequence::Copy)) {
        QListWidget::keyPressEvent(event);
        return;
    }
    // The base class would copy the shortened caption, so it is not called, even for an empty box.
    event->accept();
    if (count() > 0)
        emit copyRequested(item(0)->data(Qt::UserRole).toInt());
}
