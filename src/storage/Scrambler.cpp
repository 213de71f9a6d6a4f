/*
 * Each byte is XORed with the high byte of a 16-bit state, and the plain byte together with the
 * state's low byte makes the next state. Scrambling and unscrambling therefore walk the same chain
 * of states, as long as both start from the same one. Scrambling knows the plain bytes beforehand
 * and can work in blocks; unscrambling needs each plain byte before it can find the next state, so
 * it goes byte by byte.
 */
#include "Scrambler.h"

#include <cstring>

namespace {

// Only the low byte of the old state counts, so at most 256 states can follow. With multiplier 5,
// addend 3, low byte 250 and plain byte 10, mixed wraps from 260 to 4 and the next state is 23.
inline std::uint16_t nextState(std::uint8_t plain, std::uint16_t state, const ScramblerKey &key)
{
    const std::uint8_t mixed = std::uint8_t(plain + (state & 0xFF));
    return std::uint16_t(mixed * key.multiplier + key.addend);
}

} // namespace

std::uint16_t ScrambleBytes(const std::uint8_t *input, std::uint8_t *output, std::int64_t length, ScramblerKey key,
                            std::uint16_t state)
{
    // The low byte of the state follows the plain bytes by an affine step (mod 256), so for a
    // block the mixed bytes are a power of the step times the incoming low byte plus a part
    // that depends on the block's plain bytes only. Blocks then hang together by one step each
    // instead of by one step per byte.
    constexpr int kBlock = 8;
    const std::uint32_t a = key.multiplier & 0xFF;
    const std::uint32_t b = key.addend & 0xFF;
    std::uint32_t power[kBlock];
    power[0] = 1;
    for (int j = 1; j < kBlock; ++j)
        power[j] = power[j - 1] * a;
    std::int64_t i = 0;
    for (; i + kBlock <= length; i += kBlock) {
        std::uint8_t plain[kBlock];
        std::memcpy(plain, input + i, kBlock);
        // Unsigned overflow wraps modulo a multiple of 256, which keeps the low byte exact.
        std::uint32_t ownPart[kBlock];
        // ownPart[j] is the mixed byte j for an incoming low byte of 0. With a = 5, b = 3 and
        // plain bytes 1, 2, ownPart[1] is 10; an incoming low byte of 4 adds 5 * 4, giving 30, the
        // same as stepping through both bytes.
        ownPart[0] = plain[0];
        for (int j = 1; j < kBlock; ++j)
            ownPart[j] = plain[j] + a * ownPart[j - 1] + b;
        // Taken once per block, since state changes with every byte below while the powers refer
        // to the block's start.
        const std::uint32_t low = state & 0xFF;
        for (int j = 0; j < kBlock; ++j) {
            output[i + j] = plain[j] ^ std::uint8_t(state >> 8);
            const std::uint8_t mixed = std::uint8_t(power[j] * low + ownPart[j]);
            state = std::uint16_t(mixed * key.multiplier + key.addend);
        }
    }
    // The last bytes, fewer than a block, go one step at a time and give the same chain.
    for (; i < length; ++i) {
        const std::uint8_t plain = input[i];
        output[i] = plain ^ std::uint8_t(state >> 8);
        state = nextState(plain, state, key);
    }
    return state;
}

std::uint16_t UnscrambleBytes(const std::uint8_t *input, std::uint8_t *output, std::int64_t length, ScramblerKey key,
                              std::uint16_t state)
{
    for (std::int64_t i = 0; i < length; ++i) {
        // Kept in a local because in place the output overwrites the input, and the next state
        // needs the plain value.
        const std::uint8_t plain = input[i] ^ std::uint8_t(state >> 8);
        output[i] = plain;
        state = nextState(plain, state, key);
    }
    return state;
}

std::uint16_t MendUnscrambled(std::uint8_t *plain, std::int64_t length, ScramblerKey key, std::uint16_t guessed,
                              std::uint16_t actual, std::uint16_t guessedEnd, std::int64_t *mended)
{
    std::int64_t i = 0;
    for (; i < length && guessed != actual; ++i) {
        // XOR with the guessed high byte brings the scrambled byte back: 0x50 under 0x12 was 0x42,
        // which under a true 0x34 gives 0x76. The guessed chain must step on before plain[i] is
        // replaced, as it followed the wrongly unscrambled byte.
        const std::uint8_t scrambled = plain[i] ^ std::uint8_t(guessed >> 8);
        guessed = nextState(plain[i], guessed, key);
        plain[i] = scrambled ^ std::uint8_t(actual >> 8);
        actual = nextState(plain[i], actual, key);
    }
    *mended = i;
    // If the chains never met, every byte was redone and actual is already the state after the
    // last one.
    return guessed == actual ? guessedEnd : actual;
}

std::uint16_t StateAfterPlain(const std::uint8_t *plain, std::int64_t length, ScramblerKey key, std::uint16_t state)
{
    for (std::int64_t i = 0; i < length; ++i)
        state = nextState(plain[i], state, key);
    return state;
}

namespace {

using Transform = std::uint16_t (*)(const std::uint8_t *, std::uint8_t *, std::int64_t, ScramblerKey, std::uint16_t);

// Each buffer starts from the key's initial state and so stands alone. A length of 0 succeeds
// without touching anything.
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
