// The station's opening without its window: the mode it opens in, the rights and settings it
// reads, stock-control version 2, the session's key of label layouts, and the refusal when the
// list's order stopped in between.

#include "devices/rotinas.h"
#include "host/core/sqlquery.h"
#include "production/estacao/estacaopesagem.h"
#include "tests/production/estacao/estacaofixture.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

using namespace zeran;
using namespace zeran::test;

namespace {

// Rights of the demo operator's employee row.
struct Direitos
{
    // Each right defaults to 1, so a caller that names only some fields keeps the rest granted;
    // pesagemAutomatica sets only .automatica and leaves both manual rights at 1.
    int permiteManual = 1;
    int manual = 1;
    int automatica = 1;
};

} // namespace

// init gives every test slot a fresh EstacaoFixture and cleanup drops it. Each test returns at
// once when the fixture is not ok, so without the database it passes without checking anything
// rather than failing.
class TestAbertura : public QObject
{
    Q_OBJECT
    std::optional<EstacaoFixture> f;

    void direitos(const Direitos& d)
    {
        // Updates the rights columns of the employee row whose username is OPERADOR. It has to run
        // before abrir, because the opening reads these rights.
        f->exec("UPDATE zeran_rh.funcionario SET permite_pesagem_desossa_manual = :a,"
                " pesagem_desossa_manual = :b, permitir_pesagem_desossa_aut = :c"
                " WHERE username = 'OPERADOR'",
                {{"a", d.permiteManual}, {"b", d.manual}, {"c", d.automatica}});
    }

    // Opens a station for the demo order as the list would hold it now.
    std::unique_ptr<EstacaoPesagem> abrir(bool* aberta = nullptr)
    {
        f->recarregarContexto(
            {.idLinha = 1, .data = {}, .idProcesso = 0, .situacoes = {}, .idOrdem = 1});
        auto e = std::make_unique<EstacaoPesagem>(f->contexto);
        // FormCreate has to come before FormShow. FormShow's result says whether the opening went
        // ahead, and the station is returned either way so refused openings can still be
        // inspected.
        e->abertura.FormCreate();
        const bool ok = e->abertura.FormShow();
        // The out-parameter is optional: the result is written only when a pointer was passed.
        if (aberta)
            *aberta = ok;
        return e;
    }

private slots:
    void init() { f.emplace(); }
    void cleanup() { f.reset(); }

    void formaEntradaInicial_data()
    {
        QTest::addColumn<QVariant>("padrao");
        QTest::addColumn<bool>("dataAbate");
        QTest::addColumn<int>("manuais"); // 2 both rights, 1 only one, 0 none
        QTest::addColumn<int>("esperado");
        QTest::addColumn<bool>("manualHabilitado");
        QTest::newRow("default is scale") << QVariant() << false << 2 << int(feBalanca) << true;
        QTest::newRow("B") << QVariant("B") << false << 2 << int(feBalanca) << true;
        // A slaughter date on the order turns B and M into the reader, and it turns A with one or
        // no right... (see next rows).
        QTest::newRow("B with slaughter date")
            << QVariant("B") << true << 2 << int(feLeitor) << true;
        QTest::newRow("M") << QVariant("M") << false << 2 << int(feManual) << true;
        QTest::newRow("M with slaughter date")
            << QVariant("M") << true << 2 << int(feLeitor) << true;
        // M without both manual rights falls back to the scale, and the manual choice is disabled.
        QTest::newRow("M, one right") << QVariant("M") << false << 1 << int(feBalanca) << false;
        QTest::newRow("M, no right") << QVariant("M") << false << 0 << int(feBalanca) << false;
        QTest::newRow("L") << QVariant("L") << false << 2 << int(feLeitor) << true;
        // A opens as reader plus scale whatever the rights are, but the manual choice stays
        // disabled without them.
        QTest::newRow("A") << QVariant("A") << false << 0 << int(feLeitorBalanca) << false;
        QTest::newRow("A with slaughter date")
            << QVariant("A") << true << 2 << int(feLeitorBalanca) << true;
    }
    void formaEntradaInicial()
    {
        if (!f->ok())
            return;
        QFETCH(QVariant, padrao);
        QFETCH(bool, dataAbate);
        QFETCH(int, manuais);
        QFETCH(int, esperado);
        QFETCH(bool, manualHabilitado);
        // The line's check refuses values other than B, M, L and A; null stands for "no default".
        f->exec("UPDATE zeran_pcp.linha_producao SET forma_entrada_padrao = :p"
                " WHERE id_linha_producao = 1",
                {{"p", padrao}});
        // A true dataAbate stores the current time; false stores NULL.
        f->exec("UPDATE zeran_pcp.ordem_producao SET data_abate = :d WHERE id_ordem_producao = 1",
                {{"d", dataAbate ? QVariant(QDateTime::currentDateTime()) : QVariant()}});
        direitos({.permiteManual = manuais >= 1 ? 1 : 0, .manual = manuais >= 2 ? 1 : 0});
        auto e = abrir();
        QCOMPARE(e->estado.formaEntrada(), esperado);
        // Manual counts as enabled when feManual is not among the radio group's disabled items.
        QCOMPARE(!e->estado.tela.cxRadioGroup1.itensDesabilitados.contains(feManual),
                 manualHabilitado);
        QCOMPARE(e->estado.modo.indexFormaEntradaAntigo, -1);
    }

