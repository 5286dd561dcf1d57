/*
 * Resolves the product typed in Edit3 and the lot typed in Edit4 against the rules of the current
 * production order, and writes the result into the shared station state in n.estado.
 * sqlBuscaProduto builds one statement: a UNION ALL of product blocks, chosen by the stock-control
 * version, the yield flag, the raw-material requirement and the reclassification and substitution
 * parameters, together with the values those blocks bind. lerProduto wraps that statement to look
 * up the typed code, and SpeedButton1Click gives the same statement to the search dialog.
 * Edit3Exit checks the code and then either applies the product (weights, tares, net, F1, entry
 * mode) or refuses it through recusarProduto. Edit4Exit and SpeedButton12Click resolve the lot in
 * the same way.
 */
#include "production/estacao/produtolote.h"

#include "forms/search.h"
#include "host/core/sqlquery.h"
#include "production/estacao/regras.h"

#include <QCoreApplication>
#include <QStringList>

namespace zeran {

namespace produto::sql {

// Every block of the product statement selects these columns of the product P.
const char* const colunasBloco =
    "P.forma_movimentacao, P.sequencial_produto, P.descricao, P.codigo_produto, "
    "P.tara_carretilha, P.tara_gancheira, P.apuracao_quantidade_expedida, P.tara_balancim";
// The outer SELECT DISTINCT takes these names from the TMP subquery, so they must stay the
// unqualified names of colunasBloco; aplicarProduto and tarasDoProduto read the record by these
// same names.
const char* const colunasDados =
    "forma_movimentacao, sequencial_produto, descricao, codigo_produto, tara_carretilha, "
    "tara_gancheira, apuracao_quantidade_expedida, tara_balancim";
// The quoted aliases become the search grid's columns, and SpeedButton1Click orders by the alias
// "Descrição", so renaming an alias means changing orderField as well.
const char* const colunasPesquisa = "codigo_produto \"Código\", descricao \"Descrição\"";

// The raw materials of the orders of the planning table.
const char* const blocoMateriaPrimaTabela = R"(
 WHERE P.sequencial_produto IN (SELECT OP.sequencial_produto
                                  FROM zeran_pcp.ordem_producao OP
                                 WHERE OP.id_tabela_pcp = :id_tabela_pcp))";

// The raw material of the current order.
const char* const blocoMateriaPrimaOrdem = R"(
 WHERE P.sequencial_produto = (SELECT OP.sequencial_produto
                                 FROM zeran_pcp.ordem_producao OP
                                WHERE OP.id_ordem_producao = :id_ordem_producao))";

// The materials of the list's family; the family block requiring the order's raw material adds
// the condition after it.
const char* const blocoFamilia = R"(
 WHERE P.codigo_material IN (SELECT FMP.codigo_material
                               FROM zeran_pcp.familia_materia_prima FMP
                              WHERE FMP.id_familia = :id_familia))";
// Appended to blocoFamilia when the order requires its raw material; it binds :id_ordem_producao,
// so the branch that uses it must also call ordemAtual.
const char* const condicaoMateriaPrimaOrdem = R"(
   AND P.sequencial_produto = (SELECT OP.sequencial_produto
                                 FROM zeran_pcp.ordem_producao OP
                                WHERE OP.id_ordem_producao = :id_ordem_producao))";
// Appended to blocoSubstituto, and to Q_DescricaoProduto in SpeedButton1Click; whoever appends it
// must bind :id_familia.
const char* const condicaoFamilia = R"(
   AND P.codigo_material IN (SELECT FMP.codigo_material
                               FROM zeran_pcp.familia_materia_prima FMP
                              WHERE FMP.id_familia = :id_familia))";

// Products made of exactly one component, not a packing-list composition, whose component is the
// raw material of an order of the table (a reclassification of that raw material).
const char* const blocoComposicao = R"(
 WHERE P.sequencial_produto IN (
       SELECT C.sequencial_produto
         FROM zeran_ven.composicao C
        GROUP BY C.sequencial_produto
       HAVING count(*) = 1
          AND max(C.romaneio_composicao) = 0
          AND max(C.sequencial_produto_componente) IN (SELECT OP.sequencial_produto
                                                         FROM zeran_pcp.ordem_producao OP
                                                        WHERE OP.id_tabela_pcp = :id_tabela_pcp)))";

