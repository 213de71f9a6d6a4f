#pragma once

#include "capture/ClipboardCapture.h"
#include "gui/views/ViewsProgram.h"
#include "platform/fake/FakeClipboard.h"
#include "platform/fake/FakeShell.h"
#include "storage/ItemTableFile.h"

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
        context.ports.setShell(shell);
        context.ports.setClipboard(clipboard);
    }

    // The capture watching the clipboard for the started window, as the program connects it.
    std::unique_ptr<ClipboardCapture> startCapture()
    {
        auto capture = std::make_unique<ClipboardCapture>(context);
        window->connectCapture(*capture);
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
        return file.fileName();
    }

    static ItemRecord text(const QString &caption, bool isProtected = false, const QString &group = {})
    {
        ItemRecord r;
        r.theContent = r.caption = caption;
        r.isProtected = isProtected;
        r.group = group;
        r.lastUsed = QDateTime::currentDateTime();
        return r;
    }
    static ItemRecord record(qint32 contentType, const QString &caption, const QString &content = {})
    {
        ItemRecord r = text(caption);
        r.contentType = contentType;
        r.theContent = content;
        return r;
    }

    void writeRecords(const std::vector<ItemRecord> &records) const
    {
        ItemTable table;
        for (const ItemRecord &r : records)
            table.append(r);
        QDir().mkpath(settingsFolder());
        SaveItemTable(table, settingsFolder());
    }
    QStringList storedCaptions() const
    {
        ItemTable stored;
        LoadItemTable(stored, settingsFolder());
        QStringList captions;
        for (int row = 0; row < stored.rowCount(); ++row)
            captions << stored.row(row).caption;
        captions.sort();
        return captions;
    }
    QStringList captionsInMemory() const
    {
        QStringList captions;
        for (int row = 0; row < context.history.items().rowCount(); ++row)
            captions << context.history.items().row(row).caption;
        captions.sort();
        return captions;
    }

    // Selects exactly the records with these captions in the active view (group rows aside).
    void select(const QStringList &captions) const
    {
        QAbstractItemView *view = grid()->activeView();
        GridModel &model = grid()->activeModel();
        view->clearSelection();
        for (const QString &caption : captions) {
            const int row = context.history.items().rowOfId(idOf(caption));
            const QModelIndex index = model.indexOfItemRow(row);
            view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    void focus(const QString &caption) const
    {
        grid()->focusItemRow(context.history.items().rowOfId(idOf(caption)));
    }
    qint32 idOf(const QString &caption) const
    {
        const ItemTable &items = context.history.items();
        for (int row = 0; row < items.rowCount(); ++row)
            if (items.row(row).caption == caption)
                return items.row(row).id;
        return -1;
    }
    const ItemRecord &item(const QString &caption) const
    {
        return context.history.items().row(context.history.items().rowOfId(idOf(caption)));
    }
    QStringList selectedCaptions() const
    {
        QStringList captions;
        GridModel &model = grid()->activeModel();
        for (const QModelIndex &index : grid()->activeView()->selectionModel()->selectedRows())
            if (!model.isGroupRow(index))
                captions << context.history.items().row(model.itemRow(index)).caption;
        captions.sort();
        return captions;
    }
};
