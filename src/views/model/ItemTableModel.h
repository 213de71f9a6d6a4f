#pragma once

#include "core/items/ItemRecord.h"

#include <QAbstractTableModel>
#include <QPixmap>

#include <functional>

class ContentTypeIcons;
class History;
class ItemTable;

// The history's item table as a Qt model: one row per item in table order, one column per field
// and the content-type picture. It holds no copy of the data and follows the history's signals;
// edits of Group and Notes go to the editor.
class ItemTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The picture column comes after the sixteen fields.
    static constexpr int kImageColumn = kItemFieldCount;
    static constexpr auto kItemSizeFormat = ",0.00";

    // The model never writes the table: an edit goes to the editor, which posts it (none: edits
    // are refused).
    using Editor = std::function<void(int row, const ItemRecord &record)>;
    ItemTableModel(const History &history, const ContentTypeIcons &icons, QObject *parent = nullptr);
    void setEditor(Editor editor) { m_editor = std::move(editor); }

    const ItemTable &table() const { return m_table; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The display text of one cell, as the grid shows it.
    QString displayText(const ItemRecord &row, int column) const;
    QPixmap contentTypePixmap(qint32 contentType) const;

    void setLastUsedFormat(const QString &qtFormat);
    // The content-type images changed: every row's picture is shown anew.
    void refreshRowImages();

private:
    QVariant decoration(const ItemRecord &row, int column) const;

    const ItemTable &m_table;
    Editor m_editor;
    const ContentTypeIcons &m_icons;
    QString m_lastUsedFormat = QStringLiteral("dd/MM/yyyy HH:mm");
    mutable QList<QPixmap> m_pixmaps; // one per content-type image, made when first shown
};
