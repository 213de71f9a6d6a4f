#pragma once

#include "ItemTableStream.h"

#include <QByteArray>

#include <array>
#include <cstdint>

// The plain stream of a scrambled file held in memory, unscrambled as it is read. A spoilt byte
// garbles the plain bytes after it until the scrambler's state falls back in step by chance,
// often hundreds of bytes on, taking whole records with it; but the state after any byte is one
// of 256, so past damage each of them is tried at each place until a whole record starts there
// (tryOtherStates). Every record the damage did not touch is read then. Meant for reading a
// damaged file again: it holds the whole file twice.
class ResyncingScrambledSource : public StreamSource
{
public:
    explicit ResyncingScrambledSource(QByteArray scrambled);

    QByteArrayView peek(qsizetype n) override;
    void consume(qsizetype n) override { m_pos += n; }
    qint64 position() const override { return m_pos; }
    bool tryOtherStates(const std::function<bool()> &recordStartsHere) override;

private:
    QByteArray m_scrambled;
    QByteArray m_plain;
    qsizetype m_pos = 0;
    qsizetype m_plainEnd = 0; // bytes unscrambled so far
    std::uint16_t m_state;    // the state after them
    std::array<std::uint16_t, 256> m_statesAfterAnyByte;
};
