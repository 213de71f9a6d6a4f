#pragma once

#include <QListWidget>

// The "Last copied:" box: the item that the last copy kept or found again, its caption cut short
// to fit. The copy key copies that item back, as it does in the grid, not the caption shown.
class LastCopiedBox : public QListWidget
{
    Q_OBJECT
public:
    explicit LastCopiedBox(QWidget *parent = nullptr);

    // The item, its caption as shown in full in the hint.
    void showItem(qint32 id, const QString &caption, const QIcon &icon);

signals:
    void copyRequested(qint32 id);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
