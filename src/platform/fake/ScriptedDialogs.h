#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QStringList>

// Answers questions from a script and records every text shown, for tests.
class ScriptedDialogs : public Dialogs
{
public:
    QList<Answer> answers; // taken from the front; "No" when empty
    QStringList shown;     // messages, errors and questions in order

    void showMessage(const QString &text) override { shown << text; }
    void showError(const QString &text) override { shown << text; }
    Answer askYesNo(const QString &question) override { return next(question); }
    Answer askYesNoCancel(const QString &question) override { return next(question); }

private:
    Answer next(const QString &question)
    {
        shown << question;
        return answers.isEmpty() ? Answer::No : answers.takeFirst();
    }
};
