#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QMessageBox>
#include <QPointer>

// Dialogs as Qt message boxes over the active window.
class MessageBoxDialogs : public Dialogs
{
public:
    void showMessage(const QString &text) override;
    void showError(const QString &text) override;
    Answer askYesNo(const QString &question) override;
    Answer askYesNoCancel(const QString &question) override;
    bool askText(const QString &prompt, QString &value) override;
    QString chooseSaveFile(const QString &proposedName, const QString &defaultExtension) override;
    QString chooseTypedSaveFile(const QString &defaultExtension, const QString &filter) override;
    QString chooseFolder() override;
    void closeForSessionEnd() override;

private:
    // Shows a box and waits for its answer; after the session end it only logs the text.
    QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton);

    QList<QPointer<QMessageBox>> m_open;
    bool m_sessionEnded = false;
};
