#pragma once

#include <QImage>
#include <QObject>

class AppContext;

// Turns each clipboard change into items under the user's settings: HTML first, then text,
// then one of picture, file list or rich text. A failed attempt runs again, three times at most.
class ClipboardCapture : public QObject
{
    Q_OBJECT
public:
    explicit ClipboardCapture(AppContext &context, QObject *parent = nullptr);

    // One clipboard change; captureOn is the capture switch.
    void handleChange(bool captureOn);

signals:
    // The "Last copied:" box is emptied: nothing of this change was kept.
    void lastCopiedCleared();
    // The grid shows the item just kept (or found again).
    void focusRequested();
    // Lists built from the item table (quick menus, sidebar) are out of date.
    void quickListsOutdated();

private:
    struct Attempt;
    void attempt(Attempt &state);
    void captureHtml(Attempt &state);
    void captureText(Attempt &state, bool htmlPresent);
    void captureRichText(Attempt &state);
    // True when the last path of the list was kept.
    bool captureFileList();
    // After keeping something, unless the nothing-kept mark is set.
    void playSound(const Attempt &state);
    void playSoundFile();
    void storeWelcomeItem();

    AppContext &m_context;
};

// The page that follows the very first item kept.
QString FaqAddress(const AppContext &context);
