#pragma once

#include "app/TfrmMain.h"
#include "platform/fake/ScriptedDialogs.h"
#include "storage/AppContext.h"
#include "storage/ItemTableFile.h"
#include "storage/ScrambledFile.h"
#include "support/TempFolder.h"
#include "views/CardView.h"
#include "views/ItemGrid.h"
#include "views/NavigationBar.h"
#include "views/SearchBox.h"
#include "views/TableView.h"
#include "views/model/GridModel.h"

#include <QAction>
#include <QLabel>
#include <QTest>
#include <memory>

// One item of a test history; without LastUsed, items were used a minute apart until now.
struct TestItem
{
    QString caption;
    QString applicationName;
    QString copiedFrom;
    QString notes;
    bool favorite = false;
    QDateTime lastUsed;
    QString group;
};

inline TestItem Item(const QString &caption, const QString &applicationName = {}, const QString &copiedFrom = {},
                     const QString &notes = {})
{
    TestItem item;
    item.caption = caption;
    item.applicationName = applicationName;
    item.copiedFrom = copiedFrom;
    item.notes = notes;
    return item;
}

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
        const QDateTime now = QDateTime::currentDateTime();
        for (qsizetype i = 0; i < items.size(); ++i) {
            const TestItem &item = items[i];
            ItemRecord r;
            r.caption = r.theContent = item.caption;
            r.applicationName = item.applicationName;
            r.copiedFrom = item.copiedFrom;
            r.notes = item.notes;
            r.favorite = item.favorite;
            r.lastUsed = item.lastUsed.isValid() ? item.lastUsed : now.addSecs(-60 * (items.size() - i));
            r.group = item.group;
            r.timesUsed = 1;
            r.itemSize = item.caption.size() / 1024.0;
            table.append(r);
        }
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

    // Captions of the data rows a view shows, top to bottom (groups opened).
    static QStringList captions(const GridModel &model, const QModelIndex &parent = {})
    {
        QStringList result;
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            if (model.isGroupRow(index))
                result += captions(model, index);
            else
                result << index.siblingAtColumn(int(ItemField::Caption)).data().toString();
        }
        return result;
    }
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
