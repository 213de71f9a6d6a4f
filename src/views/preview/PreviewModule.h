#pragma once

#include "OfficeView.h"
#include "PageView.h"

#include <QtPlugin>

// The displays that need the web engine or the PDF renderer, made by a module of their own so
// that neither library is loaded before the first page or document is shown.
class PreviewModule
{
public:
    virtual ~PreviewModule() = default;

    virtual PageView *createPageView(QWidget *parent, PageView::Listener listener) = 0;
    virtual OfficeView *createOfficeView(QWidget *parent) = 0;
};

#define PreviewModule_iid "it.stow.StowIt.PreviewModule/1"
Q_DECLARE_INTERFACE(PreviewModule, PreviewModule_iid)

// The module, loaded on the first call: from beside the executable, else from the folder it was
// built in. Null when it is in neither or cannot be loaded (said once on the log).
PreviewModule *LoadedPreviewModule();

// Where LoadedPreviewModule looks, in place of the two folders above; before its first call.
void SetPreviewModuleFolders(const QStringList &folders);
