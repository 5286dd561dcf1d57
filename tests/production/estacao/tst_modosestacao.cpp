// The station's modes, opening and closing the weighing, the order change, the key table and the
// command buttons, on a whole station opened over the demo order 1 of line 1 (ESTACAO01: one
// networked scale, a keyboard-wedge reader).

#include "host/core/errors.h"
#include "host/core/sqlquery.h"
#include "production/estacao/estacaopesagem.h"
#include "tests/production/estacao/estacaofixture.h"
#include "tools/scalesim/scalesim.h"

#include <QDir>
#include <QMap>
#include <QMessageBox>
#include <QSerialPort>
#include <QTest>

using namespace zeran;
using zeran::sim::ScaleSimulator;
using zeran::test::EstacaoFixture;
using zeran::test::OpcoesEstacao;

namespace {

const QString kNaoDisponivel = QStringLiteral("ainda não está disponível");

// The factors of a mode change.
struct Fatores
{
    int modo = feBalanca;
    QString leitor = QStringLiteral("L"); // TipoLeitor
    bool arquivo = false;                 // arquivo_balanca_desossa set
    int direitos = 1; // 0 none; 1 both manual rights and the reader's; 2 manual without reader
    int versao = 1;
    bool prix = false;
    bool taraFixa = false;
};

// What a mode change must leave. -1: not this factor's business.
struct Esperado
{
    bool painel9, etiqueta, enderecamento, qtdManual, chkManual;
    bool f1Habilitado;
    int f1Aberto; // F1's caption "F1-E&ncerrar"
    bool confirma, taraEditavel;
    int bLigaVisivel;
    bool leitorAberto, edit6;
};

QMap<QString, Exibicao> componentes(Tela t)
{
    QMap<QString, Exibicao> m;
    t.paraCada([&](const QString& nome, const Exibicao& x) { m.insert(nome, x); });
    return m;
}

} // namespace

Q_DECLARE_METATYPE(Fatores)
Q_DECLARE_METATYPE(Esperado)

class TestModosEstacao : public QObject
{
    Q_OBJECT

    std::optional<EstacaoFixture> f;
    std::unique_ptr<EstacaoPesagem> s;
    QStringList chamadas; // handlers run through the table, in order
    qlonglong estacao = 0;

    Estado& e() { return s->estado; }
    Tela& tela() { return s->estado.tela; }

    void fatores(const Fatores& x, const QString& pty = {})
    {
        f->exec("UPDATE zeran_rh.funcionario SET permite_pesagem_desossa_manual = :a,"
                " pesagem_desossa_manual = :a, pesagem_desossa_leitor = :l"
                " WHERE username = 'OPERADOR'",
                {{"a", x.direitos == 0 ? 0 : 1}, {"l", x.direitos == 1 ? 1 : 0}});
        f->exec("UPDATE zeran.config_zeran SET versao_controle_estoque = :v,"
                " arquivo_balanca_desossa = :a",
                {{"v", x.versao},
                 {"a", x.arquivo ? QVariant(QDir::temp().filePath("zeran-nao-existe.txt"))
                                 : QVariant(QMetaType(QMetaType::QString))}});
        f->exec("UPDATE zeran_pcp.parametro_balanca SET tipo_leitor = :t, porta_leitor = :p"
                " WHERE id_parametro_balanca = :E",
                {{"t", x.leitor},
                 {"p", pty.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(pty)},
                 {"E", estacao}});
        f->exec("UPDATE zeran_pcp.parametro_balanca_item SET protocolo_captura_peso = :p"
                " WHERE id_parametro_balanca = :E",
                {{"p", x.prix ? 1 : 0}, {"E", estacao}});
        f->exec("UPDATE zeran_pcp.parametros SET tara_fixa_desossa = :t WHERE codigo_empresa = 1",
                {{"t", x.taraFixa ? 1 : 0}});
    }

    // Opens the station as the list would for order 1 now; the table's entries record their
    // runs around the station's own handlers.
    void abrir()
    {
        f->recarregarContexto(OpcoesEstacao{}.origem);
        s = std::make_unique<EstacaoPesagem>(f->contexto);
        s->abertura.FormCreate();
        QVERIFY(s->abertura.FormShow());
        chamadas.clear();
        registrar(s->cliques.B_ConfirmaClick, "B_ConfirmaClick", false);
        registrar(s->cliques.CheckBox2Click, "CheckBox2Click", true);
        registrar(s->cliques.cbGancheiraClick, "cbGancheiraClick", true);
        registrar(s->cliques.cxRadioGroup1Click, "cxRadioGroup1Click", true);
    }

    void registrar(Cliques::Acao& entrada, const QString& nome, bool seguir)
    {
        Cliques::Acao proprio = seguir ? entrada : Cliques::Acao();
        entrada = [this, nome, proprio] {
            chamadas << nome;
            Cliques::chamar(proprio);
        };
    }

    void mudarModo(int modo)
    {
        e().setFormaEntrada(modo);
        s->modos.cxRadioGroup1Click();
    }