// Materials the technical sheet of a product of the table lets production put in place of the
// current order's raw material.
const char* const blocoSubstituto = R"(
 WHERE P.codigo_material IN (
       SELECT S.codigo_material
         FROM zeran_ven.ficha_tecnica_item_sub S
         JOIN zeran_ven.ficha_tecnica_item FTI
           ON FTI.id_ficha_tecnica_item = S.id_ficha_tecnica_item
        WHERE FTI.alteracao_producao = 1
          AND FTI.sequencial_produto IN (SELECT ITP.sequencial_produto
                                           FROM zeran_pcp.item_tabela_pcp ITP
                                          WHERE ITP.id_tabela_pcp = :id_tabela_pcp)
          AND FTI.codigo_material = (SELECT MP.codigo_material
                                       FROM zeran_pcp.ordem_producao OP
                                       JOIN zeran_ven.produto MP
                                         ON MP.sequencial_produto = OP.sequencial_produto
                                      WHERE OP.id_ordem_producao = :id_ordem_producao)))";

// One row: whether the order admits any product at all, and the typed product among those it
// admits (null columns when it is not one of them).
const char* const Q_ProdutoAntes = "WITH admitidos AS (\n";
// The admitidos CTE is the product statement, and the LEFT JOIN from the one-row SELECT 1 always
// yields exactly one row. That way ha_admitidos can be read even when the typed code matches
// nothing, and in that case the A.* columns come back null.
const char* const Q_ProdutoDepois = R"(
)
SELECT EXISTS (SELECT 1 FROM admitidos) AS ha_admitidos, A.*
  FROM (SELECT 1) um
  LEFT JOIN admitidos A ON A.codigo_produto = :codigo_digitado)";

// The bind is named :PRODUTO in upper case, and aplicarProduto uses the result as the average
// weight; a missing product or a null PESO_BRUTO becomes 0.
const char* const Q_PesoBruto =
    "SELECT PESO_BRUTO FROM ZERAN_VEN.PRODUTO WHERE CODIGO_PRODUTO = :PRODUTO";

// The orders of the planning table whose raw material is the product, the current one first.
const char* const Q_OrdensDoProduto = R"(SELECT OP.id_ordem_producao
  FROM zeran_pcp.ordem_producao OP
  JOIN zeran_ven.produto P ON P.sequencial_produto = OP.sequencial_produto
 WHERE OP.id_tabela_pcp = :id_tabela_pcp
   AND P.codigo_produto = :codigo_produto
 ORDER BY coalesce(OP.id_ordem_producao = :id_ordem_producao, false) DESC,
          OP.id_ordem_producao)";

// Both columns are aggregates, so the query returns one row even when the product has no item in
// the table (nulls, which umaVez reads as false); when the product has several items, a 1 on any
// of them wins.
const char* const Q_ItemTabela =
    R"(SELECT max(ITP.ignora_pesagem_conferencia) AS ignora_pesagem_conferencia,
       max(ITP.ignora_leitura_etiqueta) AS ignora_leitura_etiqueta
  FROM zeran_pcp.item_tabela_pcp ITP
  JOIN zeran_ven.produto P ON P.sequencial_produto = ITP.sequencial_produto
 WHERE ITP.id_tabela_pcp = :id_tabela_pcp
   AND P.codigo_produto = :codigo_produto)";

// EXISTS always returns one boolean row, so scalar() gets false rather than nothing when no item
// of the table is marked as leftover.
const char* const Q_Sobra = R"(SELECT EXISTS (
       SELECT 1
         FROM zeran_pcp.item_tabela_pcp ITP
         JOIN zeran_ven.produto P ON P.sequencial_produto = ITP.sequencial_produto
        WHERE ITP.id_tabela_pcp = :id_tabela_pcp
          AND P.codigo_produto = :codigo_produto
          AND ITP.sobra = 1))";

// SpeedButton1Click may append condicaoFamilia to this statement to restrict it to the family's
// materials.
const char* const Q_DescricaoProduto = R"(SELECT P.descricao
  FROM zeran_ven.produto P
 WHERE P.codigo_produto = :codigo_produto)";

// Edit4Exit reads only the first row, so when the same lot number appears more than once, the
// lowest id_parametro_lote is used.
const char* const Q_LoteFamilia = R"(SELECT id_parametro_lote, descricao
  FROM zeran_pcp.parametro_lote
 WHERE codigo_empresa = :codigo_empresa
   AND numero_lote = :numero_lote
   AND familia_lote = :id_familia
 ORDER BY id_parametro_lote)";

// The same statement without the family filter, used when the order does not use yield.
const char* const Q_Lote = R"(SELECT id_parametro_lote, descricao
  FROM zeran_pcp.parametro_lote
 WHERE codigo_empresa = :codigo_empresa
   AND numero_lote = :numero_lote
 ORDER BY id_parametro_lote)";

