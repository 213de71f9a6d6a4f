/*
 * Holds one entry for each path from its first notification until its copy is kept. saved()
 * creates the entry or brings it forward, takeDue() marks it as being kept, and kept() removes it
 * or, after a save that came meanwhile, sets it waiting again. The caller passes in the time, so
 * it must also do the waiting, guided by nextDue().
 */
#include "PendingSaves.h"

#include <algorithm>

std::optional<qint64> PendingSaves::saved(const QString &path, bool complete, qint64 now)
{
    // Created at 0, a file is due at 1000; closed at 300, it moves forward to 320.
    const qint64 due = now + (complete ? kSettleMs : kCreatedMs);
    const auto it = m_saves.find(path);
    if (it == m_saves.end()) {
        m_saves.insert(path, {due, false, false});
        return due;
    }
    if (it->beingKept) {
        it->savedAgain = true;
        return std::nullopt;
    }
    // A close after the creation brings the copy forward; later saves never put it off.
    it->due = std::min(it->due, due);
    return it->due;
}

QStringList PendingSaves::takeDue(qint64 now)
{
    std::vector<std::pair<qint64, QString>> due;
    for (auto it = m_saves.begin(); it != m_saves.end(); ++it) {
        if (!it->beingKept && it->due <= now) {
            it->beingKept = true;
            due.emplace_back(it->due, it.key());
        }
    }
    // The hash has no useful order; pairs sort by time, then by path.
    std::sort(due.begin(), due.end());
    QStringList paths;
    for (const auto &[time, path] : due)
        paths << path;
    return paths;
}

void PendingSaves::kept(const QString &path, qint64 now)
{
    const auto it = m_saves.find(path);
    if (it == m_saves.end())
        return;
    if (!it->savedAgain) {
        m_saves.erase(it);
        return;
    }
    *it = {now + kSettleMs, false, false};
}

std::optional<qint64> PendingSaves::nextDue() const
{
    std::optional<qint64> next;
    for (const Save &save : m_saves)
        if (!save.beingKept && (!next || save.due < *next))
            next = save.due;
    return next;
}
