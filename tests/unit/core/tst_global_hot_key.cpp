/*
 * Tests how the text of the hot key setting becomes a registration, using a fake port that records
 * what it is told. RegisterGlobalHotKey drops the hot key held before, parses the text and
 * registers the result if there is a key. ParseHotKey and TypesACharacter are also tested
 * together, for combinations that would swallow a typed character. The last test checks how a
 * refusal is reported and when it is forgotten.
 */
#include "core/GlobalHotKey.h"
#include "platform/fake/FakeHotKey.h"

#include <QTest>

namespace {

constexpr int kAlt = HotKeyCombination::kAlt;
constexpr int kCtrl = HotKeyCombination::kControl;
constexpr int kShift = HotKeyCombination::kShift;
// Registered first in each row, so a test can tell a replaced hot key from one left in place.
const HotKeyCombination kEarlier{kCtrl, HotKeyCombination::kF1};

} // namespace

class TestGlobalHotKey : public QObject
{
    Q_OBJECT
private slots:
    // Every registration starts from an earlier hot key, which must be gone whatever the text.
    void registersWhatTheSettingNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("registers");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("keyCode");

        QTest::newRow("two modifiers and a letter") << "CTRL+ALT+V" << true << kCtrl + kAlt << int('V');
        // Function keys have consecutive codes: F5 is 116, so F12 is 116 + 7 = 123.
        QTest::newRow("second modifier empty, function key") << "CTRL++F5" << true << kCtrl << 116;
        QTest::newRow("F12 is the last function key") << "ALT++F12" << true << kAlt << 123;
        // A name that is not in the key list falls back to the code of its first character, so
        // "F13" acts as the letter F.
        QTest::newRow("F13 is no key name: first character") << "ALT++F13" << true << kAlt << int('F');
        QTest::newRow("first modifier empty, digit") << "+SHIFT+1" << true << kShift << int('1');
        // Modifier values are added, not combined as bits. Control twice, 2 + 2, equals shift,
        // which is 4, and shift twice, 4 + 4, gives 8.
        QTest::newRow("same modifier twice adds up: control twice is shift")
            << "CTRL+CTRL+A" << true << kShift << int('A');
        QTest::newRow("shift twice is the logo key") << "SHIFT+SHIFT+Z" << true << 8 << int('Z');
        // A key that isn't recognised still registers, with code 0; only an empty key prevents a
        // registration.
        QTest::newRow("lower-case letter: key code 0") << "CTRL+ALT+v" << true << kCtrl + kAlt << 0;
        QTest::newRow("unlisted key name: key code 0") << "CTRL+ALT+-" << true << kCtrl + kAlt << 0;
        QTest::newRow("lower-case key name: key code 0") << "CTRL+ALT+space" << true << kCtrl + kAlt << 0;
        // An unknown modifier adds 0 and is no error, so this text registers V with no modifier.
        QTest::newRow("modifiers are upper case only") << "ctrl+Alt+V" << true << 0 << int('V');
        QTest::newRow("a key longer than one character counts its first") << "CTRL++V2" << true << kCtrl << int('V');
        // With fewer than two pluses the last part is the key: "F5" is all key, and "CTRL+V" has
        // one modifier.
        QTest::newRow("no plus at all: the whole text is the key") << "F5" << true << 0 << 116;
        QTest::newRow("one plus: no second modifier") << "CTRL+V" << true << kCtrl << int('V');
        QTest::newRow("++ is no hot key") << "++" << false << 0 << 0;
        QTest::newRow("modifiers without a key") << "CTRL+ALT+" << false << 0 << 0;
        QTest::newRow("empty text") << "" << false << 0 << 0;
        // Only the first two pluses separate; the third is the key itself, which has no code.
        QTest::newRow("+++: the key is \"+\", code 0") << "+++" << true << 0 << 0;
    }
    void registersWhatTheSettingNames()
    {
        QFETCH(QString, text);
        QFETCH(bool, registers);
        QFETCH(int, modifiers);
        QFETCH(int, keyCode);

        FakeHotKey port;
        QVERIFY(port.registerHotKey(kEarlier));
        // The call succeeds even if the text names no hot key, since having none is a valid
        // setting. False is kept for a refused combination.
        QVERIFY(RegisterGlobalHotKey(port, text));
        if (!registers) {
            QVERIFY(!port.registered);
            // The count of 1 is the earlier hot key's own registration; nothing was registered
            // after it, yet it is gone.
            QCOMPARE(port.registrations, 1);
            return;
        }
        QVERIFY(port.registered);
        QCOMPARE(port.registered->modifiers, modifiers);
        QCOMPARE(port.registered->keyCode, keyCode);
    }

    // SHIFT alone with a character key takes that character from every program.
    void combinationsThatTypeACharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("types");
        QTest::newRow("shift and a letter") << "SHIFT++A" << true;
        QTest::newRow("shift second, a digit") << "+SHIFT+1" << true;
        // The sum decides, not the words in the text: control twice has the value of shift, so it
        // types a character as well.
        QTest::newRow("control twice adds up to shift") << "CTRL+CTRL+Q" << true;
        QTest::newRow("shift and control") << "SHIFT+CTRL+A" << false;
        QTest::newRow("shift and a function key") << "SHIFT++F5" << false;
        QTest::newRow("alt and a letter") << "ALT++A" << false;
        // This key has code 0, so there is no character that could be lost.
        QTest::newRow("shift and a key this keyboard lacks") << "SHIFT++-" << false;
    }
    void combinationsThatTypeACharacter()
    {
        QFETCH(QString, text);
        QFETCH(bool, types);
        const std::optional<HotKeyCombination> keys = ParseHotKey(text);
        // Checked before the dereference below, because the parse gives an empty optional for text
        // without a key.
        QVERIFY(keys);
        QCOMPARE(TypesACharacter(*keys), types);
    }

    // A combination another program holds is refused quietly; the port knows until the next try.
    void takenCombinationIsKnownToThePort()
    {
        FakeHotKey port;
        port.heldElsewhere << HotKeyCombination{kCtrl + kAlt, int('V')};
        QVERIFY(!RegisterGlobalHotKey(port, QStringLiteral("CTRL+ALT+V")));
        QVERIFY(port.isTaken());
        QVERIFY(!port.registered);
        // A successful try clears the taken state left by the refusal. Text without a hot key,
        // tried next, must not bring it back.
        QVERIFY(RegisterGlobalHotKey(port, QStringLiteral("CTRL+ALT+B")));
        QVERIFY(!port.isTaken());
        QVERIFY(RegisterGlobalHotKey(port, QStringLiteral("++")));
        QVERIFY(!port.isTaken());
    }
};

QTEST_GUILESS_MAIN(TestGlobalHotKey)
#include "tst_global_hot_key.moc"
