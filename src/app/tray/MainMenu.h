#pragma once

#include <QMenu>

// The main menu of the tray icon and the ribbon's application button: the capture switch, the
// sidebar, the window, settings, the product's pages, update, comments and exit.
class MainMenu : public QMenu
{
    Q_OBJECT
public:
    explicit MainMenu(QWidget *parent = nullptr);

    QAction *Active1;
    QAction *Showsidebar1;
    QAction *ShowStowItWindow1;
    QAction *Settings1;
    QAction *Site1;
    QAction *FAQ1;
    QAction *Update1;
    QAction *C1;
    QAction *Exit1;

private:
    QAction *entry(const char *name, const QString &caption);
};
