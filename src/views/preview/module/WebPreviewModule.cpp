#include "WebPreviewModule.h"

#include "PdfOfficeView.h"
#include "PreviewBrowser.h"
#include "PreviewPageScheme.h"

// The module is made once, when it is loaded, before any web engine class: the pane's scheme can
// only be registered then.
WebPreviewModule::WebPreviewModule()
{
    RegisterPreviewPageScheme();
}

PageView *WebPreviewModule::createPageView(QWidget *parent, PageView::Listener listener)
{
    return new PreviewBrowser(parent, std::move(listener));
}

OfficeView *WebPreviewModule::createOfficeView(QWidget *parent)
{
    return new PdfOfficeView(parent);
}