    void pesagemAutomatica_data()
    {
        QTest::addColumn<int>("direito");
        QTest::addColumn<int>("prix");
        QTest::addColumn<bool>("marcada");
        // The checkbox's visible and checked states are expected to match: both hold only with the
        // right and capture protocol 0.
        QTest::newRow("right") << 1 << 0 << true;
        QTest::newRow("no right") << 0 << 0 << false;
        // Protocol 1 (the polled scale) hides the automatic checkbox even when the right is
        // granted.
        QTest::newRow("polled scale") << 1 << 1 << false;
    }
    void pesagemAutomatica()
    {
        if (!f->ok())
            return;
        QFETCH(int, direito);
        QFETCH(int, prix);
        QFETCH(bool, marcada);
        direitos({.automatica = direito});
        // There is no WHERE clause, so every scale-item row gets this protocol.
        f->exec("UPDATE zeran_pcp.parametro_balanca_item SET protocolo_captura_peso = :p",
                {{"p", prix}});
        auto e = abrir();
        QCOMPARE(e->estado.tela.CheckBox1.visivel, marcada);
        QCOMPARE(e->estado.tela.CheckBox1.marcado, marcada);
    }

    void versaoDois_data()
    {
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<int>("reclassifica");
        QTest::addColumn<bool>("produtoDaEtiqueta");
        // Only a normal operation without reclassification takes the product from the label. Edit3
        // is then read-only and SpeedButton1 is disabled.
        QTest::newRow("normal") << "N" << 0 << true;
        QTest::newRow("reprocessing") << "R" << 0 << false;
        QTest::newRow("reclassification") << "N" << 1 << false;
    }
    void versaoDois()
    {
        if (!f->ok())
            return;
        QFETCH(QString, operacao);
        QFETCH(int, reclassifica);
        QFETCH(bool, produtoDaEtiqueta);
        // Selects stock-control version 2 for the whole configuration before the opening.
        f->exec("UPDATE zeran.config_zeran SET versao_controle_estoque = 2");
        f->exec("UPDATE zeran_pcp.tabela_pcp SET operacao = :o WHERE id_tabela_pcp = 1",
                {{"o", operacao}});
        f->exec("UPDATE zeran_pcp.parametros SET reclas_produtos_entr_desossa = :r",
                {{"r", reclassifica}});
        auto e = abrir();
        const Tela& t = e->estado.tela;
        QVERIFY(!t.cxRadioGroup1.visivel);
        QVERIFY(!t.Label24.visivel);
        QVERIFY(t.Edit4.somenteLeitura);
        QVERIFY(!t.SpeedButton12.habilitado);
        QCOMPARE(t.Edit3.somenteLeitura, produtoDaEtiqueta);
        QCOMPARE(t.SpeedButton1.habilitado, !produtoDaEtiqueta);
        // This is checked only where the checkbox is shown: without the label's product it must
        // not start checked.
        if (!produtoDaEtiqueta && t.CheckBox1.visivel)
            QVERIFY(!t.CheckBox1.marcado);
        // The grid title depends only on the operation. R is reprocessing, and any other value is
        // traceability.
        QCOMPARE(t.tituloEtiquetaGrid, operacao == "R" ? QString("Etiqueta Reprocesso")
                                                       : QString("Etiqueta Rastreabilidade"));
    }

    void chave33EPacotesGrf()
    {
        if (!f->ok())
            return;
        // The order has no market (no layout of its own): only the line's entry layout is listed.
        auto e = abrir();
        // Joins the numbers stored under key 33 in ascending order. With only the line's entry
        // layout, the single number 1 is expected.
        Query q(f->biblioteca().session(),
                "SELECT string_agg(numero::text, ',' ORDER BY numero) FROM zeran.clausula_in"
                " WHERE chave = 33");
        QCOMPARE(q.scalar().toString(), QString("1"));
        const QVariant pacotes =
            f->scalar("SELECT count(*) FROM zeran_ven.layout_exp_grf WHERE id_layout_exp = 1");
        // The station loads as many Q_Grf rows as layout_exp_grf holds for layout 1.
        QCOMPARE(e->estado.consultas.Q_Grf.size(), pacotes.toInt());
        QVERIFY(e->estado.ordem.Q_VerificaDestino.value("layout").isNull());
    }

