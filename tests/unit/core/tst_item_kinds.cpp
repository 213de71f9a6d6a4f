/*
 * Tests the two checks that tell whether a text is a web address or a mail address. Each row is
 * checked twice, as a QString and as UTF-8 bytes, and both forms must agree. The rows mark the
 * edges of deliberately simple rules: prefixes for addresses, and a few character and length
 * conditions for mail.
 */
#include "core/ItemKinds.h"

#include <QTest>

class TestItemKinds : public QObject
{
    Q_OBJECT

private slots:
    void isUrl_data();
    void isUrl();
    void isEmailAddress_data();
    void isEmailAddress();
};

void TestItemKinds::isUrl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    QTest::newRow("https") << "https://example.org/a?b=c" << true;
    QTest::newRow("http") << "http://example.org" << true;
    QTest::newRow("ftp") << "ftp://files.example.org/x.zip" << true;
    QTest::newRow("www") << "www.example.org" << true;
    // The prefix is enough; nothing has to follow it.
    QTest::newRow("prefix alone") << "www." << true;
    // The prefix must stand at the very start, so even one leading blank refuses the text. Case
    // counts too, as the rows with capitals show.
    QTest::newRow("after a first word") << "see http://example.org" << false;
    QTest::newRow("leading blank") << " http://example.org" << false;
    QTest::newRow("capitals") << "HTTP://EXAMPLE.ORG" << false;
    QTest::newRow("capital www") << "WWW.example.org" << false;
    QTest::newRow("other scheme") << "mailto:someone@example.org" << false;
    QTest::newRow("incomplete prefix") << "http:/example.org" << false;
    QTest::newRow("empty") << "" << false;
}

void TestItemKinds::isUrl()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(IsUrl(text), expected);
    // A copied text is checked in UTF-8.
    QCOMPARE(IsUrl(text.toUtf8()), expected);
}

void TestItemKinds::isEmailAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    QTest::newRow("eight-letter domain, dot three from the end") << "someone@abcd.com" << true;
    // The domain needs at least five characters: "a.bc" has four and fails, "ab.cd" has five and
    // passes.
    QTest::newRow("domain of four characters") << "someone@a.bc" << false;
    QTest::newRow("domain of exactly five") << "someone@ab.cd" << true;
    QTest::newRow("domain without a dot") << "someone@examplecom" << false;
    QTest::newRow("one character after the only dot") << "someone@example.c" << false;
    // At least two characters must follow the first dot. Here "fg.h" follows it, so the single "h"
    // after the second dot does no harm.
    QTest::newRow("only the first dot needs two after it") << "someone@abcde.fg.h" << true;
    QTest::newRow("plus in the local part") << "some+one@example.com" << false;
    QTest::newRow("plus in the domain") << "someone@exam+ple.com" << false;
    QTest::newRow("allowed punctuation") << "Some.One-2_x@mail-1.example.co_uk" << true;
    QTest::newRow("empty local part") << "@example.com" << false;
    QTest::newRow("no @") << "someone.example.com" << false;
    QTest::newRow("second @") << "a@b@example.com" << false;
    QTest::newRow("blank inside") << "some one@example.com" << false;
    // In UTF-8 this letter is two bytes, and neither form may take it for an allowed letter.
    QTest::newRow("non-ASCII letter") << QString::fromUtf8("jos\u00e9@example.com") << false;
    // When the text ends in a closing bracket, only the address inside is checked. The name before
    // it may hold blanks and letters beyond ASCII, but a plus inside the brackets still fails.
    QTest::newRow("display name and angle brackets") << "Some One <someone@example.com>" << true;
    QTest::newRow("display name beyond ASCII") << QString::fromUtf8("Zo\u00eb \u00c5se <zoe@example.com>") << true;
    QTest::newRow("domain beyond ASCII") << QString::fromUtf8("zoe@ex\u00e4mple.com") << false;
    QTest::newRow("angle brackets only") << "<someone@example.com>" << true;
    // The opening bracket may be missing: the closing one is dropped and the rest is checked as
    // the address.
    QTest::newRow("closing bracket without opening") << "someone@example.com>" << true;
    QTest::newRow("bad address in brackets") << "Some One <some+one@example.com>" << false;
    // Brackets count only if the closing one is the last character, so text after it makes the
    // whole fail.
    QTest::newRow("bracket not at the end") << "<someone@example.com> x" << false;
    QTest::newRow("only a bracket") << ">" << false;
    QTest::newRow("empty") << "" << false;
}

void TestItemKinds::isEmailAddress()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(IsEmailAddress(text), expected);
    QCOMPARE(IsEmailAddress(text.toUtf8()), expected);
}

QTEST_APPLESS_MAIN(TestItemKinds)
#include "tst_item_kinds.moc"
