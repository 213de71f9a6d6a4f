#include "ResyncingScrambledSource.h"

#include "Scrambler.h"

ResyncingScrambledSource::ResyncingScrambledSource(QByteArray scrambled)
    : m_scrambled(std::move(scrambled)),
      m_plain(m_scrambled.size(), Qt::Uninitialized),
      m_state(kFileKey.initialState)
{
    // From a state whose low byte is 0, the plain byte alone makes the next state.
    for (int byte = 0; byte < 256; ++byte) {
        const std::uint8_t plain = std::uint8_t(byte);
        m_statesAfterAnyByte[size_t(byte)] = StateAfterPlain(&plain, 1, kFileKey, 0);
    }
}

QByteArrayView ResyncingScrambledSource::peek(qsizetype n)
{
    const qsizetype end = std::min(m_scrambled.size(), m_pos + std::min(n, m_scrambled.size()));
    if (end > m_plainEnd) {
        auto *plain = reinterpret_cast<std::uint8_t *>(m_plain.data());
        const auto *scrambled = reinterpret_cast<const std::uint8_t *>(m_scrambled.constData());
        m_state = UnscrambleBytes(scrambled + m_plainEnd, plain + m_plainEnd, end - m_plainEnd, kFileKey, m_state);
        m_plainEnd = end;
    }
    return QByteArrayView(m_plain).sliced(m_pos, end - m_pos);
}

bool ResyncingScrambledSource::tryOtherStates(const std::function<bool()> &recordStartsHere)
{
    if (m_pos >= m_scrambled.size())
        return false;
    // The bytes unscrambled so far end here; each try unscrambles only as far as it looks.
    for (std::uint16_t state : m_statesAfterAnyByte) {
        m_plainEnd = m_pos;
        m_state = state;
        if (recordStartsHere())
            return true;
    }
    return false;
}
