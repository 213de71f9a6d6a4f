#pragma once

#include "views/model/QuickEntries.h"

#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <optional>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;

// The sidebar: a small panel that hangs from the top edge of a screen above every window, closed
// but for its tab, with three lists of items (Favorites, Last Used, Most Used). The tab's button
// slides it open and closed; dragging the tab moves it sideways. It has no frame and no taskbar
// button, and no window manager places it: kept off the screen's top edge, it would be pushed
// back onto the screen.
class TfrmSideBar : public QWidget
{
    Q_OBJECT
public:
    enum class List { Favorites, LastUsed, MostUsed };

    // Closed, with its left edge where it was left (on the screen whose width holds it), else
    // near the right edge of the primary screen.
    explicit TfrmSideBar(std::optional<int> storedLeft, QWidget *parent = nullptr);

    void fill(List list, const QList<QuickEntry> &entries);
    // Icon view (large icons with captions) or report view (captions only).
    void setShowIcons(bool shown);
    // opacity from 0 to 1; drawn opaque without a compositing manager.
    void setTransparency(qreal opacity, bool compositing);

    // The top edge relative to the screen's top: kClosedTop closed, kOpenTop open.
    int Top() const;
    bool isSliding() const { return m_slide.isActive(); }
    QScreen *sidebarScreen() const { return m_screen; }

    void btnOpenCloseClick();

signals:
    // A mouse button went down on an entry.
    void entryPressed(qint32 id, const QString &caption);
    void entryDoubleClicked(qint32 id);
    // A drag ended with the left edge there.
    void locationChosen(int left);
    // The slide reached its end.
    void slid();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListWidget *addList(const char *tabName, const char *listName, const QString &caption);
    void showEntries(QListWidget *list);
    void placeOnScreen(QScreen *screen, int left, int top);
    void screenGeometryChanged();
    void slideStep();
    void FormMouseMove(const QPoint &globalPosition);
    void FormMouseUp();

    QTabWidget *cxPageControl1;
    QListWidget *lvFavs;
    QListWidget *lvLastUsed;
    QListWidget *lvMostUsed;
    QPushButton *btnOpenClose;
    QHash<QListWidget *, QList<QuickEntry>> m_entries;
    bool m_showIcons = true;
    QPointer<QScreen> m_screen;
    int m_chosenLeft = 0; // stored or dragged to; the screen may not allow it now
    QTimer m_slide;
    bool m_opening = false;
    // A press on the tab: where, and the left edge then; a drag once it moved far enough.
    std::optional<QPoint> m_pressedAt;
    int m_leftAtPress = 0;
    bool m_dragging = false;
};
