/*
 * Builds, styles, fills and removes the sidebar window as the settings demand, and turns its
 * signals into commands on the main views. The constructor only listens: the window first appears
 * when a change of ShowSidebar is announced. From then on, announced changes rebuild it, restyle
 * it or refill its lists. frmSB is null while there is no window, and the methods that style or
 * fill it check for that. Refresh requests are gathered through m_refreshPending, so a burst of
 * them costs one fill.
 */
#include "SidebarController.h"

#include "app/items/OpenSaveController.h"
#include "app/paste/CopyBackController.h"
#include "app/preview/DetachedPreviewController.h"
#include "app/preview/EditController.h"
#include "app/views/ViewsController.h"
#include "core/QuickLists.h"
#include "core/SettingChanges.h"
#include "core/SettingKeys.h"
#include "core/SettingsStore.h"
#include "platform/DesktopPort.h"
#include "views/sidebar/TfrmSideBar.h"

#include <QTimer>

namespace {

// These numbers are compared with the stored setting, so they must not be renumbered.
enum DoubleClickOption { CopyItem = 0, OpenItem = 1 };

} // namespace

// The references, including those inside commands, are kept for the controller's lifetime; the
// objects behind them have to outlive it.
SidebarController::SidebarController(const History &history, SettingsStore &settings, const ContentTypeIcons &icons,
                                     DesktopPort &desktop, const QuickLists &lists, Commands commands, QObject *parent)
    : QObject(parent),
      m_history(history),
      m_settings(settings),
      m_icons(icons),
      m_desktop(desktop),
      m_lists(lists),
      m_commands(commands)
{
    setObjectName(QStringLiteral("sidebarController"));
    connect(&settings, &SettingsStore::changed, this, [this](const SettingChanges &changes) {
        // Rebuilding already applies the look, hence the else: transparency and icons need their
        // own step only when the window stays.
        if (changes.contains(Preferences::ShowSidebar))
            showSidebar(Preferences::ShowSidebar.read(m_settings.document()));
        else if (changes.contains(Preferences::SidebarTransparency) || changes.contains(Preferences::SidebarShowIcons))
            applyLook();
        if (changes.contains(Preferences::LastUsedCount) || changes.contains(Preferences::MostUsedCount))
            RefreshQuickLists();
    });
}

// The sidebar has no parent: it stays when the main window is hidden.
SidebarController::~SidebarController()
{
    delete frmSB.data();
}

void SidebarController::showSidebar(bool shown)
{
    // Deleting the window also clears the QPointer, and deleting null does nothing. Showing while
    // already shown thus replaces the window.
    delete frmSB.data();
    if (!shown)
        return;
    const SettingsDocument &settings = m_settings.document();
    // An empty value tells the window that no place was ever stored, which a plain 0 could not,
    // being a valid position.
    std::optional<int> storedLeft;
    if (Preferences::SidebarLocation.isStored(settings))
        storedLeft = int(Preferences::SidebarLocation.read(settings));
    frmSB = new TfrmSideBar(storedLeft);
    connect(frmSB, &TfrmSideBar::entryPressed, &m_commands.detached, &DetachedPreviewController::showSidebarEntry);
    connect(frmSB, &TfrmSideBar::entryDoubleClicked, this, &SidebarController::lvFavsDblClick);
    connect(frmSB, &TfrmSideBar::locationChosen, this, &SidebarController::storeLocation);
    applyLook();
    fillLists();
    frmSB->show();
}

void SidebarController::applyLook()
{
    if (!frmSB)
        return;
    const SettingsDocument &settings = m_settings.document();
    // The stored 0 to 255 becomes 0 to 1, so 51 gives 0.2. Converting before the division keeps
    // the fraction.
    frmSB->setTransparency(qreal(Preferences::SidebarTransparency.read(settings)) / 255, m_desktop.compositing());
    frmSB->setShowIcons(Preferences::SidebarShowIcons.read(settings));
}

// Many changes come at once (a delete of many items): the lists are filled once after them.
void SidebarController::RefreshQuickLists()
{
    if (!frmSB || m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the fill, so that a request arriving during it schedules another one.
        m_refreshPending = false;
        fillLists();
    });
}

void SidebarController::fillLists()
{
    // The window may have been removed between the request and the timer.
    if (!frmSB)
        return;
    const SettingsDocument &settings = m_settings.document();
    frmSB->fill(TfrmSideBar::List::Favorites, QuickEntries(m_history, m_icons, m_lists.favorites()));
    frmSB->fill(TfrmSideBar::List::LastUsed,
                QuickEntries(m_history, m_icons, m_lists.lastUsed(int(Preferences::LastUsedCount.read(settings)))));
    frmSB->fill(TfrmSideBar::List::MostUsed,
                QuickEntries(m_history, m_icons, m_lists.mostUsed(int(Preferences::MostUsedCount.read(settings)))));
}

void SidebarController::lvFavsDblClick(qint32 id)
{
    // Edit mode is left while the old item is still current. The commands below work on the
    // current item, so focusItem() has to succeed first; otherwise nothing is copied or opened.
    m_commands.edit.leaveEditMode();
    if (!m_commands.views.focusItem(id))
        return;
    switch (Preferences::DoubleClickOption.read(m_settings.document())) {
    case CopyItem: m_commands.copyBack.copyCurrentItem(true); break;
    case OpenItem: m_commands.openSave.dxNavBar1OpenEditClick(); break;
    default: break;
    }
}

void SidebarController::storeLocation(int left)
{
    // Not announced: the place came from the window itself and is read again when the next one is
    // built.
    Preferences::SidebarLocation.write(m_settings.document(), left);
    m_settings.save();
}
