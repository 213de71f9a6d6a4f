#pragma once

#include <QScrollArea>

class QAction;
class QVBoxLayout;

// A group of the navigation bar: a caption that folds it, then its links. Tag is 1 while its
// links are available and 0 while they are not.
class NavBarGroup : public QWidget
{
    Q_OBJECT
public:
    NavBarGroup(const QString &name, const QString &caption, QWidget *parent);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    QList<QAction *> links() const { return m_links; }
    void addLink(QAction *link);
    void addSeparator();
    void addWidget(QWidget *widget);

private:
    QWidget *m_content;
    QVBoxLayout *m_layout;
    QList<QAction *> m_links;
    int m_tag = 1;
};

// The navigation bar `dxNavBar1`: "Search" (hosts the search box), "Actions" (the item
// commands) and "Views". Every link is an action named after its navigation item. It scrolls
// when the window is too low for all its links.
class NavigationBar : public QScrollArea
{
    Q_OBJECT
public:
    explicit NavigationBar(QWidget *parent = nullptr);

    NavBarGroup *dxNavBar1Group3; // "Search"
    NavBarGroup *dxNavBar1Group1; // "Actions"
    NavBarGroup *dxNavBar1Group2; // "Views"

    QAction *dxNavBar1CopyClipboard;
    QAction *dxNavBar1Delete;
    QAction *dxNavBar1OpenEdit;
    QAction *dxNavBar1AddText;
    QAction *dxNavBar1AddImage;
    QAction *dxNavBar1SaveItem;
    QAction *dxNavBar1Detach;
    QAction *dxNavBar1Default;
    QAction *dxNavBar1Logbook;
    QAction *dxNavBar1Wizard;
    QAction *dxNavBar1Research;
    QAction *dxNavBar1Images;
    QAction *dxNavBar1SaveLayout;
    QAction *dxNavBar1DefaultLayout;
    QAction *dxNavBar1ExporToExcel;

private:
    QAction *link(NavBarGroup *group, const QString &name, const QString &caption, const QIcon &icon);
};
