#pragma once

#include "app/TfrmMain.h"
#include "app/preview/PreviewController.h"
#include "app/views/ViewsController.h"
#include "core/AppContext.h"
#include "core/ScrambledFile.h"
#include "platform/fake/ScriptedDialogs.h"
#include "storage/ItemTableFile.h"
#include "support/TempFolder.h"
#include "support/ViewItems.h"
#include "views/CardView.h"
#include "views/ItemGrid.h"
#include "views/NavigationBar.h"
#include "views/SearchBox.h"
#include "views/TableView.h"

#include <QAction>
#include <QLabel>
#include <QTest>

#include <memory>

// The program in a folder of its own, its item table and settings written before it starts, and
// the widgets of the views found by their object names.
struct ViewsProgram
{
    TempFolder tmp;
    ScriptedDialogs dialogs;
    AppContext context{dialogs};
    std::unique_ptr<TfrmMain> window;

    QString settingsFolder() const { return tmp.path(QStringLiteral("data/kvScrapbookSettings/")); }
    QString layoutFile() const { return settingsFolder() + QStringLiteral("DataLayout.stm"); }

    void writeItems(const QList<TestItem> &items) const
    {
        ItemTable table;
        AppendTestItems(table, items);
        QDir().mkpath(settingsFolder());
        SaveItemTable(table, settingsFolder());
    }
    // Settings lines of "General Settings" (StartWizard is off unless given).
    void writeSettings(const QStringList &generalLines) const
    {
        QDir().mkpath(settingsFolder());
        SaveScrambledText(QStringList{QStringLiteral("[General Settings]")} + generalLines,
                          settingsFolder() + QStringLiteral("kvScrapbookSettings.stm"));
    }
    SettingsDocument storedSettings() const
    {
        SettingsDocument saved;
        LoadSettingsFile(saved, settingsFolder() + QStringLiteral("kvScrapbookSettings.stm"));
        return saved;
    }

    // A new main window on the same folder, as after a restart.
    bool start()
    {
        window.reset();
        window = std::make_unique<TfrmMain>(context, tmp.path(QStringLiteral("StowIt")));
        if (!window->FormCreate())
            return false;
        window->resize(1000, 720);
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }

    template<typename T>
    T *find(const QString &name) const
    {
        return window->findChild<T *>(name);
    }
    ItemGrid *grid() const { return find<ItemGrid>(QStringLiteral("cxGrid1")); }
    TableView *table() const { return find<TableView>(QStringLiteral("cxGrid1DBTableView1")); }
    CardView *cards() const { return find<CardView>(QStringLiteral("cxGrid1DBCardView1")); }
    SearchBox *searchBox() const { return find<SearchBox>(QStringLiteral("beFilter")); }
    QAction *link(const QString &name) const { return find<QAction>(name); }
    QLabel *statusLabel() const { return find<QLabel>(QStringLiteral("cxLabel1")); }
    PreviewController *preview() const { return window->findChild<PreviewController *>(); }
    ViewsController *views() const { return window->findChild<ViewsController *>(); }

    // Captions of the data rows a view shows, top to bottom (groups opened).
    static QStringList captions(const GridModel &model) { return ShownCaptions(model); }
    // The texts of the outermost group rows.
    static QStringList groupTexts(const GridModel &model)
    {
        QStringList result;
        for (int row = 0; row < model.rowCount(); ++row)
            result << model.index(row, 0).data(Qt::DisplayRole).toString();
        return result;
    }

    void search(const QString &text)
    {
        SearchBox *box = searchBox();
        box->setFocus();
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
    }
};
