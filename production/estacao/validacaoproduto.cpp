/*
 * Runs the product checks of a confirmation against the database, each through its own reused
 * query; on a refusal it shows a message and answers false so the caller stops. The reception
 * check fills IN-list key 3 with the order's receptions before the product query reads that list,
 * so those two steps must stay in that order. The family check applies only under stock-control
 * version 1. The slaughter-date check compares the box read from the label with the list row's
 * date, and when CheckBox2 is marked it hands the operator back to the manual code field.
 */
#include "production/estacao/validacaoproduto.h"

#include "host/core/formatsettings.h"
#include "host/core/sqlquery.h"
#include "host/session/dbhelpers.h"
#include "host/ui/mensagens.h"
#include "production/estacao/leituraetiqueta_sql.h"

#include <QCoreApplication>
#include <QStringList>

namespace zeran {

namespace validacaoproduto::sql {

// DISTINCT collapses the order lines that share a reception into one id and drops lines with no
// reception, so an empty result means the order has nothing to check against.
const char* const Q_RecepcaoOrdem = R"(SELECT DISTINCT OP.id_recepcao_produto
  FROM zeran_pcp.ordem_producao OP
 WHERE OP.id_ordem_producao = :id_ordem_producao
   AND OP.id_tabela_pcp = :id_tabela_pcp
   AND OP.id_recepcao_produto IS NOT NULL
 ORDER BY OP.id_recepcao_produto)";

// A reception brings a product either by its material (bulk raw material) or as the product
// itself (labelled boxes); either admits it.
const char* const Q_ProdutoRecepcao = R"(SELECT EXISTS (
       SELECT 1
         FROM zeran_ven.produto P
        WHERE P.codigo_produto = :codigo_produto
          AND (EXISTS (SELECT 1
                         FROM zeran_ven.item_recepcao_material IRM
                        WHERE IRM.codigo_material = P.codigo_material
                          AND IRM.id_recepcao_produto IN (SELECT CI.numero
                                                            FROM zeran.clausula_in CI
                                                           WHERE CI.chave = 3))
               OR EXISTS (SELECT 1
                            FROM zeran_ven.item_recepcao_produto IRP
                           WHERE IRP.sequencial_produto = P.sequencial_produto
                             AND IRP.id_recepcao_produto IN (SELECT CI.numero
                                                               FROM zeran.clausula_in CI
                                                              WHERE CI.chave = 3)))))";

// True only when the product exists and its material is one of the family's raw materials; a
// product whose material is null never matches.
const char* const Q_ProdutoFamilia = R"(SELECT EXISTS (
       SELECT 1
         FROM zeran_ven.produto P
        WHERE P.codigo_produto = :codigo_produto
          AND P.codigo_material IN (SELECT FMP.codigo_material
                                      FROM zeran_pcp.familia_materia_prima FMP
                                     WHERE FMP.id_familia = :id_familia)))";

} // namespace validacaoproduto::sql

namespace {

QString tr(const char* texto)
{
    return QCoreApplication::translate("zeran::ValidacaoProduto", texto);
}

QString sqlTexto(const char* sql)
{
    return QString::fromUtf8(sql);
}

// Numbers in the messages: the library's general format.
QString numeroTexto(const QVariant& v)
{
    return formatFloat(QString(), v.toDouble());
}

// dd/mm/yyyy, as the market refusals print a slaughter date.
QString dataTexto(const QDateTime& d)
{
    return dateToStr(d.date());
}

} // namespace

