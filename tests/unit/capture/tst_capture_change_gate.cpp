/*
 * Checks the gate that holds clipboard changes back until it is opened. Changes go in through
 * receive() and come out as the changed signal, in the order they arrived; after open() they pass
 * straight through. The tests also fix two limits of the holding: only the newest kMostHeld
 * changes survive a long wait, and a change that arrives during the hand-over takes its place at
 * the end.
 */
#include "capture/ClipboardChangeGate.h"

#include <QTest>

namespace {

ClipboardSnapshot textChange(const QString &text)
{
    ClipboardSnapshot snapshot;
    snapshot.formats = ClipboardPort::Text;
    snapshot.text = text.toUtf8();
    return snapshot;
}

// The texts of the changes the gate passes on, in the order it passes them.
struct Passed
{
    ClipboardChangeGate gate;
    QStringList texts;

    Passed()
    {
        // The slot holds a pointer to this object, so a Passed must stay where it was built and
        // not be copied.
        QObject::connect(&gate, &ClipboardChangeGate::changed, &gate,
                         [this](const ClipboardSnapshot &snapshot) { texts << QString::fromUtf8(snapshot.text); });
    }
    void receive(const QStringList &changes)
    {
        for (const QString &text : changes)
            gate.receive(textChange(text));
    }
};

QStringList numbered(int from, int to)
{
    QStringList texts;
    for (int n = from; n <= to; ++n)
        texts << QString::number(n);
    return texts;
}

} // namespace

class TestClipboardChangeGate : public QObject
{
    Q_OBJECT
private slots:
    void heldUntilOpenThenInOrder()
    {
        Passed p;
        p.receive({"first", "second"});
        QVERIFY(p.texts.isEmpty());
        p.gate.open();
        QCOMPARE(p.texts, QStringList({"first", "second"}));
        p.receive({"third"});
        // Opening an open gate must not repeat what was already passed on.
        p.gate.open();
        QCOMPARE(p.texts, QStringList({"first", "second", "third"}));
    }

    void longStartKeepsTheNewest()
    {
        Passed p;
        // Five more than fit, so numbers 1 to 5 are dropped and the list starts at 6.
        const int arrived = int(ClipboardChangeGate::kMostHeld) + 5;
        p.receive(numbered(1, arrived));
        p.gate.open();
        QCOMPARE(p.texts, numbered(6, arrived));
    }

    // A change delivered while the held ones are handed on (a question's event loop) waits
    // for those still held.
    void changeDuringHandOverQueuesBehind()
    {
        ClipboardChangeGate gate;
        QStringList texts;
        QObject::connect(&gate, &ClipboardChangeGate::changed, &gate, [&](const ClipboardSnapshot &snapshot) {
            texts << QString::fromUtf8(snapshot.text);
            // Only the first text sends another one, or the slot would go on feeding itself with
            // "later".
            if (snapshot.text == "first")
                gate.receive(textChange(QStringLiteral("later")));
        });
        gate.receive(textChange(QStringLiteral("first")));
        gate.receive(textChange(QStringLiteral("second")));
        gate.open();
        // Passing "later" on at once would have put it before "second", which was still held.
        QCOMPARE(texts, QStringList({"first", "second", "later"}));
    }
};

QTEST_GUILESS_MAIN(TestClipboardChangeGate)
#include "tst_capture_change_gate.moc"
