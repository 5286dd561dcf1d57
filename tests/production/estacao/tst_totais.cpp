// The station's totals, grid and after-weighing helpers on the demo plant: order 1 of table 1
// (deboning line 1) weighs 1000 kg of product 1001 (10 kg a piece); order 2 of the same table
// 500 kg of product 3003 (50 kg a piece).

#include "host/core/sqlquery.h"
#include "production/estacao/totais.h"
#include "tests/production/estacao/estacaofixture.h"

#include <QRegularExpression>

using namespace zeran;
using zeran::test::EstacaoFixture;

namespace {

// Reads one named column of the totals record the station filled on its last refresh, so each
// check sees what AtualizaGrids or TestaNumeracaoPecas left there.
QVariant total(const Estado& e, const char* coluna)
{
    return e.consultas.Q_Total.value(QString::fromLatin1(coluna));
}

} // namespace

// Each slot runs on a fresh fixture built in init and dropped in cleanup, so database changes made
// by one case never reach the next. totais is built after the fixture has read order 1, and it is
// reset before the fixture is destroyed.
class TestTotais : public QObject
{
    Q_OBJECT

    std::optional<EstacaoFixture> f;
    // Optional so that it can be built in init from the fixture's nucleo and destroyed in cleanup
    // ahead of the fixture it refers to.
    std::optional<Totais> totais;

    // Q_OrdemProducao holding the order as the station would have read it now.
    void lerOrdem(qlonglong idOrdem)
    {
        // The left join still yields a row for an order without a product, with a null product
        // code.
        Query q(f->biblioteca().db(),
                QStringLiteral("SELECT O.id_ordem_producao, O.id_tabela_pcp, P.codigo_produto, "
                               "O.sequencial_produto, O.situacao, O.codigo_unidade_medida "
                               "FROM zeran_pcp.ordem_producao O "
                               "LEFT JOIN zeran_ven.produto P "
                               "ON P.sequencial_produto = O.sequencial_produto "
                               "WHERE O.id_ordem_producao = :id"));
        q.bind(QStringLiteral("id"), idOrdem).exec();
        QVERIFY(q.next());
        // Replaces the station's order list with this single record and points atual at it. Cases
        // call this again after changing the row, so the station's copy either matches the
        // database or deliberately lags behind it.
        f->estado.ordem.Q_OrdemProducao = {q.record()};
        f->estado.ordem.atual = 0;
    }

    // Records one weighing dated now(). The defaults are product 1 (code 1001), entry form "B" and
    // no production place, which is what most cases need.
    void pesar(qlonglong idOrdem, int numero, double peso, qlonglong produto = 1,
               const QVariant& forma = QStringLiteral("B"), const QVariant& local = QVariant())
    {
        f->exec(QStringLiteral(
                    "INSERT INTO zeran_pec.pesagem_desossa (numero, peso, id_ordem_producao, "
                    "sequencial_produto, data_movimento, forma_entrada, id_local_producao) "
                    "VALUES (:numero, :peso, :ordem, :produto, now(), :forma, :local)"),
                {{QStringLiteral("numero"), numero},
                 {QStringLiteral("peso"), peso},
                 {QStringLiteral("ordem"), idOrdem},
                 {QStringLiteral("produto"), produto},
                 {QStringLiteral("forma"), forma},
                 {QStringLiteral("local"), local}});
    }

    QString situacao(qlonglong idOrdem)
    {
        return f
            ->scalar(
                QStringLiteral(
                    "SELECT situacao FROM zeran_pcp.ordem_producao WHERE id_ordem_producao = :id"),
                {{QStringLiteral("id"), idOrdem}})
            .toString();
    }

