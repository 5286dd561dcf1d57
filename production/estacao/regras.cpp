/*
 * Decides without the database the entry mode a station opens in, whether a lot number or a typed
 * product code counts as given, and weight text with three decimals.
 */
#include "production/estacao/regras.h"

#include "production/estacao/estado.h"

namespace zeran {

int formaEntradaInicial(const QVariant& formaEntradaPadrao, bool temDataAbate)
{
    int modo = feBalanca;
    const QString padrao = formaEntradaPadrao.isNull() ? QString() : formaEntradaPadrao.toString();
    if (padrao.isEmpty() || padrao == u"B")
        modo = temDataAbate ? feLeitor : feBalanca;
    else if (padrao == u"M")
        modo = temDataAbate ? feLeitor : feManual;
    else if (padrao == u"L")
        modo = feLeitor;
    else if (padrao == u"A")
        modo = feLeitorBalanca;
    // A default not matched above has kept scale mode, so with a slaughter date it becomes reader
    // mode as well; only "A" keeps a mode other than reader then.
    if (temDataAbate && (modo == feBalanca || modo == feManual))
        modo = feLeitor;
    return modo;
}

bool lotePresente(const QVariant& numeroLote)
{
    return !numeroLote.isNull() && codigoPresente(numeroLote.toString());
}

bool codigoPresente(const QString& codigo)
{
    const QString texto = codigo.trimmed();
    return !texto.isEmpty() && texto != u"0";
}

QString formatoPeso(double valor)
{
    return QString::number(valor, 'f', 3);
}

} // namespace zeran
