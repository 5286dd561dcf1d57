#pragma once
// The number of a new box: the next value of ZERAN_PCP.SQ_NUMERO_CAIXA in the company's box number
// format (PARAMETRO_NUMERO_ETIQUETA.FORMATO_NUMERO_CAIXA, "00000000" when empty), followed, when
// the company prints its plant (IMPRIME_EMPRESA = 1), by the line's LINHA_PRODUCAO.CODIGO_FABRICA
// as three digits. Every writer of new boxes numbers them here, so label reading finds the layout
// it expects whichever flow printed the box.
//
// The connection is the caller's: the label generator draws numbers on its worker thread's own.

#include <QSqlDatabase>
#include <QString>

namespace zeran {

struct FormatoNumeroCaixa
{
    QString formato_numero_caixa; // empty: "00000000"
    bool imprime_empresa = false;
    int codigo_fabrica = 0; // the line's plant; a line without one prints "000"
};

// The text of box number numero in formato.
QString formatarNumeroCaixa(double numero, const FormatoNumeroCaixa& formato);

// Draws the next number on db and formats it. Error "Sequence ZERAN_PCP.SQ_NUMERO_CAIXA não
// existe!" when the number cannot be drawn (the cause is logged).
QString novoNumeroCaixa(const QSqlDatabase& db, const FormatoNumeroCaixa& formato);

} // namespace zeran
