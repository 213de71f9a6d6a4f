/*
 * Takes the stored hot key text apart and puts it together, and lists the entries its parts can be
 * chosen from. join undoes split as long as neither modifier holds a plus sign.
 */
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
    // Cutting exactly twice gives three parts even for short text: "F9" becomes "F9", "", "", and
    // "CTRL++F9" becomes "CTRL", "", "F9".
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

QString HotKeyText::readable(const QString &text)
{
    QStringList parts = split(text);
    parts.removeAll(QString());
    return parts.join(u'+');
}
