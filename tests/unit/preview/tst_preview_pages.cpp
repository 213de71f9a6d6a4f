/*
 * Checks how a clipboard's HTML text becomes a page for the preview, and how that page is saved.
 * HtmlItemPage drops the header before StartHTML, takes out the fragment markers and puts a head
 * naming UTF-8 in place of the html tag; the rows compare its whole output. SaveHtmlItemPage
 * writes the page into a settings folder and returns the path it used, which the last two tests
 * check together with the bytes on disk.
 */
#include "support/TempFolder.h"
#include "views/preview/HtmlItemPage.h"

#include <QFile>
#include <QTest>

namespace {

// Stands where "<html>" stood, so it brings its own opening tag; the closing tag of the stored
// text stays.
const QString kHead =
    QStringLiteral("<HTML><HEAD><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" /></head>");

// An unreadable file gives no bytes. The expected contents start with a byte order mark, so a
// missing page can't pass for a right one.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPreviewPages : public QObject
{
    Q_OBJECT
private slots:
    void htmlItemPage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("page");

        QTest::newRow("kept from the clipboard")
            << "Version:0.9\r\nStartHTML:00000097\r\nEndHTML:00000170\r\nStartFragment:00000131\r\n"
               "EndFragment:00000150\r\n<html><body>\r\n<!--StartFragment--><b>caf\u00e9</b><!--EndFragment-->\r\n</"
               "body>\r\n</html>"
            << kHead + "<body><b>caf\u00e9</b></body>\r\n</html>";
        // Line breaks made CR LF at capture move the end past EndHTML: nothing is cut off.
        QTest::newRow("end beyond EndHTML")
            << "Version:0.9\r\nStartHTML:00000097\r\nEndHTML:00000110\r\nStartFragment:00000097\r\n"
               "EndFragment:00000110\r\n<html><body>\r\n<p>one</p>\r\n<p>two</p>\r\n</body></html>"
            << kHead + "<body>\r\n<p>one</p>\r\n<p>two</p>\r\n</body></html>";
        // Without a start to cut at, the header lines stay in the page, and the html tag after
        // them is still replaced.
        QTest::newRow("without StartHTML: whole")
            << "Version:0.9\r\nEndHTML:00000050\r\n<html><body>x</body></html>"
            << "Version:0.9\r\nEndHTML:00000050\r\n" + kHead + "<body>x</body></html>";
        QTest::newRow("StartHTML not a number: whole") << "StartHTML:abc\r\nEndHTML:00000040\r\n<html>y</html>"
                                                       << "StartHTML:abc\r\nEndHTML:00000040\r\n" + kHead + "y</html>";
        // The two header lines take 20 and 18 characters, so the page starts at 38. Here only the
        // markers go; in the first row the line break before the start marker and the one after
        // the end marker go with them.
        QTest::newRow("fragment markers without line breaks")
            << "StartHTML:00000038\r\nEndHTML:00000090\r\n<html><body><!--StartFragment-->x<!--EndFragment--></body></"
               "html>"
            << kHead + "<body>x</body></html>";
        // The search minds case: the outer "<HTML>" is left alone and the inner "<html>" is
        // replaced.
        QTest::newRow("only the first lower-case html tag") << "<HTML><body><html></body></HTML>"
                                                            << "<HTML><body>" + kHead + "</body></HTML>";
    }
    void htmlItemPage()
    {
        QFETCH(QString, stored);
        QFETCH(QString, page);
        QCOMPARE(HtmlItemPage(stored), page);
    }

    // The euro sign must come out as the three bytes E2 82 AC, after the mark EF BB BF. The text
    // has no html tag, so it is saved without a head.
    void htmlItemPageIsUtf8WithBom()
    {
        TempFolder tmp;
        const QString settings = tmp.folder(QStringLiteral("settings"));
        QCOMPARE(SaveHtmlItemPage(QStringLiteral("<p>\u20ac</p>"), settings), settings + QStringLiteral("hItem.html"));
        QCOMPARE(contentOf(settings + QStringLiteral("hItem.html")), QByteArray("\xEF\xBB\xBF<p>\xE2\x82\xAC</p>"));
    }

    void htmlItemPageFallsBackToTheSecondFile()
    {
        TempFolder tmp;
        const QString settings = tmp.folder(QStringLiteral("settings"));
        // A file can't be opened for writing where a folder has its name, so the first choice
        // fails even for a user with every permission.
        tmp.folder(QStringLiteral("settings/hItem.html")); // a folder where the page belongs
        QCOMPARE(SaveHtmlItemPage(QStringLiteral("<p>x</p>"), settings), settings + QStringLiteral("hItem1.html"));
        QCOMPARE(contentOf(settings + QStringLiteral("hItem1.html")), QByteArray("\xEF\xBB\xBF<p>x</p>"));
    }
};

QTEST_APPLESS_MAIN(TestPreviewPages)
#include "tst_preview_pages.moc"
