// Product and lot at the weighing station: which products an order admits, what a product
// brings (tares, limits, the weighing's opening), the lot, the searches and the order a product
// of stock-control version 2 moves the station to.
//
// Demo plant: order 1 (table 1, family 1 "BOVINO DIANTEIRO", lot L001) takes product 1001;
// order 2 of the same table takes 3003; family 1 holds the materials of 1001, 1002, 1003 and
// 3003; the table's items are 1002 and 1003. Version 1, no yield control,
// EXIGE_PRODUTO_MATERIA_PRIMA_OP = 1.

#include "forms/search.h"
#include "host/core/sqlquery.h"
#include "production/estacao/ordemestacao.h"
#include "production/estacao/pesotaras.h"
#include "production/estacao/produtolote.h"
#include "production/estacao/totais.h"
#include "tests/production/estacao/estacaofixture.h"

#include <QSqlQueryModel>
#include <QTableView>
#include <QTest>

using namespace zeran;
using zeran::test::EstacaoFixture;
using zeran::test::OpcoesEstacao;

namespace {

// The refusal text for a product outside the order's raw material, where %1 is the code as the
// station shows it. Rows fill it with .arg(), so a message can be compared whole, for example
// kForaDaOp.arg("3001").
const QString kForaDaOp =
    QStringLiteral("O Produto %1 não está cadastrado como Matéria-Prima na OP 1! Verifique!");

// The settings that choose the blocks of the product statement.
struct Regras
{
    // The stock-control version. The rows use 1 and 2, and 2 moves the station to the order of the
    // typed product.
    int versao = 1;
    // Yield control. With 1, the family block of the statement applies.
    int rendimento = 0;
    // Copied to e().ordem.exigeMateriaPrimaOP and to exige_produto_materia_prima_op. With 1, the
    // product must be the order's raw material.
    int exige = 1;
    // Written to reclas_produtos_entr_desossa. It turns on the composition block, where a product
    // made of the raw material alone is admitted.
    int reclassifica = 0;
    // Written to the line's permitir_subst_mp_ent_prod. It turns on the technical-sheet
    // substitutes block.
    int substitui = 0;
    // A null QVariant writes NULL to the table's family, which gives the "yield without family"
    // case.
    QVariant familia = 1; // the planning table's family
};

// Reads one column of every row the grid's model holds. It sorts the result, so comparisons do not
// depend on the order the search query returns.
QStringList colunaDoGrid(QTableView* grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, col).data().toString();
    out.sort();
    return out;
}

// Makes the first row whose column holds valor current, at column 0, which is how the search
// dialog learns the pick.
void escolherLinha(QTableView* grid, int col, const QString& valor)
{
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, col).data().toString() == valor) {
            grid->setCurrentIndex(grid->model()->index(r, 0));
            return;
        }
    // Reached only when no row matched. QFAIL returns from this helper, and the running test is
    // marked failed.
    QFAIL(qPrintable(valor + QStringLiteral(" is not offered")));
}

} // namespace

// Lets QTest::addColumn<Regras> and QFETCH(Regras, …) carry the struct through the data tables.
Q_DECLARE_METATYPE(Regras)

class TestProdutoLote : public QObject
{
    Q_OBJECT

    struct Concerns
    {
        // The members are built in declaration order. ordem, totais and pesoTaras therefore exist
        // before produtoLote takes references to them, so this order must not change.
        explicit Concerns(Nucleo& n)
            : ordem(n)
            , totais(n)
            , pesoTaras(n)
            , produtoLote(n, ordem, totais, pesoTaras)
        {}
        OrdemEstacao ordem;
        Totais totais;
        PesoTaras pesoTaras;
        ProdutoLote produtoLote;
    };

    // Rebuilt by init for every test function and data row, so database updates from one row never
    // reach the next.
    std::optional<EstacaoFixture> f;
    // Holds references into f's Nucleo, which is why cleanup resets it before f.
    std::optional<Concerns> c;
    QStringList chamadas; // the handlers run sideways, in order

    Estado& e() { return f->estado; }
    Tela& tela() { return f->estado.tela; }
    ProdutoLote& produtoLote() { return c->produtoLote; }

    // Reloads the station context from the database. A test calls it after changing rows the
    // context reads, such as the order's lot or the parameters.
    void recarregar() { f->recarregarContexto(OpcoesEstacao{}.origem); }

    // Applies one rule set in two places: in the database for the statement's blocks, and on
    // e().ordem for the flags the station keeps in memory. The in-memory fields are written after
    // recarregar, on the state the reload leaves.
    void aplicar(const Regras& r)
    {
        // Company 1's parameters take the reclassification and raw-material flags as bound values.
        f->exec("UPDATE zeran_pcp.parametros SET reclas_produtos_entr_desossa = :r, "
                "exige_produto_materia_prima_op = :e WHERE codigo_empresa = 1",
                {{"r", r.reclassifica}, {"e", r.exige}});
        f->exec("UPDATE zeran_pcp.linha_producao SET permitir_subst_mp_ent_prod = :s "
                "WHERE id_linha_producao = 1",
                {{"s", r.substitui}});
        // Table 1 is the demo order's planning table, so its family drives the family block.
        f->exec("UPDATE zeran_pcp.tabela_pcp SET id_familia = :f WHERE id_tabela_pcp = 1",
                {{"f", r.familia}});
        recarregar();
        e().ordem.versaoControleEstoque = r.versao;
        e().ordem.utiliza_rendimento = r.rendimento;
        e().ordem.exigeMateriaPrimaOP = r.exige;
    }

    // Reproduces typing a code and leaving the field. The text is set first, and then Edit3Exit
    // reads and handles it.
    void digitar(const QString& codigo)
    {
        tela().Edit3.definirTexto(codigo);
        produtoLote().Edit3Exit();
    }

