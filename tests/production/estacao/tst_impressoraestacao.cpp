// The station's printer: the window owns the printer form, shows at opening the port
// PORTIMPRESSORA.INI holds for it, takes the operator's choice as the label port and writes it
// back at closing beside the return form's; "&Carregar GRF" opens the package choice over the
// station's layouts.

#include "devices/inifile.h"
#include "forms/impressora/janelasimpressora.h"
#include "forms/impressora/portasimpressora.h"
#include "host/core/sqlquery.h"
#include "production/estacao/estacaopesagem.h"
#include "production/pesagemdesossadetalhe.h"
#include "tests/production/estacao/estacaofixture.h"

#include <QComboBox>
#include <QFile>
#include <QTableWidget>
#include <QToolButton>

using namespace zeran;
using namespace zeran::test;

class TestImpressoraEstacao : public QObject
{
    Q_OBJECT
    std::optional<EstacaoFixture> f;

    void escrever(const QByteArray& conteudo)
    {
        QFile arquivo(arquivoPortaImpressora());
        QVERIFY(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(conteudo);
    }

private slots:
    void init()
    {
        f.emplace();
        QFile::remove(arquivoPortaImpressora());
        QFile::remove(arquivoPortas());
    }
    void cleanup() { f.reset(); }

    void portaDaEstacao_data()
    {
        QTest::addColumn<QByteArray>("conteudo"); // empty: no file
        QTest::addColumn<QString>("mostrada");
        QTest::newRow("no file: the first item") << QByteArray() << "PRN";
        QTest::newRow("the station's entry")
            << QByteArray("[F_PesagemDesossaRetorno]\nPORTIMPRESSORA=LPT3\n"
                          "[F_PesagemDesossaDetalhe]\nPORTIMPRESSORA=tcp://127.0.0.1:9100\n")
            << "tcp://127.0.0.1:9100";
    }
    void portaDaEstacao()
    {
        if (!f->ok())
            return;
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, mostrada);
        if (!conteudo.isEmpty())
            escrever(conteudo);
        // The printer form's own entry is the form's until the station shows its port.
        gravarValorIni(arquivoPortas(), "F_PesagemQuarteioImpressora", "PORT", "COM3");
        {
            TF_PesagemDesossaDetalhe janela(f->contexto);
            QCOMPARE(janela.impressora().porta(), QString("COM3"));
            janela.show();
            QVERIFY(janela.aberta());
            QCOMPARE(janela.impressora().porta(), mostrada);
            QCOMPARE(janela.estacao().estado.ordem.portaImpressora, mostrada);

            f->prompts().answerWindow("F_PesagemQuarteioImpressora", [](QDialog& d) {
                static_cast<TF_PesagemQuarteioImpressora&>(d).ComboBox1->setEditText(" LPT2 ");
            });
            janela.b_Impressora->click();
            QCOMPARE(janela.estacao().estado.ordem.portaImpressora, QString("LPT2"));
            janela.B_Sair->click();
            QTRY_VERIFY(!janela.isVisible());
        }
        IniFile ini;
        QVERIFY(ini.load(arquivoPortaImpressora()));
        QCOMPARE(ini.value("F_PesagemDesossaDetalhe", "PORTIMPRESSORA"), QString("LPT2"));
        if (!conteudo.isEmpty())
            QCOMPARE(ini.value("F_PesagemDesossaRetorno", "PORTIMPRESSORA"), QString("LPT3"));
        // The form's own close wrote its entry too.
        QCOMPARE(lerValorIni(arquivoPortas(), "F_PesagemQuarteioImpressora", "PORT", {}),
                 QString("LPT2"));
    }

    // A station that could not open never read its port and leaves the file as it was.
    void estacaoQueNaoAbreNaoGravaPorta()
    {
        if (!f->ok())
            return;
        escrever("[F_PesagemDesossaDetalhe]\nPORTIMPRESSORA=LPT1\n");
        // Stopped on another workstation after the list was searched.
        f->exec("UPDATE zeran_pcp.historico_horas_tabela_pcp SET data_fim = now(),"
                " motivo_parada = 'PARADA' WHERE id_tabela_pcp = 1");
        {
            TF_PesagemDesossaDetalhe janela(f->contexto);
            f->prompts().answer("não foi iniciada pelo Controle da Produção", QMessageBox::Ok);
            janela.show();
            QVERIFY(!janela.aberta());
            QTRY_VERIFY(!janela.isVisible());
        }
        QCOMPARE(
            lerValorIni(arquivoPortaImpressora(), "F_PesagemDesossaDetalhe", "PORTIMPRESSORA", {}),
            QString("LPT1"));
    }

    // "&Carregar GRF": the choice opens over the station's layouts and the demo's logo package,
    // which layout 2 needs; "&Sair" empties the key.
    void carregarGrf()
    {
        if (!f->ok())
            return;
        TF_PesagemDesossaDetalhe janela(f->contexto);
        janela.show();
        QVERIFY(janela.aberta());
        janela.estacao().estado.ordem.FpLayout = 2;
        int pacotes = -1, marcados = 0;
        f->prompts().answerWindow("F_ImpressaoEtiquetaInternaGRF", [&](QDialog& d) {
            auto& grf = static_cast<TF_ImpressaoEtiquetaInternaGRF&>(d);
            pacotes = grf.DBGrid1->rowCount();
            for (const PacoteGrf& p : grf.selecao().pacotes())
                marcados += p.selecionado ? 1 : 0;
            grf.B_Sair->click();
        });
        janela.B_CarregarGRF->click();
        QCOMPARE(pacotes, 1);
        QCOMPARE(marcados, 1);
        QCOMPARE(Query(f->biblioteca().session(),
                       "SELECT count(*) FROM zeran.clausula_in WHERE chave = 99")
                     .scalar()
                     .toInt(),
                 0);
    }
};

ZERAN_TEST_MAIN(TestImpressoraEstacao)
#include "tst_impressoraestacao.moc"