    void parametrosLidos()
    {
        if (!f->ok())
            return;
        auto e = abrir();
        const Estado& s = e->estado;
        // These are the demo database's settings. utiliza_controle_producao is read as a variant,
        // so it is converted to int before the comparison.
        QCOMPARE(s.ordem.versaoControleEstoque, 1);
        QCOMPARE(s.ordem.exigeMateriaPrimaOP, 1);
        QCOMPARE(s.ordem.utiliza_controle_producao.toInt(), 1);
        QCOMPARE(s.ordem.Usuario_conectado, QString("OPERADOR"));
        QCOMPARE(s.tela.SpinGancheira.maximo, 12.0);
        // The opening's last mode change (scale mode) leaves F1 enabled, the weighing closed.
        QVERIFY(s.tela.SpeedButton10.habilitado);
        QCOMPARE(s.tela.SpeedButton10.texto, QString("F1-&Abrir"));
        QVERIFY(!s.modo.Pesando);
        QVERIFY(!s.tela.B_Confirma.habilitado);
        // The opening's trolley tare, the fixed tares being off in the demo.
        QCOMPARE(s.tela.NumEdit1.valor.toDouble(), 3.3);
        QCOMPARE(s.tela.Label19.texto, QString("-3.300"));
        QVERIFY(!s.tela.DBLookupComboBox1.itens.isEmpty());
        // The combo must not be empty, and its value starts as the key of its first item.
        QCOMPARE(s.tela.DBLookupComboBox1.valor, s.tela.DBLookupComboBox1.itens.first().chave);
        // The list's lot comes with the order.
        QCOMPARE(s.tela.Edit4.texto, QString("L001"));
        QCOMPARE(s.produto.id_parametro_lote, 1);
        // After opening, the focus goes to the product field Edit3.
        QCOMPARE(s.tela.foco, QString("Edit3"));
    }

    // The label printer's port: as the printer choice saved it in the user's settings folder,
    // "PRN" (the first of the printer form's list) without the file.
    void portaImpressora_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("esperada");
        // Without the file, the port is "PRN"; the saved row reads PORTIMPRESSORA from section
        // F_PesagemDesossaDetalhe.
        QTest::newRow("no file") << QString() << "PRN";
        QTest::newRow("saved") << "[F_PesagemDesossaDetalhe]\nPORTIMPRESSORA=/dev/usb/lp0\n"
                               << "/dev/usb/lp0";
    }
    void portaImpressora()
    {
        if (!f->ok())
            return;
        QFETCH(QString, arquivo);
        QFETCH(QString, esperada);
        const QString caminho = QDir(diretorioTrabalho()).filePath("PORTIMPRESSORA.INI");
        // The file is removed both before the test and, through the scope guard, on any exit. That
        // includes a failing QVERIFY, so one row's file never reaches the next row.
        QFile::remove(caminho);
        const auto limpa = qScopeGuard([&] { QFile::remove(caminho); });
        if (!arquivo.isEmpty()) {
            QFile ini(caminho);
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write(arquivo.toUtf8());
        }
        auto e = abrir();
        QCOMPARE(e->estado.ordem.portaImpressora, esperada);
    }

    void controleProducaoIlegivelFicaZero()
    {
        if (!f->ok())
            return;
        // A failed read of the setting leaves it at 0 and the opening goes on.
        Query::execDirect(f->biblioteca().db(),
                          "ALTER TABLE zeran_pcp.parametros"
                          " RENAME COLUMN utiliza_controle_producao TO controle_producao_antigo");
        bool aberta = false;
        auto e = abrir(&aberta);
        QVERIFY(aberta);
        // The failed read must leave the value at 0 while FormShow still reports the station as
        // opened.
        QCOMPARE(e->estado.ordem.utiliza_controle_producao.toInt(), 0);
    }

    void ordemParadaNaoAbre()
    {
        if (!f->ok())
            return;
        // The context is loaded while the order is still running, and only afterwards is it
        // stopped in the history table, as if another workstation had done it.
        f->recarregarContexto(
            {.idLinha = 1, .data = {}, .idProcesso = 0, .situacoes = {}, .idOrdem = 1});
        // Stopped on another workstation after the list was searched.
        f->exec("UPDATE zeran_pcp.historico_horas_tabela_pcp SET data_fim = now(),"
                " motivo_parada = 'PARADA' WHERE id_tabela_pcp = 1");
        // A stack instance is used here since abrir would reload the context and so see the order
        // as stopped.
        EstacaoPesagem e(f->contexto);
        e.abertura.FormCreate();
        // The scripted answer has to be registered before FormShow, because the refusal shows a
        // message containing this text.
        f->prompts().answer("não foi iniciada pelo Controle da Produção", QMessageBox::Ok);
        QVERIFY(!e.abertura.FormShow());
        // A refused opening starts no scales and writes no key-33 rows to clausula_in.
        QCOMPARE(e.dispositivos.quantidadeBalancas(), 0);
        Query q(f->biblioteca().session(),
                "SELECT count(*) FROM zeran.clausula_in WHERE chave = 33");
        QCOMPARE(q.scalar().toInt(), 0);
    }
};

// ZERAN_TEST_MAIN builds the test executable's main for this class, and the moc include provides
// its Q_OBJECT code.
ZERAN_TEST_MAIN(TestAbertura)
#include "tst_abertura.moc"
