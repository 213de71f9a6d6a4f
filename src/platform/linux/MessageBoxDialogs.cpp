/*
 * Shows modal boxes and choosers and returns plain answers. Messages and questions go through ask,
 * which keeps each box in m_open while its loop runs. closeForSessionEnd sets m_sessionEnded and
 * ends the listed boxes; from then on no method opens a window, and those with a result return the
 * cancelled one.
 */
#include "MessageBoxDialogs.h"

#include <QApplication>
#include <QDebug>
#include <QFileDialog>
#include <QInputDialog>
#include <QScopeGuard>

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

QMessageBox::StandardButton MessageBoxDialogs::ask(QMessageBox::Icon icon, const QString &text,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton)
{
    if (m_sessionEnded) {
        qWarning().noquote() << text;
        return QMessageBox::Cancel;
    }
    QMessageBox box(icon, kCaption, text, buttons, QApplication::activeWindow());
    box.setDefaultButton(defaultButton);
    m_open.append(&box);
    // The box lives on this stack frame. The guard is declared after it and so runs first, taking
    // it off the list on either way out.
    const auto forget = qScopeGuard([this, &box] { m_open.removeAll(&box); });
    // closeForSessionEnd ends the loop with -1, and clickedButton() is null when no button was
    // chosen.
    if (box.exec() == -1 || !box.clickedButton())
        return QMessageBox::Cancel;
    return box.standardButton(box.clickedButton());
}

void MessageBoxDialogs::showMessage(const QString &text)
{
    ask(QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBoxDialogs::showError(const QString &text)
{
    ask(QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

// Can return Cancel although the box has no such button: ask gives it once the session has ended.
Dialogs::Answer MessageBoxDialogs::askYesNo(const QString &question)
{
    return toAnswer(ask(QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes));
}

Dialogs::Answer MessageBoxDialogs::askYesNoCancel(const QString &question)
{
    return toAnswer(ask(QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                        QMessageBox::Yes));
}

void MessageBoxDialogs::closeForSessionEnd()
{
    // Set before the boxes close, so that a caller that goes on to its next question gets Cancel
    // instead of a new box.
    m_sessionEnded = true;
    // done() only ends each box's own loop; the callers see Cancel once their loops unwind.
    for (const QPointer<QMessageBox> &box : std::as_const(m_open))
        if (box)
            box->done(-1);
}

bool MessageBoxDialogs::askText(const QString &prompt, QString &value)
{
    if (m_sessionEnded)
        return false;
    bool ok = false;
    const QString typed =
        QInputDialog::getText(QApplication::activeWindow(), kCaption, prompt, QLineEdit::Normal, value, &ok);
    // value fills the field at first and is replaced only on OK; a cancelled dialog leaves it as
    // it was. An empty text confirmed with OK still counts as an answer.
    if (ok)
        value = typed;
    return ok;
}

QString MessageBoxDialogs::chooseSaveFile(const QString &proposedName, const QString &defaultExtension)
{
    if (m_sessionEnded)
        return {};
    QFileDialog dialog(QApplication::activeWindow(), kCaption, proposedName);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog does not ask before returning the path of an existing file, so the caller has to
    // expect one.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(defaultExtension);
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString MessageBoxDialogs::chooseTypedSaveFile(const QString &defaultExtension, const QString &filter)
{
    if (m_sessionEnded)
        return {};
    QStringList nameFilters;
    const QStringList parts = filter.split(u'|');
    // The filter is a list of label and pattern pairs: "Text|*.txt|All|*" gives "Text (*.txt)" and
    // "All (*)". A last part without a partner is dropped, and an empty filter gives no pairs.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        nameFilters << QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1]);
    QFileDialog dialog(QApplication::activeWindow(), kCaption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user type a name that does not exist yet. Unlike in chooseSaveFile, the
    // question before overwriting stays on.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(nameFilters);
    dialog.setDefaultSuffix(defaultExtension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString MessageBoxDialogs::chooseFolder()
{
    if (m_sessionEnded)
        return {};
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), kCaption);
}