    void origem(const QString& valor)
    {
        f->exec(
            QStringLiteral("UPDATE zeran_pcp.tabela_pcp SET origem = :o WHERE id_tabela_pcp = 1"),
            {{QStringLiteral("o"), valor}});
        f->recarregarContexto(
            {.idLinha = 1, .data = {}, .idProcesso = 0, .situacoes = {}, .idOrdem = 1});
    }

private slots:
    void init()
    {
        f.emplace();
        // Reading the order and building totais happen only when the fixture is ok.
        if (!f->ok())
            return;
        lerOrdem(1);
        totais.emplace(f->nucleo);
    }
    void cleanup()
    {
        totais.reset();
        f.reset();
    }

    void gradeDaOrdem()
    {
        Estado& e = f->estado;
        // With no weighings yet the grid is empty and button 11 stays disabled.
        totais->abrirPrincipal();
        QVERIFY(e.consultas.Q_Principal.isEmpty());
        QVERIFY(!e.tela.SpeedButton11.habilitado);

        // Five weighings of order 1 cover every entry form, including a null one, and places 1, 2
        // and none. The weighing of order 2 must never appear in order 1's grid.
        pesar(1, 1, 10.2, 1, QStringLiteral("B"), 1);
        pesar(1, 2, 11.3, 1, QVariant(), QVariant());
        pesar(1, 3, 12.4, 3, QStringLiteral("M"), 2);
        pesar(1, 4, 13.5, 1, QStringLiteral("L"), 1);
        pesar(1, 5, 14.6, 1, QStringLiteral("A"), 1);
        pesar(2, 9, 50.0, 5);
        // Each open bumps versaoPrincipal by exactly one.
        const quint64 versao = e.consultas.versaoPrincipal;
        totais->abrirPrincipal();
        QCOMPARE(e.consultas.versaoPrincipal, versao + 1);
        QVERIFY(e.tela.SpeedButton11.habilitado);

        // The grid's nine columns lead, in its order.
        const QSqlRecord primeira = e.consultas.Q_Principal.value(0);
        // Only the first nine fields are compared, so columns after them may change freely.
        QStringList nomes;
        for (int i = 0; i < 9; ++i)
            nomes << primeira.fieldName(i);
        QCOMPARE(nomes,
                 (QStringList{"descricao_produto", "especie", "numero", "peso", "tipificacao",
                              "qualidade", "lote", "entrada", "etiqueta_rastreabilidade"}));

        QList<int> numeros;
        QStringList entradas;
        for (const QSqlRecord& r : std::as_const(e.consultas.Q_Principal)) {
            numeros << r.value("numero").toInt();
            entradas << r.value("entrada").toString();
        }
        // Rows come highest number first, 5 down to 1, whatever order they were inserted in.
        QCOMPARE(numeros, (QList<int>{5, 4, 3, 2, 1}));
        // The entry labels map form A to "Leitor/Bal", L to "Leitor", M to "Manual", and both B
        // and a null form to "Balança".
        QCOMPARE(entradas, (QStringList{"Leitor/Bal", "Leitor", "Manual", "Balança", "Balança"}));
        QCOMPARE(primeira.value("descricao_produto").toString(),
                 QStringLiteral("DIANTEIRO BOVINO DESOSSA"));

        // One place: its weighings and those recorded without a place.
        f->contexto.LocalProducao = 1;
        // With place 1 selected, weighing 3 (place 2) drops out, while weighing 2, which has no
        // place, stays: 5, 4, 2, 1.
        totais->abrirPrincipal();
        numeros.clear();
        for (const QSqlRecord& r : std::as_const(e.consultas.Q_Principal))
            numeros << r.value("numero").toInt();
        QCOMPARE(numeros, (QList<int>{5, 4, 2, 1}));
    }

