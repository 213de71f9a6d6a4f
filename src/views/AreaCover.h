#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Keeps a window embedded in the main window (the calendar) laid exactly over an area of it (the
// grid and the preview), following the area as it moves and resizes. The cover is a child of one
// of the area's ancestors, outside any layout.
class AreaCover : public QObject
{
    Q_OBJECT
public:
    AreaCover(QWidget &cover, QWidget &area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fit();

    QWidget &m_cover;
    QPointer<QWidget> m_area;
};