// The company's lots the user and the chosen species may take; the login matched exactly.
const char* const Q_PesquisaLote = R"(SELECT PL.numero_lote "Número Lote", PL.descricao "Descrição",
       PL.codigo_empresa "Empresa", PL.origem "Origem", PL.operacao "Operação"
  FROM zeran_pcp.parametro_lote PL
 WHERE PL.codigo_empresa = :codigo_empresa
   AND EXISTS (SELECT 1
                 FROM zeran_pcp.parametro_lote_usuario PLU
                WHERE PLU.id_parametro_lote = PL.id_parametro_lote
                  AND upper(PLU.usuario) = zeran.usuario())
   AND EXISTS (SELECT 1
                 FROM zeran_pcp.parametro_lote_especie PLE
                WHERE PLE.id_parametro_lote = PL.id_parametro_lote
                  AND PLE.id_especie_gado = :id_especie_gado))";
// SpeedButton12Click appends this filter to Q_PesquisaLote whenever utiliza_rendimento is 1.
const char* const condicaoLoteFamilia = "\n   AND PL.familia_lote = :id_familia";

} // namespace produto::sql

namespace {

QString tr(const char* texto)
{
    // The context string is the key under which translations of this file's messages are looked
    // up.
    return QCoreApplication::translate("zeran::ProdutoLote", texto);
}

QString texto(const char* sql)
{
    return QString::fromUtf8(sql);
}

// The text is trimmed before it is cut. For example, "  123  " becomes "123", and a 25-character
// code keeps only its first 20 characters.
QString limitar(const QString& digitado, int tamanho)
{
    return digitado.trimmed().left(tamanho);
}

bool umaVez(const QVariant& v)
{
    // Only an integer value of 1 counts: null, 0 and 2 all give false.
    return !v.isNull() && v.toInt() == 1;
}

double numero(const QVariant& v)
{
    // Maps a null column to 0.0, so a missing tare or weight takes part in the arithmetic as zero.
    return v.isNull() ? 0.0 : v.toDouble();
}

} // namespace

// ---------------------------------------------------------------- the fields

QString ProdutoLote::codigoProduto()
{
    Exibicao& edit = n.estado.tela.Edit3;
    const QString codigo = limitar(edit.texto, produto::tamanhoCodigo);
    // The edit is written back only when trimming or cutting changed the text, so a code that is
    // already clean leaves the edit untouched.
    if (codigo != edit.texto)
        edit.definirTexto(codigo);
    return codigo;
}

QString ProdutoLote::numeroLote()
{
    Exibicao& edit = n.estado.tela.Edit4;
    const QString numero = limitar(edit.texto, produto::tamanhoLote);
    if (numero != edit.texto)
        edit.definirTexto(numero);
    return numero;
}

// ---------------------------------------------------------------- the product statement

