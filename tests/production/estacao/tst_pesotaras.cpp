// Tares at the weighing station: the trolley and hook fields, the hook (F8 and its box), F9, the
// balancim and the industrial recipient with its rods, and what the weight panel shows after each
// (the tare kept as a number, the net).
//
// Demo plant: order 1 on line 1 takes product 1001; 2001 is an industrialised raw material of
// line 2. The tests set the tares they need themselves.

#include "host/ui/mensagens.h"
#include "production/estacao/pesotaras.h"
#include "tests/production/estacao/estacaofixture.h"

#include <QLabel>
#include <QTest>

using namespace zeran;
using zeran::test::EstacaoFixture;

namespace {

// Information text the f8 rows and f8ComBalancim expect when F8 comes from the button and the
// product has its own hook tare; it wins even when a fixed tare is also set.
const QString kGanchoProduto = QStringLiteral(
    "A tara da Gancheira foi fixada nos parâmetros com o valor atual de acordo com o produto "
    "informado!");
// Expected when F8 comes from the button, the product has no hook tare and the fixed tare is on;
// the hook then takes the fixed 1.7.
const QString kGanchoFixo =
    QStringLiteral("A tara da Gancheira foi fixada nos parâmetros com o valor atual!");
// Expected only from an F9 press by button with the fixed trolley tare on and the recipient panel
// hidden.
const QString kCarretilhaFixa =
    QStringLiteral("A tara da Carretilha foi fixada nos parâmetros com o valor atual!");
// The '\r' in the text is turned into '\n' by esperarLinha before comparing; every
// gancheiraDuranteLeitura row expects this line in font 25.
const QString kLendoEtiquetas =
    QStringLiteral("Está iniciado a leitura de Etiquetas da Rastreabilidade!\rTermine esse "
                   "processo para poder alterar a gancheira!");

} // namespace

// Every slot gets a fresh fixture and PesoTaras from init; cleanup resets them in reverse order,
// so taras never outlives the fixture whose nucleo it was built from.
class TestPesoTaras : public QObject
{
    Q_OBJECT

    std::optional<EstacaoFixture> f;
    // Optional so init can build it only after the fixture reports ok, and cleanup can drop it per
    // test.
    std::optional<PesoTaras> taras;
    // Counted through the fixture's fecharPesagemExibida hook set in init; f8 and f9 expect
    // exactly one per call.
    int fechamentos = 0; // "weighing closed" runs (F8, F9)

    Estado& e() { return f->estado; }
    // Tela lives inside Estado, so a copy of it, as in gancheiraDuranteLeitura, snapshots every
    // widget at once.
    Tela& tela() { return f->estado.tela; }

    // The line message the next step shows, with its font.
    void esperarLinha(const QString& texto, int fonte)
    {
        // Set up before the step that shows the dialog; the lambda checks the label and font, and
        // the dialog is then answered as accepted.
        f->prompts().answerDialog("F_Mensagem", QDialog::Accepted, [texto, fonte](QDialog& d) {
            // The "F_Mensagem" name the answer is keyed on is what makes this cast to TF_Mensagem
            // hold.
            auto& m = static_cast<TF_Mensagem&>(d);
            // The label shows each carriage return as a line break.
            QCOMPARE(m.lblPnlMsg->text(), QString(texto).replace(u'\r', u'\n'));
            // Fonts differ by source: 20 for refused trolley or hook fields, 18 for the balancim,
            // 25 for a hook change during label reading.
            QCOMPARE(m.lblPnlMsg->font().pointSize(), fonte);
        });
    }
    // Answers the box with this text with Ok; the tests then check the whole list through
    // prompts().texts().
    void esperarInformacao(const QString& texto) { f->prompts().answer(texto, QMessageBox::Ok); }

    // Both product tares are written in one update; init calls it with zeros so 1001 starts with
    // no hook or balancim tare.
    void tarasProduto(const QString& codigo, double gancheira, double balancim)
    {
        f->exec("UPDATE zeran_ven.produto SET tara_gancheira = :g, tara_balancim = :b "
                "WHERE codigo_produto = :c",
                {{"g", gancheira}, {"b", balancim}, {"c", codigo}});
    }
    void taraFixa(double carretilha, double gancheira)
    {
        // Only empresa 1's parameters are touched, and init turns tara_fixa_desossa back off for
        // each test.
        f->exec("UPDATE zeran_pcp.parametros SET tara_fixa_desossa = 1, tara_carretilha = :c, "
                "tara_gancheira = :g WHERE codigo_empresa = 1",
                {{"c", carretilha}, {"g", gancheira}});
        // The reload reaches the screen: f8 asserts edtTaraGancheira reads 1.7 right after it,
        // then clears the field.
        taras->carregarTaraFixa();
    }

