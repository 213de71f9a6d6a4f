/*
 * Adapts the preview pane to the interface through which copy back reads shown content.
 */
#pragma once

#include "paste/PreviewContent.h"

class PreviewPane;

// The preview pane as copy back reads it.
class PreviewPaneContent : public PreviewContent
{
public:
    explicit PreviewPaneContent(PreviewPane &pane)
        : m_pane(pane)
    {
    }

    void showTextBox() override;
    void showTextBox(const QString &text) override;
    Page page(int timeoutMs) override;
    QString baseFolder() const override;
    QImage showPicture(const QString &path) override;

private:
    // Not owned: the pane must outlive this object, which is made for a single copy.
    PreviewPane &m_pane;
};
