/*
 * Puts the texts of a window and its descendants through TranslateText, from titles and tool tips
 * to list entries. TranslateForm() visits each descendant once and sends it either to
 * translateAction() or, as a widget, to translateCaption() and translateEntries(). Texts are
 * replaced in place, so a second call looks up the already translated ones.
 */
#include "TranslateForm.h"

#include "core/Texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Empty texts stay empty without a lookup.
QString looked(const QString &text)
{
    return text.isEmpty() ? text : TranslateText(text);
}

// Handles the item and everything below it, however deep; tree headers use it too.
void translateTree(QTreeWidgetItem &item)
{
    for (int column = 0; column < item.columnCount(); ++column)
        item.setText(column, looked(item.text(column)));
    for (int child = 0; child < item.childCount(); ++child)
        translateTree(*item.child(child));
}

void translateEntries(QObject &object)
{
    // The property exempts the entries alone; caption and tool tip are still translated. A widget
    // without it yields false and goes on.
    if (object.property("keepsItsEntries").toBool())
        return;
    // An editable box is left as it is, entries included.
    if (auto *box = qobject_cast<QComboBox *>(&object); box && !box->isEditable()) {
        for (int i = 0; i < box->count(); ++i)
            box->setItemText(i, looked(box->itemText(i)));
    } else if (auto *list = qobject_cast<QListWidget *>(&object)) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setText(looked(list->item(i)->text()));
    } else if (auto *tree = qobject_cast<QTreeWidget *>(&object)) {
        if (QTreeWidgetItem *header = tree->headerItem())
            translateTree(*header);
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            translateTree(*tree->topLevelItem(i));
    } else if (auto *tabs = qobject_cast<QTabWidget *>(&object)) {
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setTabText(i, looked(tabs->tabText(i)));
    }
}

void translateCaption(QObject &object)
{
    if (auto *label = qobject_cast<QLabel *>(&object))
        label->setText(looked(label->text()));
    else if (auto *button = qobject_cast<QAbstractButton *>(&object))
        button->setText(looked(button->text()));
    else if (auto *group = qobject_cast<QGroupBox *>(&object))
        group->setTitle(looked(group->title()));
    else if (auto *menu = qobject_cast<QMenu *>(&object))
        menu->setTitle(looked(menu->title()));
}

void translateAction(QAction &action)
{
    // A tool tip never set follows the text.
    const bool ownToolTip = action.toolTip() != QString(action.text()).remove(u'&');
    // Saved before setText(), because a tool tip that was never set would change with it. An
    // action "&Save" showing "Save" as its tool tip counts as such a case.
    const QString toolTip = action.toolTip();
    action.setText(looked(action.text()));
    if (ownToolTip)
        action.setToolTip(looked(toolTip));
}

} // namespace

void TranslateForm(QWidget &window)
{
    window.setWindowTitle(looked(window.windowTitle()));
    if (!window.toolTip().isEmpty())
        window.setToolTip(looked(window.toolTip()));
    // Asks for QObject because actions are not widgets. The window is not among its own children,
    // so its title and tool tip are handled above.
    for (QObject *object : window.findChildren<QObject *>()) {
        if (auto *action = qobject_cast<QAction *>(object)) {
            translateAction(*action);
            continue;
        }
        auto *widget = qobject_cast<QWidget *>(object);
        if (!widget)
            continue;
        if (!widget->toolTip().isEmpty())
            widget->setToolTip(looked(widget->toolTip()));
        translateCaption(*widget);
        translateEntries(*widget);
    }
}
