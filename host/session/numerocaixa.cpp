/*
 * Draws box numbers from ZERAN_PCP.SQ_NUMERO_CAIXA on the caller's connection and turns them into
 * the text that is printed on the box.
 */
#include "host/session/numerocaixa.h"

#include "host/core/errors.h"
#include "host/core/formatsettings.h"
#include "host/core/sqlquery.h"
#include "host/core/transaction.h"

namespace zeran {

QString formatarNumeroCaixa(double numero, const FormatoNumeroCaixa& formato)
{
    // An empty format falls back to the eight-digit mask, so a company without a configured format
    // still gets fixed-width numbers.
    const QString mascara = formato.formato_numero_caixa.isEmpty() ? QStringLiteral("00000000")
                                                                   : formato.formato_numero_caixa;
    QString texto = formatFloat(mascara, numero);
    // The plant code is appended only when imprime_empresa is set, always through the three-digit
    // mask, so plant 7 adds three characters rather than one.
    if (formato.imprime_empresa)
        texto += formatFloat(QStringLiteral("000"), formato.codigo_fabrica);
    return texto;
}

QString novoNumeroCaixa(const QSqlDatabase& db, const FormatoNumeroCaixa& formato)
{
    double numero = 0;
    // Any database failure during the draw makes ok false, and it is reported under the fixed
    // sequence name below.
    const bool ok = tolerateDatabaseError(db, [&] {
        numero = Query(db, QStringLiteral("SELECT nextval('zeran_pcp.sq_numero_caixa') AS numero"))
                     .scalar()
                     .toDouble();
    });
    if (!ok)
        throw Error(QStringLiteral("Sequence ZERAN_PCP.SQ_NUMERO_CAIXA não existe!"));
    return formatarNumeroCaixa(numero, formato);
}

} // namespace zeran
