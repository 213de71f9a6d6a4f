#pragma once

#include "platform/ClipboardPort.h"

#include <QImage>
#include <QObject>
#include <QTimer>

#include <deque>

class AppContext;
struct ItemOrigin;
class ItemContent;

// Turns each clipboard change into items under the user's settings: HTML first, then text,
// then one of picture, file list or rich text. A failed attempt runs again, three times at most,
// half a second apart on a timer: the window goes on meanwhile, and later changes wait their turn.
class ClipboardCapture : public QObject
{
    Q_OBJECT
public:
    explicit ClipboardCapture(AppContext &context, QObject *parent = nullptr);

    // The capture switch; off, changes pass unkept.
    void setActive(bool on);
    // One clipboard change, all of its content taken when it arrived.
    void handleChange(const ClipboardSnapshot &snapshot);

signals:
    // The "Last copied:" box is emptied: this change kept nothing and found no equal item.
    void lastCopiedCleared();
    // The grid shows the item just kept (or found again).
    void focusRequested();
    // Lists built from the item table (quick menus, sidebar) are out of date.
    void quickListsOutdated();

private:
    struct Attempt;
    // Keeps the waiting changes in order until one needs another try later.
    void keepWaitingChanges();
    // One try at the oldest waiting change; false when it is to be tried again.
    bool tryKeeping(const ClipboardSnapshot &snapshot, bool lastTry);
    void attempt(Attempt &state);
    void captureHtml(Attempt &state);
    void captureText(Attempt &state, bool htmlPresent);
    bool storeText(const Attempt &state, const ItemContent &text, bool htmlPresent);
    void captureRichText(Attempt &state);
    bool storeRichText(const Attempt &state, const QString &rtf, const ItemContent &stored);
    // True when the last path of the list was kept.
    bool captureFileList(const QStringList &paths, const ItemOrigin &origin);
    // The row just kept or found becomes the one this change marks.
    void noteCurrentRow(Attempt &state);
    void showLastCopied(const Attempt &state);
    void playSoundFile();
    void storeWelcomeItem(const ItemOrigin &origin);

    AppContext &m_context;
    bool m_active = true;
    // Changes not kept yet, oldest first; the first one's failed tries so far.
    std::deque<ClipboardSnapshot> m_waiting;
    int m_failures = 0;
    bool m_keeping = false;
    QTimer m_retry;
};

// The page that follows the very first item kept.
QString FaqAddress(const AppContext &context);
