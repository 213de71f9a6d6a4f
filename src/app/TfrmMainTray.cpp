// The tray icon, the main menu, minimising into the tray, the capture switch's two faces, the
// splitters and the glass frame.
#include "MainMenu.h"
#include "RibbonBar.h"
#include "TfrmMain.h"
#include "TrayIcon.h"
#include "WindowCover.h"
#include "core/AppContext.h"
#include "core/SettingKeys.h"
#include "platform/DesktopPort.h"
#include "platform/ShellPort.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QSplitter>
#include <QTimer>
#include <QUrl>

namespace {

// Less than 178 pixels: the left panel with the "Last copied:" box and the navigation bar.
constexpr int kLeftPanelMaxWidth = 177;
// Enough to show the desktop through the window without making the text hard to read.
constexpr qreal kGlassOpacity = 0.94;
constexpr int kSplitterRestMs = 300;

} // namespace

void TfrmMain::createTrayAndMenus()
{
    m_tray = new TrayIcon(this);
    connect(m_tray, &TrayIcon::leftButtonDown, this, &TfrmMain::trayLeftButtonDown);
    connect(m_tray, &TrayIcon::rightButtonDown, this, [this] { pmMain->popup(QCursor::pos()); });

    pmMain = new MainMenu(this);
    connect(pmMain, &QMenu::aboutToShow, this, &TfrmMain::pmMainPopup);
    connect(pmMain->Active1, &QAction::triggered, this, &TfrmMain::Active1Click);
    connect(pmMain->Showsidebar1, &QAction::triggered, this, &TfrmMain::Showsidebar1Click);
    connect(pmMain->ShowStowItWindow1, &QAction::triggered, this, &TfrmMain::ShowStowItWindow1Click);
    connect(pmMain->Site1, &QAction::triggered, this, &TfrmMain::Site1Click);
    connect(pmMain->FAQ1, &QAction::triggered, this, &TfrmMain::FAQ1Click);
    connect(pmMain->Exit1, &QAction::triggered, this, &TfrmMain::Exit1Click);
    connect(pmMain->Settings1, &QAction::triggered, this, &TfrmMain::ApplySettings);
    // The update and the comments mail come with their own commands.
    for (QAction *later : {pmMain->Update1, pmMain->C1})
        later->setEnabled(false);

    connect(cbActive, &QCheckBox::clicked, this, &TfrmMain::cbActiveClick);
    connect(static_cast<RibbonBar *>(dxRibbon1)->applicationButton(), &QAbstractButton::clicked, this,
            &TfrmMain::dxRibbon1ApplicationMenuClick);
    connectSplitters();
}

void TfrmMain::addTrayIcon()
{
    showCaptureState(cbActive->isChecked());
    m_tray->show();
    m_trayShown = true;
}

void TfrmMain::showCaptureState(bool active)
{
    pmMain->Active1->setChecked(active);
    m_tray->setCaptureActive(active);
}

void TfrmMain::cbActiveClick()
{
    const bool active = cbActive->isChecked();
    Preferences::kvScrapbookActive.write(m_context.settings, active);
    // A failed save has told the user; the switch keeps its new state in memory.
    m_context.saveSettings();
    showCaptureState(active);
}

void TfrmMain::Active1Click()
{
    cbActive->setChecked(!cbActive->isChecked());
    cbActiveClick();
}

void TfrmMain::pmMainPopup()
{
    pmMain->Showsidebar1->setChecked(Preferences::ShowSidebar.read(m_context.settings));
}

void TfrmMain::Showsidebar1Click()
{
    const bool show = !Preferences::ShowSidebar.read(m_context.settings);
    pmMain->Showsidebar1->setChecked(show);
    Preferences::ShowSidebar.write(m_context.settings, show);
    m_context.saveSettings();
    // The sidebar is created, shown and filled here once it exists.
}

void TfrmMain::ShowStowItWindow1Click()
{
    bringUp();
}

void TfrmMain::Site1Click()
{
    // The site is where the FAQ page lives.
    const QUrl faq(Preferences::FaqAddress.read(m_context.settings));
    m_context.ports.shell().open(faq.resolved(QUrl(QStringLiteral("/"))));
}

void TfrmMain::FAQ1Click()
{
    m_context.ports.shell().open(QUrl(Preferences::FaqAddress.read(m_context.settings)));
}

void TfrmMain::Exit1Click()
{
    m_exitRequested = true;
    close();
    m_exitRequested = false;
}

void TfrmMain::dxRibbon1ApplicationMenuClick()
{
    pmMain->popup(QCursor::pos());
}

void TfrmMain::trayLeftButtonDown()
{
    const bool shown = isVisible() && !isMinimized();
    if (!shown || IsCovered(frameGeometry(), m_context.ports.desktop().framesAbove(winId())))
        bringUp();
    else
        minimizeToTray();
}

void TfrmMain::bringUp()
{
    bringToFront();
    QCoreApplication::processEvents();
}

bool TfrmMain::trayUsable() const
{
    return m_trayShown && TrayIcon::hostAvailable();
}

void TfrmMain::minimizeToTray()
{
    // Without a tray the taskbar is the only way back.
    if (trayUsable())
        hide();
    else
        showMinimized();
}

bool TfrmMain::closeButtonMinimizes() const
{
    return Preferences::MinimizeX.read(m_context.settings) && trayUsable() && !m_exitRequested && !fCloseForUpdate;
}

void TfrmMain::applyTaskbarEntry()
{
    // Without a tray the taskbar is the only way back to the window.
    const bool skip = trayUsable() && !Preferences::ShowTaskbarEntry.read(m_context.settings);
    // The window manager takes the request once the window is mapped.
    QTimer::singleShot(0, this, [this, skip] {
        if (isVisible())
            m_context.ports.desktop().setSkipTaskbar(winId(), skip);
    });
}

void TfrmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && trayUsable())
        QTimer::singleShot(0, this, [this] {
            if (isMinimized())
                hide();
        });
}

void TfrmMain::SetAero(bool on)
{
    setWindowOpacity(on && m_context.ports.desktop().compositing() ? kGlassOpacity : 1.0);
}

void TfrmMain::connectSplitters()
{
    // A drag moves the splitter many times: the position is stored once it rests.
    auto *moved = new QTimer(this);
    moved->setSingleShot(true);
    moved->setInterval(kSplitterRestMs);
    connect(moved, &QTimer::timeout, this, &TfrmMain::cxSplitter1Moved);
    connect(cxSplitter1, &QSplitter::splitterMoved, moved, qOverload<>(&QTimer::start));
    if (auto *left = findChild<QWidget *>(QStringLiteral("pnlLeft")))
        left->setMaximumWidth(kLeftPanelMaxWidth);
}

void TfrmMain::cxSplitter1Moved()
{
    if (Preferences::Layout.read(m_context.settings) != 0)
        Preferences::MainSplitterVertical.write(m_context.settings, pnlGrid->height());
    else
        Preferences::MainSplitterHorizontal.write(m_context.settings, pnlGrid->width());
    m_context.saveSettings();
}
