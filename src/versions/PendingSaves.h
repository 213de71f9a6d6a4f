#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// When to copy a saved file, so that one save makes one copy of what was saved: a moment after
// it was closed or renamed into place (an editor's save brings several notifications), a while
// after it was only created (it is being written and its close will come), and never while the
// window still keeps the previous copy of the same file: saves that come meanwhile make one more
// copy once it is done. Times are in milliseconds on one clock.
class PendingSaves
{
public:
    static constexpr qint64 kSettleMs = 20;
    static constexpr qint64 kCreatedMs = 1000;

    // complete: closed after writing or renamed into place; otherwise just created. Returns when
    // the path's copy is due, or nothing while its previous copy is being kept.
    std::optional<qint64> saved(const QString &path, bool complete, qint64 now);
    // The paths whose copy is due, in the order they became due; they count as being kept now.
    QStringList takeDue(qint64 now);
    // The path's copy is kept (or could not be made).
    void kept(const QString &path, qint64 now);
    // When the next copy is due, if any is waiting.
    std::optional<qint64> nextDue() const;
    void clear() { m_saves.clear(); }

private:
    struct Save
    {
        qint64 due = 0;
        bool beingKept = false;
        bool savedAgain = false;
    };
    QHash<QString, Save> m_saves;
};
