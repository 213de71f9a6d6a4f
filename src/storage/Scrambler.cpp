#include "Scrambler.h"

namespace {

inline std::uint16_t nextState(std::uint8_t plain, std::uint16_t state, const ScramblerKey &key)
{
    const std::uint8_t mixed = std::uint8_t(plain + (state & 0xFF));
    return std::uint16_t(mixed * key.multiplier + key.addend);
}

} // namespace

std::uint16_t ScrambleBytes(const std::uint8_t *input, std::uint8_t *output, std::int64_t length,
                            ScramblerKey key, std::uint16_t state)
{
    for (std::int64_t i = 0; i < length; ++i) {
        const std::uint8_t plain = input[i];
        output[i] = plain ^ std::uint8_t(state >> 8);
        state = nextState(plain, state, key);
    }
    return state;
}

std::uint16_t UnscrambleBytes(const std::uint8_t *input, std::uint8_t *output, std::int64_t length,
                              ScramblerKey key, std::uint16_t state)
{
    for (std::int64_t i = 0; i < length; ++i) {
        const std::uint8_t plain = input[i] ^ std::uint8_t(state >> 8);
        output[i] = plain;
        state = nextState(plain, state, key);
    }
    return state;
}

namespace {

using Transform = std::uint16_t (*)(const std::uint8_t *, std::uint8_t *, std::int64_t, ScramblerKey, std::uint16_t);

bool transformBuffer(Transform transform, const void *input, std::int32_t inputLength, void *output,
                     std::int32_t outputLength, ScramblerKey key)
{
    if (inputLength != outputLength || inputLength < 0)
        return false;
    transform(static_cast<const std::uint8_t *>(input), static_cast<std::uint8_t *>(output), inputLength, key,
              key.initialState);
    return true;
}

} // namespace

bool ScrambleBuffer(const void *input, std::int32_t inputLength, void *output, std::int32_t outputLength,
                    ScramblerKey key)
{
    return transformBuffer(ScrambleBytes, input, inputLength, output, outputLength, key);
}

bool UnscrambleBuffer(const void *input, std::int32_t inputLength, void *output, std::int32_t outputLength,
                      ScramblerKey key)
{
    return transformBuffer(UnscrambleBytes, input, inputLength, output, outputLength, key);
}
