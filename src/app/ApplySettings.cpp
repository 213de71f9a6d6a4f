// The Settings command: the dialog, then the running program follows the new values.
#include "TfrmMain.h"
#include "app/quick/QuickAccessController.h"
#include "app/tray/TrayController.h"
#include "core/AppContext.h"
#include "core/SettingKeys.h"
#include "platform/HotKeyPort.h"
#include "settings/TfrmSettings.h"
#include "versions/FileVersionCapture.h"
#include "views/model/DisplayFormat.h"
#include "views/model/ItemTableModel.h"
#include "views/preview/PreviewPane.h"

#include <QCoreApplication>

void TfrmMain::ApplySettings()
{
    bool accepted = false;
    bool hotKeyTried = false;
    {
        TfrmSettings dialog(m_context, QCoreApplication::applicationFilePath(), this);
        accepted = dialog.exec() == QDialog::Accepted;
        hotKeyTried = dialog.ChangeHotKey;
    }
    const SettingsDocument &settings = m_context.settings;
    if (accepted) {
        m_model->setLastUsedFormat(
            LastUsedDisplayFormat(Preferences::DateFormat.read(settings), Preferences::TimeFormat.read(settings)));
        applyLayoutSetting();
        m_tray->applyTaskbarEntry();
        pnlPreview->update();
    }
    // The dialog tried each combination chosen in it by taking it; the stored one (the old one
    // after Cancel) is taken again.
    if (hotKeyTried)
        m_quick->RegisterGlobalHotKey();
    if (m_fileVersions) {
        m_fileVersions->stopWatching();
        if (Preferences::ShellAsSource.read(settings))
            m_fileVersions->startWatching();
    }
    pnlPreview->setTextSize(int(Preferences::ClippedTextSize.read(settings)));
}
