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
        gen.fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
        QTest::newRow("1 MiB random") << random;
    }
    void roundTrip()
    {
        QFETCH(QByteArray, plain);
        QByteArray scrambled(plain.size(), '\0');
        QVERIFY(ScrambleBuffer(plain.constData(), plain.size(), scrambled.data(), scrambled.size(), kFileKey));
        if (plain.size() > 16)
            QVERIFY(scrambled != plain);
        QByteArray back(plain.size(), '\0');
        QVERIFY(UnscrambleBuffer(scrambled.constData(), scrambled.size(), back.data(), back.size(), kFileKey));
        QCOMPARE(back, plain);
        if (!plain.isEmpty())
            QCOMPARE(quint8(scrambled[0]), quint8(plain[0]) ^ quint8(kFileKey.initialState >> 8));
    }

    void inPlaceMatchesSeparateBuffers()
    {
        const QByteArray plain = "The same bytes, scrambled in place and into a second buffer.";
        QByteArray separate(plain.size(), '\0');
        ScrambleBuffer(plain.constData(), plain.size(), separate.data(), separate.size(), kFileKey);
        QByteArray inPlace = plain;
        ScrambleBuffer(inPlace.constData(), inPlace.size(), inPlace.data(), inPlace.size(), kFileKey);
        QCOMPARE(inPlace, separate);
    }

    void unequalLengthsWriteNothing()
    {
        const QByteArray in = "abcdef";
        QByteArray out(5, 'x');
        QVERIFY(!UnscrambleBuffer(in.constData(), in.size(), out.data(), out.size(), kFileKey));
        QVERIFY(!ScrambleBuffer(in.constData(), in.size(), out.data(), out.size(), kFileKey));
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

QTEST_APPLESS_MAIN(TestScrambler)
#include "tst_scrambler.moc"