    // Replaces a station action with one that only records its name. The tests can then check
    // which handlers Edit3Exit triggers, and in what order, without running them.
    void registrar(Cliques::Acao& entrada, const QString& nome)
    {
        entrada = [this, nome] { chamadas << nome; };
    }

private slots:
    // Each test starts from the demo plant with search dialogs enabled, so SpeedButton1Click and
    // SpeedButton12Click can open F_PesquisaGlobal5.
    void init()
    {
        OpcoesEstacao opcoes;
        opcoes.biblioteca.searchDialogs = true;
        f.emplace(opcoes);
        // If the fixture could not start, nothing else is set up and c stays empty.
        if (!f->ok())
            return;
        c.emplace(f->nucleo);
        chamadas.clear();
        // These five recorders are the handlers produtoAdmitido expects, in this order, after an
        // admitted product.
        registrar(f->cliques.habilitaPaineisTara, "habilitaPaineisTara");
        registrar(f->cliques.carregarUltimoRecipiente, "carregarUltimoRecipiente");
        registrar(f->cliques.setTaraRecipiente, "setTaraRecipiente");
        registrar(f->cliques.chkBalancimClick, "chkBalancimClick");
        registrar(f->cliques.SpeedButton10Click, "SpeedButton10Click");

        // The station as the opening leaves it for the demo order.
        Query q(f->biblioteca().db(),
                "SELECT * FROM zeran_pcp.parametros WHERE codigo_empresa = 1");
        // The parameters row must exist. Q_Parametros copies it so the tests can later override
        // single values, such as the tares in taras.
        q.exec();
        QVERIFY(q.next());
        e().ordem.Q_Parametros = q.record();
        e().ordem.exigeMateriaPrimaOP = 1;
        // Scale mode, so an admitted product with a lot opens the weighing.
        e().setFormaEntrada(feBalanca);
        tela().pnlRecipienteIndustrial.mostrar(false);
        tela().NumEdit1.valor = 3.3;
        tela().edtTaraGancheira.valor = 0.0;
        // The hook tare is hidden, so a product's hook tare is not written into it unless a row
        // shows it.
        tela().edtTaraGancheira.mostrar(false); // the opening leaves the hook unchecked
        tela().Label8.definirTexto("0.0");
        // The caption "F1-&Abrir" marks the weighing as closed. aberturaDaPesagem sets
        // "F1-E&ncerrar" to mark it as open.
        tela().SpeedButton10.definirFonte(QT_TRANSLATE_NOOP("zeran::Tela", "F1-&Abrir"));
        tela().SpeedButton10.habilitar(false);
        // With Edit6 disabled, an admitted product leaves the focus where it was.
        tela().Edit6.habilitar(false);
        // Lot L001 with id 1 is the lot the demo order's list carries, so tests start with the
        // list's lot in place.
        tela().Edit4.definirTexto("L001");
        tela().Label16.definirTexto("LOTE DESOSSA BOVINO");
        e().produto.id_parametro_lote = 1;
    }
    // Reset in reverse: the concerns go before the fixture whose Nucleo they reference.
    void cleanup()
    {
        c.reset();
        f.reset();
    }

    // ------------------------------------------------------------ the product admitted

    void produtoAdmitido()
    {
        // Gross weight 25 (Label8 and peso.bruto) with reel tare 3.3. The net shown below is 25 −
        // 3.3 = 21.7.
        tela().NumEdit1.valor = 3.3;
        tela().Label8.definirTexto("25.000");
        e().peso.bruto = 25;
        // The spaces around the code are trimmed, and Edit3 is left holding "1001".
        digitar(" 1001 ");
        QCOMPARE(f->prompts().texts(), QStringList());
        QVERIFY(!e().v_erro);
        QCOMPARE(tela().Edit3.texto, QString("1001"));
        QCOMPARE(tela().Label13.textoExibido(), QString("DIANTEIRO BOVINO DESOSSA"));
        QCOMPARE(e().produto.PesoMedioProduto, 10.0);
        // Derived from the product's average weight: 10.0 × 50 % = 5.0. The scale minimum takes
        // the same value.
        QCOMPARE(e().produto.PesoMinimo, 5.0); // limite_peso_minimo 50 %
        QCOMPARE(e().produto.PesoMinimoBalanca, 5.0);
        // Checks the whole call order: tare panels first, then the last recipient and its tare,
        // the hook-scale checkbox, and finally the F1 click that opens the weighing.
        QCOMPARE(chamadas,
                 QStringList({"habilitaPaineisTara", "carregarUltimoRecipiente",
                              "setTaraRecipiente", "chkBalancimClick", "SpeedButton10Click"}));
        QVERIFY(tela().SpeedButton10.habilitado);
        // The tare is shown negated with three decimals.
        QCOMPARE(tela().Label19.texto, QString("-3.300"));
        QCOMPARE(tela().Label22.texto, QString("21.700"));
        QCOMPARE(tela().Edit2.valor.toDouble(), 21.7);
        // The order button stays hidden because product 1001 is not moved by lot here, unlike in
        // produtoPorLote.
        QVERIFY(!tela().btnOp.visivel);
        QCOMPARE(tela().CheckBox2.esquerda, 265);
        QCOMPARE(tela().foco, QString()); // Edit6 disabled: the focus stays
        // The product's reel tare comes from the field, which kept 3.3.
        QCOMPARE(e().produto.tara_carretilha_produto, 3.3);
    }

    // Products moved by lot show the order button; the label edit takes the focus when enabled.
    void produtoPorLote()
    {
        // forma_movimentacao 'L' makes 1001 a product moved by lot.
        f->exec("UPDATE zeran_ven.produto SET forma_movimentacao = 'L' WHERE codigo_produto = "
                "'1001'");
        tela().Edit6.habilitar(true);
        digitar("1001");
        QCOMPARE(e().produto.vFormaMovimentacao, QString("L"));
        QVERIFY(tela().btnOp.visivel);
        // With the order button visible, CheckBox2 sits at a different left position than in
        // produtoAdmitido.
        QCOMPARE(tela().CheckBox2.esquerda, 281);
        QCOMPARE(tela().foco, QString("Edit6"));
    }

