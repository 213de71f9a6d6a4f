/*
 * Keeps the sidebar's position as a left edge in global coordinates and a top relative to
 * m_screen, and sends each move through placeOnScreen, which also follows that screen's geometry
 * changes. A click starts m_slide, whose timeouts run slideStep until NextSlideTop has no further
 * step. Mouse events on the tab pass through eventFilter, which tells a click from a drag. The
 * chosen left edge is kept apart from the actual one, so that a limit set by a small screen does
 * not overwrite it. The lists are redrawn from stored copies of their entries.
 */
#include "TfrmSideBar.h"

#include "SidebarGeometry.h"

#include "core/Texts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace SidebarGeometry;

namespace {

constexpr QRect kPageControl(0, 0, kWidth, kHeight - kTabSize);
// The tab covers rows 315 to 344 of the window and the button 318 to 342. Closed at -320, the
// window shows rows from 320 on, so all but the button's top two rows stay on the screen.
constexpr QRect kButton(2, 318, 25, 25);
constexpr int kIconSize = 24;
constexpr QSize kIconCell(80, 60);
// A quarter of a second down, a third of a second up: seen to move, never waited for.
constexpr int kOpeningStepMs = 6;
constexpr int kClosingStepMs = 1;

// The screen whose width holds the middle of a sidebar at left; the primary one when none does.
QScreen *screenHolding(int left)
{
    // The middle decides, as a sidebar may straddle two screens. A left edge of 1900 gives 2035,
    // which belongs to a second screen spanning 1920 to 3839. Only the horizontal range is
    // compared, so the primary screen is tried first and wins over one stacked above or below it.
    const int middle = left + kWidth / 2;
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary && middle >= primary->geometry().left() && middle <= primary->geometry().right())
        return primary;
    for (QScreen *screen : QGuiApplication::screens())
        if (middle >= screen->geometry().left() && middle <= screen->geometry().right())
            return screen;
    return primary;
}

} // namespace

TfrmSideBar::TfrmSideBar(std::optional<int> storedLeft, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint)
{
    setObjectName(QStringLiteral("frmSideBar"));
    setWindowTitle(TranslateText(QStringLiteral("Sidebar")));
    setAccessibleName(windowTitle());
    // Closing deletes the object, so it must live on the heap and pointers to it end with the
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kWidth, kHeight);
    // The mask cuts away the strip to the right of the tab, so clicks there reach the window
    // underneath.
    setMask(Shape());

    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    cxPageControl1->setAccessibleName(TranslateText(QStringLiteral("Sidebar lists")));
    cxPageControl1->setGeometry(kPageControl);
    // The order of these calls is the order of the tabs, and addList needs the page control to
    // exist already.
    lvFavs = addList("cxTabSheet1", "lvFavs", QStringLiteral("Favorites"));
    lvLastUsed = addList("cxTabSheet2", "lvLastUsed", QStringLiteral("Last Used"));
    lvMostUsed = addList("cxTabSheet3", "lvMostUsed", QStringLiteral("Most Used"));
    cxPageControl1->setCurrentIndex(0);

    btnOpenClose = new QPushButton(this);
    btnOpenClose->setObjectName(QStringLiteral("btnOpenClose"));
    btnOpenClose->setAccessibleName(TranslateText(QStringLiteral("Open or close the sidebar")));
    btnOpenClose->setToolTip(btnOpenClose->accessibleName());
    btnOpenClose->setGeometry(kButton);
    btnOpenClose->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    btnOpenClose->setFocusPolicy(Qt::NoFocus);
    connect(btnOpenClose, &QPushButton::clicked, this, &TfrmSideBar::btnOpenCloseClick);
    // The tab drags the sidebar: the button and the form's own margin around it.
    btnOpenClose->installEventFilter(this);
    // The form filters its own events too, so a press on the margin beside the button goes through
    // the same code as one on the button.
    installEventFilter(this);

    m_slide.setTimerType(Qt::PreciseTimer);
    connect(&m_slide, &QTimer::timeout, this, &TfrmSideBar::slideStep);
    connect(qApp, &QGuiApplication::screenRemoved, this, [this](QScreen *gone) {
        if (gone == m_screen)
            placeOnScreen(QGuiApplication::primaryScreen(), x(), Top());
    });

    QScreen *screen = storedLeft ? screenHolding(*storedLeft) : QGuiApplication::primaryScreen();
    // The stored value is kept as it is; only the position passed to placeOnScreen is limited.
    // With no screen at all, the left edge is the stored one or 0.
    m_chosenLeft = storedLeft.value_or(screen ? DefaultLeft(screen->geometry()) : 0);
    placeOnScreen(screen, screen ? AllowedLeft(screen->geometry(), m_chosenLeft) : m_chosenLeft, kClosedTop);
}

