/*
 * Joins mouse and keyboard use of a line edit into the one signal buttonClicked: its two trailing
 * icons and the released Enter or Escape key all end there, so a listener needs no key handling of
 * its own.
 */
#include "SearchBox.h"

#include "core/Texts.h"

#include <QAction>
#include <QKeyEvent>
#include <QStyle>

SearchBox::SearchBox(QWidget *parent)
    : QLineEdit(parent)
{
    setObjectName(QStringLiteral("beFilter"));
    m_search = addAction(
        QIcon::fromTheme(QStringLiteral("edit-find"), style()->standardIcon(QStyle::SP_FileDialogContentsView)),
        QLineEdit::TrailingPosition);
    m_search->setObjectName(QStringLiteral("beFilterSearch"));
    m_search->setToolTip(TranslateText(QStringLiteral("Search")));
    m_clear =
        addAction(QIcon::fromTheme(QStringLiteral("edit-clear"), style()->standardIcon(QStyle::SP_DialogResetButton)),
                  QLineEdit::TrailingPosition);
    m_clear->setObjectName(QStringLiteral("beFilterClear"));
    m_clear->setToolTip(TranslateText(QStringLiteral("Clear")));
    connect(m_search, &QAction::triggered, this, [this] { emit buttonClicked(0); });
    connect(m_clear, &QAction::triggered, this, [this] { emit buttonClicked(1); });
}

void SearchBox::keyReleaseEvent(QKeyEvent *event)
{
    // The line edit deals with the release first, so listeners run after its own handling is over.
    QLineEdit::keyReleaseEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit buttonClicked(0);
    else if (event->key() == Qt::Key_Escape)
        emit buttonClicked(1);
}
