/*
 * Checks which icon code ResolveIcon() gives a file and what image stands behind that code. Each
 * test writes a small icon theme in flat colours to a temporary folder and makes it Qt's current
 * theme, so the colour of the resulting icon tells its source: the picture itself, the icon of its
 * type, or the generic office one. The theme is set for the whole process, so writeTheme() has to
 * run before ResolveIcon().
 */
#include "capture/ItemIcons.h"
#include "core/AppContext.h"
#include "core/ItemKinds.h"
#include "platform/fake/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QIcon>
#include <QTest>

namespace {

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A PNG of one bit per pixel with a palette of two colours, the whole picture in the first.
QByteArray onePalettePng(QColor colour, QSize size)
{
    QImage image(size, QImage::Format_Mono);
    image.setColorTable({colour.rgb(), qRgb(255, 255, 255)});
    image.fill(0);
    const QByteArray png = pngOf(image);
    // In a PNG these two bytes follow 8 bytes of signature, 8 of chunk length and type, and 8 of
    // width and height: 24 in all.
    Q_ASSERT(png.at(24) == 1 && png.at(25) == 3); // bit depth 1, palette
    return png;
}

// An icon theme of three colours: plain text green, PNG pictures blue, office documents yellow.
void writeTheme(const TempFolder &tmp)
{
    const QString folder = tmp.folder(QStringLiteral("icons/test/24x24/mimetypes"));
    // The Directories entry, the section name and the folder made above have to agree, or the
    // theme finds no icons.
    tmp.write(QStringLiteral("icons/test/index.theme"), "[Icon Theme]\nName=test\nDirectories=24x24/mimetypes\n\n"
                                                        "[24x24/mimetypes]\nSize=24\nContext=MimeTypes\nType=Fixed\n");
    const QList<QPair<QString, QColor>> icons{
        {"text-plain", Qt::green}, {"image-png", Qt::blue}, {"x-office-document", Qt::yellow}};
    for (const auto &[name, colour] : icons) {
        QImage image(24, 24, QImage::Format_ARGB32);
        image.fill(colour);
        image.save(folder + name + QStringLiteral(".png"));
    }
    QIcon::setThemeSearchPaths({tmp.path(QStringLiteral("icons"))});
    QIcon::setThemeName(QStringLiteral("test"));
}

} // namespace

class TestItemIcons : public QObject
{
    Q_OBJECT
private slots:
    void codes_data()
    {
        QImage wide(100, 10, QImage::Format_ARGB32);
        wide.fill(Qt::red);
        const QByteArray red = pngOf(wide);
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QColor>("colour"); // invalid: the generic file code, nothing appended
        QTest::newRow("picture: its thumbnail, stretched") << "photo.png" << red << QColor(Qt::red);
        // The same bytes as in the row before; only the capitals in the extension turn the
        // thumbnail into the theme's blue icon.
        QTest::newRow("picture extension in capitals: its type") << "photo.PNG" << red << QColor(Qt::blue);
        QTest::newRow("text: its type") << "notes.txt" << QByteArray("words") << QColor(Qt::green);
        QTest::newRow("type without icon: the generic one")
            << "report.pdf" << QByteArray("%PDF-1.4\n") << QColor(Qt::yellow);
        QTest::newRow("no icon at all") << "data.bin" << QByteArray(16, '\x01') << QColor();
        // An empty name makes codes() use gone.txt, which is never written, so the extension alone
        // leads to green.
        QTest::newRow("missing file: by its extension") << "" << QByteArray() << QColor(Qt::green);
        QTest::newRow("1-bit palette picture, shrunk")
            << "mono.png" << onePalettePng(Qt::red, {100, 10}) << QColor(Qt::red);
        QTest::newRow("1-bit palette picture, grown")
            << "small.png" << onePalettePng(QColor(0, 128, 0), {5, 3}) << QColor(0, 128, 0);
        // The extension asks for a thumbnail; when the bytes cannot be read, the result is the
        // generic code, not the theme's blue PNG icon.
        QTest::newRow("damaged picture") << "broken.png" << QByteArray("not a picture") << QColor();
    }
    void codes()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QColor, colour);
        TempFolder tmp;
        writeTheme(tmp);
        ScriptedDialogs dialogs;
        AppContext context(dialogs);
        context.folders = DataFolders::forExecutableFolder(tmp.path());
        QDir().mkpath(context.folders.settings);
        const QString path = name.isEmpty() ? tmp.path(QStringLiteral("gone.txt")) : tmp.write(name, bytes);

        const qint32 code = ResolveIcon(context, path);
        if (!colour.isValid()) {
            QCOMPARE(code, ContentCode::GenericFile);
            QCOMPARE(context.icons.count(), ContentTypeIcons::kBuiltInCount);
            return;
        }
        QCOMPARE(code, ContentTypeIcons::kBuiltInCount);
        const QImage icon = context.icons.image(code);
        QCOMPARE(icon.size(), QSize(24, 24));
        // Looking at every pixel catches an empty margin, which a 100 x 10 picture would leave in
        // 24 x 24 if it kept its proportions.
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                QCOMPARE(icon.pixelColor(x, y), colour);
    }

    void everyCallAppendsAndIsCached()
    {
        TempFolder tmp;
        writeTheme(tmp);
        ScriptedDialogs dialogs;
        AppContext context(dialogs);
        context.folders = DataFolders::forExecutableFolder(tmp.path());
        QDir().mkpath(context.folders.settings);
        const QString file = tmp.write(QStringLiteral("notes.txt"), "words");
        // Codes 0 to 6 are built in, so the first icon gets 7. The same file again gets 8 instead
        // of reusing 7, and the cache then holds 9.
        QCOMPARE(ResolveIcon(context, file), 7);
        QCOMPARE(ResolveIcon(context, file), 8);
        ContentTypeIcons cached;
        cached.load(context.folders.iconsFile());
        QCOMPARE(cached.count(), 9);
        QCOMPARE(cached.image(8).pixelColor(12, 12), QColor(Qt::green));
    }
};

// Theme icons are drawn through pixmaps, which need a GUI application.
QTEST_MAIN(TestItemIcons)
#include "tst_capture_item_icons.moc"