    // Two recipients; 2001 goes in them, with rods of 0.25 kg.
    void recipientes()
    {
        // Emptied first so the combo ends with exactly these two rows, as paineis counts them.
        f->exec("DELETE FROM zeran_pcp.recipiente_industrial");
        // The third column is the text the combo shows and the fourth the recipient's tare:
        // paineis expects 1.5 for 11 and taraRecipiente 2.0 for 12.
        f->exec("INSERT INTO zeran_pcp.recipiente_industrial VALUES "
                "(11, 'CX01', 'CAIXA PLÁSTICA', 1.5), (12, 'CX02', 'CAIXA METÁLICA', 2.0)");
        // With rods of 0.25, taraRecipiente's 4 rods give a rod tare of 1.0.
        f->exec("UPDATE zeran_ven.produto SET utiliza_recipiente_industrial = 1, tara_vara = 0.25 "
                "WHERE codigo_produto = '2001'");
    }

    // A weighing of 2001 on an order (1: line 1, 4: line 2), diasAtras days before the server's
    // today, at 100 - segundos seconds past midnight.
    void pesagem(int ordem, QVariant recipiente, double varas, int diasAtras, int segundos)
    {
        // numero is the order's next one. The timestamp falls 100 - segundos seconds after
        // midnight, so a larger segundos is earlier: 60 gives 40 s, 30 gives 70 s, 0 gives 100 s.
        f->exec("INSERT INTO zeran_pec.pesagem_desossa (numero, peso, id_ordem_producao, "
                "sequencial_produto, data_movimento, id_recipiente_industrial, qtde_vara) "
                "VALUES ((SELECT coalesce(max(numero), 0) + 1 FROM zeran_pec.pesagem_desossa "
                "          WHERE id_ordem_producao = :o), 10, :o, 6, "
                "        date_trunc('day', zeran.sysdate()) - make_interval(days => :d) "
                "          + make_interval(secs => 100 - :s), :r, :v)",
                {{"o", ordem}, {"d", diasAtras}, {"s", segundos}, {"r", recipiente}, {"v", varas}});
    }

    // The tare on display, as the number the stable weight subtracts and as Label19 shows it.
    void verificarTara(double tara)
    {
        // QCOMPARE on doubles is fuzzy, so sums such as 3.3 + 1.2 match 4.5.
        QCOMPARE(e().peso.taraExibida, tara);
        // Label19 shows the tare negated with three decimals, e.g. 3.3 as "-3.300".
        QCOMPARE(tela().Label19.texto, "-" + QString::number(tara, 'f', 3));
    }

private slots:
    void init()
    {
        // A new fixture for each test; if it is not ok, init stops before taras is built.
        f.emplace();
        if (!f->ok())
            return;
        taras.emplace(f->nucleo);
        fechamentos = 0;
        // Counts each closing of the displayed weighing so tests can check how many F8 and F9
        // caused.
        f->cliques.fecharPesagemExibida = [this] { ++fechamentos; };
        // Fixed tare off by default, so the fixed-tare notices only appear in tests that call
        // taraFixa.
        f->exec("UPDATE zeran_pcp.parametros SET tara_fixa_desossa = 0 WHERE codigo_empresa = 1");
        tarasProduto("1001", 0, 0);

        // As the opening leaves it, with a load of 25 kg on the scale.
        e().setFormaEntrada(feBalanca);
        tela().pnlRecipienteIndustrial.mostrar(false);
        // The 3.3 trolley tare is the base most expectations add to, as in 3.3 + tara.
        tela().NumEdit1.valor = 3.3;
        tela().edtTaraGancheira.valor = 0.0;
        tela().edtTaraGancheira.mostrar(false);
        tela().lblTaraGancho.mostrar(false);
        // One piece with the spin disabled matches the unchecked hook; f8 and cliqueGancheira
        // expect it back at 1 when the hook is unchecked.
        tela().SpinGancheira.valor = 1;
        tela().SpinGancheira.habilitar(false);
        tela().edtTaraBalancim.valor = 0.0;
        tela().edtTaraBalancim.mostrar(false);
        tela().edtVaras.valor = 0.0;
        // The 25 kg gross lets tests check the net, e.g. 25 - 4.8 = 20.2.
        e().peso.bruto = 25;
        tela().Label8.definirTexto("25.000");
        // Product 1001 is the one tarasProduto and the balancim tests give tares to.
        tela().Edit3.definirTexto("1001");
    }
    void cleanup()
    {
        taras.reset();
        f.reset();
    }

