#pragma once

#include "storage/ItemRecord.h"

#include <QAbstractTableModel>

class ItemTable;
class ContentTypeIcons;

// The item table as a Qt model: one column per field and the content-type picture. It holds no
// copy of the data.
class ItemTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The picture column comes after the sixteen fields.
    static constexpr int kImageColumn = kItemFieldCount;

    ItemTableModel(const ItemTable &table, const ContentTypeIcons &icons, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setLastUsedFormat(const QString &qtFormat);
    // The content-type images changed: every row's picture is shown anew.
    void refreshRowImages();

private:
    const ItemTable &m_table;
    const ContentTypeIcons &m_icons;
    QString m_lastUsedFormat = QStringLiteral("dd/MM/yyyy HH:mm");
};
