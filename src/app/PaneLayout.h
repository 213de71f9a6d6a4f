#pragma once

#include <QObject>

class QSplitter;
class QWidget;
class SettingsStore;
class SplitKeeper;

// The grid and the preview on either side of the splitter cxSplitter1: beside each other, or the
// preview below as Layout says; the grid keeps the size stored for it, and a size the user
// gives it is stored.
class PaneLayout : public QObject
{
    Q_OBJECT
public:
    PaneLayout(SettingsStore &settings, QSplitter &splitter, QWidget &grid, QWidget &preview,
               QObject *parent = nullptr);

    // Follows Layout and the grid's stored size.
    void applyLayoutSetting();
    // The splitter came to rest: its position is stored.
    void cxSplitter1Moved();

private:
    // The grid's stored size is a height (not a width), and the panes lie that way too.
    bool sizedByHeight() const;
    bool sizesTheGrid() const;

    SettingsStore &m_settings;
    QSplitter &m_splitter;
    QWidget &m_grid;
    QWidget &m_preview;
    SplitKeeper *m_gridSize;
};
