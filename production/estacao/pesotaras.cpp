#include "production/estacao/pesotaras.h"

#include "host/core/sqlquery.h"
#include "host/core/transaction.h"
#include "production/estacao/regras.h"

namespace zeran {

namespace pesotaras::sql {
const char* const TaraFixa = R"(SELECT tara_fixa_desossa, tara_carretilha, tara_gancheira
  FROM zeran_pcp.parametros
 WHERE codigo_empresa = :CODIGO_EMPRESA)";
const char* const TarasProduto = "";
const char* const PaineisTara = "";
const char* const Q_RecipienteIndustrial = "";
const char* const UltimoRecipiente = "";
} // namespace pesotaras::sql

void PesoTaras::carregarTaraFixa()
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    if (t.pnlRecipienteIndustrial.visivel) {
        e.produto.tara_carretilha_produto = 0;
        e.produto.tara_gancheira_produto = 0;
        return;
    }
    e.peso.tara_fixa = false;
    Query q(n.db(), QString::fromUtf8(pesotaras::sql::TaraFixa));
    q.bind(QStringLiteral("CODIGO_EMPRESA"), n.codigoEmpresa());
    q.exec();
    if (q.next()) {
        const bool fixa = q.value(QStringLiteral("tara_fixa_desossa")).toInt() == 1;
        if (fixa) {
            t.NumEdit1.valor = q.value(QStringLiteral("tara_carretilha")).toDouble();
            t.edtTaraGancheira.valor = q.value(QStringLiteral("tara_gancheira")).toDouble();
        }
        e.peso.tara_fixa = fixa;
    }
    t.NumEdit1.habilitado = !e.peso.tara_fixa;
    t.edtTaraGancheira.habilitado = !e.peso.tara_fixa;
    e.produto.tara_carretilha_produto = t.NumEdit1.valor.toDouble();
    e.produto.tara_gancheira_produto = t.edtTaraGancheira.valor.toDouble();
}

double PesoTaras::lerParametroProducao(const QString& coluna)
{
    // The column is always one of the station's own names, never the operator's text.
    double valor = 0;
    tolerateDatabaseError(n.db(), [&] {
        Query q(n.db(), QStringLiteral("SELECT ") + quoteIdentifier(coluna.toLower()) +
                            QStringLiteral(" FROM zeran_pcp.parametros"
                                           " WHERE codigo_empresa = :CODIGO_EMPRESA"));
        q.bind(QStringLiteral("CODIGO_EMPRESA"), n.codigoEmpresa());
        valor = q.scalar().toDouble();
    });
    return valor;
}

double PesoTaras::taraTotal() const
{
    const Tela& t = n.estado.tela;
    return t.NumEdit1.valor.toDouble() + t.edtTaraGancheira.valor.toDouble() +
           n.estado.peso.vTaraTotalRecipiente + t.edtTaraBalancim.valor.toDouble();
}

void PesoTaras::mostrarTara(double tara)
{
    n.estado.peso.taraExibida = tara;
    n.estado.tela.Label19.definirTexto(QStringLiteral("-") + formatoPeso(tara));
}

void PesoTaras::exibirTaraTotal()
{
    const double tara = taraTotal();
    mostrarTara(tara);
    n.estado.tela.Label22.definirTexto(QStringLiteral("-") + formatoPeso(tara));
}

void PesoTaras::exibirLiquido()
{
    n.estado.tela.Label22.definirTexto(formatoPeso(n.estado.peso.bruto - taraTotal()));
}

void PesoTaras::NumEdit1Exit() {}
void PesoTaras::edtTaraGancheiraExit() {}
void PesoTaras::cbGancheiraClick() {}
void PesoTaras::SpeedButton4Click(bool) {}
void PesoTaras::SpeedButton2Click(bool) {}
void PesoTaras::chkBalancimClick() {}
void PesoTaras::habilitaPaineisTara() {}
void PesoTaras::setTaraRecipiente() {}
void PesoTaras::cmbRecipienteIndustrialCloseUp() {}
void PesoTaras::edtVarasExit() {}
void PesoTaras::carregarUltimoRecipiente() {}

} // namespace zeran
