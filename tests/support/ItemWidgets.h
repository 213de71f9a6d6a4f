#pragma once

#include "core/AppContext.h"
#include "platform/fake/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "views/ItemGrid.h"
#include "views/NavigationBar.h"
#include "views/SearchBox.h"
#include "views/TableView.h"
#include "views/model/ItemTableModel.h"
#include "views/preview/PreviewPane.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

// The widgets the main window's controllers drive, without the window: the grid over a history
// kept in a folder of its own, the navigation bar, the search box, the preview pane and the
// status line, side by side in a plain widget. The grid's focus is the history's current row, as
// the window makes it.
struct ItemWidgets
{
    TempFolder tmp;
    ScriptedDialogs dialogs;
    AppContext context{dialogs};
    ItemTableModel model{context.history, context.icons};
    QWidget window;
    ItemGrid *grid = new ItemGrid(model, &window);
    NavigationBar *bar = new NavigationBar(&window);
    SearchBox *search = new SearchBox(&window);
    PreviewPane *pane = new PreviewPane(context, &window);
    QLabel *status = new QLabel(&window);

    ItemWidgets()
    {
        context.folders = DataFolders::forExecutableFolder(tmp.path());
        for (const QString &folder : {context.folders.settings, context.folders.temp, context.folders.versions})
            QDir().mkpath(folder);
        auto *row = new QHBoxLayout(&window);
        for (QWidget *widget :
             {static_cast<QWidget *>(bar), static_cast<QWidget *>(search), static_cast<QWidget *>(grid),
              static_cast<QWidget *>(pane), static_cast<QWidget *>(status)})
            row->addWidget(widget);
        QObject::connect(grid, &ItemGrid::focusedItemChanged, &context.history, &History::setCurrentRow);
        grid->activateLevel(ItemGrid::Level::Table);
        window.resize(1200, 600);
    }

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    // Text items, the first the most recently used; returns their rows.
    void keep(const QStringList &captions)
    {
        const QDateTime now = QDateTime::currentDateTime();
        for (qsizetype i = 0; i < captions.size(); ++i) {
            ItemRecord r;
            r.theContent = r.caption = captions[i];
            r.lastUsed = now.addSecs(-60 * i);
            context.history.keep(r);
        }
    }
    int rowOf(const QString &caption) const
    {
        const ItemTable &items = context.history.items();
        for (int row = 0; row < items.rowCount(); ++row)
            if (items.row(row).caption == caption)
                return row;
        return -1;
    }
    const ItemRecord &item(const QString &caption) const { return context.history.items().row(rowOf(caption)); }
    // A cell of the table view.
    QModelIndex cell(const QString &caption, ItemField column) const
    {
        return grid->tableModel().indexOfItemRow(rowOf(caption), int(column));
    }
};