SqlProduto ProdutoLote::sqlBuscaProduto(bool FiltroPesquisa) const
{
    const EstadoOrdem& ordem = n.estado.ordem;
    // Read again on every build, so a change to the list parameter affects the next lookup.
    const bool reclassifica = umaVez(n.parametroLista("reclas_produtos_entr_desossa"));
    const bool exigeMateriaPrima = ordem.exigeMateriaPrimaOP == 1;
    // Substitution is considered only when the order requires its raw material.
    const bool substitui = exigeMateriaPrima && umaVez(n.linha("permitir_subst_mp_ent_prod"));
    const QVariant familia = n.lista("id_familia");
    // A family id of 0 is treated the same as having no family.
    const bool temFamilia = !familia.isNull() && familia.toLongLong() != 0;

    SqlProduto sql;
    QStringList blocos;
    // Each block selects colunasBloco from the product table, followed by its WHERE clause and an
    // optional extra AND condition.
    auto bloco = [&](const char* condicao, const char* extra = "") {
        blocos << QStringLiteral("SELECT %1\n  FROM zeran_ven.produto P")
                          .arg(texto(produto::sql::colunasBloco)) +
                      texto(condicao) + texto(extra);
    };
    // The binds go into a map keyed by name. When several blocks share a parameter, calling the
    // same lambda again just writes the same value over it.
    const auto tabela = [&] {
        sql.valores.insert(QStringLiteral("id_tabela_pcp"), n.lista("id_tabela_pcp"));
    };
    const auto ordemAtual = [&] {
        sql.valores.insert(QStringLiteral("id_ordem_producao"), n.lista("id_ordem_producao"));
    };
    const auto daFamilia = [&] { sql.valores.insert(QStringLiteral("id_familia"), familia); };

    // Version 2 admits the raw materials of every order in the table, plus one-component
    // compositions when reclassification is on.
    if (ordem.versaoControleEstoque == 2) {
        bloco(produto::sql::blocoMateriaPrimaTabela);
        tabela();
        if (reclassifica)
            bloco(produto::sql::blocoComposicao);
    } else if (ordem.utiliza_rendimento == 1 && temFamilia) {
        bloco(produto::sql::blocoFamilia,
              exigeMateriaPrima ? produto::sql::condicaoMateriaPrimaOrdem : "");
        daFamilia();
        if (exigeMateriaPrima)
            ordemAtual();
        if (reclassifica) {
            bloco(produto::sql::blocoComposicao);
            tabela();
        }
        if (substitui) {
            bloco(produto::sql::blocoSubstituto);
            tabela();
            ordemAtual();
        }
    } else if (exigeMateriaPrima) {
        bloco(produto::sql::blocoMateriaPrimaOrdem);
        ordemAtual();
        if (reclassifica) {
            bloco(produto::sql::blocoComposicao);
            tabela();
        }
        if (substitui) {
            // Here the substitutes are narrowed to the family. With a null family, :id_familia is
            // bound null, the comparison is never true, and this block yields no rows.
            bloco(produto::sql::blocoSubstituto, produto::sql::condicaoFamilia);
            tabela();
            ordemAtual();
            daFamilia();
        }
    } else {
        // No rule restricts the raw material here: every product may be entered.
        bloco("");
    }

    // With two blocks the text is "SELECT DISTINCT <columns>\n  FROM (\n<block 1>\nUNION
    // ALL\n<block 2>\n) TMP". DISTINCT merges a product that more than one block admits.
    sql.texto =
        QStringLiteral("SELECT DISTINCT %1\n  FROM (\n%2\n) TMP")
            .arg(texto(FiltroPesquisa ? produto::sql::colunasPesquisa : produto::sql::colunasDados),
                 blocos.join(QStringLiteral("\nUNION ALL\n")));
    return sql;
}

// ---------------------------------------------------------------- Edit3Exit

void ProdutoLote::Edit3Exit()
{
    // codigoProduto also writes the trimmed code back into Edit3 before the code is checked.
    const QString codigo = codigoProduto();
    if (codigoPresente(codigo) && aplicarCodigo(codigo))
        exibirLabelOp();
    // Runs on every exit, including refusals and an empty code, so the tare fields are copied and
    // the grids refreshed each time.
    concluirEdit3Exit();
}

bool ProdutoLote::aplicarCodigo(const QString& codigo)
{
    // Cleared before the tare handlers run. tarasDoProduto sets it again from the product only
    // when the recipient panel is hidden.
    n.estado.peso.vTaraBalancim = 0;
    // Cleared here because recusarProduto sets it, so each exit starts without the previous
    // product's error.
    n.estado.v_erro = false;
    loteDaLista(codigo);

    // These handlers run before the product is looked up, so the tare panels already follow the
    // code in Edit3 when aplicarProduto sums the tares.
    Cliques::chamar(n.cliques.habilitaPaineisTara);
    Cliques::chamar(n.cliques.carregarUltimoRecipiente);
    Cliques::chamar(n.cliques.setTaraRecipiente);

    // When repositioning refuses the order, the product is not looked up at all.
    if (n.estado.ordem.versaoControleEstoque == 2 && !posicionarOrdemDoProduto(codigo))
        return false;

    bool haAdmitidos = false;
    const QSqlRecord registro = lerProduto(codigo, haAdmitidos);
    if (!registro.isEmpty()) {
        aplicarProduto(registro);
        return true;
    }
    // The order admits some products but not this one, so it is refused with the table id in the
    // message.
    if (haAdmitidos) {
        recusarProduto(tr("O Produto %1 não está cadastrado como Matéria-Prima na OP %2! "
                          "Verifique!")
                           .arg(codigo, n.lista("id_tabela_pcp").toString()));
        return false;
    }
    // The order admits no product at all; semProdutoAdmitido decides whether that is a refusal.
    return semProdutoAdmitido();
}

