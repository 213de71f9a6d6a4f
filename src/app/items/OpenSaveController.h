#pragma once

#include <QObject>

class Dialogs;
class EditController;
class History;
class ItemGrid;
class NavigationBar;
class PreviewController;
class QLabel;
class SettingsDocument;
class ShellPort;
struct DataFolders;

// "Save Item As..." and "Open/Edit" of the item the grid focuses: a text or rich text is edited
// in the preview, any other item handed to the desktop; saving writes it where the user says.
class OpenSaveController : public QObject
{
    Q_OBJECT
public:
    // folders and settings: where the side files are, and whether zipped; status: the
    // window's status line.
    OpenSaveController(History &history, const SettingsDocument &settings, const DataFolders &folders, Dialogs &dialogs,
                       ShellPort &shell, ItemGrid &grid, NavigationBar &bar, QLabel &status, PreviewController &preview,
                       EditController &edit, QObject *parent = nullptr);

    void dxNavBar1SaveItemClick();
    void dxNavBar1OpenEditClick();

private:
    History &m_history;
    const SettingsDocument &m_settings;
    const DataFolders &m_folders;
    Dialogs &m_dialogs;
    ShellPort &m_shell;
    ItemGrid &m_grid;
    QLabel &m_status;
    PreviewController &m_preview;
    EditController &m_edit;
};
