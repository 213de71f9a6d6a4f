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
    // The desktop session ends: open boxes close as if cancelled and no new one may wait for an
    // answer, so that nothing keeps the program from ending.
    virtual void closeForSessionEnd() {}
};
