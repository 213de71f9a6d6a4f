#pragma once

#include <QString>

// Message boxes and questions to the user. Captions are always "Stow.it"; texts arrive already
// translated. Tests answer through a scripted fake.
class Dialogs
{
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Dialogs() = default;
    virtual void showMessage(const QString &text) = 0;
    virtual void showError(const QString &text) = 0;
    virtual Answer askYesNo(const QString &question) = 0;
    virtual Answer askYesNoCancel(const QString &question) = 0;
    // An input box with the prompt and value as its start; false on Cancel.
    virtual bool askText(const QString &prompt, QString &value) = 0;
    // A save-file chooser that proposes the name and adds the default extension (without dot)
    // to a name typed without one; the full path, or empty on Cancel. It asks no overwrite
    // question of its own.
    virtual QString chooseSaveFile(const QString &proposedName, const QString &defaultExtension) = 0;
    // A save-file chooser over file types, filter as "Name|*.ext|Name|*.ext" (a name may come
    // twice), adding the default extension (without dot) to a name typed without one and asking
    // before a chosen file is replaced; the full path, or empty on Cancel.
    virtual QString chooseTypedSaveFile(const QString &defaultExtension, const QString &filter) = 0;
    // A folder browser: the chosen folder, or empty on Cancel.
    virtual QString chooseFolder() = 0;
    // The desktop session ends: open boxes close as if cancelled and no new one may wait for an
    // answer, so that nothing keeps the program from ending.
    virtual void closeForSessionEnd() {}
};
