// "Add Image Item" on a real X server: the screen is taken, a real pointer (xdotool) drags over
// a window of known colours, and the stored picture must hold exactly the dragged region.
#include "app/TfrmMain.h"
#include "app/items/AddImageController.h"
#include "core/AppContext.h"
#include "core/ItemKinds.h"
#include "platform/fake/ScriptedDialogs.h"
#include "support/ProgramUnderTest.h"
#include "support/TempFolder.h"
#include "views/ItemGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

const QColor kLeft(255, 0, 0);
const QColor kRight(0, 0, 255);

// Left half red, right half blue.
class ColourWindow : public QWidget
{
public:
    ColourWindow()
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        setGeometry(300, 300, 200, 100);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(0, 0, width() / 2, height(), kLeft);
        painter.fillRect(width() / 2, 0, width() - width() / 2, height(), kRight);
    }
};

QWidget *captureForm()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == u"frmCaptureForm" && widget->isVisible())
            return widget;
    return nullptr;
}

// Once the selection window shows, runs the pointer and keyboard actions given to xdotool.
void whenTheFormShows(const QStringList &xdotool)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, xdotool] {
        if (!captureForm())
            return;
        poll->stop();
        poll->deleteLater();
        QTest::qWaitForWindowExposed(captureForm());
        QTest::qWait(200);
        ProgramUnderTest::run(QStringLiteral("xdotool"), xdotool);
        // A drag that never arrives fails the test instead of holding it up.
        QTimer::singleShot(5000, [] {
            if (QWidget *form = captureForm())
                form->close();
        });
    });
    poll->start(50);
}

// Drags over the colour window, from and to points relative to its middle, once Add Image Item
// shows its selection window; escape cancels instead.
void addImageByDragging(TfrmMain &window, ScriptedDialogs &dialogs, QPoint from, QPoint to, bool escape = false)
{
    ColourWindow colours;
    colours.show();
    QVERIFY(QTest::qWaitForWindowExposed(&colours));
    const QPoint middle = colours.mapToGlobal(QPoint(colours.width() / 2, colours.height() / 2));
    // On the screen, not only mapped: the picture is taken from there.
    QTRY_COMPARE(
        QGuiApplication::primaryScreen()->grabWindow(0, middle.x(), middle.y(), 1, 1).toImage().pixelColor(0, 0),
        kRight);
    const QPoint start = middle + from;
    const QPoint end = middle + to;
    const auto at = [](QPoint p) { return QStringList{"mousemove", QString::number(p.x()), QString::number(p.y())}; };
    QStringList actions = at(start) + QStringList{"mousedown", "1"} + at((start + end) / 2) + at(end);
    actions += escape ? QStringList{"key", "Escape", "mouseup", "1"} : QStringList{"mouseup", "1"};
    whenTheFormShows(actions);
    dialogs.answers = {Dialogs::Answer::Yes};
    window.findChild<AddImageController *>()->dxNavBar1AddImageClick();
}

} // namespace

class TestE2eRegionCapture : public QObject
{
    Q_OBJECT
private slots:
    // Points are relative to the colour window's middle: 0,0 is the first blue column.
    void dragStoresTheRegion_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QSize>("stored"); // an empty size: nothing stored
        QTest::newRow("down and right") << QPoint(-10, -5) << QPoint(10, 15) << false << QSize(20, 20);
        QTest::newRow("up and left, same region") << QPoint(10, 15) << QPoint(-10, -5) << false << QSize(20, 20);
        QTest::newRow("one pixel") << QPoint(0, 0) << QPoint(1, 1) << false << QSize(1, 1);
        QTest::newRow("zero width") << QPoint(0, 0) << QPoint(0, 20) << false << QSize();
        QTest::newRow("escape") << QPoint(-10, -5) << QPoint(10, 15) << true << QSize();
    }
    void dragStoresTheRegion()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(bool, escape);
        QFETCH(QSize, stored);
        TempFolder tmp;
        ScriptedDialogs dialogs;
        AppContext context(dialogs);
        TfrmMain window(context, tmp.path(QStringLiteral("StowIt")));
        QVERIFY(window.FormCreate());
        addImageByDragging(window, dialogs, from, to, escape);

        // The start message, then (for a stored picture) copy back's question, and no error.
        QVERIFY2(dialogs.shown.size() == (stored.isValid() ? 2 : 1), qPrintable(dialogs.shown.join(u'|')));
        const ItemTable &items = context.history.items();
        if (!stored.isValid()) {
            QCOMPARE(items.rowCount(), 0);
            return;
        }
        QCOMPARE(items.rowCount(), 1);
        const ItemRecord &item = items.row(0);
        QVERIFY(IsFileLike(item.contentType));
        const QImage picture(context.folders.working + item.caption);
        QCOMPARE(picture.size(), stored);
        const QPoint topLeft(std::min(from.x(), to.x()), std::min(from.y(), to.y()));
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                QCOMPARE(picture.pixelColor(x, y), topLeft.x() + x < 0 ? kLeft : kRight);
    }

    // The new picture is the focused and only selected row, as after a copy; the row focused
    // before is not.
    void newPictureIsFocusedAndSelected()
    {
        TempFolder tmp;
        ScriptedDialogs dialogs;
        AppContext context(dialogs);
        TfrmMain window(context, tmp.path(QStringLiteral("StowIt")));
        QVERIFY(window.FormCreate());
        window.show();
        ItemRecord text;
        text.theContent = text.caption = QStringLiteral("a text");
        for (int i = 0; i < 2; ++i)
            context.history.keep(text);
        auto *grid = window.findChild<ItemGrid *>(QStringLiteral("cxGrid1"));
        QVERIFY(grid->focusItemRow(0));

        addImageByDragging(window, dialogs, QPoint(-10, -5), QPoint(10, 15));
        QCOMPARE(context.history.items().rowCount(), 3);
        QCOMPARE(grid->focusedItemRow(), 2);
        const QModelIndexList selected = grid->activeView()->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(grid->activeModel().itemRow(selected.first()), 2);
    }
};

QTEST_MAIN(TestE2eRegionCapture)
#include "tst_e2e_region_capture.moc"
