/*
 * Keeps the station's tare, which is either trolley, hook and balancim edits or an industrial
 * recipient plus rods, and shows it as the displayed tare and the net weight. habilitaPaineisTara
 * chooses which panel is visible from the product in Edit3 and the entry mode. That visibility
 * then steers carregarTaraFixa, setTaraRecipiente, carregarUltimoRecipiente and
 * edtTaraGancheiraExit. The hook box's handlers all end in aplicarGancheira, which refuses changes
 * while quartering labels are being read. All values live in n.estado and its screen, and the
 * product's tares are read by the code typed in Edit3.
 */
#include "production/estacao/pesotaras.h"

#include "host/core/sqlquery.h"
#include "host/core/transaction.h"
#include "production/estacao/regras.h"

#include <QCoreApplication>

namespace zeran {

namespace pesotaras::sql {
// One row per company: when tara_fixa_desossa is 1, the trolley and hook tares here replace the
// edits' values and lock the edits.
const char* const TaraFixa = R"(SELECT tara_fixa_desossa, tara_carretilha, tara_gancheira
  FROM zeran_pcp.parametros
 WHERE codigo_empresa = :CODIGO_EMPRESA)";
const char* const TarasProduto = R"(SELECT tara_gancheira, tara_balancim
  FROM zeran_ven.produto
 WHERE codigo_produto = :codigo_produto)";
const char* const PaineisTara = R"(SELECT utiliza_recipiente_industrial, tara_vara
  FROM zeran_ven.produto
 WHERE codigo_produto = :codigo_produto)";
// Ordered by code, so the first row is the recipient recipienteAtual falls back to.
const char* const Q_RecipienteIndustrial =
    R"(SELECT codigo, descricao, peso, id_recipiente_industrial
  FROM zeran_pcp.recipiente_industrial
 ORDER BY codigo)";
// The newest weighing of the product on the line since the server's midnight: the operator
// usually goes on with the recipient and rods of the last load.
const char* const UltimoRecipiente = R"(SELECT pd.id_recipiente_industrial, pd.qtde_vara
  FROM zeran_pec.pesagem_desossa pd
  JOIN zeran_pcp.ordem_producao op ON op.id_ordem_producao = pd.id_ordem_producao
  JOIN zeran_pcp.tabela_pcp t ON t.id_tabela_pcp = op.id_tabela_pcp
  JOIN zeran_ven.produto pr ON pr.sequencial_produto = pd.sequencial_produto
 WHERE t.id_linha_producao = :id_linha_producao
   AND pr.codigo_produto = :codigo_produto
   AND pd.data_movimento >= zeran.sysdate()::date
 ORDER BY pd.data_movimento DESC, pd.id_pesagem_desossa DESC
 LIMIT 1)";
} // namespace pesotaras::sql

namespace {

// The context is the class's name, so these free-function texts translate together with the
// class's own strings.
QString tr(const char* texto)
{
    return QCoreApplication::translate("zeran::PesoTaras", texto);
}

// A null column reads as 0, so a product without a tare registered counts as no tare.
double numero(const QVariant& valor)
{
    return valor.isNull() ? 0 : valor.toDouble();
}

// The product's row of a statement that takes its code (empty when there is none).
QSqlRecord produto(const QSqlDatabase& db, const char* sql, const QString& codigo)
{
    Query q(db, QString::fromUtf8(sql));
    q.bind(QStringLiteral("codigo_produto"), codigo);
    q.exec();
    // With no row the empty record's values are null, and numero turns them into 0.
    return q.next() ? q.record() : QSqlRecord();
}

} // namespace

void PesoTaras::carregarTaraFixa()
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    // In recipient mode the product's trolley and hook tares are zeroed, and the fixed flag and
    // the edits are left untouched.
    if (t.pnlRecipienteIndustrial.visivel) {
        e.produto.tara_carretilha_produto = 0;
        e.produto.tara_gancheira_produto = 0;
        return;
    }
    // Cleared first, so a company with no parameters row counts as not fixed and keeps its edits
    // enabled.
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
    // Read back from the edits, so with a fixed tare these equal the parameter values; otherwise
    // they keep what the operator had typed.
    e.produto.tara_carretilha_produto = t.NumEdit1.valor.toDouble();
    e.produto.tara_gancheira_produto = t.edtTaraGancheira.valor.toDouble();
}

double PesoTaras::lerParametroProducao(const QString& coluna)
{
    // The column is always one of the station's own names, never the operator's text.
    double valor = 0;
    tolerateDatabaseError(n.db(), [&] {
        // The name is lower-cased and quoted as an identifier, e.g. TARA_GANCHEIRA selects the
        // column tara_gancheira.
        Query q(n.db(), QStringLiteral("SELECT ") + quoteIdentifier(coluna.toLower()) +
                            QStringLiteral(" FROM zeran_pcp.parametros"
                                           " WHERE codigo_empresa = :CODIGO_EMPRESA"));
        q.bind(QStringLiteral("CODIGO_EMPRESA"), n.codigoEmpresa());
        valor = q.scalar().toDouble();
    });
    return valor;
}

