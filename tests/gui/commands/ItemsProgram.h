/*
 * Gives the command tests a main window whose shell and clipboard are fakes, so that a test can
 * read back what a command opened or copied. A test writes its records and settings first, then
 * starts the window, and after that focuses or selects items by caption or connects a capture.
 * Captions can be read both from the history in memory and from the table on disk, which tells a
 * change that was saved from one that was not.
 */
#pragma once

#include "capture/ClipboardCapture.h"
#include "gui/views/ViewsProgram.h"
#include "platform/fake/FakeClipboard.h"
#include "platform/fake/FakeShell.h"
#include "storage/ItemTableFile.h"
#include "support/GridItems.h"

#include <QAbstractItemView>
#include <QFile>
#include <QSignalSpy>

// The main window over a history of given records, with side files in the working folder, a
// recorded shell and clipboard, and the counts of what the window announces.
struct ItemsProgram : ViewsProgram
{
    FakeShell shell;
    FakeClipboard clipboard;

    ItemsProgram()
    {
        // The base with its context is built before the fakes, so they can be handed over only
        // here, still ahead of the window's start.
        context.ports.setShell(shell);
        context.ports.setClipboard(clipboard);
    }

    // The capture watching the clipboard for the started window, as the program connects it.
    std::unique_ptr<ClipboardCapture> startCapture()
    {
        // The caller owns the capture and must hold on to it: once it is destroyed, Qt drops the
        // connection below and copies are no longer kept.
        auto capture = std::make_unique<ClipboardCapture>(context);
        window->connectCapture(*capture);
        // Connected before the watching starts, so that no change goes unheard.
        QObject::connect(&clipboard, &ClipboardPort::changed, capture.get(), &ClipboardCapture::handleChange);
        clipboard.startWatching();
        return capture;
    }

    QString working() const { return tmp.path(QStringLiteral("data/")); }
    QString sideFile(const QString &name, const QByteArray &bytes = "side") const
    {
        QDir().mkpath(working());
        QFile file(working() + name);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        // The file is closed as the function returns, so the bytes are written out before the
        // caller uses the path.
        return file.fileName();
    }

    static ItemRecord text(const QString &caption, bool isProtected = false, const QString &group = {})
    {
        return TextRecord(caption, isProtected, group);
    }
    static ItemRecord record(qint32 contentType, const QString &caption, const QString &content = {})
    {
        return RecordOf(contentType, caption, content);
    }

    void writeRecords(const std::vector<ItemRecord> &records) const
    {
        ItemTable table;
        for (const ItemRecord &r : records)
            table.append(r);
        // Saving needs the folder, which may not exist before the first start; mkpath also
        // succeeds when it does.
        QDir().mkpath(settingsFolder());
        SaveItemTable(table, settingsFolder());
    }
    QStringList storedCaptions() const
    {
        // Read afresh from disk, so a change made only in memory does not show here.
        ItemTable stored;
        LoadItemTable(stored, settingsFolder());
        return CaptionsOf(stored);
    }
    QStringList captionsInMemory() const { return CaptionsOf(context.history.items()); }
    void select(const QStringList &captions) const { SelectCaptions(*grid(), context.history.items(), captions); }
    void focus(const QString &caption) const { grid()->focusItemRow(context.history.items().rowOfId(idOf(caption))); }
    qint32 idOf(const QString &caption) const { return IdOf(context.history.items(), caption); }
    // The caption must be in the history, because the row found for its id is used unchecked.
    const ItemRecord &item(const QString &caption) const
    {
        return context.history.items().row(context.history.items().rowOfId(idOf(caption)));
    }
    QStringList selectedCaptions() const { return SelectedCaptions(*grid(), context.history.items()); }
};
