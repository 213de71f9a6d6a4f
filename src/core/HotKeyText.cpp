#include "HotKeyText.h"

QStringList HotKeyText::modifierEntries()
{
    return {QString(), QStringLiteral("CTRL"), QStringLiteral("ALT"), QStringLiteral("SHIFT")};
}

QStringList HotKeyText::keyEntries()
{
    QStringList keys{QString()};
    for (char c = 'A'; c <= 'Z'; ++c)
        keys << QString(QChar::fromLatin1(c));
    for (char c = '0'; c <= '9'; ++c)
        keys << QString(QChar::fromLatin1(c));
    for (int f = 1; f <= 12; ++f)
        keys << QStringLiteral("F%1").arg(f);
    return keys;
}

QStringList HotKeyText::split(const QString &text)
{
    QString rest = text;
    QStringList parts;
    for (int i = 0; i < 2; ++i) {
        const qsizetype plus = rest.indexOf(u'+');
        parts << (plus < 0 ? rest : rest.left(plus));
        rest = plus < 0 ? QString() : rest.mid(plus + 1);
    }
    parts << rest;
    return parts;
}

QString HotKeyText::join(const QString &modifier1, const QString &modifier2, const QString &key)
{
    return modifier1 + u'+' + modifier2 + u'+' + key;
}

QKeySequence HotKeyText::toKeySequence(const QString &text)
{
    const QStringList parts = split(text);
    Qt::KeyboardModifiers modifiers;
    for (int i = 0; i < 2; ++i) {
        if (parts[i] == u"CTRL")
            modifiers |= Qt::ControlModifier;
        else if (parts[i] == u"ALT")
            modifiers |= Qt::AltModifier;
        else if (parts[i] == u"SHIFT")
            modifiers |= Qt::ShiftModifier;
    }
    const QString &key = parts[2];
    if (modifiers == Qt::NoModifier || key.isEmpty() || !keyEntries().contains(key))
        return {};
    Qt::Key code;
    if (key.size() == 1)
        code = Qt::Key(key[0].unicode()); // Qt's codes of letters and digits are their ASCII codes
    else
        code = Qt::Key(Qt::Key_F1 + key.mid(1).toInt() - 1);
    return QKeySequence(QKeyCombination(modifiers, code));
}
