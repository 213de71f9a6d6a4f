/*
 * Builds the menu's entries in display order, with translated captions and fixed object names. It
 * connects nothing: the owner wires the public actions and keeps their ticks current.
 */
#include "MainMenu.h"

#include "core/Texts.h"

MainMenu::MainMenu(QWidget *parent)
    : QMenu(parent)
{
    setObjectName(QStringLiteral("pmMain"));
    Active1 = entry("Active1", QStringLiteral("Active"));
    // Qt flips the tick of a checkable action before it emits triggered, so a handler has to set
    // the tick from the real state.
    Active1->setCheckable(true);
    Showsidebar1 = entry("Showsidebar1", QStringLiteral("Show sidebar"));
    Showsidebar1->setCheckable(true);
    addSeparator()->setObjectName(QStringLiteral("N6"));
    ShowStowItWindow1 = entry("ShowStowItWindow1", QStringLiteral("Show Stow.It window"));
    Settings1 = entry("Settings1", QStringLiteral("Settings"));
    Site1 = entry("Site1", QStringLiteral("Site"));
    FAQ1 = entry("FAQ1", QStringLiteral("FAQ"));
    Update1 = entry("Update1", QStringLiteral("Update"));
    C1 = entry("C1", QStringLiteral("Comments/Suggestions"));
    addSeparator()->setObjectName(QStringLiteral("N1"));
    Exit1 = entry("Exit1", QStringLiteral("Exit"));
}

// The menu owns the action; the name stays untranslated.
QAction *MainMenu::entry(const char *name, const QString &caption)
{
    QAction *action = addAction(TranslateText(caption));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}