QSqlRecord ProdutoLote::lerProduto(const QString& codigo, bool& haAdmitidos)
{
    const SqlProduto produtos = sqlBuscaProduto(false);
    // Produces "WITH admitidos AS (\n" + the product statement + ")\nSELECT EXISTS(...) ...", as
    // described at Q_ProdutoDepois.
    Query q(n.db(), texto(produto::sql::Q_ProdutoAntes) + produtos.texto +
                        texto(produto::sql::Q_ProdutoDepois));
    // Binds every value that the chosen blocks registered; a block whose parameter is missing from
    // the map would fail at exec.
    for (auto it = produtos.valores.cbegin(); it != produtos.valores.cend(); ++it)
        q.bind(it.key(), it.value());
    q.bind(QStringLiteral("codigo_digitado"), codigo);
    q.exec();
    // The LEFT JOIN guarantees one row, so next() is not checked.
    q.next();
    haAdmitidos = q.value(QStringLiteral("ha_admitidos")).toBool();
    // A null codigo_produto means the typed code was not among the admitted products, and the
    // caller then gets an empty record.
    return q.value(QStringLiteral("codigo_produto")).isNull() ? QSqlRecord() : q.record();
}

bool ProdutoLote::semProdutoAdmitido()
{
    Estado& e = n.estado;
    // F1 is disabled on every path out of this method, including the one that accepts.
    e.tela.SpeedButton10.habilitar(false);
    if (e.ordem.versaoControleEstoque != 2) {
        n.avisos.recusar(tr("Este Produto não pertence à Família %1 ou não é o produto "
                            "selecionado na Ordem de Produção!")
                             .arg(n.lista("desc_familia").toString()),
                         20);
        e.tela.focar("Edit3");
        return false;
    }
    // Under version 2 with a USB reading error, the product is accepted with "-" as its
    // description. Because this returns true, Edit3Exit still runs exibirLabelOp.
    if (!e.leitura.erroUSB) {
        recusarProduto(tr("Este Produto não está cadastrado como Matéria-Prima na OP %1! "
                          "Verifique!")
                           .arg(n.lista("id_tabela_pcp").toString()));
        return false;
    }
    e.tela.Label13.definirTexto(QStringLiteral("-"));
    return true;
}

void ProdutoLote::loteDaLista(const QString& codigo)
{
    EstadoProduto& p = n.estado.produto;
    bool numerico = false;
    const double valor = codigo.toDouble(&numerico);
    const QVariant lote = n.lista("numero_lote");
    // Nothing changes when the same numeric code is entered again or the list has no lot. For
    // example, "123" typed twice leaves the lot from the first entry alone. A non-numeric code
    // never matches and resets codigoProdutoOld to 0.
    if ((numerico && valor == p.codigoProdutoOld) || !lotePresente(lote))
        return;
    p.codigoProdutoOld = numerico ? valor : 0;
    n.estado.tela.Edit4.definirTexto(lote.toString());
    n.estado.tela.Label16.definirTexto(n.lista("descricao_lote").toString());
    // The lot shown and the lot recorded stay one: a lot typed for the previous product goes
    // with the number it replaced.
    p.id_parametro_lote = n.lista("id_parametro_lote").toLongLong();
}

bool ProdutoLote::posicionarOrdemDoProduto(const QString& codigo)
{
    const QVariant atual = n.lista("id_ordem_producao");
    // The current order sorts first. For example, with current order 12 and orders 10, 12 and 15,
    // the result is 12, 10, 15. When the current order is null, the comparison is null, coalesce
    // turns it into false, and the orders are sorted by id alone.
    Query q(n.db(), texto(produto::sql::Q_OrdensDoProduto));
    q.bind(QStringLiteral("id_tabela_pcp"), n.lista("id_tabela_pcp"));
    q.bind(QStringLiteral("codigo_produto"), codigo);
    q.bind(QStringLiteral("id_ordem_producao"), atual);
    q.exec();
    QList<qlonglong> ordens;
    while (q.next())
        ordens << q.value(0).toLongLong();
    // Not the raw material of any order of the table: the product check refuses it.
    if (ordens.isEmpty() || (!atual.isNull() && ordens.first() == atual.toLongLong()))
        return true;
    // Tries each order in the returned sequence; the first one that m_ordem accepts becomes the
    // station's order.
    for (qlonglong id : ordens)
        if (m_ordem.posicionar(id))
            return true;
    // Reached only when no listed order could be positioned.
    recusarProduto(tr("Operação não permitida! Esta Ordem de Produção não foi iniciada pelo "
                      "Controle da Produção. "));
    return false;
}

