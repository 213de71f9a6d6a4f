#pragma once

#include "views/preview/TfrmPreview.h"

#include <QList>
#include <QObject>
#include <QPointer>

class AppContext;
class NavigationBar;
class PreviewController;
class PreviewPane;

// Items previewed in windows of their own: "Detach Preview" copies what the pane shows into a new
// window each time; a sidebar entry opens one window, brought to the front when pressed again.
// Windows left open when the program ends are closed with it.
class DetachedPreviewController : public QObject
{
    Q_OBJECT
public:
    DetachedPreviewController(AppContext &context, NavigationBar &bar, PreviewPane &pane, PreviewController &preview,
                              QObject *parent = nullptr);
    ~DetachedPreviewController() override;

    void dxNavBar1DetachClick();
    // The window of a sidebar entry: made from the item as the history holds it, or the one
    // already open for that item; none for an e-mail address.
    void showSidebarEntry(qint32 id, const QString &caption);
    // The windows open now, oldest first.
    QList<TfrmPreview *> windows() const;

private:
    void open(TfrmPreview *window);

    AppContext &m_context;
    PreviewPane &m_pane;
    PreviewController &m_preview;
    QList<QPointer<TfrmPreview>> m_windows;
};
