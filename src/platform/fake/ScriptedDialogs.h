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
    QStringList texts;     // typed into input boxes, from the front; Cancel when empty
    QStringList paths;     // chosen in file and folder choosers, from the front; Cancel when empty
    QStringList proposals; // what each save-file chooser proposed: name or filter and extension, "|" between

    void showMessage(const QString &text) override { shown << text; }
    void showError(const QString &text) override { shown << text; }
    Answer askYesNo(const QString &question) override { return next(question); }
    Answer askYesNoCancel(const QString &question) override { return next(question); }
    bool askText(const QString &prompt, QString &value) override
    {
        shown << prompt;
        if (texts.isEmpty())
            return false;
        value = texts.takeFirst();
        return true;
    }
    QString chooseSaveFile(const QString &proposedName, const QString &defaultExtension) override
    {
        proposals << proposedName + u'|' + defaultExtension;
        return paths.isEmpty() ? QString() : paths.takeFirst();
    }
    QString chooseTypedSaveFile(const QString &defaultExtension, const QString &filter) override
    {
        proposals << defaultExtension + u'|' + filter;
        return paths.isEmpty() ? QString() : paths.takeFirst();
    }
    QString chooseFolder() override { return paths.isEmpty() ? QString() : paths.takeFirst(); }

private:
    Answer next(const QString &question)
    {
        shown << question;
        return answers.isEmpty() ? Answer::No : answers.takeFirst();
    }
};
