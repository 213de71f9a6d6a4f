#pragma once

#include "views/sidebar/TfrmSideBar.h"

#include <QObject>
#include <QPointer>

class ContentTypeIcons;
class CopyBackController;
class DesktopPort;
class DetachedPreviewController;
class EditController;
class History;
class OpenSaveController;
class QuickLists;
class SettingsStore;
class ViewsController;

// The sidebar exists while ShowSidebar is set and follows its settings (place, transparency,
// icons, list lengths). Its lists are filled anew whenever the quick lists change; pressing an
// entry previews it in a window of its own, a double click copies or opens it (DoubleClickOption).
class SidebarController : public QObject
{
    Q_OBJECT
public:
    // The commands that a double click runs on the item, and the previews of the entries.
    struct Commands
    {
        ViewsController &views;
        EditController &edit;
        CopyBackController &copyBack;
        OpenSaveController &openSave;
        DetachedPreviewController &detached;
    };

    SidebarController(const History &history, SettingsStore &settings, const ContentTypeIcons &icons,
                      DesktopPort &desktop, const QuickLists &lists, Commands commands, QObject *parent = nullptr);
    ~SidebarController() override;

    // The sidebar, null while there is none.
    TfrmSideBar *sidebar() const { return frmSB; }
    // The three lists filled anew, once the events of the moment are handled.
    void RefreshQuickLists();
    void lvFavsDblClick(qint32 id);

private:
    void showSidebar(bool shown);
    void fillLists();
    void applyLook();
    void storeLocation(int left);

    const History &m_history;
    SettingsStore &m_settings;
    const ContentTypeIcons &m_icons;
    DesktopPort &m_desktop;
    const QuickLists &m_lists;
    Commands m_commands;
    QPointer<TfrmSideBar> frmSB;
    bool m_refreshPending = false;
};
