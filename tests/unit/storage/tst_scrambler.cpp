/*
 * Checks that scrambling and unscrambling with kFileKey undo each other, whether bytes are handled
 * in one go, in place, in pieces or from a guessed start. The buffer functions take the key alone
 * and refuse unequal lengths, while ScrambleBytes and UnscrambleBytes also take a 16-bit state and
 * return the one they end in, from which the next piece must start. StateAfterPlain and
 * MendUnscrambled serve a piece unscrambled before the state ahead of it is known. Random inputs
 * come from fixed seeds, so a failure repeats.
 */
#include "storage/Scrambler.h"

#include <QRandomGenerator>
#include <QTest>

class TestScrambler : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << QByteArray("A");
        QTest::newRow("zeros") << QByteArray(4096, '\0');
        QTest::newRow("all byte values") << [] {
            QByteArray b;
            for (int i = 0; i < 256; ++i)
                b.append(char(i));
            return b;
        }();
        QByteArray random(1 << 20, Qt::Uninitialized);
        QRandomGenerator gen(42);
        // fillRange counts in 32-bit words, hence the division by 4; the size is a multiple of 4,
        // so no byte stays uninitialized.
        gen.fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
        QTest::newRow("1 MiB random") << random;
    }
    void roundTrip()
    {
        QFETCH(QByteArray, plain);
        QByteArray scrambled(plain.size(), '\0');
        QVERIFY(ScrambleBuffer(plain.constData(), plain.size(), scrambled.data(), scrambled.size(), kFileKey));
        // An empty buffer equals its scrambled form, and a very short one might by chance, so only
        // longer ones must differ.
        if (plain.size() > 16)
            QVERIFY(scrambled != plain);
        QByteArray back(plain.size(), '\0');
        QVERIFY(UnscrambleBuffer(scrambled.constData(), scrambled.size(), back.data(), back.size(), kFileKey));
        QCOMPARE(back, plain);
        // Pins the format and not just the round trip: the first byte is XORed with the high byte
        // of the initial state. With a state of 0x1234, 'A' (0x41) would become 0x41 ^ 0x12 =
        // 0x53.
        if (!plain.isEmpty())
            QCOMPARE(quint8(scrambled[0]), quint8(plain[0]) ^ quint8(kFileKey.initialState >> 8));
    }

    void inPlaceMatchesSeparateBuffers()
    {
        const QByteArray plain = "The same bytes, scrambled in place and into a second buffer.";
        QByteArray separate(plain.size(), '\0');
        ScrambleBuffer(plain.constData(), plain.size(), separate.data(), separate.size(), kFileKey);
        QByteArray inPlace = plain;
        // Input and output are the same memory here, so a byte read after its place was
        // overwritten would show as a difference.
        ScrambleBuffer(inPlace.constData(), inPlace.size(), inPlace.data(), inPlace.size(), kFileKey);
        QCOMPARE(inPlace, separate);
    }

    // A file grown at its end is scrambled in pieces, each from the state the last one left;
    // pieces of any length (inside and across the scrambler's blocks) give the bytes of one go.
    void piecesContinueTheState_data()
    {
        QTest::addColumn<int>("pieceLength");
        for (int length : {1, 3, 7, 8, 9, 15, 16, 17, 1000})
            QTest::addRow("pieces of %d", length) << length;
    }
    void piecesContinueTheState()
    {
        QFETCH(int, pieceLength);
        // 4099 is prime, so every piece length above 1 leaves a shorter last piece: pieces of 1000
        // end with one of 99 bytes, pieces of 16 with one of 3.
        QByteArray plain(4099, Qt::Uninitialized);
        QRandomGenerator gen(7);
        for (char &c : plain)
            c = char(gen.bounded(256));
        const auto *in = reinterpret_cast<const std::uint8_t *>(plain.constData());
        QByteArray whole(plain.size(), '\0');
        const std::uint16_t wholeEnd = ScrambleBytes(in, reinterpret_cast<std::uint8_t *>(whole.data()), plain.size(),
                                                     kFileKey, kFileKey.initialState);
        QByteArray pieces(plain.size(), '\0');
        std::uint16_t state = kFileKey.initialState;
        for (qsizetype at = 0; at < plain.size(); at += pieceLength)
            state = ScrambleBytes(in + at, reinterpret_cast<std::uint8_t *>(pieces.data()) + at,
                                  std::min<qsizetype>(pieceLength, plain.size() - at), kFileKey, state);
        QCOMPARE(pieces, whole);
        // Equal bytes are not enough: the end state must match too, or bytes added later would be
        // scrambled from a wrong start.
        QCOMPARE(state, wholeEnd);
        QByteArray back(plain.size(), '\0');
        QVERIFY(UnscrambleBuffer(whole.constData(), whole.size(), back.data(), back.size(), kFileKey));
        QCOMPARE(back, plain);
    }

    // The second part of a file unscrambled from a wrong state and mended once the state before
    // it is known reads as if unscrambled in one go, ending in the same state.
    void pieceFromAGuessIsMended_data()
    {
        QTest::addColumn<int>("firstLength");
        QTest::addColumn<int>("secondLength");
        QTest::addColumn<int>("guess");
        QTest::newRow("long piece") << 5000 << (1 << 20) << 0;
        // A guess of -1 stands for the true state, which the test fills in once it has computed
        // it.
        QTest::newRow("guess right") << 5000 << 4096 << -1;
        QTest::newRow("shorter than the meeting") << 100 << 3 << 0x1234;
        QTest::newRow("empty piece") << 100 << 0 << 0x1234;
        QTest::newRow("zeros") << 0 << 65536 << 0xFFFF;
    }
    void pieceFromAGuessIsMended()
    {
        QFETCH(int, firstLength);
        QFETCH(int, secondLength);
        QFETCH(int, guess);
        QByteArray plain(firstLength + secondLength, '\0');
        QRandomGenerator gen(11);
        // Goes by the row's name, so renaming the "zeros" row would give it random bytes instead.
        if (QByteArray(QTest::currentDataTag()) != "zeros")
            for (char &c : plain)
                c = char(gen.bounded(256));
        auto bytes = [](QByteArray &b) { return reinterpret_cast<std::uint8_t *>(b.data()); };
        QByteArray file = plain;
        const std::uint16_t end = ScrambleBytes(bytes(file), bytes(file), file.size(), kFileKey, kFileKey.initialState);
        // Found from the plain bytes alone. With firstLength 0 it is the initial state itself.
        const std::uint16_t middle = StateAfterPlain(bytes(plain), firstLength, kFileKey, kFileKey.initialState);
        const std::uint16_t guessed = guess < 0 ? middle : std::uint16_t(guess);

        std::uint8_t *second = bytes(file) + firstLength;
        // The second part is unscrambled in place before the first, from the guess, so its opening
        // bytes may come out wrong until they are mended below.
        const std::uint16_t guessedEnd = UnscrambleBytes(second, second, secondLength, kFileKey, guessed);
        QCOMPARE(UnscrambleBytes(bytes(file), bytes(file), firstLength, kFileKey, kFileKey.initialState), middle);
        std::int64_t mended = -1;
        // Mending needs both start states and the end state reached from the guess; it corrects
        // the bytes in place and returns the end state of an unbroken run.
        QCOMPARE(MendUnscrambled(second, secondLength, kFileKey, guessed, middle, guessedEnd, &mended), end);
        QCOMPARE(file, plain);
        if (guess < 0)
            QCOMPARE(mended, 0);
        // Mending must either stop within the first 4096 bytes or have gone through the whole
        // piece, as the 3-byte piece may require.
        QVERIFY(mended < 4096 || mended == secondLength);
    }

    void unequalLengthsWriteNothing()
    {
        const QByteArray in = "abcdef";
        QByteArray out(5, 'x');
        QVERIFY(!UnscrambleBuffer(in.constData(), in.size(), out.data(), out.size(), kFileKey));
        QVERIFY(!ScrambleBuffer(in.constData(), in.size(), out.data(), out.size(), kFileKey));
        // The 'x' filling shows that a refused call leaves the output untouched, even the 5 bytes
        // that would have fitted.
        QCOMPARE(out, QByteArray(5, 'x'));
    }

    void keyIsPassedByValue()
    {
        // Every call starts from the initial state: scrambling twice gives the same bytes.
        const QByteArray in = "repeatable";
        QByteArray a(in.size(), '\0'), b(in.size(), '\0');
        ScrambleBuffer(in.constData(), in.size(), a.data(), a.size(), kFileKey);
        ScrambleBuffer(in.constData(), in.size(), b.data(), b.size(), kFileKey);
        QCOMPARE(a, b);
    }
};

// The tests work on plain memory buffers, so no application object is created.
QTEST_APPLESS_MAIN(TestScrambler)
#include "tst_scrambler.moc"