    // The weighing open in scale mode.
    void abrirPesagem()
    {
        mudarModo(feBalanca);
        tela().SpeedButton10.habilitar(true);
        s->modos.SpeedButton10Click();
        QVERIFY(e().modo.Pesando);
        QCOMPARE(tela().SpeedButton10.texto, QString("F1-E&ncerrar"));
    }

    bool tecla(int key, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& foco = "Edit3")
    {
        return s->modos.FormKeyDown(key, m, foco);
    }

private slots:
    void init()
    {
        OpcoesEstacao opcoes;
        opcoes.biblioteca.searchDialogs = true;
        f.emplace(opcoes);
        QVERIFY(f->ok());
        estacao = f->scalar("SELECT id_parametro_balanca FROM zeran_pcp.parametro_balanca"
                            " WHERE codigo_empresa = 1 AND estacao = 'ESTACAO01'")
                      .toLongLong();
        QVERIFY(estacao > 0);
    }
    void cleanup()
    {
        s.reset();
        f.reset();
    }

    // Each factor against the others, pairwise: the panels, F1, B_Confirma, the tare fields and
    // the reader's port each mode leaves.
    void mudancaDeModo_data()
    {
        QTest::addColumn<Fatores>("x");
        QTest::addColumn<Esperado>("r");
        // clang-format off
        //                                                  painel9 etiq  ender  qtd    chk    f1hab  f1ab confirma tara  bLiga leitor edit6
        QTest::newRow("scale, serial reader") << Fatores{feBalanca, "S", false, 0, 1, false, false}
            << Esperado{true, false, true, false, false, true, 0, false, true, 0, false, false};
        QTest::newRow("scale, file, v2, prix, fixed") << Fatores{feBalanca, "L", true, 1, 2, true, true}
            << Esperado{true, false, true, false, false, true, 0, true, false, 1, false, false};
        QTest::newRow("manual, serial, file, fixed") << Fatores{feManual, "S", true, 1, 1, false, true}
            << Esperado{false, false, true, true, false, false, 0, true, false, -1, false, false};
        QTest::newRow("manual, v2, prix") << Fatores{feManual, "L", false, 2, 2, true, false}
            << Esperado{false, false, true, true, false, false, 0, true, false, -1, false, false};
        QTest::newRow("reader, serial, v2") << Fatores{feLeitor, "S", false, 1, 2, false, false}
            << Esperado{false, true, false, false, false, false, -1, false, false, -1, true, false};
        QTest::newRow("reader, wedge, file, prix, fixed") << Fatores{feLeitor, "L", true, 0, 1, true, true}
            << Esperado{false, true, false, false, false, false, -1, true, false, -1, false, true};
        QTest::newRow("reader+scale, serial, file, prix") << Fatores{feLeitorBalanca, "S", true, 1, 1, true, false}
            << Esperado{true, true, false, false, true, false, 1, true, true, 1, true, false};
        QTest::newRow("reader+scale, wedge, v2, fixed") << Fatores{feLeitorBalanca, "L", false, 2, 2, false, true}
            << Esperado{true, true, false, false, false, false, 1, false, false, 0, false, true};
        QTest::newRow("reader+scale, v1 without the reader right") << Fatores{feLeitorBalanca, "L", false, 2, 1, false, false}
            << Esperado{true, true, false, false, false, false, 1, false, true, 0, false, true};
        // clang-format on
    }
    void mudancaDeModo()
    {
        QFETCH(Fatores, x);
        QFETCH(Esperado, r);
        ScaleSimulator sim;
        sim.setRate(0);
        QString pty;
        if (x.leitor == u"S") {
            pty = sim.openPty();
            if (pty.isEmpty())
                QSKIP("no pseudo-terminal here");
        }
        fatores(x, pty);
        abrir();
        // Start from another mode, with the manual check box checked, so each row shows what
        // its own mode sets.
        mudarModo(x.modo == feBalanca ? feLeitor : feBalanca);
        tela().ChkPesagemManual.marcado = x.direitos != 0; // hidden without the rights
        chamadas.clear();

        mudarModo(x.modo);
        QVERIFY(f->prompts().seen().isEmpty());
        const Tela& t = tela();
        QCOMPARE(t.Panel9.visivel, r.painel9);
        QCOMPARE(t.Panel_Etiqueta.visivel, r.etiqueta);
        QCOMPARE(t.Panel_Enderecamento.visivel, r.enderecamento);
        QCOMPARE(t.pnlQtdManual.visivel, r.qtdManual);
        if (x.direitos != 0)
            QCOMPARE(t.ChkPesagemManual.visivel, r.chkManual);
        QCOMPARE(t.SpeedButton10.habilitado, r.f1Habilitado);
        if (r.f1Aberto >= 0) {
            QCOMPARE(t.SpeedButton10.texto, QString(r.f1Aberto ? "F1-E&ncerrar" : "F1-&Abrir"));
            QCOMPARE(t.SpeedButton10.corFonte,
                     r.f1Aberto ? QColor(Qt::red) : QColor(Qt::darkGreen));
        }
        QCOMPARE(e().modo.Pesando, false);
        QCOMPARE(e().modo.Nova_Pesagem, true);
        QCOMPARE(e().modo.verifica_forma_entrada, x.modo != feManual);
        // Manual mode enables the confirmation through F1's closing branch; the others only
        // for a checked manual weighing or a polled scale.
        if (x.modo != feManual && !(x.modo == feLeitorBalanca && r.chkManual))
            QCOMPARE(t.B_Confirma.habilitado, r.confirma);
        // Reader mode leaves them to the disabled tare panel.
        if (x.modo != feLeitor) {
            QCOMPARE(t.NumEdit1.habilitado, r.taraEditavel);
            QCOMPARE(t.edtTaraGancheira.habilitado, r.taraEditavel);
        }
        QCOMPARE(t.Panel3.habilitado, x.modo == feBalanca || x.modo == feLeitorBalanca);
        if (r.bLigaVisivel >= 0)
            QCOMPARE(t.b_Liga.visivel, bool(r.bLigaVisivel));
        QCOMPARE(t.b_Liga.marcado, false);
        QCOMPARE(t.cmbBalanca.visivel, x.modo == feBalanca || x.modo == feLeitorBalanca);
        QCOMPARE(bool(s->dispositivos.ComPortLeitor) && s->dispositivos.ComPortLeitor->isOpen(),
                 r.leitorAberto);
        QCOMPARE(t.Edit6.habilitado, r.edit6);
        if (r.edit6) {
            // A keyboard-wedge reader in a reader mode: Edit6 takes the codes.
            QCOMPARE(t.CheckBox2.marcado, true);
            QCOMPARE(t.CheckBox2.visivel, false);
            QCOMPARE(t.foco, QString("Edit6"));
            QVERIFY(chamadas.contains("CheckBox2Click"));
        }
        if (x.modo == feManual)
            QCOMPARE(t.foco, QString("Edit2"));
    }