    void totaisDaOrdemDemo()
    {
        Estado& e = f->estado;
        QList<qlonglong> entregues;
        // Captures each table id the refresh hands to setIdTabelaPCP; the three refreshes below
        // each pass table 1.
        f->cliques.setIdTabelaPCP = [&](qlonglong id) { entregues << id; };
        totais->AtualizaGrids();
        // Order 1 plans 1000 kg at 10 kg a piece, so 100 pieces. With nothing weighed, restantes
        // is the whole 1000 kg.
        QCOMPARE(total(e, "qtde_produzir_produto").toDouble(), 100.0);
        QCOMPARE(total(e, "peso_produzir_produto").toDouble(), 1000.0);
        QCOMPARE(total(e, "qtde_registrada_produto").toLongLong(), 0);
        QCOMPARE(total(e, "restantes").toDouble(), 1000.0);
        // The table also plans 500 kg of a 50 kg product.
        QCOMPARE(total(e, "qtde_produzir_op").toDouble(), 110.0);
        QCOMPARE(total(e, "peso_produzir_op").toDouble(), 1500.0);

        // Two pieces of 1001 (12.5 + 10 = 22.5 kg) and one 48 kg piece of 3003 on order 2.
        pesar(1, 1, 12.5);
        pesar(1, 2, 10.0);
        pesar(2, 1, 48.0, 5);
        // The typed code is trimmed, which selects product 1001.
        f->estado.tela.Edit3.definirTexto(QStringLiteral(" 1001 "));
        const quint64 versao = e.consultas.versaoTotal;
        totais->AtualizaGrids();
        QCOMPARE(e.consultas.versaoTotal, versao + 1);
        // Product: 2 pieces and 22.5 kg, leaving 100 - 2 = 98 pieces and 1000 - 22.5 = 977.5 kg.
        QCOMPARE(total(e, "qtde_registrada_produto").toLongLong(), 2);
        QCOMPARE(total(e, "peso_registrado_produto").toDouble(), 22.5);
        QCOMPARE(total(e, "qtde_restante_produto").toDouble(), 98.0);
        QCOMPARE(total(e, "restantes").toDouble(), 977.5);
        // OP: 3 pieces and 22.5 + 48 = 70.5 kg, leaving 110 - 3 = 107 pieces and 1500 - 70.5 =
        // 1429.5 kg.
        QCOMPARE(total(e, "qtde_registrada_op").toLongLong(), 3);
        QCOMPARE(total(e, "peso_registrado_op").toDouble(), 70.5);
        QCOMPARE(total(e, "qtde_restante_op").toDouble(), 107.0);
        QCOMPARE(total(e, "peso_restante_op").toDouble(), 1429.5);
        // The day's figures follow product 1001 only, so order 2's piece is not counted among
        // them.
        QCOMPARE(total(e, "qtde_registrada_dia").toLongLong(), 2);
        QCOMPARE(total(e, "peso_restante_dia").toDouble(), 977.5);
        QCOMPARE(total(e, "codigo_produto_total").toString(), QStringLiteral("1001"));
        // Typing "0" keeps the totals of 1001 instead of switching to another code.
        f->estado.tela.Edit3.definirTexto(QStringLiteral("0"));
        totais->AtualizaGrids();
        QCOMPARE(total(e, "codigo_produto_total").toString(), QStringLiteral("1001"));
        QCOMPARE(total(e, "restantes").toDouble(), 977.5);

        // The refresh also writes the order number to the screen and fills the grid with order 1's
        // two weighings, which enables button 11.
        QCOMPARE(e.tela.txtOrdemProducao.texto, QStringLiteral("1"));
        QCOMPARE(entregues, (QList<qlonglong>{1, 1, 1}));
        QCOMPARE(e.consultas.Q_Principal.size(), 2);
        QVERIFY(e.tela.SpeedButton11.habilitado);
    }

