/*
 * Keeps only the digits 0 to 9 of a text, replaces one character everywhere in a copy, and returns
 * a fallback QVariant when the first one is null.
 */
#include "devices/textos.h"

namespace zeran {

QString somenteNumeros(const QString& text)
{
    QString digits;
    digits.reserve(text.size());
    // A QChar range test, so other Unicode digits and signs are dropped: "12-3٤" gives "123".
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

QString substituirCaracter(const QString& text, QChar de, QChar para)
{
    QString result = text;
    result.replace(de, para);
    return result;
}

QVariant nvlVariant(const QVariant& valor, const QVariant& alternativa)
{
    return valor.isNull() ? alternativa : valor;
}

} // namespace zeran