// Example: trolley 2.5 + hook 1.2 + recipients 0 + balancim 0.8 gives 4.5.
double PesoTaras::taraTotal() const
{
    const Tela& t = n.estado.tela;
    return t.NumEdit1.valor.toDouble() + t.edtTaraGancheira.valor.toDouble() +
           n.estado.peso.vTaraTotalRecipiente + t.edtTaraBalancim.valor.toDouble();
}

void PesoTaras::mostrarTara(double tara)
{
    n.estado.peso.taraExibida = tara;
    // Label19 shows the tare with a leading minus, e.g. a tare of 4.5 as "-" followed by the
    // formatted 4.5.
    n.estado.tela.Label19.definirTexto(QStringLiteral("-") + formatoPeso(tara));
}

void PesoTaras::exibirTaraTotal()
{
    const double tara = taraTotal();
    mostrarTara(tara);
    // Label22 also gets the tare here; exibirLiquido writes the net weight over it later.
    n.estado.tela.Label22.definirTexto(QStringLiteral("-") + formatoPeso(tara));
}

void PesoTaras::exibirLiquido()
{
    // Gross minus total tare, e.g. a gross of 100 with a tare of 4.5 shows 95.5.
    n.estado.tela.Label22.definirTexto(formatoPeso(n.estado.peso.bruto - taraTotal()));
}

void PesoTaras::NumEdit1Exit()
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    // A negative value is refused and focus returns to the edit, with the tare and net left as
    // they were.
    if (t.NumEdit1.valor.toDouble() < 0) {
        n.avisos.TocarSom(1);
        n.avisos.recusar(tr("Valor da tara carretilha não pode ser menor que zero!"), 20);
        t.focar("NumEdit1");
        return;
    }
    if (t.DBLookupComboBox1.habilitado)
        t.focar("Edit3");
    mostrarTara(taraTotal());
    exibirLiquido();
}

void PesoTaras::edtTaraGancheiraExit()
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    if (t.edtTaraGancheira.valor.toDouble() < 0) {
        n.avisos.TocarSom(1);
        n.avisos.recusar(tr("Valor da tara gancheira não pode ser menor que zero!"), 20);
        t.focar("edtTaraGancheira");
        return;
    }
    // In recipient mode the hook edit is not part of the tare, so neither the display nor Edit2's
    // net weight is touched.
    if (!t.pnlRecipienteIndustrial.visivel) {
        const double tara = taraTotal();
        mostrarTara(tara);
        exibirLiquido();
        t.Edit2.valor = e.peso.bruto - tara;
    }
}

void PesoTaras::cbGancheiraClick()
{
    aplicarGancheira(false);
}

void PesoTaras::recusarGancheira()
{
    n.avisos.mensagemLinha(tr("Está iniciado a leitura de Etiquetas da Rastreabilidade!\r"
                              "Termine esse processo para poder alterar a gancheira!"),
                           25);
}

void PesoTaras::aplicarGancheira(bool manterTara)
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    if (e.peso.alterandoGancheira)
        return;
    const bool marcado = t.cbGancheira.marcado;
    // Hooks are counted on the labels being read: the box goes back and nothing else changes,
    // so no hook tare is left behind a box that says there is no hook.
    if (e.modo.lendoEtiquetasQuarteio) {
        recusarGancheira();
        // Set directly, so the box's click handler does not run again for the revert.
        t.cbGancheira.marcado = !marcado;
        return;
    }
    t.lblTaraGancho.mostrar(marcado);
    t.edtTaraGancheira.mostrar(marcado);
    // Example: unchecking sets the hook tare to 0 and the spin to 1. Checking with manterTara
    // false takes vTaraCarretilha, e.g. 1.8.
    if (!marcado)
        t.edtTaraGancheira.valor = 0.0;
    else if (!manterTara)
        t.edtTaraGancheira.valor = e.peso.vTaraCarretilha;
    t.SpinGancheira.habilitar(marcado);
    if (!marcado)
        t.SpinGancheira.valor = 1;
    exibirTaraTotal();
}

