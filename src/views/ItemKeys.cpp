#include "ItemKeys.h"

#include <QKeyEvent>

ItemKey ItemKeyOf(const QKeyEvent &event)
{
    if (event.matches(QKeySequence::Copy))
        return ItemKey::Copy;
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    // Modified Enter is left to the view (Alt+Enter, Ctrl+Enter).
    if (enter && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        return ItemKey::Choose;
    return ItemKey::None;
}
