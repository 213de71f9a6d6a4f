#include "MessageBoxDialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace {

const QString kCaption = QStringLiteral("Stow.it");

Dialogs::Answer toAnswer(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Yes: return Dialogs::Answer::Yes;
    case QMessageBox::No: return Dialogs::Answer::No;
    default: return Dialogs::Answer::Cancel;
    }
}

} // namespace

void MessageBoxDialogs::showMessage(const QString &text)
{
    QMessageBox::information(QApplication::activeWindow(), kCaption, text, QMessageBox::Ok);
}

void MessageBoxDialogs::showError(const QString &text)
{
    QMessageBox::critical(QApplication::activeWindow(), kCaption, text, QMessageBox::Ok);
}

Dialogs::Answer MessageBoxDialogs::askYesNo(const QString &question)
{
    return toAnswer(QMessageBox::question(QApplication::activeWindow(), kCaption, question,
                                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes));
}

Dialogs::Answer MessageBoxDialogs::askYesNoCancel(const QString &question)
{
    return toAnswer(QMessageBox::question(QApplication::activeWindow(), kCaption, question,
                                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                          QMessageBox::Yes));
}
