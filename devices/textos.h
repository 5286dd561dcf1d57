#pragma once
// Small text helpers shared by the scale readings, the label readings and the box records.

#include <QString>
#include <QVariant>

namespace zeran {

// The characters 0 to 9 of text, in order.
QString somenteNumeros(const QString& text);

// text with every de replaced by para.
QString substituirCaracter(const QString& text, QChar de, QChar para);

// valor unless it is null, else alternativa.
QVariant nvlVariant(const QVariant& valor, const QVariant& alternativa);

} // namespace zeran