void ProdutoLote::aplicarProduto(const QSqlRecord& registro)
{
    Estado& e = n.estado;
    const QString codigo = registro.value(QStringLiteral("codigo_produto")).toString();
    e.tela.Label13.definirTexto(registro.value(QStringLiteral("descricao")).toString());
    e.produto.vFormaMovimentacao = registro.value(QStringLiteral("forma_movimentacao")).toString();

    Query peso(n.db(), texto(produto::sql::Q_PesoBruto));
    peso.bind(QStringLiteral("PRODUTO"), codigo);
    e.produto.PesoMedioProduto = numero(peso.scalar());
    const double limite = numero(e.ordem.Q_Parametros.value(QStringLiteral("limite_peso_minimo")));
    // The minimum is a percentage of the average weight. For example, limite_peso_minimo 80 with
    // an average of 25 gives 80 × 25 / 100 = 20.
    e.produto.PesoMinimo = limite * e.produto.PesoMedioProduto / 100;
    e.produto.PesoMinimoBalanca = e.produto.PesoMinimo;

    // The product's tares are applied only while the industrial-recipient panel is hidden.
    if (!e.tela.pnlRecipienteIndustrial.visivel)
        tarasDoProduto(registro);

    // The tare is summed after the product's tares are in the edits, so mostrarTara and
    // exibirLiquido show the new product's values.
    const double tara = m_pesoTaras.taraTotal();
    m_pesoTaras.mostrarTara(tara);
    m_pesoTaras.exibirLiquido();
    // For example, a gross of 120.5 with a total tare of 20.5 puts 100 in Edit2.
    e.tela.Edit2.valor = e.peso.bruto - tara;

    const int modo = e.formaEntrada();
    // F1 needs a recorded lot and the balance or manual entry mode. The click is simulated only
    // while the button's caption is not yet "F1-E&ncerrar".
    if (e.produto.id_parametro_lote > 0 && (modo == feBalanca || modo == feManual)) {
        e.tela.SpeedButton10.habilitar(true);
        if (e.tela.SpeedButton10.texto != QStringLiteral("F1-E&ncerrar"))
            Cliques::chamar(n.cliques.SpeedButton10Click);
    }
    // Under version 2 the entry mode follows the product's table item, after the tares are shown.
    if (e.ordem.versaoControleEstoque == 2)
        ajustarFormaEntradaProduto();
}

void ProdutoLote::tarasDoProduto(const QSqlRecord& registro)
{
    Estado& e = n.estado;
    const double carretilha = numero(registro.value(QStringLiteral("tara_carretilha")));
    // A product tare above 0 wins. Otherwise the parameters' fixed tare applies when tara_fixa is
    // set, and otherwise NumEdit1 keeps the value it had.
    if (carretilha > 0)
        e.tela.NumEdit1.valor = carretilha;
    else if (e.peso.tara_fixa)
        e.tela.NumEdit1.valor =
            numero(e.ordem.Q_Parametros.value(QStringLiteral("tara_carretilha")));
    // The product's own trolley tare is kept even when it is 0 and the edit shows the fixed tare.
    e.peso.vTaraCarretilha = carretilha;

    e.peso.vTaraBalancim = numero(registro.value(QStringLiteral("tara_balancim")));
    // Runs after vTaraBalancim is set, so the balancim handler sees this product's value.
    Cliques::chamar(n.cliques.chkBalancimClick);

    // The hook tare is taken only while its edit is visible, with the same precedence as the
    // trolley tare.
    if (e.tela.edtTaraGancheira.visivel) {
        const double gancheira = numero(registro.value(QStringLiteral("tara_gancheira")));
        if (gancheira > 0)
            e.tela.edtTaraGancheira.valor = gancheira;
        else if (e.peso.tara_fixa)
            e.tela.edtTaraGancheira.valor =
                numero(e.ordem.Q_Parametros.value(QStringLiteral("tara_gancheira")));
    }
}

void ProdutoLote::recusarProduto(const QString& texto)
{
    Estado& e = n.estado;
    n.avisos.recusar(texto, 20);
    e.tela.Edit6.definirTexto(QString());
    e.tela.Edit6.habilitar(true);
    e.leitura.CodBarra.clear();
    m_totais.LimpaDados();
    // Edit3 is cleared only when it is read-only, which is the case when its code came from a
    // reading rather than from typing.
    if (e.tela.Edit3.somenteLeitura)
        e.tela.Edit3.definirTexto(QString());
    // These flags make the next reading start a new weighing, and they let aplicarCodigo's callers
    // see the refusal through v_erro.
    e.v_erro = true;
    e.leitura.ValidandoPallet = false;
    e.modo.Nova_Pesagem = true;
    // Focus goes to the label field in the reader modes, and otherwise back to the product code.
    e.tela.focar(modoLeitor(e.formaEntrada()) ? "Edit6" : "Edit3");
}

