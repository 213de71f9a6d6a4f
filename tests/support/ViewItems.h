/*
 * Builds made-up history rows for tests and reads back what a grid shows of them. Short TestItem
 * values become full records in TestRecords, and those go either straight into an ItemTable or
 * through History::keep, so a test chooses whether the history takes part. ShownCaptions works
 * from the other end and lists the captions a GridModel presents, which a test can compare with
 * the captions it put in.
 */
#pragma once

#include "core/History.h"
#include "core/items/ItemTable.h"
#include "views/model/GridModel.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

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

// The clock is read once for the whole list, so the distances between the rows' times are exact.
inline std::vector<ItemRecord> TestRecords(const QList<TestItem> &items)
{
    std::vector<ItemRecord> records;
    const QDateTime now = QDateTime::currentDateTime();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const TestItem &item = items[i];
        ItemRecord r;
        // Content and caption are the same text, so a row can be looked up by either.
        r.theContent = r.caption = item.caption;
        r.applicationName = item.applicationName;
        r.copiedFrom = item.copiedFrom;
        r.notes = item.notes;
        r.favorite = item.favorite;
        // Later items are more recent: of three items without a time, the first gets now minus 180
        // seconds and the last now minus 60.
        r.lastUsed = item.lastUsed.isValid() ? item.lastUsed : now.addSecs(-60 * (items.size() - i));
        r.group = item.group;
        r.timesUsed = 1;
        // Characters divided by 1024, so a caption of 512 characters gives 0.5.
        r.itemSize = item.caption.size() / 1024.0;
        records.push_back(r);
    }
    return records;
}

inline void AppendTestItems(ItemTable &table, const QList<TestItem> &items)
{
    for (ItemRecord &record : TestRecords(items))
        table.append(std::move(record));
}

inline void KeepTestItems(History &history, const QList<TestItem> &items)
{
    // Needs its name: it lives until the function returns and so spans every keep() of the loop,
    // where an unnamed temporary would end on this line.
    const History::SaveBatch once(history);
    for (ItemRecord &record : TestRecords(items))
        history.keep(std::move(record));
}

// A history for the search: texts in each of the four searched fields, wildcards and blanks.
inline const QList<TestItem> &SearchHistory()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<TestItem> history = {
        Item("Quarterly Report draft", "Writer", "report.odt - Writer", ""),
        Item("buy 50 apples", "Notes", "Shopping", ""),
        Item("invoice 1500 EUR", "Mail", "Inbox", "paid 2/3"),
        Item("abc", "Terminal", "shell", ""),
        Item("a-c", "Terminal", "shell", ""),
        Item("ac", "Terminal", "shell", "needs REVIEW"),
        Item("plain text", "Browser", "Weather - 5 0 degrees", ""),
    };
    return history;
}

// Captions of the data rows a view shows, top to bottom (groups opened).
inline QStringList ShownCaptions(const GridModel &model, const QModelIndex &parent = {})
{
    QStringList result;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        // A group row adds the captions of its children and not its own, at whatever depth it
        // stands.
        if (model.isGroupRow(index))
            result += ShownCaptions(model, index);
        else
            result << index.siblingAtColumn(int(ItemField::Caption)).data().toString();
    }
    return result;
}