void PesoTaras::SpeedButton4Click(bool peloBotao)
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    // The displayed weighing is closed even when the hook change is refused just below.
    Cliques::chamar(n.cliques.fecharPesagemExibida);
    if (e.modo.lendoEtiquetasQuarteio) {
        recusarGancheira();
        return;
    }
    // The button toggles the box: a checked box is cleared through aplicarGancheira, which zeroes
    // the hook tare.
    if (t.cbGancheira.marcado) {
        t.cbGancheira.marcado = false;
        aplicarGancheira(false);
    } else {
        if (t.Panel3.visivel)
            t.focar("SpinGancheira");
        t.lblTaraGancho.mostrar(false);
        t.cbGancheira.marcado = true;
        const QSqlRecord p = produto(n.db(), pesotaras::sql::TarasProduto, t.Edit3.texto.trimmed());
        const double taraProduto = numero(p.value(QStringLiteral("tara_gancheira")));
        // Order of choice: the product's hook tare if positive, then the parameter's value when
        // the tare is fixed and the button was pressed, otherwise 0.
        if (taraProduto > 0) {
            t.edtTaraGancheira.valor = taraProduto;
            if (peloBotao)
                n.avisos.informacao(tr("A tara da Gancheira foi fixada nos parâmetros com o valor "
                                       "atual de acordo com o produto informado!"));
        } else if (e.peso.tara_fixa && peloBotao) {
            t.edtTaraGancheira.valor = lerParametroProducao(QStringLiteral("TARA_GANCHEIRA"));
            n.avisos.informacao(
                tr("A tara da Gancheira foi fixada nos parâmetros com o valor atual!"));
        } else {
            t.edtTaraGancheira.valor = 0.0;
        }
        // The balancim's tare counts only with the balancim: an unchecked box keeps it at 0.
        if (t.chkBalancim.marcado)
            t.edtTaraBalancim.valor = numero(p.value(QStringLiteral("tara_balancim")));
        // The hook tare just set (and announced) stays; a click on the box itself takes the
        // product's trolley tare.
        aplicarGancheira(true);
    }
    // Runs after either branch, so Edit2 and both labels show the new net weight unless the hook
    // value is negative.
    edtTaraGancheiraExit();
}

void PesoTaras::SpeedButton2Click(bool peloBotao)
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    Cliques::chamar(n.cliques.fecharPesagemExibida);
    // The recipient combo takes precedence, then the fixed-tare notice (button only), otherwise
    // focus goes to the trolley edit.
    if (t.pnlRecipienteIndustrial.visivel)
        t.focar("cmbRecipienteIndustrial");
    else if (e.peso.tara_fixa && peloBotao)
        n.avisos.informacao(
            tr("A tara da Carretilha foi fixada nos parâmetros com o valor atual!"));
    else
        t.focar("NumEdit1");
}

void PesoTaras::chkBalancimClick()
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    // A local copy, so a refusal below ends up clearing the box, the value and the edit together.
    bool marcado = t.chkBalancim.marcado;
    if (marcado) {
        t.edtTaraBalancim.mostrar(true);
        // Both a product code and a positive vTaraBalancim are required; either failure shows a
        // message and unchecks the box.
        if (!codigoPresente(t.Edit3.texto.trimmed())) {
            n.avisos.mensagemLinha(tr("É Necessário informar o produto!"), 18);
            marcado = false;
        } else if (e.peso.vTaraBalancim > 0) {
            t.edtTaraBalancim.valor = e.peso.vTaraBalancim;
        } else {
            n.avisos.mensagemLinha(tr("Produto não possui tara balancim cadastrada!"), 18);
            marcado = false;
        }
    }
    if (!marcado) {
        t.chkBalancim.marcado = false;
        t.edtTaraBalancim.valor = 0.0;
        t.edtTaraBalancim.mostrar(false);
    }
    exibirTaraTotal();
}

void PesoTaras::habilitaPaineisTara()
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    const QSqlRecord p = produto(n.db(), pesotaras::sql::PaineisTara, t.Edit3.texto.trimmed());
    // The recipient panel needs utiliza_recipiente_industrial exactly 1 and an entry mode that is
    // not a reader mode; an unknown product reads 0 and gets the trolley panel.
    if (numero(p.value(QStringLiteral("utiliza_recipiente_industrial"))) != 1 ||
        modoLeitor(e.formaEntrada())) {
        t.pnlRecipienteIndustrial.mostrar(false);
        t.pnlTaraGancheira.mostrar(true);
        e.peso.vtaraVara = 0;
        return;
    }
    t.pnlTaraGancheira.mostrar(false);
    t.pnlRecipienteIndustrial.mostrar(true);

    // The recipient list is read again on each call; recipienteAtual keeps the combo's choice if
    // it is still listed, otherwise the first row.
    QList<QSqlRecord>& recipientes = e.consultas.Q_RecipienteIndustrial;
    recipientes.clear();
    QList<ItemLista> itens;
    Query q(n.db(), QString::fromUtf8(pesotaras::sql::Q_RecipienteIndustrial));
    q.exec();
    while (q.next()) {
        recipientes << q.record();
        itens << ItemLista{q.value(QStringLiteral("id_recipiente_industrial")).toLongLong(),
                           q.value(QStringLiteral("descricao")).toString()};
    }
    t.cmbRecipienteIndustrial.itens = itens;
    t.cmbRecipienteIndustrial.valor = recipienteAtual();
    // The per-rod tare comes from the product and is multiplied by the rod count in
    // setTaraRecipiente.
    e.peso.vtaraVara = numero(p.value(QStringLiteral("tara_vara")));
    setTaraRecipiente();
}