    // A product another order of the day plans counts toward that day, not toward the order.
    void diaSomaOutrasTabelas()
    {
        f->exec(QStringLiteral("UPDATE zeran_pcp.ordem_producao SET sequencial_produto = 1 "
                               "WHERE id_ordem_producao = 3")); // table 2, origin D, 800 kg
        f->exec(QStringLiteral("UPDATE zeran_pcp.ordem_producao SET sequencial_produto = 1 "
                               "WHERE id_ordem_producao = 6")); // table 5, origin T
        pesar(3, 1, 30.0);
        pesar(6, 1, 40.0);
        pesar(1, 1, 10.0);
        totais->AtualizaGrids();
        // Planned for the day: 1000 kg of order 1 plus 800 kg of order 3 = 1800 kg, or 180 pieces
        // at 10 kg; order 6 of table 5 adds nothing. Registered: 30 + 10 = 40 kg, again without
        // order 6's 40 kg. The order's own product figures keep only its 10 kg.
        QCOMPARE(total(f->estado, "peso_produzir_dia").toDouble(), 1800.0);
        QCOMPARE(total(f->estado, "qtde_produzir_dia").toDouble(), 180.0);
        QCOMPARE(total(f->estado, "peso_registrado_dia").toDouble(), 40.0);
        QCOMPARE(total(f->estado, "peso_produzir_produto").toDouble(), 1000.0);
        QCOMPARE(total(f->estado, "peso_registrado_produto").toDouble(), 10.0);
    }

    // Gross weight is null or zero, with the order's unit KG or UN. In KG only the weight
    // remainders are known; in UN only the piece remainders are.
    void semPesoBruto_data()
    {
        QTest::addColumn<QVariant>("pesoBruto");
        QTest::addColumn<QString>("unidade");
        QTest::addColumn<bool>("pesoDefinido");
        QTest::addColumn<bool>("qtdeDefinida");
        QTest::newRow("null, KG") << QVariant() << "KG" << true << false;
        QTest::newRow("zero, KG") << QVariant(0) << "KG" << true << false;
        QTest::newRow("null, UN") << QVariant() << "UN" << false << true;
        QTest::newRow("zero, UN") << QVariant(0) << "UN" << false << true;
    }
    void semPesoBruto()
    {
        QFETCH(QVariant, pesoBruto);
        QFETCH(QString, unidade);
        QFETCH(bool, pesoDefinido);
        QFETCH(bool, qtdeDefinida);
        f->exec(QStringLiteral("UPDATE zeran_ven.produto SET peso_bruto = :p "
                               "WHERE sequencial_produto = 1"),
                {{QStringLiteral("p"), pesoBruto}});
        f->exec(QStringLiteral("UPDATE zeran_pcp.ordem_producao SET codigo_unidade_medida = :u "
                               "WHERE id_ordem_producao = 1"),
                {{QStringLiteral("u"), unidade}});
        // A single 10 kg piece: in KG, 1000 - 10 = 990 kg remain; in UN, 1000 - 1 = 999 pieces
        // remain.
        pesar(1, 1, 10.0);
        totais->AtualizaGrids();
        const Estado& e = f->estado;
        // The registered count and weight do not depend on the gross weight.
        QCOMPARE(total(e, "qtde_registrada_produto").toLongLong(), 1);
        QCOMPARE(total(e, "peso_registrado_produto").toDouble(), 10.0);
        QCOMPARE(!total(e, "restantes").isNull(), pesoDefinido);
        QCOMPARE(!total(e, "peso_produzir_produto").isNull(), pesoDefinido);
        QCOMPARE(!total(e, "peso_restante_op").isNull(), pesoDefinido);
        QCOMPARE(!total(e, "qtde_restante_produto").isNull(), qtdeDefinida);
        QCOMPARE(!total(e, "qtde_restante_op").isNull(), qtdeDefinida);
        if (pesoDefinido)
            QCOMPARE(total(e, "restantes").toDouble(), 990.0);
        else
            QCOMPARE(total(e, "qtde_restante_produto").toDouble(), 999.0);
    }