bool ValidacaoProduto::validarProdutoRecepcao(const QString& codigoProduto,
                                              qlonglong idOrdemProducao, qlonglong idTabelaPcp)
{
    QList<qlonglong> recepcoes;
    {
        Query q(n.db(), sqlTexto(validacaoproduto::sql::Q_RecepcaoOrdem), Query::Reused);
        q.bind(QStringLiteral("id_ordem_producao"), idOrdemProducao);
        q.bind(QStringLiteral("id_tabela_pcp"), idTabelaPcp);
        q.exec();
        while (q.next())
            recepcoes << q.value(0).toLongLong();
    }
    // An order with no reception linked does not restrict the product: any product passes.
    if (recepcoes.isEmpty())
        return true;

    // Key 3 is emptied first so that receptions left by an earlier check do not stay in the list
    // the product query reads.
    LimpaClausulaIN(3);
    QStringList listadas;
    for (const qlonglong id : recepcoes) {
        InsereClausulaIN(3, id);
        listadas << numeroTexto(id);
    }

    Query q(n.db(), sqlTexto(validacaoproduto::sql::Q_ProdutoRecepcao), Query::Reused);
    q.bind(QStringLiteral("codigo_produto"), codigoProduto.trimmed());
    if (q.scalar().toBool())
        return true;

    // The refusal names the list row's order and table, and the receptions as printed above, e.g.
    // "[12, 15]" for two receptions.
    n.avisos.mensagemLinha(tr("Produto não permitido!\rO lote de matéria prima %1 da Ordem de "
                              "Produção %2 está relacionado à recepção [%3] e este produto não "
                              "foi recepcionado!")
                               .arg(numeroTexto(n.lista("id_ordem_producao")),
                                    numeroTexto(n.lista("id_tabela_pcp")),
                                    listadas.join(QStringLiteral(", "))),
                           18);
    return false;
}

bool ValidacaoProduto::validarProdutoFamilia(const QString& codigoProduto)
{
    const EstadoOrdem& o = n.estado.ordem;
    // Under any other stock-control version the family is not checked.
    if (o.versaoControleEstoque != 1)
        return true;
    const QVariant familia = n.lista("id_familia");
    const bool temFamilia = !familia.isNull() && familia.toLongLong() != 0;
    // Leftovers of production come back to the line whatever family they were cut in.
    if (!(o.utiliza_rendimento == 1 && temFamilia) && m_produtoLote.produtoSobra())
        return true;

    // Reached when the product is not a leftover, or when the order uses yield (utiliza_rendimento
    // 1) and has a family, in which case leftovers are checked like any product.
    const QString codigo = codigoProduto.trimmed();
    Query q(n.db(), sqlTexto(validacaoproduto::sql::Q_ProdutoFamilia), Query::Reused);
    q.bind(QStringLiteral("codigo_produto"), codigo);
    q.bind(QStringLiteral("id_familia"), familia);
    if (q.scalar().toBool())
        return true;

    n.avisos.mensagemLinha(tr("O Produto %1 não pertence à Família %2")
                               .arg(codigo, n.lista("desc_familia").toString()),
                           27);
    return false;
}

bool ValidacaoProduto::caixaNaoQuarteada(const QString& numeroCaixa)
{
    Query q(n.db(), sqlTexto(leituraetiqueta::sql::CaixaQuarteada), Query::Reused);
    q.bind(QStringLiteral("numero_caixa"), numeroCaixa);
    // A null answer reads as false, which makes the result true.
    return !q.scalar().toBool();
}

bool ValidacaoProduto::validarDataAbateLote()
{
    Estado& e = n.estado;
    const QVariant dataLista = n.lista("data_abate");
    const CaixaLida& caixa = e.leitura.Q_LoteEntrada;
    // Without a date on either side there is nothing to compare, so the box passes.
    if (dataLista.isNull() || !caixa.data_abate.isValid())
        return true;
    // Only a quartered box, for a market that demands the destination's slaughter date, is held to
    // the order's date.
    if (caixaNaoQuarteada(caixa.numero_caixa) || !m_mercado.exigeDataAbateDestino())
        return true;
    // The comparison takes the whole date-time, not only the day the message prints.
    if (caixa.data_abate == dataLista.toDateTime())
        return true;

    n.avisos.mensagemPainel(tr("Data de Abate lido(%1) diferente da Matéria-Prima Informada na OP!")
                                .arg(dataTexto(caixa.data_abate)),
                            15);
    n.avisos.TocarSom(1);
    n.avisos.marcarErroLeitura();
    // With CheckBox2 marked, Edit6 is enabled, emptied and focused and the read barcode is
    // dropped, so the operator can type the code again.
    if (e.tela.CheckBox2.marcado) {
        e.tela.Edit6.habilitar(true);
        e.tela.Edit6.definirTexto(QString());
        e.tela.focar("Edit6");
        e.leitura.CodBarra.clear();
    }
    return false;
}

} // namespace zeran
