#pragma once

#include "core/items/ContentFile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <mutex>
#include <unordered_set>
#include <vector>

// An item table file held open after a load, so that the contents it holds can be read when they
// are needed instead of living in memory. The descriptor keeps the file's data readable after a
// whole write replaced the file by rename.
class StoredContentFile final : public ContentFile
{
public:
    // Opens the file for reading. Throws StorageError.
    explicit StoredContentFile(const QString &path);
    ~StoredContentFile();
    StoredContentFile(const StoredContentFile &) = delete;
    StoredContentFile &operator=(const StoredContentFile &) = delete;

    QString path() const override { return m_path; }
    int handle() const { return m_fd; }

    // Scrambler states every kStateStep bytes, from offset 0 on, in order; set while the file is
    // first read through, before any content is read.
    static constexpr qint64 kStateStep = 4096;
    void addState(std::uint16_t state) { m_states.push_back(state); }
    void setStates(std::vector<std::uint16_t> states) { m_states = std::move(states); }
    const std::vector<std::uint16_t> &states() const { return m_states; }

    QByteArray read(qint64 offset, qint64 length) const override;
    void markVerified(qint64 offset) const override;
    bool isVerified(qint64 offset) const override;

private:
    QString m_path;
    int m_fd = -1;
    std::vector<std::uint16_t> m_states;
    mutable std::mutex m_verifiedMutex;
    mutable std::unordered_set<qint64> m_verified;
};
