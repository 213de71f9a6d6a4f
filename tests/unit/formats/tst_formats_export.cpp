/*
 * Exports tables to xlsx, xls and text files and reads them back through a Python script, so that
 * the cells are judged by what other readers see. The script's JSON is an array of sheets, of
 * rows, of cells; a cell is a pair of kind and value, or null when empty. ExportTargetFor picks
 * format and path from the chosen name, then ExportTableToFile returns true when done, false when
 * its callback stops it, and throws StorageError when it cannot write. For each of these outcomes
 * a test lists the folder, so that leftovers show.
 */
#include "files/StorageError.h"
#include "formats/export/ExportFile.h"
#include "formats/export/SheetCells.h"
#include "support/ImmutableFile.h"
#include "support/TempFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>

#include <optional>

namespace {

// What the readers of other programs see in the file: sheets of rows of cells.
QJsonArray readBack(const QString &path)
{
    QProcess reader;
    // Debian's Python: the readers are Debian packages.
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(READ_SHEETS_SCRIPT), path});
    // Allows two minutes, for one of the files has 70000 rows. qFatal ends the whole program,
    // because QVERIFY returns without a value and so cannot be used in a function that returns
    // one.
    if (!reader.waitForFinished(120000) || reader.exitCode() != 0)
        qFatal("read_sheets.py failed on %s: %s", qPrintable(path), reader.readAllStandardError().constData());
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
}

QJsonValue text(const QString &value)
{
    return QJsonArray{"s", value};
}

QJsonValue number(double value)
{
    return QJsonArray{"n", value};
}

QStringList filesIn(const QString &folder)
{
    // Hidden files are listed too, so that a temporary file with a leading dot does not go
    // unnoticed.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Month, day, hour, minute and second all differ, so swapped parts show.
const QDateTime kMoment(QDate(2026, 3, 4), QTime(5, 6, 7));
// Longer than a cell holds, and with a character that needs two bytes in the workbook.
const QString kLongText = QStringLiteral("€") + QString(40000, u'a');

// The rows collect awkward values: a control character, text that looks like a formula, an invalid
// time, an empty note, tab, quotes and line break, an emoji and a text too long for a cell. Their
// types matter, since the workbooks must give back numbers, dates and booleans as such.
ExportTable fixture()
{
    ExportTable table;
    table.headers = {"Caption", "Size (KB)", "Last Used", "Protected", "Times Copied", "Notes"};
    table.rows = {
        {"plain\x01", 1.5, kMoment, true, qint64(12), QVariant()},
        {"=1+2", 0.0, QDateTime(), false, qint64(0), "tab\there \"quoted\"\nnext line"},
        {"Größe € 😀", 1e9, kMoment.addDays(-400), false, qint64(7), kLongText},
    };
    return table;
}

} // namespace