void ProdutoLote::exibirLabelOp()
{
    Tela& t = n.estado.tela;
    // Only movement form "L" shows btnOp. CheckBox2 moves to x = 281 when the button is shown and
    // to x = 265 when it is hidden.
    const bool lote = n.estado.produto.vFormaMovimentacao == u"L";
    t.btnOp.mostrar(lote);
    t.CheckBox2.esquerda = lote ? 281 : 265;
    // The label field gets the focus only when it and its panel are visible and the field is
    // enabled.
    if (t.Panel_Etiqueta.visivel && t.Edit6.visivel && t.Edit6.habilitado)
        t.focar("Edit6");
}

void ProdutoLote::concluirEdit3Exit()
{
    Estado& e = n.estado;
    // Empty edits are stored as 0 through numero.
    e.produto.tara_carretilha_produto = numero(e.tela.NumEdit1.valor);
    e.produto.tara_gancheira_produto = numero(e.tela.edtTaraGancheira.valor);
    m_totais.AtualizaGrids();
}

// ---------------------------------------------------------------- entry mode of the product

void ProdutoLote::ajustarFormaEntradaProduto()
{
    Estado& e = n.estado;
    // The aggregates guarantee one row, so next() is not checked.
    Query q(n.db(), texto(produto::sql::Q_ItemTabela));
    q.bind(QStringLiteral("id_tabela_pcp"), n.lista("id_tabela_pcp"));
    q.bind(QStringLiteral("codigo_produto"), codigoProduto());
    q.exec();
    q.next();
    const bool ignoraConferencia = umaVez(q.value(QStringLiteral("ignora_pesagem_conferencia")));
    const bool ignoraLeitura = umaVez(q.value(QStringLiteral("ignora_leitura_etiqueta")));
    Exibicao& checkBox1 = e.tela.CheckBox1;
    const bool prix = e.balancas.prix();
    // The mode is kept from before the change, so the mode-change handler runs only when the mode
    // really changes.
    const int modoAnterior = e.formaEntrada();

    // Reader modes apply unless the item ignores label reading or the movement form is "S". Within
    // them, weighing is kept (feLeitorBalanca) unless the item also ignores the check weighing
    // (feLeitor).
    if (!ignoraLeitura && e.produto.vFormaMovimentacao != u"S") {
        e.tela.B_ConfLeitor.mostrar(true);
        if (!ignoraConferencia) {
            e.setFormaEntrada(feLeitorBalanca);
            e.tela.lblMensagem.definirFonte(QT_TRANSLATE_NOOP("zeran::Tela", "Aguardando Pesagem"));
            if (checkBox1.visivel)
                checkBox1.habilitar(true);
        } else {
            e.setFormaEntrada(feLeitor);
            e.tela.lblMensagem.definirTexto(QString());
            // CheckBox1 is forced only when it is visible and the scale is not a prix.
            if (checkBox1.visivel && !prix) {
                checkBox1.marcado = true;
                checkBox1.habilitar(false);
            }
        }
    } else {
        e.tela.B_ConfLeitor.mostrar(false);
        e.setFormaEntrada(feBalanca);
        e.tela.lblMensagem.definirTexto(QString());
        if (checkBox1.visivel && !prix) {
            checkBox1.habilitar(true);
            checkBox1.marcado = true;
        }
    }
    // With version 2 the mode radio is hidden: the panels, the devices and F1 follow the order
    // item only through the mode change.
    if (e.formaEntrada() != modoAnterior)
        Cliques::chamar(n.cliques.cxRadioGroup1Click);
}

bool ProdutoLote::produtoSobra()
{
    // One boolean row, as described at Q_Sobra.
    Query q(n.db(), texto(produto::sql::Q_Sobra));
    q.bind(QStringLiteral("id_tabela_pcp"), n.lista("id_tabela_pcp"));
    q.bind(QStringLiteral("codigo_produto"), codigoProduto());
    return q.scalar().toBool();
}

// ---------------------------------------------------------------- product search