    // ------------------------------------------------------------ trolley and hook fields

    void saidaDosCampos_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        QTest::addColumn<double>("tara"); // on display afterwards, with the 25 kg gross

        // A refused tare: message in font 20, one sound, v_erro set, focus kept on the field and
        // Label19 left as it was.
        QTest::newRow("trolley negative")
            << "NumEdit1" << -0.1 << "Valor da tara carretilha não pode ser menor que zero!"
            << "NumEdit1" << 0.0;
        // An accepted trolley moves the focus to Edit3; with the hook at 0 the tare on display is
        // the trolley alone.
        QTest::newRow("trolley") << "NumEdit1" << 4.2 << QString() << "Edit3" << 4.2;
        QTest::newRow("trolley zero") << "NumEdit1" << 0.0 << QString() << "Edit3" << 0.0;
        QTest::newRow("hook negative")
            << "edtTaraGancheira" << -2.0 << "Valor da tara gancheira não pode ser menor que zero!"
            << "edtTaraGancheira" << 0.0;
        // Hook 1.5 on top of the 3.3 trolley gives 4.8 and a net of 20.200; the focus does not
        // move.
        QTest::newRow("hook") << "edtTaraGancheira" << 1.5 << QString() << "" << 4.8;
    }
    void saidaDosCampos()
    {
        QFETCH(QString, campo);
        QFETCH(double, valor);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        QFETCH(double, tara);
        // Both fields run through the same checks; campo picks which value is set and which exit
        // runs.
        const bool trolley = campo == u"NumEdit1";
        (trolley ? tela().NumEdit1 : tela().edtTaraGancheira).valor = valor;
        // A sentinel that shows whether the exit rewrote the tare label.
        tela().Label19.definirTexto("antes");
        if (!mensagem.isEmpty())
            esperarLinha(mensagem, 20);
        trolley ? taras->NumEdit1Exit() : taras->edtTaraGancheiraExit();

        QCOMPARE(e().v_erro, !mensagem.isEmpty());
        // Exactly one sound for a refusal, none when the value is taken.
        QCOMPARE(f->sounds().sounds(), mensagem.isEmpty() ? 0 : 1);
        QCOMPARE(tela().foco, foco);
        if (!mensagem.isEmpty()) {
            QCOMPARE(tela().Label19.texto, QString("antes")); // nothing taken from a refused tare
            return;
        }
        QCOMPARE(e().peso.taraExibida, tara);
        QCOMPARE(tela().Label19.texto, "-" + QString::number(tara, 'f', 3));
        // Label22 holds the net here, e.g. 25 - 4.2 = "20.800" for the trolley row.
        QCOMPARE(tela().Label22.texto, QString::number(25 - tara, 'f', 3));
        // Only the hook's exit is checked for the net in Edit2.
        if (!trolley)
            QCOMPARE(tela().Edit2.valor.toDouble(), 25 - tara);
    }

    // The species look-up disabled: the trolley keeps the focus where it was.
    void carretilhaSemEspecie()
    {
        // Contrast with the "trolley" row of saidaDosCampos, where the exit moves the focus to
        // Edit3.
        tela().DBLookupComboBox1.habilitar(false);
        taras->NumEdit1Exit();
        QCOMPARE(tela().foco, QString());
    }

    // A mode change runs setTaraRecipiente: without recipients the trolley, hook and balancim
    // stay the tare the stable weight subtracts.
    void modoMantemTara_data()
    {
        QTest::addColumn<double>("gancheira");
        QTest::newRow("trolley") << 0.0;
        QTest::newRow("trolley and hook") << 1.2;
    }
    void modoMantemTara()
    {
        QFETCH(double, gancheira);
        tela().edtTaraGancheira.valor = gancheira;
        // init hides the recipient panel, so the path without recipients is taken: 3.3 + 1.2 = 4.5
        // on display and the recipient total 0.
        taras->setTaraRecipiente();
        QCOMPARE(e().peso.taraExibida, 3.3 + gancheira);
        QCOMPARE(tela().Label19.texto, "-" + QString::number(3.3 + gancheira, 'f', 3));
        QCOMPARE(e().peso.vTaraTotalRecipiente, 0.0);
        QCOMPARE(tela().lblTaraTotalRecipiente.texto, QString("0.000"));
        // The trolley field itself is not rewritten by the mode change.
        QCOMPARE(tela().NumEdit1.valor.toDouble(), 3.3);
    }

    // ------------------------------------------------------------ the hook

    void f8_data()
    {
        // Whether the hook box is checked before F8.
        QTest::addColumn<bool>("marcado");
        // The product's hook tare; 0 means the product has none.
        QTest::addColumn<double>("taraProduto");
        QTest::addColumn<bool>("fixa");
        // True for the operator's press, false for the opening's call.
        QTest::addColumn<bool>("peloBotao");
        // The hook tare expected in edtTaraGancheira afterwards.
        QTest::addColumn<double>("tara");
        QTest::addColumn<QString>("aviso");

        // The product's 2.5 beats the fixed 1.7 that taraFixa also sets.
        QTest::newRow("product's tare") << false << 2.5 << true << true << 2.5 << kGanchoProduto;
        QTest::newRow("product's tare, opening") << false << 2.5 << false << false << 2.5 << "";
        // The fixed tare is taken only on a button press; the opening row below leaves the hook at
        // 0.
        QTest::newRow("fixed tare") << false << 0.0 << true << true << 1.7 << kGanchoFixo;
        QTest::newRow("fixed tare, opening") << false << 0.0 << true << false << 0.0 << "";
        QTest::newRow("none") << false << 0.0 << false << true << 0.0 << "";
        // F8 on a checked hook unchecks it and zeroes the tare whatever the product's tare is.
        QTest::newRow("checked, product's tare") << true << 2.5 << true << true << 0.0 << "";
        QTest::newRow("checked, none") << true << 0.0 << false << true << 0.0 << "";
    }
    void f8()
    {
        QFETCH(bool, marcado);
        QFETCH(double, taraProduto);
        QFETCH(bool, fixa);
        QFETCH(bool, peloBotao);
        QFETCH(double, tara);
        QFETCH(QString, aviso);
        // The 0.8 balancim tare stays out, because chkBalancim is left unchecked.
        tarasProduto("1001", taraProduto, 0.8);
        if (fixa) {
            taraFixa(3.3, 1.7);
            QCOMPARE(tela().edtTaraGancheira.valor.toDouble(), 1.7);
            tela().edtTaraGancheira.valor = 0.0;
        }
        // The product's trolley tare, which a click on the box itself would take.
        e().peso.vTaraCarretilha = 9.9;
        // A checked hook with 2.5 kg and 4 pieces, so unchecking it has something to clear.
        if (marcado) {
            tela().cbGancheira.marcado = true;
            tela().edtTaraGancheira.valor = 2.5;
            tela().edtTaraGancheira.mostrar(true);
            tela().SpinGancheira.habilitar(true);
            tela().SpinGancheira.valor = 4;
        }
        if (!aviso.isEmpty())
            esperarInformacao(aviso);
        taras->SpeedButton4Click(peloBotao);

        QCOMPARE(fechamentos, 1);
        QCOMPARE(f->prompts().texts(), aviso.isEmpty() ? QStringList() : QStringList{aviso});
        // F8 toggles the box whichever way it started.
        QCOMPARE(tela().cbGancheira.marcado, !marcado);
        QCOMPARE(tela().edtTaraGancheira.valor.toDouble(), tara);
        QCOMPARE(tela().edtTaraGancheira.visivel, !marcado);
        QCOMPARE(tela().lblTaraGancho.visivel, !marcado);
        QCOMPARE(tela().SpinGancheira.habilitado, !marcado);
        // The piece count is 1 either way: reset on unchecking, started at 1 on checking.
        QCOMPARE(tela().SpinGancheira.valor.toInt(), 1);
        // Checking moves the focus to the piece count; unchecking leaves it.
        QCOMPARE(tela().foco, marcado ? QString() : QString("SpinGancheira"));
        QVERIFY(!e().v_erro);
        // The unchecked balancim keeps its tare out.
        QCOMPARE(tela().edtTaraBalancim.valor.toDouble(), 0.0);
        // E.g. the product's tare row: 3.3 + 2.5 = 5.8, net 19.200.
        QCOMPARE(e().peso.taraExibida, 3.3 + tara);
        QCOMPARE(tela().Label22.texto, QString::number(25 - 3.3 - tara, 'f', 3));
        QCOMPARE(tela().Edit2.valor.toDouble(), 25 - 3.3 - tara);
    }

    // With the balancim checked F8 brings the product's balancim tare with the hook.
    void f8ComBalancim()
    {
        tarasProduto("1001", 2.0, 0.8);
        tela().chkBalancim.marcado = true;
        // A stale 0.5 that the product's 0.8 must replace, making the tare 3.3 + 2.0 + 0.8 = 6.1.
        tela().edtTaraBalancim.valor = 0.5;
        esperarInformacao(kGanchoProduto);
        taras->SpeedButton4Click(true);
        QCOMPARE(tela().edtTaraBalancim.valor.toDouble(), 0.8);
        QCOMPARE(e().peso.taraExibida, 3.3 + 2.0 + 0.8);
    }

    // The opening runs F8 twice: the hook ends unchecked, empty, one piece.
    void aberturaDuasVezes()
    {
        // The product has a 2.5 hook tare, but Edit3 is emptied, so the first call checks the hook
        // without taking it.
        tarasProduto("1001", 2.5, 0);
        tela().Edit3.definirTexto("");
        taras->SpeedButton4Click(false);
        QVERIFY(tela().cbGancheira.marcado);
        QCOMPARE(tela().edtTaraGancheira.valor.toDouble(), 0.0);
        // Three pieces that the second call must reset to 1.
        tela().SpinGancheira.valor = 3;
        taras->SpeedButton4Click(false);
        QVERIFY(!tela().cbGancheira.marcado);
        QCOMPARE(tela().edtTaraGancheira.valor.toDouble(), 0.0);
        QCOMPARE(tela().SpinGancheira.valor.toInt(), 1);
        QVERIFY(!tela().edtTaraGancheira.visivel);
        // Neither call from the opening shows a notice.
        QCOMPARE(f->prompts().texts(), QStringList());
        verificarTara(3.3);
    }

    // A click on the box: checked takes the product's trolley tare, unchecked 0.
    void cliqueGancheira_data()
    {
        QTest::addColumn<bool>("marcado");
        QTest::newRow("checked") << true;
        QTest::newRow("unchecked") << false;
    }
    void cliqueGancheira()
    {
        QFETCH(bool, marcado);
        e().peso.vTaraCarretilha = 1.1;
        // The unchecked row starts from 1.1 so that its zeroing is visible.
        tela().edtTaraGancheira.valor = marcado ? 0.0 : 1.1;
        // Five pieces are kept when the box is checked and reset to 1 when unchecked.
        tela().SpinGancheira.valor = 5;
        tela().cbGancheira.marcado = marcado;
        taras->cbGancheiraClick();
        const double tara = marcado ? 1.1 : 0.0;
        QCOMPARE(tela().edtTaraGancheira.valor.toDouble(), tara);
        QCOMPARE(tela().edtTaraGancheira.visivel, marcado);
        QCOMPARE(tela().lblTaraGancho.visivel, marcado);
        QCOMPARE(tela().SpinGancheira.habilitado, marcado);
        QCOMPARE(tela().SpinGancheira.valor.toInt(), marcado ? 5 : 1);
        QCOMPARE(e().peso.taraExibida, 3.3 + tara);
        QCOMPARE(tela().Label22.texto, "-" + QString::number(3.3 + tara, 'f', 3));
    }

    // A box set by code while its change is under way is not a click.
    void cliqueDuranteAlteracao()
    {
        e().peso.vTaraCarretilha = 1.1;
        // With this flag set the handler leaves the tare and the spin as they were.
        e().peso.alterandoGancheira = true;
        tela().cbGancheira.marcado = true;
        taras->cbGancheiraClick();
        QCOMPARE(tela().edtTaraGancheira.valor.toDouble(), 0.0);
        QVERIFY(!tela().SpinGancheira.habilitado);
    }

    // While the carcass labels are read the hook does not change, by the box or by F8.
    void gancheiraDuranteLeitura_data()
    {
        QTest::addColumn<bool>("antes");
        QTest::addColumn<bool>("pelaTecla");
        QTest::newRow("box checked") << false << false;
        QTest::newRow("box unchecked") << true << false;
        QTest::newRow("F8 on an unchecked hook") << false << true;
        QTest::newRow("F8 on a checked hook") << true << true;
    }
    void gancheiraDuranteLeitura()
    {
        QFETCH(bool, antes);
        QFETCH(bool, pelaTecla);
        tarasProduto("1001", 2.5, 0);
        e().peso.vTaraCarretilha = 1.1;
        // The flag that blocks every hook change in this test.
        e().modo.lendoEtiquetasQuarteio = true;
        tela().cbGancheira.marcado = antes;
        // 0.7 differs from the product's 2.5 and the trolley's 1.1, so any tare taken would show.
        tela().edtTaraGancheira.valor = antes ? 0.7 : 0.0;
        tela().edtTaraGancheira.mostrar(antes);
        tela().SpinGancheira.habilitar(antes);
        tela().SpinGancheira.valor = antes ? 3 : 1;
        e().peso.taraExibida = 3.3 + (antes ? 0.7 : 0.0);
        // A full copy of the screen to compare widget by widget after the attempt.
        const Tela antesDoClique = tela();
        // Compares one widget, given as a pointer to a Tela member, with its copy.
        const auto igual = [&](Exibicao Tela::*c) { return tela().*c == antesDoClique.*c; };
        esperarLinha(kLendoEtiquetas, 25);
        if (pelaTecla) {
            taras->SpeedButton4Click(true);
        } else {
            // The box flips before the handler, so the handler must put it back.
            tela().cbGancheira.marcado = !antes; // the operator's click
            taras->cbGancheiraClick();
        }
        QCOMPARE(tela().cbGancheira.marcado, antes);
        for (Exibicao Tela::*c : {&Tela::edtTaraGancheira, &Tela::lblTaraGancho,
                                  &Tela::SpinGancheira, &Tela::Label19, &Tela::Label22})
            QVERIFY(igual(c));
        QCOMPARE(e().peso.taraExibida, 3.3 + (antes ? 0.7 : 0.0));
        // The change flag is cleared even though the change was refused.
        QVERIFY(!e().peso.alterandoGancheira);
    }

    // ------------------------------------------------------------ F9

    void f9_data()
    {
        QTest::addColumn<bool>("recipiente");
        QTest::addColumn<bool>("fixa");
        QTest::addColumn<bool>("peloBotao");
        QTest::addColumn<QString>("foco");
        QTest::addColumn<QString>("aviso");
        // Without fixed trolley the focus goes to NumEdit1 for typing.
        QTest::newRow("free trolley") << false << false << true << "NumEdit1"
                                      << "";
        // Fixed trolley by button: a notice and the focus left where it was.
        QTest::newRow("fixed trolley") << false << true << true << "" << kCarretilhaFixa;
        // From the opening a fixed trolley shows no notice and still gets the focus.
        QTest::newRow("fixed trolley, opening") << false << true << false << "NumEdit1"
                                                << "";
        // With the recipient panel shown the focus goes to the recipient combo, with no notice,
        // even with a fixed trolley.
        QTest::newRow("recipients") << true << true << true << "cmbRecipienteIndustrial"
                                    << "";
    }
    void f9()
    {
        QFETCH(bool, recipiente);
        QFETCH(bool, fixa);
        QFETCH(bool, peloBotao);
        QFETCH(QString, foco);
        QFETCH(QString, aviso);
        // Fixed trolley of 3.0, hook 0.
        if (fixa)
            taraFixa(3.0, 0.0);
        tela().pnlRecipienteIndustrial.mostrar(recipiente);
        if (!aviso.isEmpty())
            esperarInformacao(aviso);
        taras->SpeedButton2Click(peloBotao);
        QCOMPARE(fechamentos, 1);
        QCOMPARE(tela().foco, foco);
        QCOMPARE(f->prompts().texts(), aviso.isEmpty() ? QStringList() : QStringList{aviso});
        if (!aviso.isEmpty())
            QCOMPARE(f->prompts().seen().first().kind, PromptKind::Information);
    }

    // ------------------------------------------------------------ balancim

    void balancim_data()
    {
        QTest::addColumn<QString>("produto");
        QTest::addColumn<double>("taraProduto");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("product's tare") << "1001" << 0.8 << "";
        // A blank code and "0" both count as no product: message in font 18, box unchecked, no
        // tare.
        QTest::newRow("no product") << " " << 0.8 << "É Necessário informar o produto!";
        QTest::newRow("product 0") << "0" << 0.8 << "É Necessário informar o produto!";
        // A product with a zero balancim tare is refused as well.
        QTest::newRow("no balancim tare")
            << "1001" << 0.0 << "Produto não possui tara balancim cadastrada!";
    }
    void balancim()
    {
        QFETCH(QString, produto);
        QFETCH(double, taraProduto);
        QFETCH(QString, mensagem);
        tela().Edit3.definirTexto(produto);
        // Stands for the product's balancim tare, which the click puts in edtTaraBalancim.
        e().peso.vTaraBalancim = taraProduto;
        tela().chkBalancim.marcado = true;
        if (!mensagem.isEmpty())
            esperarLinha(mensagem, 18);
        taras->chkBalancimClick();
        // A refused click leaves the tare at 0, so the display stays at the trolley's 3.3.
        const double tara = mensagem.isEmpty() ? taraProduto : 0.0;
        QCOMPARE(tela().chkBalancim.marcado, mensagem.isEmpty());
        QCOMPARE(tela().edtTaraBalancim.visivel, mensagem.isEmpty());
        QCOMPARE(tela().edtTaraBalancim.valor.toDouble(), tara);
        QCOMPARE(e().peso.taraExibida, 3.3 + tara);
        QCOMPARE(tela().Label22.texto, "-" + QString::number(3.3 + tara, 'f', 3));

        // Unchecked: the tare goes.
        tela().chkBalancim.marcado = false;
        taras->chkBalancimClick();
        QCOMPARE(tela().edtTaraBalancim.valor.toDouble(), 0.0);
        QVERIFY(!tela().edtTaraBalancim.visivel);
        verificarTara(3.3);
    }

    // ------------------------------------------------------------ industrial recipient

    void paineis_data()
    {
        QTest::addColumn<QString>("produto");
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("recipiente");
        // The recipient panel is expected only for 2001 in scale or manual entry; reader modes
        // keep the hook panel.
        QTest::newRow("recipient product, scale") << "2001" << int(feBalanca) << true;
        // Spaces around the code still find the product.
        QTest::newRow("recipient product, manual") << " 2001 " << int(feManual) << true;
        QTest::newRow("recipient product, reader") << "2001" << int(feLeitor) << false;
        QTest::newRow("recipient product, reader and scale")
            << "2001" << int(feLeitorBalanca) << false;
        QTest::newRow("hook product") << "1001" << int(feBalanca) << false;
        // With no product, vtaraVara is 0 and the hook panel stays.
        QTest::newRow("no product") << "" << int(feBalanca) << false;
    }
    void paineis()
    {
        QFETCH(QString, produto);
        QFETCH(int, modo);
        QFETCH(bool, recipiente);
        recipientes();
        e().setFormaEntrada(modo);
        // A sentinel that must become 0.25 from the product or 0 without recipients.
        e().peso.vtaraVara = 7;
        tela().Edit3.definirTexto(produto);
        // A hook tare the recipients must clear.
        tela().edtTaraGancheira.valor = 1.0;
        taras->habilitaPaineisTara();

        QCOMPARE(tela().pnlRecipienteIndustrial.visivel, recipiente);
        QCOMPARE(tela().pnlTaraGancheira.visivel, !recipiente);
        QCOMPARE(e().peso.vtaraVara, recipiente ? 0.25 : 0.0);
        if (!recipiente)
            return;
        QCOMPARE(e().consultas.Q_RecipienteIndustrial.size(), 2);
        QCOMPARE(tela().cmbRecipienteIndustrial.itens,
                 (QList<ItemLista>{{11LL, "CAIXA PLÁSTICA"}, {12LL, "CAIXA METÁLICA"}}));
        // The first recipient, 11, is selected when the list is filled.
        QCOMPARE(tela().cmbRecipienteIndustrial.valor.toLongLong(), 11LL);
        // The recipients replace the trolley and the hook.
        QCOMPARE(tela().NumEdit1.valor.toDouble(), 0.0);
        QCOMPARE(tela().edtTaraGancheira.valor.toDouble(), 0.0);
        // Recipient 11 with no rods and the trolley and hook zeroed gives 1.5.
        verificarTara(1.5);
    }

    // Rods × rod tare + the recipient, as the rods are counted and the recipient chosen.
    void taraRecipiente()
    {
        recipientes();
        tela().Edit3.definirTexto("2001");
        taras->habilitaPaineisTara();
        verificarTara(1.5);

        // 4 rods × 0.25 = 1.0, plus recipient 11's 1.5 = 2.5.
        tela().edtVaras.valor = 4;
        taras->edtVarasExit();
        QCOMPARE(e().peso.vTaraTotalVara, 1.0);
        QCOMPARE(e().peso.vTaraTotalRecipiente, 2.5);
        // lblTaraCarrinho shows the recipient's tare alone, without the rods.
        QCOMPARE(tela().lblTaraCarrinho.texto, QString("1.500"));
        QCOMPARE(tela().lblTaraVara.texto, QString("1.000"));
        QCOMPARE(tela().lblTaraTotalRecipiente.texto, QString("2.500"));
        verificarTara(2.5);

        // Recipient 12: 2.0 + the 1.0 of rods = 3.0.
        tela().cmbRecipienteIndustrial.valor = 12LL;
        taras->cmbRecipienteIndustrialCloseUp();
        QCOMPARE(tela().lblTaraCarrinho.texto, QString("2.000"));
        verificarTara(3.0);
        // taraTotal agrees with the tare on display.
        QCOMPARE(taras->taraTotal(), 3.0);

        // A product without recipients: the totals go, the trolley is back in charge.
        tela().Edit3.definirTexto("1001");
        taras->habilitaPaineisTara();
        // The recipients zeroed the trolley, so the test puts the 3.3 back before the mode change.
        tela().NumEdit1.valor = 3.3;
        taras->setTaraRecipiente();
        QCOMPARE(tela().edtVaras.valor.toDouble(), 0.0);
        QCOMPARE(e().peso.vTaraTotalRecipiente, 0.0);
        QCOMPARE(tela().lblTaraTotalRecipiente.texto, QString("0.000"));
        verificarTara(3.3);
    }

    // The recipient and rods of the product's newest weighing today on the station's line.
    void ultimoRecipiente_data()
    {
        QTest::addColumn<QString>("pesagens");
        QTest::addColumn<qlonglong>("recipiente");
        QTest::addColumn<double>("varas");
        // No weighing: the first recipient, 11, and no rods.
        QTest::newRow("none") << "" << 11LL << 0.0;
        // Today's weighing with 12 and 6 rods: 6 × 0.25 + 2.0 = 3.5.
        QTest::newRow("today's") << "today" << 12LL << 6.0;
        // A weighing from the day before is not used.
        QTest::newRow("yesterday's only") << "yesterday" << 11LL << 0.0;
        // "today without" is at 70 s and "today" at 40 s, so the newest has no recipient and the
        // defaults stay.
        QTest::newRow("newest has none") << "today,today without" << 11LL << 0.0;
        QTest::newRow("another line's newer") << "today,other line" << 12LL << 6.0;
    }
    void ultimoRecipiente()
    {
        QFETCH(QString, pesagens);
        QFETCH(qlonglong, recipiente);
        QFETCH(double, varas);
        recipientes();
        // SkipEmptyParts makes the "none" row an empty list.
        const QStringList lista = pesagens.split(',', Qt::SkipEmptyParts);
        if (lista.contains("yesterday"))
            pesagem(1, 12, 5, 1, 0);
        if (lista.contains("today"))
            pesagem(1, 12, 6, 0, 60);
        // An invalid QVariant binds NULL for the recipient.
        if (lista.contains("today without"))
            pesagem(1, QVariant(), 0, 0, 30);
        if (lista.contains("other line"))
            pesagem(4, 11, 9, 0, 0);
        tela().Edit3.definirTexto("2001");
        // Shows the panel and fills the combo, which the load below needs.
        taras->habilitaPaineisTara();
        taras->carregarUltimoRecipiente();
        QCOMPARE(tela().cmbRecipienteIndustrial.valor.toLongLong(), recipiente);
        QCOMPARE(tela().edtVaras.valor.toDouble(), varas);
        taras->setTaraRecipiente();
        // E.g. the "none" row: 0 × 0.25 + 1.5 = 1.5.
        verificarTara(varas * 0.25 + (recipiente == 11 ? 1.5 : 2.0));
    }

    // Without the recipient panel nothing is read and nothing moves.
    void ultimoRecipienteSemPainel()
    {
        // init hid the panel, so these 3 rods must survive.
        tela().edtVaras.valor = 3;
        taras->carregarUltimoRecipiente();
        QCOMPARE(tela().edtVaras.valor.toDouble(), 3.0);
        // An invalid value shows the combo was never set.
        QVERIFY(!tela().cmbRecipienteIndustrial.valor.isValid());
    }
};

QTEST_MAIN(TestPesoTaras)
#include "tst_pesotaras.moc"