    void paineisPorOrigem_data()
    {
        QTest::addColumn<QString>("origem");
        QTest::addColumn<bool>("op");
        QTest::addColumn<bool>("dia");
        QTest::addColumn<bool>("quantidades");
        QTest::addColumn<QString>("unidade");
        QTest::newRow("D") << "D" << true << false << true << "KG";
        QTest::newRow("T") << "T" << true << false << true << "KG";
        QTest::newRow("P") << "P" << true << true << true << "KG";
        QTest::newRow("I") << "I" << false << false << false << "PC";
    }
    void paineisPorOrigem()
    {
        QFETCH(QString, origem);
        QFETCH(bool, op);
        QFETCH(bool, dia);
        QFETCH(bool, quantidades);
        QFETCH(QString, unidade);
        // Product 1 is set to count in PC, so its own unit differs from the order's KG.
        f->exec(QStringLiteral("UPDATE zeran_ven.produto SET codigo_unidade_medida = 'PC' "
                               "WHERE sequencial_produto = 1"));
        this->origem(origem);
        pesar(1, 1, 10.0);
        pesar(1, 2, 11.0);
        Estado& e = f->estado;
        // What an earlier order left must not survive the refresh.
        e.tela.pnlTotalOP.mostrar(!op);
        e.tela.pnlTotalDIA.mostrar(!dia);
        // The flags and the unit start opposite to the expected result, so each one is proven to
        // be written by the refresh.
        e.consultas.totalQuantidadesProduto = !quantidades;
        e.consultas.unidadeProduto = QStringLiteral("XX");
        totais->AtualizaGrids();
        QCOMPARE(e.tela.pnlTotalOP.visivel, op);
        QVERIFY(e.tela.pnlTotalProduto.visivel);
        QCOMPARE(e.tela.pnlTotalDIA.visivel, dia);
        QCOMPARE(e.consultas.totalQuantidadesProduto, quantidades);
        QCOMPARE(e.consultas.unidadeProduto, unidade);
        // The product's own unit counts pieces: 100 planned, 2 weighed.
        QCOMPARE(total(e, "unidade_registrada_produto").toString(), QStringLiteral("PC"));
        // Two pieces weighed out of 100 planned leave 98 in the product's own unit, whatever the
        // origin.
        QCOMPARE(total(e, "registrado_unidade_produto").toDouble(), 2.0);
        QCOMPARE(total(e, "restante_unidade_produto").toDouble(), 98.0);
        QCOMPARE(total(e, "qtde_registrada_dia").toLongLong(), 2);
    }

    // Product 1003 replaces product 1001's material in the sheet of 1002, which table 1 makes.
    void substitutos_data()
    {
        // Rows vary the line's permission, the sheet item's alteracao_producao and the typed code.
        // The expected values are the code, pieces and weight of the product totals.
        QTest::addColumn<int>("permite");
        QTest::addColumn<int>("alteracao");
        QTest::addColumn<QString>("edit3");
        QTest::addColumn<QString>("produto");
        QTest::addColumn<qlonglong>("qtde");
        QTest::addColumn<double>("peso");
        QTest::newRow("line without substitutes") << 0 << 1 << ""
                                                  << "1001" << 1LL << 10.0;
        // With substitutes allowed, the 6 kg piece of 1003 counts toward 1001: 2 pieces and 10 + 6
        // = 16 kg.
        QTest::newRow("line with substitutes") << 1 << 1 << ""
                                               << "1001" << 2LL << 16.0;
        QTest::newRow("substitute typed") << 1 << 1 << "1003"
                                          << "1001" << 2LL << 16.0;
        // On a line that forbids substitutes, typing 1003 selects 1003 itself, and the row expects
        // no pieces or weight for it.
        QTest::newRow("substitute typed, line without") << 0 << 1 << "1003"
                                                        << "1003" << 0LL << 0.0;
        // With alteracao_producao 0 the sheet item admits no substitute, even though the line
        // allows them.
        QTest::newRow("sheet not for production") << 1 << 0 << ""
                                                  << "1001" << 1LL << 10.0;
    }
    void substitutos()
    {
        QFETCH(int, permite);
        QFETCH(int, alteracao);
        QFETCH(QString, edit3);
        QFETCH(QString, produto);
        QFETCH(qlonglong, qtde);
        QFETCH(double, peso);
        f->exec(QStringLiteral("UPDATE zeran_pcp.linha_producao SET permitir_subst_mp_ent_prod = "
                               ":p WHERE id_linha_producao = 1"),
                {{QStringLiteral("p"), permite}});
        // Sheet item 900 of product 2 (code 1002) uses material 1001, and its substitute row adds
        // 1003.
        f->exec(QStringLiteral("INSERT INTO zeran_ven.ficha_tecnica_item (id_ficha_tecnica_item, "
                               "sequencial_produto, codigo_material, alteracao_producao) "
                               "VALUES (900, 2, 1001, :a)"),
                {{QStringLiteral("a"), alteracao}});
        f->exec(QStringLiteral("INSERT INTO zeran_ven.ficha_tecnica_item_sub "
                               "(id_ficha_tecnica_item, codigo_material) VALUES (900, 1003)"));
        // Pieces of 1001 (10 kg), 1003 (6 kg) and 1002 (7 kg).
        pesar(1, 1, 10.0, 1);
        pesar(1, 2, 6.0, 3);
        pesar(1, 3, 7.0, 2); // a finished product: never a raw material of the order
        f->estado.tela.Edit3.definirTexto(edit3);
        totais->AtualizaGrids();
        const Estado& e = f->estado;
        QCOMPARE(total(e, "codigo_produto_total").toString(), produto);
        QCOMPARE(total(e, "qtde_registrada_produto").toLongLong(), qtde);
        QCOMPARE(total(e, "peso_registrado_produto").toDouble(), peso);
        QCOMPARE(total(e, "peso_registrado_dia").toDouble(), peso);
        // The OP weight is 10 + 6 + 7 = 23 kg in every row, because substitution changes only the
        // product figures.
        QCOMPARE(total(e, "peso_registrado_op").toDouble(), 23.0);
    }

