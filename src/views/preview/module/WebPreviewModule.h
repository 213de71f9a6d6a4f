#pragma once

#include "views/preview/PreviewModule.h"

#include <QObject>

// The preview module: the embedded browser and the PDF viewer.
class WebPreviewModule : public QObject, public PreviewModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PreviewModule_iid)
    Q_INTERFACES(PreviewModule)
public:
    WebPreviewModule();

    PageView *createPageView(QWidget *parent, PageView::Listener listener) override;
    OfficeView *createOfficeView(QWidget *parent) override;
};
