#include "PaneLayout.h"

#include "SplitKeeper.h"

#include "core/SettingChanges.h"
#include "core/SettingKeys.h"
#include "core/SettingsStore.h"

#include <QSplitter>
#include <QTimer>

namespace {

// Neither the grid nor the preview may vanish behind the splitter's handle, however narrow the
// window or wide the stored grid.
constexpr int kLeastPaneExtent = 160;
constexpr int kSplitterRestMs = 300;

} // namespace

PaneLayout::PaneLayout(SettingsStore &settings, QSplitter &splitter, QWidget &grid, QWidget &preview, QObject *parent)
    : QObject(parent),
      m_settings(settings),
      m_splitter(splitter),
      m_grid(grid),
      m_preview(preview),
      m_gridSize(new SplitKeeper(&splitter, kLeastPaneExtent))
{
    setObjectName(QStringLiteral("paneLayout"));
    // The grid keeps its size as the window changes; the preview takes the rest.
    splitter.setStretchFactor(0, 0);
    splitter.setStretchFactor(1, 1);
    // A drag moves the splitter many times: the position is stored once it rests.
    auto *rest = new QTimer(this);
    rest->setSingleShot(true);
    rest->setInterval(kSplitterRestMs);
    connect(rest, &QTimer::timeout, this, &PaneLayout::cxSplitter1Moved);
    connect(&splitter, &QSplitter::splitterMoved, rest, qOverload<>(&QTimer::start));
    // The size the grid is kept at follows the handle at once.
    connect(&splitter, &QSplitter::splitterMoved, this, [this] {
        if (!sizesTheGrid())
            return;
        const IntegerSetting &gridSize =
            sizedByHeight() ? Preferences::MainSplitterVertical : Preferences::MainSplitterHorizontal;
        gridSize.write(m_settings.document(), m_splitter.sizes().constFirst());
        m_settings.save();
    });
    connect(&settings, &SettingsStore::changed, this, [this](const SettingChanges &changes) {
        if (changes.contains(Preferences::Layout))
            applyLayoutSetting();
    });
}

bool PaneLayout::sizedByHeight() const
{
    // 1 puts the preview below the grid; any value but 0 makes the splitter position a height.
    return Preferences::Layout.read(m_settings.document()) != 0;
}

bool PaneLayout::sizesTheGrid() const
{
    // A height given to a grid beside the preview has nothing to size.
    return (m_splitter.orientation() == Qt::Vertical) == sizedByHeight();
}

void PaneLayout::applyLayoutSetting()
{
    if (Preferences::Layout.read(m_settings.document()) == 1)
        m_splitter.setOrientation(Qt::Vertical);
    const bool vertical = m_splitter.orientation() == Qt::Vertical;
    for (QWidget *pane : {&m_grid, &m_preview}) {
        pane->setMinimumWidth(vertical ? 0 : kLeastPaneExtent);
        pane->setMinimumHeight(vertical ? kLeastPaneExtent : 0);
    }
    const IntegerSetting &gridSize =
        sizedByHeight() ? Preferences::MainSplitterVertical : Preferences::MainSplitterHorizontal;
    m_gridSize->setWanted(sizesTheGrid() ? int(gridSize.read(m_settings.document())) : -1);
}

void PaneLayout::cxSplitter1Moved()
{
    if (sizedByHeight())
        Preferences::MainSplitterVertical.write(m_settings.document(), m_grid.height());
    else
        Preferences::MainSplitterHorizontal.write(m_settings.document(), m_grid.width());
    m_settings.save();
}