    // A device the mode needs and the parameters lack: the error names the terminal, and the
    // mode stays selected with every panel and device as it was.
    void configuracaoIncompleta_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("item");   // the scale item's set-up
        QTest::addColumn<QString>("leitor"); // TipoLeitor
        QTest::addColumn<QString>("erro");
        QTest::newRow("serial scale without a port")
            << int(feBalanca) << "comunicacao = 'S', porta = NULL"
            << "L"
            << ". É necessário configurar a porta da Balança em Parâmetros de Produção!!";
        QTest::newRow("networked scale without an address")
            << int(feLeitorBalanca) << "ip = ''"
            << "L"
            << ". É necessário configurar o IP da Balança em Parâmetros de Produção!!";
        QTest::newRow("serial reader without a port")
            << int(feLeitor) << "comunicacao = 'I'"
            << "S"
            << ". É necessário configurar a porta do Leitor em Parâmetros de Produção!!";
    }
    void configuracaoIncompleta()
    {
        QFETCH(int, modo);
        QFETCH(QString, item);
        QFETCH(QString, leitor);
        QFETCH(QString, erro);
        abrir();
        mudarModo(modo == feLeitor ? feBalanca : feManual);
        f->exec("UPDATE zeran_pcp.parametro_balanca SET porta = NULL, porta_leitor = NULL,"
                " tipo_leitor = :T WHERE id_parametro_balanca = :E",
                {{"T", leitor}, {"E", estacao}});
        f->exec("UPDATE zeran_pcp.parametro_balanca_item SET " + item +
                    " WHERE id_parametro_balanca = :E",
                {{"E", estacao}});
        s->dispositivos.carregarParametrizacao();
        const auto antes = componentes(tela());
        const Estado anterior = e();
        f->prompts().answer("Terminal: ESTACAO01" + erro, QMessageBox::Ok);

        mudarModo(modo);
        QCOMPARE(f->prompts().texts(), QStringList({"Terminal: ESTACAO01" + erro}));
        QCOMPARE(e().formaEntrada(), modo);
        auto depois = componentes(tela());
        depois["cxRadioGroup1"] = antes["cxRadioGroup1"];
        for (auto it = antes.cbegin(); it != antes.cend(); ++it)
            QVERIFY2(depois[it.key()] == it.value(), qPrintable(it.key()));
        QCOMPARE(e().modo.Nova_Pesagem, anterior.modo.Nova_Pesagem);
        QCOMPARE(e().modo.verifica_forma_entrada, anterior.modo.verifica_forma_entrada);
        QVERIFY(chamadas.isEmpty());
    }

    // An order whose raw material moves in form "L" brings its product into Edit3 and shows btnOp
    // in every mode but the reader's.
    void ordemComMovimentacaoL_data()
    {
        QTest::addColumn<QString>("padrao"); // the line's default entry form
        QTest::addColumn<bool>("produto");
        QTest::newRow("scale") << "B" << true;
        QTest::newRow("reader and scale") << "A" << true;
        QTest::newRow("reader") << "L" << false;
    }
    void ordemComMovimentacaoL()
    {
        QFETCH(QString, padrao);
        QFETCH(bool, produto);
        f->exec("UPDATE zeran_ven.produto SET forma_movimentacao = 'L' WHERE sequencial_produto ="
                " (SELECT sequencial_produto FROM zeran_pcp.ordem_producao"
                "   WHERE id_ordem_producao = 1)");
        f->exec("UPDATE zeran_pcp.linha_producao SET forma_entrada_padrao = :P"
                " WHERE id_linha_producao = 1",
                {{"P", padrao}});
        const QString codigo = f->scalar("SELECT P.codigo_produto FROM zeran_ven.produto P"
                                         " JOIN zeran_pcp.ordem_producao O"
                                         "   ON O.sequencial_produto = P.sequencial_produto"
                                         " WHERE O.id_ordem_producao = 1")
                                   .toString();
        abrir();
        QVERIFY(f->prompts().seen().isEmpty());
        QCOMPARE(tela().Edit3.texto, produto ? codigo : QString());
        QCOMPARE(tela().btnOp.visivel, produto);
        QCOMPARE(tela().CheckBox2.esquerda, produto ? 281 : -1);
    }

    // Stock-control version 2: a product that brings another mode runs the mode change once;
    // the same mode again runs nothing; the opening runs it once.
    void produtoMudaModo()
    {
        fatores({.modo = feBalanca, .versao = 2});
        f->recarregarContexto(OpcoesEstacao{}.origem);
        s = std::make_unique<EstacaoPesagem>(f->contexto);
        int mudancas = 0;
        Cliques::Acao proprio = s->cliques.cxRadioGroup1Click;
        s->cliques.cxRadioGroup1Click = [&] {
            ++mudancas;
            proprio();
        };
        s->abertura.FormCreate();
        QVERIFY(s->abertura.FormShow());
        QCOMPARE(mudancas, 1);

        e().setFormaEntrada(feManual);
        tela().Edit3.definirTexto("1001");
        s->produtoLote.ajustarFormaEntradaProduto();
        QVERIFY(e().formaEntrada() != feManual);
        QCOMPARE(mudancas, 2);
        // The panels follow the product's mode.
        QCOMPARE(tela().Panel9.visivel, true);
        QCOMPARE(tela().Panel_Etiqueta.visivel, e().formaEntrada() == feLeitorBalanca);
        s->produtoLote.ajustarFormaEntradaProduto();
        QCOMPARE(mudancas, 2);
    }

    // The hook unchecked by the mode change runs its handler (its tare goes with it).
    void gancheiraDesmarcadaPelaMudanca()
    {
        abrir();
        mudarModo(feBalanca);
        // The hook checked by the operator takes the product's trolley tare as its tare.
        e().peso.vTaraCarretilha = 0.6;
        tela().cbGancheira.marcado = true;
        s->pesoTaras.cbGancheiraClick();
        QCOMPARE(tela().edtTaraGancheira.valor.toDouble(), 0.6);
        bool marcadoAoRodar = true;
        s->cliques.cbGancheiraClick = [&] {
            chamadas << "cbGancheiraClick";
            marcadoAoRodar = tela().cbGancheira.marcado;
            s->pesoTaras.cbGancheiraClick();
        };
        chamadas.clear();
        mudarModo(feManual);
        QCOMPARE(chamadas.count("cbGancheiraClick"), 1);
        QCOMPARE(marcadoAoRodar, false);
        QCOMPARE(tela().edtTaraGancheira.valor.toDouble(), 0.0);
        mudarModo(feBalanca);
        QCOMPARE(tela().cbGancheira.marcado, false);
        QCOMPARE(chamadas.count("cbGancheiraClick"), 1);

        // Likewise F1's closing branch in manual mode.
        mudarModo(feManual);
        tela().cbGancheira.marcado = true;
        tela().SpeedButton10.habilitar(true);
        chamadas.clear();
        s->modos.SpeedButton10Click();
        QCOMPARE(chamadas, QStringList({"cbGancheiraClick"}));
        QCOMPARE(tela().cbGancheira.marcado, false);
    }

    // F1 opens and closes with its captions and colours, the switch and Pesando; disabled, it
    // does nothing.
    // A mode change (whose last step shows the recipient's tare) keeps the total tare in the
    // weight taken: 12.000 gross less the trolley's 3.3 is 8.700, not 12.000.
    void taraMantidaAposMudancaDeModo()
    {
        abrir();
        mudarModo(feBalanca);
        tela().NumEdit1.valor = 3.3;
        mudarModo(feManual);
        mudarModo(feBalanca);
        QCOMPARE(e().peso.taraExibida, 3.3);
        abrirPesagem();
        tela().CheckBox1.marcado = false;
        const QString estavel = QChar(2) + QStringLiteral("E0012000") + QChar(3);
        s->aquisicao.ComDataPacketBalancaPacket(estavel);
        s->aquisicao.ComDataPacketBalancaPacket(estavel);
        QCOMPARE(e().peso.Peso_Gravar, 8.7);
        QCOMPARE(tela().Edit2.valor.toDouble(), 8.7);
    }

    void abrirEncerrar()
    {
        abrir();
        abrirPesagem();
        QCOMPARE(tela().b_Liga.marcado, true);
        QCOMPARE(tela().SpeedButton10.corFonte, QColor(Qt::red));
        s->modos.SpeedButton10Click();
        QCOMPARE(e().modo.Pesando, false);
        QCOMPARE(tela().b_Liga.marcado, false);
        QCOMPARE(tela().SpeedButton10.texto, QString("F1-&Abrir"));
        QCOMPARE(tela().SpeedButton10.corFonte, QColor(Qt::darkGreen));
        tela().SpeedButton10.habilitar(false);
        s->modos.SpeedButton10Click();
        QCOMPARE(e().modo.Pesando, false);
        QCOMPARE(tela().SpeedButton10.texto, QString("F1-&Abrir"));
    }

    // The two lock-downs: the warning, the flag the window disables every input by, the abort;
    // the weighing stays closed and the keys of the locked buttons do nothing.
    void bloqueio_data()
    {
        QTest::addColumn<int>("controleProducao");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("situacaoPcp");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("lot closed") << 0 << "A"
                                    << "Iniciada"
                                    << "Não é possível abrir Pesagem! Lote de Matéria-Prima já "
                                       "encerrado! ";
        QTest::newRow("order not started by production control")
            << 1 << "N"
            << "Programada"
            << "A Ordem de Produção 1 não foi iniciada pelo Controle de Produção! ";
    }
    void bloqueio()
    {
        QFETCH(int, controleProducao);
        QFETCH(QString, situacao);
        QFETCH(QString, situacaoPcp);
        QFETCH(QString, aviso);
        abrir();
        mudarModo(feBalanca);
        QSqlRecord& linha = s->contexto.ordens[s->contexto.atual];
        linha.setValue("situacao", situacao);
        linha.setValue("situacao_tabela_pcp", situacaoPcp);
        e().ordem.utiliza_controle_producao = controleProducao;
        tela().SpeedButton10.habilitar(true);
        f->prompts().answer(aviso, QMessageBox::Ok);
        QVERIFY_THROWS_EXCEPTION(AbortSilently, s->modos.SpeedButton10Click());
        QCOMPARE(f->prompts().texts(), QStringList({aviso}));
        QVERIFY(e().modo.bloqueada);
        QCOMPARE(e().modo.Pesando, false);
        QCOMPARE(tela().b_Liga.marcado, false);
        if (situacao == u"A")
            return; // no key acts while the lot is closed (keyTable's own test)
        tela().SpeedButton10.habilitar(true);
        tela().SpeedButton4.habilitar(true);
        for (int key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F5, Qt::Key_F10, Qt::Key_F12})
            QVERIFY(tecla(key));
        QCOMPARE(tela().SpeedButton10.texto, QString("F1-&Abrir"));
        QVERIFY(!e().modo.fechadaPorTecla);
        QVERIFY(chamadas.isEmpty());
        QCOMPARE(f->prompts().texts().size(), 1);
    }

    // The order change: the station's cursor, the context's row, the number and, by version,
    // the product field; an order the context's copy lacks is read; one no longer started is
    // refused with the combo back on the current order.
    void trocaDeOrdem_data()
    {
        QTest::addColumn<int>("versao");
        QTest::addColumn<bool>("foraDaCopia");
        QTest::newRow("v1") << 1 << false;
        QTest::newRow("v2") << 2 << false;
        QTest::newRow("v1, missing from the list's copy") << 1 << true;
    }
    void trocaDeOrdem()
    {
        QFETCH(int, versao);
        QFETCH(bool, foraDaCopia);
        fatores({.versao = versao});
        abrir();
        if (foraDaCopia) {
            s->contexto.ordens.removeIf(
                [](const QSqlRecord& r) { return r.value("id_ordem_producao").toLongLong() == 2; });
            s->contexto.atual = 0;
        }
        const double numero =
            f->scalar("SELECT coalesce(max(numero), 0) + 1 FROM zeran_pec.pesagem_desossa"
                      " WHERE id_ordem_producao = 2")
                .toDouble();
        tela().Edit3.definirTexto("1001");
        tela().cmbOrdemProducao.valor = 2;
        s->modos.cmbOrdemProducaoClick();
        QVERIFY(f->prompts().seen().isEmpty());
        QCOMPARE(e().ordem.idOrdem(), 2);
        QCOMPARE(s->nucleo.lista("id_ordem_producao").toLongLong(), 2);
        QCOMPARE(tela().cmbOrdemProducao.valor.toLongLong(), 2);
        QCOMPARE(e().ordem.numero_carcaca, numero);
        QCOMPARE(tela().Edit1.texto, QString::number(numero, 'f', 0));
        QCOMPARE(tela().Edit3.texto, QString());
        if (versao == 2) {
            // The demo order reads its product from the label.
            QCOMPARE(tela().Edit3.somenteLeitura, true);
            QCOMPARE(tela().SpeedButton1.habilitado, false);
            QCOMPARE(tela().Panel_Etiqueta.visivel, true);
        }
        const QString forma = s->nucleo.lista("forma_movimentacao").toString();
        if (!forma.isEmpty())
            QCOMPARE(e().produto.vFormaMovimentacao, forma);
    }
    void trocaDeOrdemRecusada()
    {
        abrir();
        const Estado antes = e();
        f->prompts().answerDialog("", QDialog::Accepted);
        tela().cmbOrdemProducao.valor = 5; // closed
        s->modos.cmbOrdemProducaoClick();
        QCOMPARE(f->prompts().texts(),
                 QStringList({"Ordem de Produção não encontrada na Entrada Produção!"}));
        QCOMPARE(tela().cmbOrdemProducao.valor.toLongLong(), 1);
        QCOMPARE(e().ordem.idOrdem(), 1);
        QCOMPARE(s->nucleo.lista("id_ordem_producao").toLongLong(), 1);
        QCOMPARE(e().ordem.numero_carcaca, antes.ordem.numero_carcaca);
    }

    // Every key of the table, with the focus in an edit, a combo box, the grid and the spin box:
    // the station takes it before the control and does what its button does. The keys that close
    // the weighing on screen keep Pesando and say so; F1 opens it again.
    void tabelaDeTeclas_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QString>("foco");    // focus requested after it ("" none)
        QTest::addColumn<QString>("chamada"); // a table entry it runs
        QTest::addColumn<bool>("aviso");      // the not-yet message
        QTest::addColumn<bool>("fecha");      // weighing closed on screen, Pesando kept
        const int sem = Qt::NoModifier;
        QTest::newRow("F1") << int(Qt::Key_F1) << sem << ""
                            << "" << false << false;
        QTest::newRow("F2") << int(Qt::Key_F2) << sem << "Edit3"
                            << "" << false << true;
        QTest::newRow("F3") << int(Qt::Key_F3) << sem << "DBLookupComboBox1"
                            << "" << false << true;
        QTest::newRow("F4") << int(Qt::Key_F4) << sem << "DBLookupComboBox2"
                            << "" << false << true;
        QTest::newRow("F5") << int(Qt::Key_F5) << sem << ""
                            << "B_ConfirmaClick" << false << false;
        QTest::newRow("F6") << int(Qt::Key_F6) << sem << "DBLookupComboBox3"
                            << "" << false << true;
        QTest::newRow("F7") << int(Qt::Key_F7) << sem << "Edit2"
                            << "" << false << false;
        QTest::newRow("F8") << int(Qt::Key_F8) << sem << "SpinGancheira"
                            << "" << false << true;
        QTest::newRow("F9") << int(Qt::Key_F9) << sem << "NumEdit1"
                            << "" << false << true;
        QTest::newRow("F10") << int(Qt::Key_F10) << sem << ""
                             << "" << true << false;
        QTest::newRow("Alt+F10") << int(Qt::Key_F10) << int(Qt::AltModifier) << ""
                                 << "" << true << false;
        QTest::newRow("F11") << int(Qt::Key_F11) << sem << "Edit4"
                             << "" << false << true;
        QTest::newRow("F12") << int(Qt::Key_F12) << sem << "Edit6"
                             << "CheckBox2Click" << false << false;
        QTest::newRow("Alt+F12") << int(Qt::Key_F12) << int(Qt::AltModifier) << ""
                                 << "" << true << false;
        QTest::newRow("Ctrl+F2") << int(Qt::Key_F2) << int(Qt::ControlModifier) << "Edit4"
                                 << "" << false << false;
        QTest::newRow("Ctrl+F3") << int(Qt::Key_F3) << int(Qt::ControlModifier) << "Edit3"
                                 << "" << false << false;
    }
    void tabelaDeTeclas()
    {
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(QString, foco);
        QFETCH(QString, chamada);
        QFETCH(bool, aviso);
        QFETCH(bool, fecha);
        abrir();
        for (const QString controle : {"DBLookupComboBox1", "Edit2", "DBGrid1", "SpinGancheira"}) {
            abrirPesagem();
            // Every button of the table enabled and shown.
            for (Exibicao* b : {&tela().SpeedButton9, &tela().SpeedButton8, &tela().SpeedButton7,
                                &tela().SpeedButton6, &tela().SpeedButton5, &tela().SpeedButton4,
                                &tela().SpeedButton2, &tela().SpeedButton11,
                                &tela().btnEstornarEtiquetas, &tela().SpeedButton13,
                                &tela().b_parar, &tela().CheckBox2, &tela().Edit4, &tela().Edit3})
                b->habilitar(true);
            tela().pnlParar.mostrar(true);
            tela().b_parar.mostrar(true);
            tela().CheckBox2.mostrar(true);
            tela().CheckBox2.marcado = false;
            tela().cbGancheira.marcado = false; // F8 checks it every round
            tela().foco.clear();
            chamadas.clear();
            if (aviso)
                f->prompts().answer(kNaoDisponivel, QMessageBox::Ok);

            QVERIFY(tecla(key, Qt::KeyboardModifiers(mods), controle));
            QVERIFY(f->prompts().verifyDone());
            QCOMPARE(tela().foco, foco);
            QCOMPARE(chamadas.contains(chamada), !chamada.isEmpty());
            if (fecha) {
                QCOMPARE(e().modo.Pesando, true);
                QCOMPARE(e().modo.fechadaPorTecla, true);
                QCOMPARE(tela().b_Liga.marcado, false);
                QCOMPARE(tela().SpeedButton10.texto, QString("F1-&Abrir"));
                QCOMPARE(tela().SpeedButton10.corFonte, QColor(Qt::darkGreen));
                // Opened again by F1: readings count again.
                QVERIFY(tecla(Qt::Key_F1));
                QCOMPARE(e().modo.fechadaPorTecla, false);
                QCOMPARE(tela().SpeedButton10.texto, QString("F1-E&ncerrar"));
            } else if (key == Qt::Key_F1 || (key == Qt::Key_F12 && mods == Qt::AltModifier)) {
                // F1, and the stop control, which closes an open weighing first.
                QCOMPARE(e().modo.Pesando, false);
                QCOMPARE(tela().SpeedButton10.texto, QString("F1-&Abrir"));
            } else {
                QCOMPARE(e().modo.Pesando, true);
                QCOMPARE(tela().SpeedButton10.texto, QString("F1-E&ncerrar"));
            }
            // F1 closed the weighing; the next round opens it again.
            s->modos.SpeedButton10Click();
        }
        // Enter, Esc, Insert and Ctrl+S are the template's.
        for (int k : {int(Qt::Key_Return), int(Qt::Key_Escape), int(Qt::Key_Insert)})
            QVERIFY(!tecla(k));
        QVERIFY(!tecla(Qt::Key_S, Qt::ControlModifier));
    }

    // While the lot is closed ('A') no key of the table acts, and the control keeps the key.
    void nenhumaTeclaComLoteEncerrado()
    {
        abrir();
        abrirPesagem();
        s->contexto.ordens[s->contexto.atual].setValue("situacao", "A");
        const auto antes = componentes(tela());
        chamadas.clear();
        for (int key = Qt::Key_F1; key <= Qt::Key_F12; ++key)
            for (int m : {int(Qt::NoModifier), int(Qt::AltModifier), int(Qt::ControlModifier)})
                QVERIFY(!tecla(key, Qt::KeyboardModifiers(m)));
        e().setFormaEntrada(feLeitor);
        QVERIFY(!tecla(Qt::Key_E, Qt::ShiftModifier | Qt::ControlModifier));
        e().setFormaEntrada(feBalanca);
        QVERIFY(componentes(tela()) == antes);
        QVERIFY(chamadas.isEmpty());
        QVERIFY(f->prompts().seen().isEmpty());
        QVERIFY(e().modo.Pesando);
    }

    // A disabled button's key does nothing, F5 aside (its handler checks B_Confirma itself);
    // F12 does nothing while CheckBox2 is hidden.
    void teclasDeBotoesDesabilitados()
    {
        abrir();
        abrirPesagem();
        const QList<std::pair<int, Exibicao*>> botoes = {
            {Qt::Key_F2, &tela().SpeedButton9},   {Qt::Key_F3, &tela().SpeedButton8},
            {Qt::Key_F4, &tela().SpeedButton7},   {Qt::Key_F6, &tela().SpeedButton6},
            {Qt::Key_F7, &tela().SpeedButton5},   {Qt::Key_F8, &tela().SpeedButton4},
            {Qt::Key_F9, &tela().SpeedButton2},   {Qt::Key_F10, &tela().SpeedButton11},
            {Qt::Key_F11, &tela().SpeedButton13}, {Qt::Key_F12, &tela().CheckBox2},
            {Qt::Key_F1, &tela().SpeedButton10}};
        for (const auto& [key, botao] : botoes)
            botao->habilitar(false);
        tela().btnEstornarEtiquetas.habilitar(false);
        tela().b_parar.habilitar(false);
        tela().B_Confirma.habilitar(false);
        tela().foco.clear();
        chamadas.clear();
        const auto antes = componentes(tela());
        for (const auto& [key, botao] : botoes)
            QVERIFY(tecla(key, Qt::NoModifier, "DBGrid1"));
        QVERIFY(tecla(Qt::Key_F10, Qt::AltModifier));
        QVERIFY(tecla(Qt::Key_F12, Qt::AltModifier));
        QVERIFY(componentes(tela()) == antes);
        QCOMPARE(tela().foco, QString());
        QVERIFY(f->prompts().seen().isEmpty());
        QVERIFY(chamadas.isEmpty());
        QVERIFY(e().modo.Pesando);
        QVERIFY(!e().modo.fechadaPorTecla);

        QVERIFY(tecla(Qt::Key_F5));
        QCOMPARE(chamadas, QStringList({"B_ConfirmaClick"}));

        chamadas.clear();
        tela().CheckBox2.habilitar(true);
        tela().CheckBox2.mostrar(false);
        QVERIFY(tecla(Qt::Key_F12));
        QCOMPARE(tela().CheckBox2.marcado, antes["CheckBox2"].marcado);
        QVERIFY(chamadas.isEmpty());

        // Ctrl+F2 and Ctrl+F3 leave the focus where it is when the field cannot take it.
        tela().Edit4.habilitar(false);
        tela().Edit3.mostrar(false);
        QVERIFY(tecla(Qt::Key_F2, Qt::ControlModifier));
        QVERIFY(tecla(Qt::Key_F3, Qt::ControlModifier));
        QCOMPARE(tela().foco, QString());
    }

    // F3 in the product or lot field searches that field (when its search is enabled) and
    // leaves the weighing and the focus alone.
    void f3NosCamposDeProdutoELote_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("busca");
        QTest::newRow("product") << "Edit3" << true;
        QTest::newRow("product, search disabled") << "Edit3" << false;
        QTest::newRow("lot") << "Edit4" << true;
        QTest::newRow("lot, search disabled") << "Edit4" << false;
    }
    void f3NosCamposDeProdutoELote()
    {
        QFETCH(QString, campo);
        QFETCH(bool, busca);
        abrir();
        abrirPesagem();
        tela().SpeedButton8.habilitar(true);
        (campo == u"Edit3" ? tela().SpeedButton1 : tela().SpeedButton12).habilitar(busca);
        tela().foco.clear();
        if (busca)
            f->prompts().answerDialog("", QDialog::Rejected);
        QVERIFY(tecla(Qt::Key_F3, Qt::NoModifier, campo));
        QCOMPARE(f->prompts().seen().size(), busca ? 1 : 0);
        QCOMPARE(tela().foco, QString());
        QVERIFY(e().modo.Pesando);
        QVERIFY(!e().modo.fechadaPorTecla);
        QCOMPARE(tela().SpeedButton10.texto, QString("F1-E&ncerrar"));
    }

    // Shift+Ctrl+E asks for a barcode in the reader modes only; a blank or cancelled answer
    // does nothing.
    void codigoDeBarrasDigitado_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QVariant>("resposta"); // invalid: cancelled
        QTest::addColumn<bool>("pergunta");
        QTest::addColumn<bool>("aviso");
        QTest::newRow("reader") << int(feLeitor) << QVariant("7891234") << true << true;
        QTest::newRow("reader and scale")
            << int(feLeitorBalanca) << QVariant("7891234") << true << true;
        QTest::newRow("blank") << int(feLeitor) << QVariant("   ") << true << false;
        QTest::newRow("cancelled") << int(feLeitor) << QVariant() << true << false;
        QTest::newRow("scale") << int(feBalanca) << QVariant() << false << false;
        QTest::newRow("manual") << int(feManual) << QVariant() << false << false;
    }
    void codigoDeBarrasDigitado()
    {
        QFETCH(int, modo);
        QFETCH(QVariant, resposta);
        QFETCH(bool, pergunta);
        QFETCH(bool, aviso);
        abrir();
        e().setFormaEntrada(modo);
        if (pergunta)
            f->prompts().answerText("Código de Barras:",
                                    resposta.isValid() ? std::optional<QString>(resposta.toString())
                                                       : std::nullopt);
        if (aviso)
            f->prompts().answer(kNaoDisponivel, QMessageBox::Ok);
        QCOMPARE(tecla(Qt::Key_E, Qt::ShiftModifier | Qt::ControlModifier), pergunta);
        QVERIFY(f->prompts().verifyDone());
        if (pergunta)
            QCOMPARE(f->prompts().seen().first().title,
                     QString("Entrada da Desossa - Código de Barras"));
    }

    // The stop control only when it is shown; an open weighing is closed first.
    void parada()
    {
        abrir();
        abrirPesagem();
        tela().pnlParar.mostrar(false);
        s->modos.b_pararClick();
        QVERIFY(f->prompts().seen().isEmpty());
        QVERIFY(e().modo.Pesando);
        tela().pnlParar.mostrar(true);
        tela().b_parar.mostrar(true);
        f->prompts().answer(kNaoDisponivel, QMessageBox::Ok);
        s->modos.b_pararClick();
        QVERIFY(!e().modo.Pesando);
        QCOMPARE(tela().SpeedButton10.texto, QString("F1-&Abrir"));
    }

    // Entering Edit3 switches the scale off; the weighing's state stays.
    void entrarNoProduto()
    {
        abrir();
        abrirPesagem();
        s->modos.Edit3Enter();
        QCOMPARE(tela().b_Liga.marcado, false);
        QVERIFY(e().modo.Pesando);
    }

    // The GRF packages' key list: the destination's layout, the materials' and the line's entry
    // layout, none of them null or 0, in the session's own rows, filled before the package
    // choice opens. The printer form's port becomes the station's label port.
    void carregarGrf()
    {
        f->exec("UPDATE zeran_pcp.linha_producao SET id_layout_etq_entrada_desossa = NULL"
                " WHERE id_linha_producao = 1");
        abrir();
        e().ordem.FpLayout = 7;
        QList<qlonglong> numeros;
        s->cliques.mostrarPacotesGrf = [&] {
            Query q(s->nucleo.db(), "SELECT numero FROM zeran.clausula_in WHERE chave = 99"
                                    " ORDER BY numero");
            q.exec();
            while (q.next())
                numeros << q.value(0).toLongLong();
        };
        s->modos.B_CarregarGRFClick();
        QCOMPARE(numeros, QList<qlonglong>({7}));

        s->cliques.mostrarImpressora = [] { return QStringLiteral("tcp://127.0.0.1:9100"); };
        s->modos.b_ImpressoraClick();
        QCOMPARE(e().ordem.portaImpressora, QString("tcp://127.0.0.1:9100"));
        QVERIFY(f->prompts().texts().isEmpty());
    }
};

ZERAN_TEST_MAIN(TestModosEstacao)
#include "tst_modosestacao.moc"