    // The weighing opens by itself only in scale and manual modes, with a lot, while closed.
    void aberturaDaPesagem_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<qlonglong>("lote");
        QTest::addColumn<bool>("aberta");
        QTest::addColumn<bool>("habilitado");
        QTest::addColumn<bool>("clicado");
        // The columns are mode, lot id, whether the weighing is already open, whether F1 ends
        // enabled, and whether it was clicked. The two reader modes and a zero lot leave F1
        // disabled. "already open" enables it but does not click again.
        QTest::newRow("scale") << int(feBalanca) << 1LL << false << true << true;
        QTest::newRow("manual") << int(feManual) << 1LL << false << true << true;
        QTest::newRow("reader") << int(feLeitor) << 1LL << false << false << false;
        QTest::newRow("reader and scale") << int(feLeitorBalanca) << 1LL << false << false << false;
        QTest::newRow("no lot") << int(feBalanca) << 0LL << false << false << false;
        QTest::newRow("already open") << int(feBalanca) << 1LL << true << true << false;
    }
    void aberturaDaPesagem()
    {
        QFETCH(int, modo);
        QFETCH(qlonglong, lote);
        QFETCH(bool, aberta);
        QFETCH(bool, habilitado);
        QFETCH(bool, clicado);
        // With the order's lot cleared, a new product keeps the lot the row sets below instead of
        // taking the list's.
        f->exec("UPDATE zeran_pcp.ordem_producao SET id_parametro_lote = NULL WHERE "
                "id_ordem_producao = 1");
        recarregar(); // no lot in the list: the product keeps the station's
        e().setFormaEntrada(modo);
        e().produto.id_parametro_lote = lote;
        // The "F1-E&ncerrar" caption marks the weighing as open.
        if (aberta)
            tela().SpeedButton10.definirFonte(QT_TRANSLATE_NOOP("zeran::Tela", "F1-E&ncerrar"));
        digitar("1001");
        QCOMPARE(tela().SpeedButton10.habilitado, habilitado);
        QCOMPARE(chamadas.contains("SpeedButton10Click"), clicado);
    }

    // An empty code or "0" changes nothing but the tail: the product tares from the fields.
    void semProduto_data()
    {
        QTest::addColumn<QString>("codigo");
        // Blank text counts as empty, so trimming happens before the check.
        QTest::newRow("empty") << "";
        QTest::newRow("blank") << "   ";
        QTest::newRow("zero") << "0";
    }
    void semProduto()
    {
        QFETCH(QString, codigo);
        tela().NumEdit1.valor = 7.5;
        tela().edtTaraGancheira.valor = 1.2;
        tela().Label13.definirTexto("ANTERIOR");
        e().peso.vTaraBalancim = 0.4;
        digitar(codigo);
        // With no product, the product tares are read from NumEdit1 and edtTaraGancheira: 7.5 and
        // 1.2.
        QCOMPARE(e().produto.tara_carretilha_produto, 7.5);
        QCOMPARE(e().produto.tara_gancheira_produto, 1.2);
        QCOMPARE(tela().Label13.texto, QString("ANTERIOR"));
        // The hook-scale tare, the description and the handlers stay untouched, and no prompt
        // appears.
        QCOMPARE(e().peso.vTaraBalancim, 0.4);
        QCOMPARE(chamadas, QStringList());
        QCOMPARE(f->prompts().texts(), QStringList());
    }

    // ------------------------------------------------------------ refusals

    // Whatever is typed is one value: found literally or refused with what was typed.
    void codigoRecusadoLiteralmente_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("somenteLeitura");
        // Each row types a code outside order 1's raw material. Some contain quotes, SQL text or
        // LIKE wildcards. Every one must be matched as plain text and echoed in the refusal
        // exactly as typed.
        QTest::newRow("another product") << "3001"
                                         << "3001" << int(feBalanca) << false;
        QTest::newRow("always true") << "' OR '1'='1"
                                     << "' OR '1'='1" << int(feBalanca) << false;
        QTest::newRow("statement") << "1001'; DELETE --"
                                   << "1001'; DELETE --" << int(feBalanca) << false;
        QTest::newRow("wildcards") << "100_"
                                   << "100_" << int(feBalanca) << false;
        QTest::newRow("percent") << "%"
                                 << "%" << int(feBalanca) << false;
        QTest::newRow("double quotes") << "\"1001\""
                                       << "\"1001\"" << int(feBalanca) << false;
        // Longer input is cut to 20 characters: "1001000000000000000000099" is shown as
        // "10010000000000000000".
        QTest::newRow("cut to the column") << "1001000000000000000000099"
                                           << "10010000000000000000" << int(feBalanca) << false;
        QTest::newRow("reader mode") << "3001"
                                     << "3001" << int(feLeitor) << false;
        // With a read-only Edit3, the refusal clears the field instead of keeping the code.
        QTest::newRow("read-only product") << "3001"
                                           << "3001" << int(feLeitor) << true;
    }
    void codigoRecusadoLiteralmente()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, mostrado);
        QFETCH(int, modo);
        QFETCH(bool, somenteLeitura);
        e().setFormaEntrada(modo);
        tela().Edit3.somenteLeitura = somenteLeitura;
        tela().Label13.definirTexto("ANTERIOR");
        tela().Edit6.definirTexto("ETIQUETA");
        e().leitura.CodBarra = "ETIQUETA";
        e().leitura.ValidandoPallet = true;
        // An empty dialog name answers the refusal's message box, so the test does not block.
        f->prompts().answerDialog("", QDialog::Accepted);
        digitar(digitado);
        QCOMPARE(f->prompts().texts(), QStringList({kForaDaOp.arg(mostrado)}));
        QVERIFY(e().v_erro);
        // A refusal also resets the reading state: a new weighing is flagged, pallet validation
        // stops, and both the barcode and Edit6 are cleared, with Edit6 left enabled.
        QVERIFY(e().modo.Nova_Pesagem);
        QVERIFY(!e().leitura.ValidandoPallet);
        QCOMPARE(e().leitura.CodBarra, QString());
        QCOMPARE(tela().Edit6.texto, QString());
        QVERIFY(tela().Edit6.habilitado);
        QCOMPARE(tela().Edit3.texto, somenteLeitura ? QString() : mostrado);
        // Reader modes send the focus to the label field Edit6. Other modes send it back to Edit3.
        QCOMPARE(tela().foco, QString(modoLeitor(modo) ? "Edit6" : "Edit3"));
        QCOMPARE(tela().Label13.texto, QString("ANTERIOR"));
        QVERIFY(!chamadas.contains("SpeedButton10Click"));
        // The demo's product table still has its seven rows, so no typed text changed the data.
        QCOMPARE(f->scalar("SELECT count(*) FROM zeran_ven.produto").toInt(), 7);
    }

    // With yield control, a product outside the list's family. While the family admits other
    // products the product is simply not among them; when the family admits none of what the
    // order may take, the refusal names the family, and the focus stays on the product.
    void foraDaFamilia_data()
    {
        QTest::addColumn<int>("exige");
        QTest::addColumn<QString>("mensagem");
        // Family 3, with the raw-material rule on. None of the order's raw material is in family
        // 3, so the family's own message is shown. With the rule off, family 3 still admits other
        // products, and the usual raw-material refusal is shown.
        QTest::newRow("family admits none of the order's raw material")
            << 1
            << "Este Produto não pertence à Família BOVINO TRASEIRO ou não é o produto "
               "selecionado na Ordem de Produção!";
        QTest::newRow("family admits others") << 0 << kForaDaOp.arg("1001");
    }
    void foraDaFamilia()
    {
        QFETCH(int, exige);
        QFETCH(QString, mensagem);
        // Yield on and family 3, so the family block filters the products.
        aplicar({.versao = 1, .rendimento = 1, .exige = exige, .familia = 3});
        tela().SpeedButton10.habilitar(true);
        f->prompts().answerDialog("", QDialog::Accepted);
        digitar("1001");
        QCOMPARE(f->prompts().texts(), QStringList({mensagem}));
        QVERIFY(e().v_erro);
        QCOMPARE(tela().foco, QString("Edit3"));
        QCOMPARE(tela().Edit3.texto, QString("1001"));
        QCOMPARE(tela().SpeedButton10.habilitado, exige == 0); // the empty set closes F1
    }

    // ------------------------------------------------------------ the blocks of the statement

    void blocos_data()
    {
        // Each row gives the rules, the SQL run before them, the code typed, and whether it is
        // admitted. An admitted code shows its description. A refused one raises exactly one
        // prompt and sets v_erro.
        QTest::addColumn<Regras>("regras");
        QTest::addColumn<QStringList>("preparo");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("admitido");

        // Yield control without the raw-material rule admits any material of family 1. With the
        // rule, only 1001 is admitted, even though 1002 is in the family.
        const Regras familia{.versao = 1, .rendimento = 1, .exige = 0};
        const Regras familiaDaOrdem{.versao = 1, .rendimento = 1, .exige = 1};
        QTest::newRow("family: a material of it") << familia << QStringList() << "1002" << true;
        QTest::newRow("family: another family's") << familia << QStringList() << "3001" << false;
        QTest::newRow("family, order's raw material: it")
            << familiaDaOrdem << QStringList() << "1001" << true;
        QTest::newRow("family, order's raw material: another of the family")
            << familiaDaOrdem << QStringList() << "1002" << false;

        // Without yield, the rule admits only this order's raw material. 3003 belongs to order 2
        // of the same table, so it is refused under version 1.
        const Regras ordem{.versao = 1, .rendimento = 0, .exige = 1};
        QTest::newRow("order: its raw material") << ordem << QStringList() << "1001" << true;
        QTest::newRow("order: another order's of the table")
            << ordem << QStringList() << "3003" << false;
        // A table with no family falls back to the order's raw material, so 1001 is still
        // admitted.
        const Regras semFamilia{.versao = 1, .rendimento = 1, .exige = 1, .familia = QVariant()};
        QTest::newRow("yield without family: order's raw material")
            << semFamilia << QStringList() << "1001" << true;

        // With no rule, any code present in the product table is admitted and an unknown code is
        // refused.
        const Regras todos{.versao = 1, .rendimento = 0, .exige = 0};
        QTest::newRow("no rule: any product") << todos << QStringList() << "2002" << true;
        QTest::newRow("no rule: an unknown code") << todos << QStringList() << "9999" << false;

        // 2002 made of the order's raw material alone.
        const QString composicao =
            "INSERT INTO zeran_ven.composicao VALUES (7, 1, %1)"; // romaneio_composicao
        // The composition rows: 2002 is admitted only with reclassification on, a single component
        // and the order's raw material. The packing-list flag (arg(1)), a second component, or
        // another raw material each refuse it.
        const Regras reclassifica{.versao = 1, .rendimento = 0, .exige = 1, .reclassifica = 1};
        QTest::newRow("composition: one component, the raw material")
            << reclassifica << QStringList{composicao.arg(0)} << "2002" << true;
        QTest::newRow("composition: without reclassification")
            << ordem << QStringList{composicao.arg(0)} << "2002" << false;
        QTest::newRow("composition: a packing-list composition")
            << reclassifica << QStringList{composicao.arg(1)} << "2002" << false;
        QTest::newRow("composition: two components")
            << reclassifica
            << QStringList{composicao.arg(0), "INSERT INTO zeran_ven.composicao VALUES (7, 2, 0)"}
            << "2002" << false;
        QTest::newRow("composition: of another raw material")
            << reclassifica << QStringList{"INSERT INTO zeran_ven.composicao VALUES (7, 6, 0)"}
            << "2002" << false;
        QTest::newRow("composition: on the family")
            << Regras{.versao = 1, .rendimento = 1, .exige = 1, .reclassifica = 1}
            << QStringList{composicao.arg(0)} << "2002" << true;
        // Under version 2, reclassification admits 2002 even though the raw-material rule is off.
        QTest::newRow("composition: version 2")
            << Regras{.versao = 2, .rendimento = 0, .exige = 0, .reclassifica = 1}
            << QStringList{composicao.arg(0)} << "2002" << true;

        // 1002, an item of the table, lets production put 1003 or 2001 in place of 1001.
        const QStringList ficha{
            "INSERT INTO zeran_ven.ficha_tecnica_item VALUES (1, 2, 1001, 1)",
            "INSERT INTO zeran_ven.ficha_tecnica_item_sub VALUES (1, 1003), (1, 2001)"};
        // Substitutes need the line flag, a changeable sheet (last value 1), a sheet of a table
        // item (2) and the order's raw material (1001). A substitute outside family 1, such as
        // 2001, is refused unless yield control is on.
        const Regras substitui{.versao = 1, .rendimento = 0, .exige = 1, .substitui = 1};
        QTest::newRow("substitute: of the family") << substitui << ficha << "1003" << true;
        QTest::newRow("substitute: outside the family") << substitui << ficha << "2001" << false;
        QTest::newRow("substitute: on the line without substitutes")
            << ordem << ficha << "1003" << false;
        QTest::newRow("substitute: the sheet not changeable")
            << substitui
            << QStringList{"INSERT INTO zeran_ven.ficha_tecnica_item VALUES (1, 2, 1001, 0)",
                           ficha[1]}
            << "1003" << false;
        QTest::newRow("substitute: a sheet of a product not in the table")
            << substitui
            << QStringList{"INSERT INTO zeran_ven.ficha_tecnica_item VALUES (1, 7, 1001, 1)",
                           ficha[1]}
            << "1003" << false;
        QTest::newRow("substitute: of another raw material")
            << substitui
            << QStringList{"INSERT INTO zeran_ven.ficha_tecnica_item VALUES (1, 2, 1002, 1)",
                           ficha[1]}
            << "1003" << false;
        // With yield control and the raw-material rule, a substitute from any family is admitted.
        // Without the rule, 2001 is refused.
        const Regras substituiNaFamilia{
            .versao = 1, .rendimento = 1, .exige = 1, .substitui = 1, .familia = 1};
        QTest::newRow("substitute, yield control: any family")
            << substituiNaFamilia << ficha << "2001" << true;
        QTest::newRow("substitute, yield control: requires the order's raw material")
            << Regras{.versao = 1, .rendimento = 1, .exige = 0, .substitui = 1} << ficha << "2001"
            << false;

        // Version 2 with no rules admits only the raw material of an order. 1002 is refused, and
        // the composition of 2002 does not help without reclassification.
        const Regras versao2{.versao = 2, .rendimento = 0, .exige = 0};
        QTest::newRow("version 2: the order's raw material")
            << versao2 << QStringList() << "1001" << true;
        QTest::newRow("version 2: no order's raw material")
            << versao2 << QStringList() << "1002" << false;
        QTest::newRow("version 2: without reclassification")
            << versao2 << QStringList{composicao.arg(0)} << "2002" << false;
    }
    void blocos()
    {
        QFETCH(Regras, regras);
        QFETCH(QStringList, preparo);
        QFETCH(QString, codigo);
        QFETCH(bool, admitido);
        // The setup rows are written before aplicar, so the reload sees them.
        for (const QString& sql : preparo)
            f->exec(sql);
        aplicar(regras);
        // Only refused rows register a dialog answer, because an admitted code must raise no
        // prompt at all.
        if (!admitido)
            f->prompts().answerDialog("", QDialog::Accepted);
        digitar(codigo);
        QCOMPARE(e().v_erro, !admitido);
        QCOMPARE(f->prompts().texts().size(), admitido ? 0 : 1);
        if (admitido)
            QCOMPARE(tela().Label13.texto,
                     f->scalar("SELECT descricao FROM zeran_ven.produto WHERE codigo_produto = :c",
                               {{"c", codigo}})
                         .toString());
    }

    // The statement binds exactly the values of the blocks it holds, and the search offers the
    // same set with the two search columns.
    void statementBindsItsBlocksOnly()
    {
        // Family block only: the one value bound is id_familia.
        aplicar({.versao = 1, .rendimento = 1, .exige = 0});
        SqlProduto s = produtoLote().sqlBuscaProduto(false);
        QCOMPARE(s.valores.keys(), QStringList({"id_familia"}));
        aplicar({.versao = 1, .rendimento = 0, .exige = 0});
        // With no block, nothing is bound. The search form (true) starts with the code column
        // captioned for the grid.
        s = produtoLote().sqlBuscaProduto(true);
        QVERIFY(s.valores.isEmpty());
        QVERIFY(s.texto.startsWith("SELECT DISTINCT codigo_produto \"Código\""));
        // Raw material, composition and substitutes together bind the family, order and table ids.
        // Their three SELECTs are joined by two UNION ALL.
        aplicar({.versao = 1, .rendimento = 0, .exige = 1, .reclassifica = 1, .substitui = 1});
        s = produtoLote().sqlBuscaProduto(false);
        QCOMPARE(s.valores.keys(),
                 QStringList({"id_familia", "id_ordem_producao", "id_tabela_pcp"}));
        QCOMPARE(s.texto.count("UNION ALL"), 2);
    }

    // ------------------------------------------------------------ tares of the product

    void taras_data()
    {
        QTest::addColumn<double>("carretilhaProduto");
        QTest::addColumn<double>("gancheiraProduto");
        QTest::addColumn<bool>("taraFixa");
        QTest::addColumn<bool>("gancheiraVisivel");
        QTest::addColumn<bool>("recipiente");
        QTest::addColumn<double>("carretilha");
        QTest::addColumn<double>("gancheira");
        // Fields before: NumEdit1 3.3, edtTaraGancheira 0.5; parameters: 4.0 and 1.5.
        QTest::newRow("product's tares") << 2.5 << 0.8 << false << true << false << 2.5 << 0.8;
        QTest::newRow("product's tares over fixed ones")
            << 2.5 << 0.8 << true << true << false << 2.5 << 0.8;
        QTest::newRow("none: the fields keep theirs")
            << 0.0 << 0.0 << false << true << false << 3.3 << 0.5;
        QTest::newRow("none, fixed: the parameters")
            << 0.0 << 0.0 << true << true << false << 4.0 << 1.5;
        QTest::newRow("hook tare hidden") << 2.5 << 0.8 << true << false << false << 2.5 << 0.5;
        QTest::newRow("recipient panel") << 2.5 << 0.8 << true << true << true << 3.3 << 0.5;
    }
    void taras()
    {
        QFETCH(double, carretilhaProduto);
        QFETCH(double, gancheiraProduto);
        QFETCH(bool, taraFixa);
        QFETCH(bool, gancheiraVisivel);
        QFETCH(bool, recipiente);
        QFETCH(double, carretilha);
        QFETCH(double, gancheira);
        // tara_balancim 0.25 is the product's hook-scale tare, which must reach
        // peso.vTaraBalancim.
        f->exec("UPDATE zeran_ven.produto SET tara_carretilha = :c, tara_gancheira = :g, "
                "tara_balancim = 0.25 WHERE codigo_produto = '1001'",
                {{"c", carretilhaProduto}, {"g", gancheiraProduto}});
        e().ordem.Q_Parametros.setValue("tara_carretilha", 4.0);
        e().ordem.Q_Parametros.setValue("tara_gancheira", 1.5);
        e().peso.tara_fixa = taraFixa;
        tela().edtTaraGancheira.valor = 0.5;
        tela().edtTaraGancheira.mostrar(gancheiraVisivel);
        tela().pnlRecipienteIndustrial.mostrar(recipiente);
        digitar("1001");
        QCOMPARE(tela().NumEdit1.valor.toDouble(), carretilha);
        QCOMPARE(tela().edtTaraGancheira.valor.toDouble(), gancheira);
        QCOMPARE(e().produto.tara_carretilha_produto, carretilha);
        QCOMPARE(e().produto.tara_gancheira_produto, gancheira);
        // With the recipient panel shown, the weight tares and the chkBalancimClick call are
        // skipped, so these values are checked only without it.
        if (!recipiente) {
            QCOMPARE(e().peso.vTaraCarretilha, carretilhaProduto);
            QCOMPARE(e().peso.vTaraBalancim, 0.25);
        }
        QCOMPARE(chamadas.contains("chkBalancimClick"), !recipiente);
    }

    // ------------------------------------------------------------ the lot

    void lote_data()
    {
        QTest::addColumn<int>("versao");
        QTest::addColumn<int>("rendimento");
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<qlonglong>("idLote");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<bool>("habilitado");
        QTest::addColumn<QString>("erro");
        const QString familia = "Este Lote não pertence à Família BOVINO DIANTEIRO!";
        // Columns: version, yield, mode, text typed, expected lot id, description, F1 enabled, and
        // refusal text. " L001 " is trimmed. Only scale and manual modes enable F1. With yield
        // control, a lot outside family 1, or an unknown lot, is refused and leaves id 0. Without
        // yield, any company lot is taken, and an unknown lot clears silently.
        QTest::newRow("yield: the family's lot")
            << 1 << 1 << int(feBalanca) << " L001 " << 1LL << "LOTE DESOSSA BOVINO" << true << "";
        QTest::newRow("yield: manual mode")
            << 1 << 1 << int(feManual) << "L001" << 1LL << "LOTE DESOSSA BOVINO" << true << "";
        QTest::newRow("yield: reader mode")
            << 1 << 1 << int(feLeitor) << "L001" << 1LL << "LOTE DESOSSA BOVINO" << false << "";
        QTest::newRow("yield: another family's lot")
            << 1 << 1 << int(feBalanca) << "L002" << 0LL << "" << false << familia;
        QTest::newRow("yield: an unknown lot")
            << 1 << 1 << int(feBalanca) << "L999" << 0LL << "" << false << familia;
        QTest::newRow("no yield: any lot of the company")
            << 1 << 0 << int(feBalanca) << "L002" << 2LL << "LOTE INDUSTRIALIZADOS" << false << "";
        QTest::newRow("no yield: an unknown lot")
            << 1 << 0 << int(feBalanca) << "L999" << 0LL << "" << false << "";
        // Under version 2, or with blank text, Edit4Exit keeps lot id 1 and its description.
        QTest::newRow("version 2: the lot is not typed")
            << 2 << 1 << int(feBalanca) << "L002" << 1LL << "LOTE DESOSSA BOVINO" << false << "";
        QTest::newRow("empty") << 1 << 1 << int(feBalanca) << "  " << 1LL << "LOTE DESOSSA BOVINO"
                               << false << "";
    }
    void lote()
    {
        QFETCH(int, versao);
        QFETCH(int, rendimento);
        QFETCH(int, modo);
        QFETCH(QString, digitado);
        QFETCH(qlonglong, idLote);
        QFETCH(QString, descricao);
        QFETCH(bool, habilitado);
        QFETCH(QString, erro);
        e().ordem.versaoControleEstoque = versao;
        e().ordem.utiliza_rendimento = rendimento;
        e().setFormaEntrada(modo);
        if (!erro.isEmpty()) {
            // F1 is enabled first, so the refusal is seen to disable it.
            tela().SpeedButton10.habilitar(true);
            // This prompt is a message box answered with Ok, unlike the dialogs of the product
            // refusals.
            f->prompts().answer(erro, QMessageBox::Ok);
        }
        tela().Edit4.definirTexto(digitado);
        produtoLote().Edit4Exit();
        QCOMPARE(f->prompts().texts(), erro.isEmpty() ? QStringList() : QStringList({erro}));
        QCOMPARE(e().produto.id_parametro_lote, idLote);
        QCOMPARE(tela().Label16.texto, descricao);
        QCOMPARE(tela().SpeedButton10.habilitado, habilitado);
    }

    // A new product brings the list's lot back, and the lot recorded with it.
    void produtoNovoVoltaAoLoteDaLista()
    {
        // The typed lot L002 replaces the list's lot for now.
        tela().Edit4.definirTexto("L002");
        produtoLote().Edit4Exit();
        QCOMPARE(e().produto.id_parametro_lote, 2LL);
        // A new product restores L001 from the list.
        digitar("1001");
        QCOMPARE(tela().Edit4.texto, QString("L001"));
        QCOMPARE(tela().Label16.texto, QString("LOTE DESOSSA BOVINO"));
        QCOMPARE(e().produto.id_parametro_lote, 1LL);

        // The same product again keeps the lot typed since.
        tela().Edit4.definirTexto("L002");
        produtoLote().Edit4Exit();
        // Typing 1001 again is not a new product, so L002 stays.
        digitar("1001");
        QCOMPARE(tela().Edit4.texto, QString("L002"));
        QCOMPARE(e().produto.id_parametro_lote, 2LL);
    }

    // ------------------------------------------------------------ searches

    void pesquisaDeProduto()
    {
        // Yield on, rule off: the search offers family 1's materials, 1001, 1002, 1003 and 3003,
        // sorted by colunaDoGrid.
        aplicar({.versao = 1, .rendimento = 1, .exige = 0});
        QStringList oferecidos;
        // The callback records the offered codes and picks 1002 before the dialog is accepted.
        f->prompts().answerDialog("F_PesquisaGlobal5", QDialog::Accepted, [&](QDialog& dialog) {
            auto& d = static_cast<TF_PesquisaGlobal5&>(dialog);
            oferecidos = colunaDoGrid(d.DBGrid1, 0);
            escolherLinha(d.DBGrid1, 0, "1002");
        });
        // The pick goes into Edit3 and runs Edit3Exit, which gives 1002's description, its average
        // weight 8.0 and the F1 click.
        produtoLote().SpeedButton1Click();
        QCOMPARE(oferecidos, QStringList({"1001", "1002", "1003", "3003"}));
        QCOMPARE(tela().Edit3.texto, QString("1002"));
        QCOMPARE(tela().Label13.texto, QString("PALETA BOVINA"));
        QCOMPARE(e().produto.PesoMedioProduto, 8.0); // Edit3Exit ran
        QVERIFY(chamadas.contains("SpeedButton10Click"));

        chamadas.clear();
        // Cancelling the search leaves Edit3 as it was and triggers no handler.
        f->prompts().answerDialog("F_PesquisaGlobal5", QDialog::Rejected);
        produtoLote().SpeedButton1Click();
        QCOMPARE(tela().Edit3.texto, QString("1002"));
        QCOMPARE(chamadas, QStringList());
    }

    void pesquisaDeLote_data()
    {
        QTest::addColumn<int>("rendimento");
        QTest::addColumn<QStringList>("oferecidos");
        QTest::newRow("yield: the family's") << 1 << QStringList({"L001"});
        QTest::newRow("no yield") << 0 << QStringList({"L001", "L004"});
    }
    void pesquisaDeLote()
    {
        QFETCH(int, rendimento);
        QFETCH(QStringList, oferecidos);
        // L003: another user's; L004: family 3; L005: another species.
        f->exec("INSERT INTO zeran_pcp.parametro_lote (id_parametro_lote, codigo_empresa, "
                "numero_lote, descricao, familia_lote) VALUES (3, 1, 'L003', 'SUPERVISOR', 1), "
                "(4, 1, 'L004', 'TRASEIRO', 3), (5, 1, 'L005', 'SUÍNO', 1)");
        f->exec("INSERT INTO zeran_pcp.parametro_lote_usuario VALUES (3, 'SUPERVISOR'), "
                "(4, 'OPERADOR'), (5, 'OPERADOR')");
        f->exec("INSERT INTO zeran_pcp.parametro_lote_especie VALUES (3, 1), (4, 1), (5, 2)");
        e().ordem.utiliza_rendimento = rendimento;
        // The combo holds 1, the species that the inserted rows give to L003 and L004, not to
        // L005.
        tela().DBLookupComboBox1.valor = 1;
        QStringList vistos;
        // The last offered lot is picked: L001 with yield, L004 without. Its id, 1 or 4, shows
        // that Edit4Exit ran.
        const QString escolha = oferecidos.last();
        f->prompts().answerDialog("F_PesquisaGlobal5", QDialog::Accepted, [&](QDialog& dialog) {
            auto& d = static_cast<TF_PesquisaGlobal5&>(dialog);
            vistos = colunaDoGrid(d.DBGrid1, 0);
            escolherLinha(d.DBGrid1, 0, escolha);
        });
        produtoLote().SpeedButton12Click();
        QCOMPARE(vistos, oferecidos);
        QCOMPARE(tela().Edit4.texto, escolha);
        QCOMPARE(e().produto.id_parametro_lote, escolha == "L001" ? 1LL : 4LL); // Edit4Exit ran
    }

    // ------------------------------------------------------------ stock-control version 2

    void formaEntradaDoProduto_data()
    {
        QTest::addColumn<int>("ignoraLeitura");
        QTest::addColumn<int>("ignoraConferencia");
        QTest::addColumn<QString>("movimentacao");
        QTest::addColumn<bool>("prix");
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("leitor");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("automaticaHabilitada");
        QTest::addColumn<bool>("automaticaMarcada");
        // CheckBox1 before: visible, disabled, unchecked.
        QTest::newRow("label, then weighed") << 0 << 0 << "" << false << int(feLeitorBalanca)
                                             << true << "Aguardando Pesagem" << true << false;
        QTest::newRow("label only")
            << 0 << 1 << "" << false << int(feLeitor) << true << "" << false << true;
        QTest::newRow("label only, polled scale")
            << 0 << 1 << "" << true << int(feLeitor) << true << "" << false << false;
        QTest::newRow("no label") << 1 << 0 << "" << false << int(feBalanca) << false << "" << true
                                  << true;
        QTest::newRow("moved without label")
            << 0 << 0 << "S" << false << int(feBalanca) << false << "" << true << true;
        QTest::newRow("no label, polled scale")
            << 1 << 0 << "" << true << int(feBalanca) << false << "" << false << false;
    }
    void formaEntradaDoProduto()
    {
        QFETCH(int, ignoraLeitura);
        QFETCH(int, ignoraConferencia);
        QFETCH(QString, movimentacao);
        QFETCH(bool, prix);
        QFETCH(int, modo);
        QFETCH(bool, leitor);
        QFETCH(QString, mensagem);
        QFETCH(bool, automaticaHabilitada);
        QFETCH(bool, automaticaMarcada);
        // Item 10 of table 1 carries the flags that ajustarFormaEntradaProduto reads for the
        // product in Edit3.
        f->exec("INSERT INTO zeran_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, "
                "sequencial_produto, ignora_leitura_etiqueta, ignora_pesagem_conferencia) "
                "VALUES (10, 1, 1, :l, :c)",
                {{"l", ignoraLeitura}, {"c", ignoraConferencia}});
        e().produto.vFormaMovimentacao = movimentacao;
        e().balancas.parametroPeriferico.protocoloBalancaPrix = prix ? 1 : 0;
        // Manual mode beforehand, so every row's mode shows a change.
        e().setFormaEntrada(feManual);
        tela().CheckBox1.habilitar(false);
        tela().lblMensagem.definirTexto("ANTERIOR");
        tela().Edit3.definirTexto("1001");
        produtoLote().ajustarFormaEntradaProduto();
        QCOMPARE(e().formaEntrada(), modo);
        QCOMPARE(tela().B_ConfLeitor.visivel, leitor);
        QCOMPARE(tela().lblMensagem.texto, mensagem);
        QCOMPARE(tela().CheckBox1.habilitado, automaticaHabilitada);
        QCOMPARE(tela().CheckBox1.marcado, automaticaMarcada);
    }

    void produtoSobra()
    {
        // The check reads the stored flag on every call. Setting sobra on item 1 makes 1002 a
        // leftover, while 1003 stays false.
        tela().Edit3.definirTexto("1002");
        QVERIFY(!produtoLote().produtoSobra());
        f->exec("UPDATE zeran_pcp.item_tabela_pcp SET sobra = 1 WHERE id_item_tabela_pcp = 1");
        QVERIFY(produtoLote().produtoSobra());
        tela().Edit3.definirTexto("1003");
        QVERIFY(!produtoLote().produtoSobra());
    }

    // The product of another order of the table moves the station to that order: its rows,
    // the combo and the list's cursor, also when the list's copy lacks the order.
    void versao2MoveParaAOrdemDoProduto_data()
    {
        QTest::addColumn<bool>("copiaSemOrdem");
        QTest::newRow("in the list's copy") << false;
        QTest::newRow("missing from the list's copy") << true;
    }
    void versao2MoveParaAOrdemDoProduto()
    {
        QFETCH(bool, copiaSemOrdem);
        // Version 2 without rules. Order 1 must be the current one before 3003 is typed.
        aplicar({.versao = 2, .rendimento = 0, .exige = 0});
        QVERIFY(c->ordem.posicionar(1));
        if (copiaSemOrdem) {
            // Finds order 2 in the context's copy of the list. The test then removes it and moves
            // the list's cursor back, so the station must find the order without that copy.
            const int i = [&] {
                for (int k = 0; k < f->contexto.ordens.size(); ++k)
                    if (f->contexto.ordens[k].value("id_ordem_producao").toLongLong() == 2)
                        return k;
                return -1;
            }();
            QVERIFY(i >= 0);
            f->contexto.ordens.removeAt(i);
            QVERIFY(f->contexto.moverPara(1));
        }
        digitar("3003");
        QCOMPARE(f->prompts().texts(), QStringList());
        // The list, the order and the combo all move to order 2, and 3003's description is shown.
        QCOMPARE(f->nucleo.lista("id_ordem_producao").toLongLong(), 2LL);
        QCOMPARE(e().ordem.idOrdem(), 2LL);
        QCOMPARE(tela().cmbOrdemProducao.valor.toLongLong(), 2LL);
        QCOMPARE(tela().Label13.texto, QString("DIANTEIRO BOVINO"));
    }

    // An order that stopped since the station read it: refused, and nothing moves.
    void versao2OrdemParada()
    {
        aplicar({.versao = 2, .rendimento = 0, .exige = 0});
        QVERIFY(c->ordem.posicionar(1));
        // Ending the table's hours marks its orders as stopped after the station read them.
        f->exec("UPDATE zeran_pcp.historico_horas_tabela_pcp SET data_fim = now() "
                "WHERE id_tabela_pcp = 1");
        // The description is set beforehand, so it can be seen to stay.
        tela().Label13.definirTexto("DIANTEIRO BOVINO DESOSSA");
        f->prompts().answerDialog("", QDialog::Accepted);
        digitar("3003");
        QCOMPARE(f->prompts().texts(),
                 QStringList({"Operação não permitida! Esta Ordem de Produção não foi iniciada "
                              "pelo Controle da Produção. "}));
        QVERIFY(e().v_erro);
        // The refusal keeps the station on order 1 and keeps the earlier description.
        QCOMPARE(f->nucleo.lista("id_ordem_producao").toLongLong(), 1LL);
        QCOMPARE(e().ordem.idOrdem(), 1LL);
        QCOMPARE(tela().Label13.texto, QString("DIANTEIRO BOVINO DESOSSA"));
    }

    // Version 2 with a table whose orders name no raw material: refused, unless a keyboard
    // reader's label is on its way (the product then goes on without a description).
    void versao2SemMateriaPrima_data()
    {
        QTest::addColumn<bool>("erroUSB");
        QTest::newRow("typed") << false;
        QTest::newRow("keyboard reader") << true;
    }
    void versao2SemMateriaPrima()
    {
        QFETCH(bool, erroUSB);
        // With no product on the table's orders, version 2 finds no raw material for 1001.
        f->exec("UPDATE zeran_pcp.ordem_producao SET sequencial_produto = NULL "
                "WHERE id_tabela_pcp = 1");
        aplicar({.versao = 2, .rendimento = 0, .exige = 0});
        // erroUSB marks a keyboard reader's label in progress. No prompt appears then, and the
        // description becomes "-".
        e().leitura.erroUSB = erroUSB;
        tela().SpeedButton10.habilitar(true);
        if (!erroUSB)
            f->prompts().answerDialog("", QDialog::Accepted);
        digitar("1001");
        QCOMPARE(f->prompts().texts(),
                 erroUSB ? QStringList()
                         : QStringList({"Este Produto não está cadastrado como Matéria-Prima "
                                        "na OP 1! Verifique!"}));
        QCOMPARE(e().v_erro, !erroUSB);
        // F1 ends disabled in both cases.
        QVERIFY(!tela().SpeedButton10.habilitado);
        if (erroUSB)
            QCOMPARE(tela().Label13.texto, QString("-"));
    }
};

// QTEST_MAIN builds the application and runs every private slot, with its _data rows, between init
// and cleanup.
QTEST_MAIN(TestProdutoLote)
#include "tst_produtolote.moc"