    void numeroCarcaca()
    {
        f->estado.ordem.numero_carcaca = 99;
        // With no weighings the next number is 1, whatever was stored before.
        totais->AtualizaNumeroCarcaca();
        QCOMPARE(f->estado.ordem.numero_carcaca, 1.0);
        pesar(1, 5, 10.0);
        pesar(1, 3, 10.0);
        pesar(2, 40, 50.0, 5);
        // The highest number of order 1 is 5, so the next one is 6. Order 2's number 40 is
        // ignored, and the insertion order does not matter.
        totais->AtualizaNumeroCarcaca();
        QCOMPARE(f->estado.ordem.numero_carcaca, 6.0);
    }

    void limpaDados_data()
    {
        QTest::addColumn<int>("forma");
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<QString>("movimentacao");
        QTest::addColumn<int>("versao");
        QTest::addColumn<bool>("desarma");
        QTest::addColumn<bool>("zeraPeso");
        // Reader forms in operation "N" disarm the station unless the product moves as "S";
        // reprocessing ("R") keeps it armed. In these rows, stock-control version 2 resets the
        // weight to 0 and the manual quantity to 1.
        QTest::newRow("scale, v1") << int(feBalanca) << "N"
                                   << "" << 1 << false << false;
        QTest::newRow("manual, v2") << int(feManual) << "N"
                                    << "" << 2 << false << true;
        QTest::newRow("reader, v1") << int(feLeitor) << "N"
                                    << "" << 1 << true << false;
        QTest::newRow("reader and scale, v2") << int(feLeitorBalanca) << "N"
                                              << "L" << 2 << true << true;
        QTest::newRow("reader, reprocessing") << int(feLeitor) << "R"
                                              << "" << 2 << false << true;
        QTest::newRow("reader, product moved S") << int(feLeitor) << "N"
                                                 << "S" << 2 << false << true;
    }
    void limpaDados()
    {
        QFETCH(int, forma);
        QFETCH(QString, operacao);
        QFETCH(QString, movimentacao);
        QFETCH(int, versao);
        QFETCH(bool, desarma);
        QFETCH(bool, zeraPeso);
        // Sets the operation of the context's current order, the value the reprocessing row
        // changes to "R".
        f->contexto.ordens[f->contexto.atual].setValue(QStringLiteral("operacao"), operacao);
        Estado& e = f->estado;
        e.setFormaEntrada(forma);
        e.produto.vFormaMovimentacao = movimentacao;
        e.ordem.versaoControleEstoque = versao;
        e.ordem.numero_carcaca = 7;
        e.modo.Nova_Pesagem = e.modo.PermiteGravar = e.modo.Pesando = true;
        e.tela.Label8.definirTexto(QStringLiteral("25.300"));
        e.tela.Label22.definirTexto(QStringLiteral("22.000"));
        e.tela.Edit2.valor = 22.0;
        e.tela.nEdtQtdManual.valor = 4;
        // Two-row look-up queries. The combos start on a later row or empty, so the reset to each
        // query's first row shows.
        e.consultas.Q_Especie = {{1, QStringLiteral("BOVINO")}, {2, QStringLiteral("SUÍNO")}};
        e.consultas.Q_SiglaTipificacao = {{11, QStringLiteral("M")}, {12, QStringLiteral("F")}};
        e.consultas.Q_QualidadeCarcaca = {{21, QStringLiteral("PADRÃO")}};
        e.tela.DBLookupComboBox1.valor = 2;
        e.tela.DBLookupComboBox2.valor = 12;
        e.tela.DBLookupComboBox3.valor = QVariant();
        pesar(1, 1, 10.0);
        const quint64 versaoGrade = e.consultas.versaoPrincipal;

        totais->LimpaDados();
        // Both weight labels return to "0.0" in every row.
        QCOMPARE(e.tela.Label8.texto, QStringLiteral("0.0"));
        QCOMPARE(e.tela.Label22.texto, QStringLiteral("0.0"));
        QCOMPARE(e.modo.Nova_Pesagem, !desarma);
        QCOMPARE(e.modo.PermiteGravar, !desarma);
        QCOMPARE(e.modo.Pesando, !desarma);
        // The grid is reopened once and shows the single weighing.
        QCOMPARE(e.consultas.versaoPrincipal, versaoGrade + 1);
        QCOMPARE(e.consultas.Q_Principal.size(), 1);
        // Edit1 shows the carcass number 7 held in the order state.
        QCOMPARE(e.tela.Edit1.texto, QString("7"));
        QCOMPARE(e.tela.Edit2.valor.toDouble(), zeraPeso ? 0.0 : 22.0);
        QCOMPARE(e.tela.nEdtQtdManual.valor.toInt(), zeraPeso ? 1 : 4);
        QCOMPARE(e.tela.DBLookupComboBox1.valor, QVariant(1));
        QCOMPARE(e.tela.DBLookupComboBox2.valor, QVariant(11));
        QCOMPARE(e.tela.DBLookupComboBox3.valor, QVariant(21));
    }

