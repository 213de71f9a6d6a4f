/*
 * Runs the preview pane while the module search finds no usable module, and checks that HTML items
 * and web addresses fall back to a message in the text box while plain text still shows. The
 * module folders and the shared context are set up once, before a pane is built; each row then
 * makes a fresh pane, shows one item and inspects the result. The program has its own main because
 * the web engine setup must come before the application object.
 */
#include "core/AppContext.h"
#include "core/ItemKinds.h"
#include "platform/fake/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "views/preview/PreviewModule.h"
#include "views/preview/PreviewPane.h"
#include "views/preview/WebEngineSetup.h"

#include <QApplication>
#include <QTest>
#include <QTextBrowser>

// The browser and the PDF viewer come from the preview module. Where it is missing or damaged,
// pages and web addresses read as files that cannot be previewed, and the pane works on.
class TestPreviewWithoutModule : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A file of the module's name that is no module, then a folder without one.
        const QString damaged = m_tmp.folder(QStringLiteral("damaged"));
        // The bytes are all 'x' with no ELF header, so a loader that picks the file by name still
        // has to reject it.
        m_tmp.write(QStringLiteral("damaged/stowit-preview.so"), QByteArray(4096, 'x'));
        SetPreviewModuleFolders({damaged, m_tmp.folder(QStringLiteral("empty"))});
        m_context.folders = DataFolders::forExecutableFolder(m_tmp.folder(QStringLiteral("program")));
        QDir().mkpath(m_context.folders.temp);
        QDir().mkpath(m_context.folders.versions);
    }

    void pagesCannotBePreviewed_data()
    {
        QTest::addColumn<qint32>("contentType");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("shown");
        const QString cannot = QStringLiteral("Cannot preview this file");
        // The text row expects its own content back, which tells a pane that works on from one
        // that shows the message for everything.
        QTest::newRow("HTML item") << ContentCode::Html << "page"
                                   << "<html><body>page</body></html>" << cannot;
        QTest::newRow("web address") << ContentCode::Url << "http://127.0.0.1:9/"
                                     << "http://127.0.0.1:9/" << cannot;
        QTest::newRow("text") << ContentCode::Text << "words"
                              << "words"
                              << "words";
    }

    void pagesCannotBePreviewed()
    {
        QFETCH(qint32, contentType);
        QFETCH(QString, caption);
        QFETCH(QString, content);
        QFETCH(QString, shown);
        PreviewPane pane(m_context);
        ItemRecord item;
        item.contentType = contentType;
        item.caption = caption;
        item.theContent = content;
        pane.showItem(item);
        pane.finishLoading();
        QCOMPARE(pane.textBox()->toPlainText(), shown);
        QVERIFY(!pane.textBox()->isHidden());
        // Neither the accessor nor a search by object name may turn up a browser widget, hidden or
        // not.
        QVERIFY(!pane.browser());
        QVERIFY(!pane.findChild<QWidget *>(QStringLiteral("wbClipboardItem")));
    }

private:
    TempFolder m_tmp;
    ScriptedDialogs m_dialogs;
    AppContext m_context{m_dialogs};
};

int main(int argc, char *argv[])
{
    PrepareWebEngine();
    QApplication app(argc, argv);
    TestPreviewWithoutModule test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_preview_without_module.moc"