int PesoTaras::indiceRecipiente(const QVariant& id) const
{
    const QList<QSqlRecord>& recipientes = n.estado.consultas.Q_RecipienteIndustrial;
    // A null or invalid id matches no row, which recipienteAtual treats as nothing chosen.
    if (id.isNull() || !id.isValid())
        return -1;
    for (int i = 0; i < recipientes.size(); ++i)
        if (recipientes[i].value(QStringLiteral("id_recipiente_industrial")).toLongLong() ==
            id.toLongLong())
            return i;
    return -1;
}

QVariant PesoTaras::recipienteAtual() const
{
    const Estado& e = n.estado;
    const QVariant escolhido = e.tela.cmbRecipienteIndustrial.valor;
    if (indiceRecipiente(escolhido) >= 0)
        return escolhido;
    // With no recipients at all the combo is left empty.
    if (e.consultas.Q_RecipienteIndustrial.isEmpty())
        return QVariant();
    return e.consultas.Q_RecipienteIndustrial.first().value(
        QStringLiteral("id_recipiente_industrial"));
}

void PesoTaras::setTaraRecipiente()
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    double recipiente = 0;
    // Example: 3 rods at 0.5 plus a recipient of 12 give 13.5. The trolley and hook edits are
    // zeroed, so taraTotal counts only recipients and balancim.
    if (t.pnlRecipienteIndustrial.visivel) {
        const int i = indiceRecipiente(t.cmbRecipienteIndustrial.valor);
        if (i >= 0)
            recipiente =
                numero(e.consultas.Q_RecipienteIndustrial[i].value(QStringLiteral("peso")));
        e.peso.vTaraTotalVara = t.edtVaras.valor.toDouble() * e.peso.vtaraVara;
        e.peso.vTaraTotalRecipiente = e.peso.vTaraTotalVara + recipiente;
        t.NumEdit1.valor = 0.0;
        t.edtTaraGancheira.valor = 0.0;
    } else {
        // Outside recipient mode the rod count and both recipient totals go back to 0, so
        // taraTotal carries no recipient part.
        e.peso.vTaraTotalRecipiente = 0;
        t.edtVaras.valor = 0.0;
        e.peso.vTaraTotalVara = 0;
    }
    t.lblTaraCarrinho.definirTexto(formatoPeso(recipiente));
    t.lblTaraVara.definirTexto(formatoPeso(e.peso.vTaraTotalVara));
    t.lblTaraTotalRecipiente.definirTexto(formatoPeso(e.peso.vTaraTotalRecipiente));
    // Without the recipients the trolley, hook and balancim stay on the scale: the tare taken
    // off a stable weight is still theirs.
    mostrarTara(t.pnlRecipienteIndustrial.visivel ? e.peso.vTaraTotalRecipiente : taraTotal());
}

void PesoTaras::cmbRecipienteIndustrialCloseUp()
{
    setTaraRecipiente();
}

void PesoTaras::edtVarasExit()
{
    setTaraRecipiente();
}

void PesoTaras::carregarUltimoRecipiente()
{
    Estado& e = n.estado;
    Tela& t = e.tela;
    // Only in recipient mode; the trolley panel has no recipient to restore.
    if (!t.pnlRecipienteIndustrial.visivel)
        return;
    Query q(n.db(), QString::fromUtf8(pesotaras::sql::UltimoRecipiente));
    q.bind(QStringLiteral("id_linha_producao"), n.linha("id_linha_producao"));
    q.bind(QStringLiteral("codigo_produto"), t.Edit3.texto.trimmed());
    q.exec();
    // The last recipient is reused only if it is still in the list; otherwise the combo keeps its
    // current choice or falls back to the first row, and the rod count is left unchanged.
    if (q.next() && indiceRecipiente(q.value(QStringLiteral("id_recipiente_industrial"))) >= 0) {
        t.edtVaras.valor = numero(q.value(QStringLiteral("qtde_vara")));
        t.cmbRecipienteIndustrial.valor =
            q.value(QStringLiteral("id_recipiente_industrial")).toLongLong();
    } else {
        t.cmbRecipienteIndustrial.valor = recipienteAtual();
    }
}

} // namespace zeran