QListWidget *TfrmSideBar::addList(const char *tabName, const char *listName, const QString &caption)
{
    auto *sheet = new QWidget(cxPageControl1);
    sheet->setObjectName(QString::fromLatin1(tabName));
    auto *fill = new QVBoxLayout(sheet);
    fill->setContentsMargins(0, 0, 0, 0);
    auto *list = new QListWidget(sheet);
    fill->addWidget(list);
    list->setObjectName(QString::fromLatin1(listName));
    list->setAccessibleName(TranslateText(caption));
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Items carry their entry's id in Qt::UserRole, put there by showEntries; both signals read it
    // back from there.
    connect(list, &QListWidget::itemPressed, this,
            [this](QListWidgetItem *item) { emit entryPressed(item->data(Qt::UserRole).toInt(), item->text()); });
    connect(list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { emit entryDoubleClicked(item->data(Qt::UserRole).toInt()); });
    cxPageControl1->addTab(sheet, TranslateText(caption));
    return list;
}

void TfrmSideBar::fill(List list, const QList<QuickEntry> &entries)
{
    QListWidget *view = list == List::Favorites ? lvFavs : list == List::LastUsed ? lvLastUsed : lvMostUsed;
    // The copy lets setShowIcons rebuild the lists later without asking the caller for the entries
    // again.
    m_entries[view] = entries;
    showEntries(view);
}

void TfrmSideBar::setShowIcons(bool shown)
{
    m_showIcons = shown;
    for (QListWidget *list : {lvFavs, lvLastUsed, lvMostUsed})
        showEntries(list);
}

void TfrmSideBar::showEntries(QListWidget *list)
{
    // Deletes the old items, and the selection goes with them.
    list->clear();
    list->setViewMode(m_showIcons ? QListView::IconMode : QListView::ListMode);
    // An invalid QSize hands the icon size back to the style and, for the grid below, turns the
    // fixed cells off.
    list->setIconSize(m_showIcons ? QSize(kIconSize, kIconSize) : QSize());
    list->setGridSize(m_showIcons ? kIconCell : QSize());
    list->setWordWrap(m_showIcons);
    // Icon view would otherwise let the user drag items about inside the list.
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    for (const QuickEntry &entry : m_entries.value(list)) {
        // Giving the list as parent appends the item and makes the list its owner.
        auto *item = new QListWidgetItem(entry.caption, list);
        if (m_showIcons)
            item->setIcon(entry.icon);
        item->setToolTip(entry.hint);
        item->setData(Qt::UserRole, entry.id);
    }
}

void TfrmSideBar::setTransparency(qreal opacity, bool compositing)
{
    setWindowOpacity(compositing ? opacity : 1.0);
}

int TfrmSideBar::Top() const
{
    // Screens may start above or below 0 in global coordinates, so the screen's own top is taken
    // off; without a screen, y() counts as it is.
    return y() - (m_screen ? m_screen->geometry().top() : 0);
}

void TfrmSideBar::placeOnScreen(QScreen *screen, int left, int top)
{
    // Connects only when the screen changes: a slide calls this for each step, and connecting each
    // time would pile up duplicate handlers.
    if (screen != m_screen) {
        if (m_screen)
            disconnect(m_screen, nullptr, this, nullptr);
        m_screen = screen;
        if (screen)
            connect(screen, &QScreen::geometryChanged, this, &TfrmSideBar::screenGeometryChanged);
    }
    // The top comes in relative to the screen and is turned into a global one here.
    move(left, (screen ? screen->geometry().top() : 0) + top);
}

