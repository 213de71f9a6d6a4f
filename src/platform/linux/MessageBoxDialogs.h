#pragma once

#include "platform/Dialogs.h"

// Dialogs as Qt message boxes over the active window.
class MessageBoxDialogs : public Dialogs
{
public:
    void showMessage(const QString &text) override;
    void showError(const QString &text) override;
    Answer askYesNo(const QString &question) override;
    Answer askYesNoCancel(const QString &question) override;
};