    // The station puts the order in production unless it was closed elsewhere since it read it.
    void ordemEmProducao_data()
    {
        QTest::addColumn<QVariant>("lida");
        QTest::addColumn<QVariant>("depois");
        QTest::addColumn<QString>("final");
        // The situation becomes P whether the order was read open, closed or without a situation.
        // Only a change to A made after the read keeps A.
        QTest::newRow("open") << QVariant(QStringLiteral("N")) << QVariant() << "P";
        QTest::newRow("closed when read") << QVariant(QStringLiteral("A")) << QVariant() << "P";
        QTest::newRow("no situation when read") << QVariant() << QVariant() << "P";
        QTest::newRow("closed elsewhere since")
            << QVariant(QStringLiteral("N")) << QVariant(QStringLiteral("A")) << "A";
    }
    void ordemEmProducao()
    {
        QFETCH(QVariant, lida);
        QFETCH(QVariant, depois);
        QFETCH(QString, final);
        f->exec(QStringLiteral("UPDATE zeran_pcp.ordem_producao SET situacao = :s "
                               "WHERE id_ordem_producao = 1"),
                {{QStringLiteral("s"), lida}});
        lerOrdem(1);
        if (!depois.isNull())
            f->exec(QStringLiteral("UPDATE zeran_pcp.ordem_producao SET situacao = :s "
                                   "WHERE id_ordem_producao = 1"),
                    {{QStringLiteral("s"), depois}});
        pesar(1, 1, 10.0);
        Estado& e = f->estado;
        // All three look-ups start disabled and read-only, so the call is seen to reopen each one.
        for (Exibicao* x :
             {&e.tela.DBLookupComboBox1, &e.tela.DBLookupComboBox2, &e.tela.DBLookupComboBox3}) {
            x->habilitar(false);
            x->somenteLeitura = true;
        }
        // Leaving an order that was closed elsewhere is logged as an info message naming it, which
        // the case has to expect.
        if (final != u"P")
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("order 1 left")));

        totais->TestaNumeracaoPecas();
        QCOMPARE(situacao(1), final);
        QVERIFY(e.ordem.AtualizouOrdem);
        // The station's copy shows P when it changed the order; otherwise it keeps what it read.
        QCOMPARE(e.ordem.campo("situacao").toString(), final == u"P" ? final : lida.toString());
        QVERIFY(e.tela.DBLookupComboBox2.habilitado);
        QVERIFY(!e.tela.DBLookupComboBox3.somenteLeitura);
        QVERIFY(e.tela.DBLookupComboBox1.habilitado && !e.tela.DBLookupComboBox1.somenteLeitura);
    }

    void ordemEmProducaoUmaVez()
    {
        pesar(1, 1, 10.0);
        // The first weighing puts the order in production.
        totais->TestaNumeracaoPecas();
        QCOMPARE(situacao(1), QStringLiteral("P"));
        // Closed by hand elsewhere, and read again by this station: the next weighing leaves it.
        f->exec(QStringLiteral(
            "UPDATE zeran_pcp.ordem_producao SET situacao = 'A' WHERE id_ordem_producao = 1"));
        lerOrdem(1);
        pesar(1, 2, 10.0);
        totais->TestaNumeracaoPecas();
        QCOMPARE(situacao(1), QStringLiteral("A"));
    }

    // With nothing left of the product the order is not touched, nor are the look-ups.
    void nadaRestante()
    {
        // A planned quantity of 20 kg against 12 + 8 = 20 kg weighed leaves 0.
        f->exec(QStringLiteral(
            "UPDATE zeran_pcp.ordem_producao SET quantidade = 20 WHERE id_ordem_producao = 1"));
        pesar(1, 1, 12.0);
        pesar(1, 2, 8.0);
        // One look-up is disabled beforehand, showing that the call leaves the look-ups alone when
        // nothing remains.
        f->estado.tela.DBLookupComboBox1.habilitar(false);
        totais->TestaNumeracaoPecas();
        QCOMPARE(total(f->estado, "restantes").toDouble(), 0.0);
        QCOMPARE(situacao(1), QStringLiteral("N"));
        QVERIFY(!f->estado.ordem.AtualizouOrdem);
        QVERIFY(!f->estado.tela.DBLookupComboBox1.habilitado);
    }

    // Without a gross weight an order counted in pieces has an unknown remainder: still in
    // production once weighed.
    void restanteDesconhecido()
    {
        f->exec(QStringLiteral(
            "UPDATE zeran_ven.produto SET peso_bruto = NULL WHERE sequencial_produto = 1"));
        f->exec(QStringLiteral("UPDATE zeran_pcp.ordem_producao SET codigo_unidade_medida = 'UN' "
                               "WHERE id_ordem_producao = 1"));
        pesar(1, 1, 12.0);
        totais->TestaNumeracaoPecas();
        // The remainder is null, meaning unknown, not 0, so the order still goes into production.
        QVERIFY(total(f->estado, "restantes").isNull());
        QCOMPARE(situacao(1), QStringLiteral("P"));
    }
};

ZERAN_TEST_MAIN(TestTotais)
#include "tst_totais.moc"