class tst_formats_export : public QObject
{
    Q_OBJECT
private slots:
    void readsBackCellByCell_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QJsonArray>("expected");
        const QJsonArray header = {text("Caption"),   text("Size (KB)"),    text("Last Used"),
                                   text("Protected"), text("Times Copied"), text("Notes")};
        // Comes from FitCellText itself; what that returns is checked in cutTextSaysSo.
        const QString cutText = FitCellText(kLongText);
        const auto date = [](const QDateTime &moment) { return QJsonArray{"d", moment.toString(Qt::ISODate)}; };
        // What both workbook formats must give back, but for the control character in xlsx. The
        // invalid time and the empty QVariant become null, while 0 and false stay cells with a
        // value.
        const QJsonArray typed = {
            header,
            QJsonArray{text("plain\x01"), number(1.5), date(kMoment), QJsonArray{"b", true}, number(12), QJsonValue()},
            QJsonArray{text("=1+2"), number(0), QJsonValue(), QJsonArray{"b", false}, number(0),
                       text("tab\there \"quoted\"\nnext line")},
            QJsonArray{text("Größe € 😀"), number(1e9), date(kMoment.addDays(-400)), QJsonArray{"b", false}, number(7),
                       text(cutText)},
        };
        // A control character, which XML cannot hold, stays in the workbook as its escape "_x0001_":
        // Excel reads the character back, openpyxl the escape.
        QJsonArray xlsxTyped = typed;
        // toArray returns a copy, so the changed row has to be put back into xlsxTyped.
        QJsonArray firstRow = typed[1].toArray();
        firstRow[0] = text("plain_x0001_");
        xlsxTyped[1] = firstRow;
        QTest::newRow("xlsx") << "xlsx" << QJsonArray{xlsxTyped};
        QTest::newRow("xls") << "xls" << QJsonArray{typed};
        // In the text file the cells have lost their types: 1e9 is written out in digits, true as
        // TRUE, and a moment with a blank between date and time.
        const QJsonArray asText = {
            header,
            QJsonArray{text("plain\x01"), text("1.5"), text("2026-03-04 05:06:07"), text("TRUE"), text("12"),
                       QJsonValue()},
            // A formula's text is marked as text, not left for a spreadsheet to compute.
            QJsonArray{text("'=1+2"), text("0"), QJsonValue(), text("FALSE"), text("0"),
                       text("tab\there \"quoted\"\nnext line")},
            QJsonArray{text("Größe € 😀"), text("1000000000"),
                       text(kMoment.addDays(-400).toString("yyyy-MM-dd HH:mm:ss")), text("FALSE"), text("7"),
                       text(cutText)},
        };
        QTest::newRow("text") << "txt" << QJsonArray{asText};
    }
    void readsBackCellByCell()
    {
        QFETCH(QString, extension);
        QFETCH(QJsonArray, expected);
        TempFolder folder;
        const ExportTarget target = ExportTargetFor(folder.path("items." + extension));
        QVERIFY(ExportTableToFile(fixture(), target));
        QCOMPARE(filesIn(folder.path()), QStringList{"items." + extension});
        const QJsonArray sheets = readBack(target.path);
        QCOMPARE(sheets.size(), expected.size());
        const QJsonArray rows = sheets[0].toArray(), expectedRows = expected[0].toArray();
        QCOMPARE(rows.size(), expectedRows.size());
        for (qsizetype row = 0; row < rows.size(); ++row)
            QCOMPARE(rows[row], expectedRows[row]);
    }

    void cutTextSaysSo()
    {
        const QString cut = FitCellText(kLongText);
        QVERIFY(cut.size() <= kCellTextLimit);
        // kLongText has 1 + 40000 = 40001 characters, of which at least the first 30000 must
        // survive; the note at the end gives the full count.
        QVERIFY(cut.startsWith(kLongText.left(30000)));
        QVERIFY2(cut.endsWith(QStringLiteral("cut: 40001 characters in all]")), qPrintable(cut.right(40)));
        // A character of two UTF-16 units is kept whole or left out.
        QString emoji;
        // Each emoji takes two UTF-16 units, so this string is twice the limit. With the x in
        // front, the pairs start at odd positions instead of even ones, so a cut at a fixed
        // position would split a pair in one of the two strings.
        for (int i = 0; i < kCellTextLimit; ++i)
            emoji += QStringLiteral("😀");
        for (const QString &text : {emoji, u'x' + emoji}) {
            const QString fitted = FitCellText(text);
            const qsizetype noteAt = fitted.indexOf(QStringLiteral(" [… cut"));
            QVERIFY(noteAt > 0);
            QVERIFY(!fitted.at(noteAt - 1).isHighSurrogate());
        }
    }

    void xlsSpreadsRowsOverSheets()
    {
        TempFolder folder;
        ExportTable table;
        table.headers = {"Caption", "ID"};
        for (int i = 0; i < 70000; ++i)
            table.rows.push_back({QStringLiteral("row %1").arg(i), i});
        QVERIFY(ExportTableToFile(table, ExportTargetFor(folder.path("many.xls"))));
        const QJsonArray sheets = readBack(folder.path("many.xls"));
        QCOMPARE(sheets.size(), 2);
        const QJsonArray first = sheets[0].toArray(), second = sheets[1].toArray();
        // An xls sheet ends at 65536 rows. The header takes one and leaves 65535 for data, so the
        // second sheet holds the other 4465 rows and a header of its own, 4466 in all.
        QCOMPARE(first.size(), 65536);
        QCOMPARE(second.size(), 70000 - 65535 + 1);
        QCOMPARE(second[0], (QJsonArray{text("Caption"), text("ID")}));
        // Row 0 is the header, so index 65535 holds the item numbered 65534, and the next sheet
        // goes on with 65535, without gap or repeat.
        QCOMPARE(first[65535], (QJsonArray{text("row 65534"), number(65534)}));
        QCOMPARE(second[1], (QJsonArray{text("row 65535"), number(65535)}));
        QCOMPARE(second.last(), (QJsonArray{text("row 69999"), number(69999)}));
    }

    void targetByExtension_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("written");
        QTest::newRow("xlsx, any case") << "/d/a.XLSX" << int(ExportFormat::Xlsx) << "/d/a.XLSX";
        QTest::newRow("xls") << "/d/a.Xls" << int(ExportFormat::Xls) << "/d/a.Xls";
        // An extension other than xlsx and xls means text, and only the last one is replaced:
        // a.b.doc becomes a.b.txt. A name without an extension gets txt added.
        QTest::newRow("csv") << "/d/a.csv" << int(ExportFormat::Text) << "/d/a.txt";
        QTest::newRow("two dots") << "/d/a.b.doc" << int(ExportFormat::Text) << "/d/a.b.txt";
        QTest::newRow("no extension") << "/d/a" << int(ExportFormat::Text) << "/d/a.txt";
    }
    void targetByExtension()
    {
        QFETCH(QString, chosen);
        QFETCH(int, format);
        QFETCH(QString, written);
        const ExportTarget target = ExportTargetFor(chosen);
        QCOMPARE(int(target.format), format);
        QCOMPARE(target.path, written);
    }

    void failureOrStopLeavesTargetAsItWas_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::newRow("xlsx") << "xlsx";
        QTest::newRow("xls") << "xls";
        QTest::newRow("text") << "txt";
    }
    void failureOrStopLeavesTargetAsItWas()
    {
        QFETCH(QString, extension);
        TempFolder folder;
        ExportTable table = fixture();
        // Makes 3 + 5000 rows, enough for the export to be stopped midway.
        for (int i = 0; i < 5000; ++i)
            table.rows.push_back(table.rows[i % 3]);
        const QString target = folder.write("old." + extension, "old");
        qsizetype told = 0;
        // The callback gets a count of rows and returns whether to go on. It first says no at 2000
        // or above, and told shows that 2000 was the last count it was given.
        QVERIFY(!ExportTableToFile(table, ExportTargetFor(target), [&](qsizetype rows) {
            told = rows;
            return rows < 2000;
        }));
        QCOMPARE(told, 2000);
        QCOMPARE(filesIn(folder.path()), QStringList{"old." + extension});
        QFile old(target);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));

        const QString locked = folder.folder("locked");
        // Held in an optional so that the lock can be lifted before the folder is listed. Declared
        // after folder, it is also destroyed before it when the test returns early.
        std::optional<ImmutableFile> lock(locked);
        if (!lock->isSet())
            QSKIP("this file system or process cannot lock a folder");
        try {
            ExportTableToFile(table, ExportTargetFor(locked + "new." + extension));
            QFAIL("an export into a folder that cannot be written succeeded");
        } catch (const StorageError &error) {
            QVERIFY2(error.message().contains("new." + extension), qPrintable(error.message()));
        }
        lock.reset();
        QCOMPARE(filesIn(locked), QStringList{});
    }
};

QTEST_GUILESS_MAIN(tst_formats_export)
#include "tst_formats_export.moc"
