#pragma once

#include "app/LastCopiedBox.h"
#include "app/paste/CopyBackController.h"
#include "app/preview/EditController.h"
#include "app/preview/PreviewController.h"
#include "app/views/ViewsController.h"
#include "paste/CopyBack.h"
#include "platform/fake/FakeClipboard.h"
#include "support/ItemWidgets.h"

// The item widgets with the controllers that an item copied back from outside the grid goes
// through (the search cleared, the item focused and shown, then copied), copying for real onto a
// fake clipboard.
struct CopyBackWidgets : ItemWidgets
{
    FakeClipboard clipboard;
    LastCopiedBox *lastCopied = new LastCopiedBox(&window);
    PreviewController preview{context.history, context.ports.dialogs(), *grid, *bar, *pane, *status};
    EditController edit{context.history, clipboard, context.ports.dialogs(), *grid, *bar, *pane, *status, preview};
    ViewsController views{context.history, context.settingsStore,
                          context.folders, context.ports.dialogs(),
                          *grid,           *bar,
                          *search,         *status,
                          preview,         edit};
    CopyBackController copyBack{context.history,
                                context.ports.dialogs(),
                                *grid,
                                *bar,
                                *pane,
                                *lastCopied,
                                preview,
                                [this](const ItemRecord &item, PreviewContent &shown, bool directPaste) {
                                    return CopyItemBack(context, item, shown, directPaste);
                                }};

    CopyBackWidgets() { context.ports.setClipboard(clipboard); }
};
