#pragma once

#include <cstdint>

// The byte-stream scrambler that every .stm file except the icon cache passes through.
// Its state follows the plain bytes, so unscrambling undoes scrambling exactly.
struct ScramblerKey
{
    std::uint16_t multiplier;
    std::uint16_t addend;
    std::uint16_t initialState;
};

// The one key of every scrambled file; files written with another key cannot be read.
inline constexpr ScramblerKey kFileKey{0x6A2D, 0x3E91, 0xB5C7};

// Both return false and write nothing when the lengths differ. The buffers may be the same
// (in-place), which saves a second copy of large tables.
bool ScrambleBuffer(const void *input, std::int32_t inputLength, void *output, std::int32_t outputLength,
                    ScramblerKey key);
bool UnscrambleBuffer(const void *input, std::int32_t inputLength, void *output, std::int32_t outputLength,
                      ScramblerKey key);

// The same for any length, starting from a given state and returning the state after the last
// byte: a scrambled file can then grow at its end without scrambling it again from the start.
std::uint16_t ScrambleBytes(const std::uint8_t *input, std::uint8_t *output, std::int64_t length, ScramblerKey key,
                            std::uint16_t state);
std::uint16_t UnscrambleBytes(const std::uint8_t *input, std::uint8_t *output, std::int64_t length, ScramblerKey key,
                              std::uint16_t state);

// A piece whose starting state is not known yet can be unscrambled from a guessed state, in
// parallel with the bytes before it: both state chains take only 256 values after the first byte
// and soon meet, after which they agree. Once the true state at the piece's start is known, this
// redoes the bytes before the chains meet and returns the true state after the piece (guessedEnd
// when they met). mended: how many bytes were redone.
std::uint16_t MendUnscrambled(std::uint8_t *plain, std::int64_t length, ScramblerKey key, std::uint16_t guessed,
                              std::uint16_t actual, std::uint16_t guessedEnd, std::int64_t *mended);
// The state after plain bytes, as scrambling or unscrambling them would leave it.
std::uint16_t StateAfterPlain(const std::uint8_t *plain, std::int64_t length, ScramblerKey key, std::uint16_t state);
