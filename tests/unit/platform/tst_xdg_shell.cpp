/*
 * Checks which file extensions XdgShell says the desktop can open, against a desktop made of a few
 * files in a temporary folder. Qt calls initTestCase once before the data rows; it points the XDG
 * variables at that folder and writes the entries the rows count on. The variables stay set for
 * the rest of the process, so every row asks the same made-up desktop.
 */
#include "platform/linux/XdgShell.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QTest>

// The desktop's associations live in files under the XDG folders; the test makes its own.
class TestXdgShell : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString data = m_tmp.folder(QStringLiteral("data"));
        // XDG_DATA_DIRS will no longer name /usr/share, so the shared type database is linked in
        // beside the test's applications.
        QVERIFY(QFile::link(QStringLiteral("/usr/share/mime"), data + QStringLiteral("mime")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_tmp.folder(QStringLiteral("home-data"))));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(data));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_tmp.folder(QStringLiteral("config"))));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_tmp.folder(QStringLiteral("etc"))));
        m_tmp.folder(QStringLiteral("data/applications"));
        for (const char *id : {"editor.desktop", "viewer.desktop", "player.desktop"})
            m_tmp.write(QStringLiteral("data/applications/") + QLatin1String(id),
                        "[Desktop Entry]\nType=Application\n");
        // gone.desktop is named here but has no entry file above, so .pdf has an association and
        // still nothing to open it.
        m_tmp.write(
            QStringLiteral("data/applications/mimeinfo.cache"),
            "[MIME Cache]\ntext/plain=editor.desktop;\nimage/png=viewer.desktop;\napplication/pdf=gone.desktop;\n"
            "video/mp4=player.desktop;\n");
        m_tmp.write(QStringLiteral("config/mimeapps.list"),
                    "[Default Applications]\napplication/vnd.oasis.opendocument.text=viewer.desktop\n"
                    "[Removed Associations]\nvideo/mp4=player.desktop;\n");
    }

    void hasOpenCommand_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("opens");
        QTest::newRow("associated in the cache") << ".txt" << true;
        QTest::newRow("upper case") << ".PNG" << true;
        // C source has no line of its own in the cache; it opens only through its parent type,
        // text/plain.
        QTest::newRow("a kind of plain text") << ".c" << true;
        QTest::newRow("a default application") << ".odt" << true;
        QTest::newRow("application not installed") << ".pdf" << false;
        QTest::newRow("association removed") << ".mp4" << false;
        QTest::newRow("nobody's type") << ".gif" << false;
        QTest::newRow("unknown extension") << ".zq9x" << false;
        QTest::newRow("without a dot") << "txt" << false;
    }
    void hasOpenCommand()
    {
        QFETCH(QString, extension);
        QFETCH(bool, opens);
        QCOMPARE(XdgShell().hasOpenCommand(extension), opens);
    }

private:
    TempFolder m_tmp;
};

QTEST_GUILESS_MAIN(TestXdgShell)
#include "tst_xdg_shell.moc"