void ProdutoLote::SpeedButton1Click()
{
    // This is the same statement as the typed-code check, with the two captioned columns instead
    // of the data columns, so the search lists exactly the products that Edit3Exit would accept.
    const SqlProduto produtos = sqlBuscaProduto(true);
    SearchRequest r;
    r.sql = produtos.texto;
    r.values = produtos.valores;
    r.resultField = 1;
    r.orderField = QStringLiteral("Descrição");
    r.style = pgWordSearch;
    r.defaultOperator = 3;
    r.defaultField = 2;
    r.captions = {tr("Código"), tr("Descrição")};
    const QVariant escolhido = pesquisar(r);
    // A null result means the dialog was closed without a choice.
    if (escolhido.isNull())
        return;
    n.estado.tela.Edit3.definirTexto(escolhido.toString());
    // The chosen code is trimmed and cut like a typed one before it is used.
    const QString codigo = codigoProduto();
    if (!codigoPresente(codigo))
        return;

    const QVariant familia = n.lista("id_familia");
    // This uses the same yield-and-family test as sqlBuscaProduto.
    const bool daFamilia =
        n.estado.ordem.utiliza_rendimento == 1 && !familia.isNull() && familia.toLongLong() != 0;
    Query q(n.db(), texto(produto::sql::Q_DescricaoProduto) +
                        (daFamilia ? texto(produto::sql::condicaoFamilia) : QString()));
    q.bind(QStringLiteral("codigo_produto"), codigo);
    if (daFamilia)
        q.bind(QStringLiteral("id_familia"), familia);
    n.estado.tela.Label13.definirTexto(q.scalar().toString());
    // The chosen product then goes through the same checks as a typed one.
    Edit3Exit();
}

// ---------------------------------------------------------------- lot

void ProdutoLote::Edit4Exit()
{
    Estado& e = n.estado;
    const QString lote = numeroLote();
    // Lots are resolved only under stock-control version 1; with any other version the typed
    // number is kept but nothing is looked up.
    if (lote.isEmpty() || e.ordem.versaoControleEstoque != 1)
        return;

    const bool rendimento = e.ordem.utiliza_rendimento == 1;
    Query q(n.db(), texto(rendimento ? produto::sql::Q_LoteFamilia : produto::sql::Q_Lote));
    q.bind(QStringLiteral("codigo_empresa"), n.codigoEmpresa());
    q.bind(QStringLiteral("numero_lote"), lote);
    if (rendimento)
        q.bind(QStringLiteral("id_familia"), n.lista("id_familia"));
    q.exec();
    const bool encontrado = q.next();
    // A lot that is not found leaves id 0 and an empty description.
    e.produto.id_parametro_lote =
        encontrado ? q.value(QStringLiteral("id_parametro_lote")).toLongLong() : 0;
    const QString descricao =
        encontrado ? q.value(QStringLiteral("descricao")).toString() : QString();

    // Only with yield does a missing lot disable F1 and warn; a found lot enables F1 only in the
    // balance or manual mode. Without yield, F1 is left as it is.
    if (rendimento) {
        const int modo = e.formaEntrada();
        if (!encontrado) {
            e.tela.SpeedButton10.habilitar(false);
            n.avisos.erro(
                tr("Este Lote não pertence à Família %1!").arg(n.lista("desc_familia").toString()));
        } else if (modo == feBalanca || modo == feManual) {
            e.tela.SpeedButton10.habilitar(true);
        }
    }
    e.tela.Label16.definirTexto(descricao);
}

void ProdutoLote::SpeedButton12Click()
{
    const QVariant familia = n.lista("id_familia");
    // Unlike SpeedButton1Click, the family filter is added whenever yield is on, even with a null
    // family.
    const bool daFamilia = n.estado.ordem.utiliza_rendimento == 1;
    SearchRequest r;
    r.sql = texto(produto::sql::Q_PesquisaLote) +
            (daFamilia ? texto(produto::sql::condicaoLoteFamilia) : QString());
    r.values = {{QStringLiteral("codigo_empresa"), n.codigoEmpresa()},
                {QStringLiteral("id_especie_gado"), n.estado.tela.DBLookupComboBox1.valor}};
    if (daFamilia)
        r.values.insert(QStringLiteral("id_familia"), familia);
    r.resultField = 1;
    r.orderField = QStringLiteral("Número Lote");
    r.style = pgWordSearch;
    r.defaultOperator = 3;
    r.defaultField = 2;
    r.captions = {tr("Número Lote"), tr("Descrição"), tr("Empresa"), tr("Origem"), tr("Operação")};
    const QVariant escolhido = pesquisar(r);
    if (escolhido.isNull())
        return;
    n.estado.tela.Edit4.definirTexto(escolhido.toString());
    // The chosen lot then goes through the same lookup as a typed one.
    Edit4Exit();
}

} // namespace zeran
