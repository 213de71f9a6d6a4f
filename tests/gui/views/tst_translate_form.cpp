/*
 * Builds one unshown window with many kinds of widgets, runs TranslateForm over it once and
 * compares the texts afterwards. A marking translator, installed before the test function and
 * removed after it, stands in for a real language, so a leading star shows which texts went
 * through the lookup. Texts expected without a star are the ones that must be left alone.
 */
#include "core/Texts.h"
#include "views/TranslateForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

// Every static text of a window passes through the lookup; what the user typed and entries that
// are data do not.
class TestTranslateForm : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // A text that already has the star comes back unchanged: "Exit" gives "*Exit", and "*Exit"
        // stays "*Exit". A text looked up twice therefore still compares equal.
        SetTextTranslator([](const QString &text) { return text.startsWith(u'*') ? text : u'*' + text; });
    }
    // Qt Test calls this even after a failed comparison, so the marking translator does not
    // outlive the test function.
    void cleanup() { SetTextTranslator({}); }

    void staticTextsAreTranslatedDataIsNot()
    {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Settings"));
        auto *column = new QVBoxLayout(&window);
        auto *label = new QLabel(QStringLiteral("Language:"));
        auto *button = new QPushButton(QStringLiteral("OK"));
        button->setToolTip(QStringLiteral("Keeps the changes"));
        auto *group = new QGroupBox(QStringLiteral("Limits"));
        auto *choices = new QComboBox;
        choices->addItems({QStringLiteral("Copy to clipboard"), QStringLiteral("Open")});
        auto *data = new QComboBox;
        data->addItems({QStringLiteral("English"), QStringLiteral("German")});
        // This property is the only difference in kind from the combo box above, whose entries are
        // expected to change.
        data->setProperty("keepsItsEntries", true);
        auto *typed = new QLineEdit(QStringLiteral("Open"));
        auto *list = new QListWidget;
        list->addItem(QStringLiteral("Personalization"));
        auto *tree = new QTreeWidget;
        tree->setHeaderLabels({QStringLiteral("Name")});
        auto *parent = new QTreeWidgetItem(tree, {QStringLiteral("Top")});
        // A nested item, so translating only the top-level items would not be enough.
        new QTreeWidgetItem(parent, {QStringLiteral("Below")});
        auto *tabs = new QTabWidget;
        tabs->addTab(new QWidget, QStringLiteral("General"));
        auto *menu = new QMenu(QStringLiteral("File"), &window);
        QAction *plain = menu->addAction(QStringLiteral("Exit"));
        QAction *hinted = menu->addAction(QStringLiteral("Save"));
        hinted->setToolTip(QStringLiteral("Saves the item"));
        // The layout makes the window the parent of these widgets, which puts them in its object
        // tree and has them deleted with it.
        for (QWidget *widget :
             std::initializer_list<QWidget *>{label, button, group, choices, data, typed, list, tree, tabs})
            column->addWidget(widget);

        TranslateForm(window);

        QCOMPARE(window.windowTitle(), QStringLiteral("*Settings"));
        QCOMPARE(label->text(), QStringLiteral("*Language:"));
        QCOMPARE(button->text(), QStringLiteral("*OK"));
        QCOMPARE(button->toolTip(), QStringLiteral("*Keeps the changes"));
        QCOMPARE(group->title(), QStringLiteral("*Limits"));
        QCOMPARE(choices->itemText(1), QStringLiteral("*Open"));
        QCOMPARE(data->itemText(0), QStringLiteral("English"));
        // The same word as the second choice above, but here it is the content of an input field.
        QCOMPARE(typed->text(), QStringLiteral("Open"));
        QCOMPARE(list->item(0)->text(), QStringLiteral("*Personalization"));
        QCOMPARE(tree->headerItem()->text(0), QStringLiteral("*Name"));
        QCOMPARE(parent->child(0)->text(0), QStringLiteral("*Below"));
        QCOMPARE(tabs->tabText(0), QStringLiteral("*General"));
        QCOMPARE(menu->title(), QStringLiteral("*File"));
        QCOMPARE(plain->text(), QStringLiteral("*Exit"));
        // No tooltip was set here, so QAction derives it from the action's text.
        QCOMPARE(plain->toolTip(), QStringLiteral("*Exit"));
        QCOMPARE(hinted->toolTip(), QStringLiteral("*Saves the item"));
    }
};

QTEST_MAIN(TestTranslateForm)
#include "tst_translate_form.moc"