// A screen made smaller keeps the sidebar at its top edge and inside its width; made larger
// again, it gives the sidebar back the place the user chose.
void TfrmSideBar::screenGeometryChanged()
{
    // A slide under way is broken off and the sidebar put in its closed place; at rest, a top
    // above kOpenTop counts as closed.
    const int top = m_slide.isActive() ? kClosedTop : y() - m_screen->geometry().top();
    m_slide.stop();
    // Starts from the chosen edge, not from x(). With 1600 chosen, a screen shrunk to 1280 gives
    // 980, and back at 1920 it gives 1600 again.
    placeOnScreen(m_screen, AllowedLeft(m_screen->geometry(), m_chosenLeft), top < kOpenTop ? kClosedTop : kOpenTop);
}

// ---- Sliding

void TfrmSideBar::btnOpenCloseClick()
{
    raise();
    // Anything but fully closed means close, so a click halfway through opening turns the slide
    // round, and one during closing lets it go on.
    m_opening = Top() == kClosedTop;
    m_slide.start(m_opening ? kOpeningStepMs : kClosingStepMs);
}

void TfrmSideBar::slideStep()
{
    const std::optional<int> next = NextSlideTop(Top(), m_opening);
    // The end is noticed one timeout after the last move, and the arrow changes only then, before
    // slid() is emitted.
    if (!next) {
        m_slide.stop();
        btnOpenClose->setIcon(style()->standardIcon(m_opening ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown));
        emit slid();
        return;
    }
    // x() is read afresh at each step, so a drag during the slide is not undone.
    placeOnScreen(m_screen, x(), *next);
}

// ---- Dragging by the tab

bool TfrmSideBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != btnOpenClose && watched != this)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::LeftButton) {
            // The press is only noted and still passed on, since it may turn out to be a plain
            // click.
            m_pressedAt = press->globalPosition().toPoint();
            m_leftAtPress = x();
            m_dragging = false;
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto *move = static_cast<QMouseEvent *>(event);
        if (!m_pressedAt || !(move->buttons() & Qt::LeftButton))
            break;
        const QPoint at = move->globalPosition().toPoint();
        // Only sideways travel counts, and once the distance is reached the drag lasts until
        // release, even if the mouse comes back.
        if (!m_dragging && std::abs(at.x() - m_pressedAt->x()) >= QApplication::startDragDistance()) {
            m_dragging = true;
            // The button took the press and looks pushed in; this lets it up, and later moves are
            // kept from it.
            btnOpenClose->setDown(false);
        }
        if (m_dragging) {
            FormMouseMove(at);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            break;
        // Cleared for a click as well as a drag, so that later moves without a new press are
        // ignored.
        m_pressedAt.reset();
        if (m_dragging) {
            m_dragging = false;
            FormMouseUp();
            return true; // a drag is no click
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

// Sideways only; onto the screen under the mouse, at the same height there.
void TfrmSideBar::FormMouseMove(const QPoint &globalPosition)
{
    QScreen *screen = QGuiApplication::screenAt(globalPosition);
    // In a gap between screens no screen is under the mouse, so the sidebar stays on its present
    // one.
    if (!screen)
        screen = m_screen;
    if (!screen)
        return;
    const int top = Top();
    // Measured from the press, not from the last move, so being stopped at a limit adds no offset.
    // Pressed at 500 with the left edge at 400, a mouse at 560 gives 460. The caller guarantees
    // that m_pressedAt is set.
    placeOnScreen(screen, AllowedLeft(screen->geometry(), m_leftAtPress + globalPosition.x() - m_pressedAt->x()), top);
}

void TfrmSideBar::FormMouseUp()
{
    // Takes the limited position where the drag ended, which from now on is the place to return to
    // after a screen change.
    m_chosenLeft = x();
    emit locationChosen(m_chosenLeft);
}
