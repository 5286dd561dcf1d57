// The printer windows and the graphic upload: the ports kept in PORT.INI beside the scale's and
// the reader's settings, the package choice for the station's layouts, and the upload through a
// channel whose results the test decides.

#include "devices/inifile.h"
#include "devices/rotinas.h"
#include "forms/impressora/janelasimpressora.h"
#include "forms/impressora/pacotesgrf.h"
#include "forms/impressora/portasimpressora.h"
#include "host/core/sqlquery.h"
#include "host/session/dbhelpers.h"
#include "tests/support/testsupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

using namespace zeran;
using namespace zeran::impressao;
using zeran::test::LibraryFixture;
using zeran::test::LibraryOptions;

namespace {

// Answers each job as the test says, queued like the real channel; a held job answers only when
// released.
class CanalFalso : public CanalImpressora
{
public:
    // Each test builds its channel on the stack, so the channel and any answer it still holds last
    // only as long as that test's scope.
    CanalFalso()
        : CanalImpressora(nullptr)
    {}
    ~CanalFalso() override = default;

    // When unset, every job is answered Enviado with no message; when set, its result replaces
    // that default whole, and only the id is then overwritten.
    std::function<ResultadoEnvio(const Envio&)> responder;
    // Every job in the order it arrived, appended before the responder runs, so a responder
    // reading envios.size() sees the current job counted: the first job reads 1.
    QList<Envio> envios;
    // When true, enviar keeps the answer instead of posting it, and the job stays with the printer
    // until the test calls liberar.
    bool segurar = false;

    // Records the job, builds its result, and posts the answer unless held. Even unheld, the
    // callback runs later from the event loop and never inside this call, so the caller is still
    // in progress when enviar returns.
    quint64 enviar(Envio envio, QObject* contexto,
                   std::function<void(const ResultadoEnvio&)> concluidoCb) override
    {
        envios << envio;
        ResultadoEnvio r;
        r.estado = EstadoEnvio::Enviado;
        if (responder)
            r = responder(envio);
        // Set after the responder so no responder can change it; the id is the job's 1-based
        // position, 1 for the first job and 2 for the second.
        r.id = quint64(envios.size());
        // The closure keeps the context, the result and the moved callback, and posts the callback
        // to the context through a queued call, as the real channel answers asynchronously.
        m_pendente = [contexto, r, cb = std::move(concluidoCb)] {
            QMetaObject::invokeMethod(
                contexto, [cb, r] { cb(r); }, Qt::QueuedConnection);
        };
        // An unheld job is released at once, but its answer still arrives only on a later
        // event-loop turn.
        if (!segurar)
            liberar();
        return r.id;
    }
    // std::exchange empties the slot before the answer is posted, so each held answer fires at
    // most once and calling liberar with nothing held does nothing.
    void liberar()
    {
        if (auto p = std::exchange(m_pendente, {}))
            p();
    }

private:
    // The one answer waiting to be released; empty when nothing is held. The tests release each
    // held job before the batch sends the next, as the batch sends the next file only after an
    // answer.
    std::function<void()> m_pendente;
};

// Builds a channel result from a state, a message and the port-refused flag; the id is left for
// enviar to fill in.
ResultadoEnvio resultado(EstadoEnvio estado, const QString& mensagem = {}, bool recusada = false)
{
    ResultadoEnvio r;
    r.estado = estado;
    r.mensagem = mensagem;
    r.portaRecusada = recusada;
    return r;
}

// Truncates, so it replaces any earlier content. A failed open is recorded by QVERIFY and returns
// from this helper only; the calling test goes on.
void escrever(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same to
// the checks.
QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Expected both from the port window on an empty choice and from the package choice when no upload
// port is stored.
const QString kSemPorta = QStringLiteral("A porta de impressão não foi selecionada!");

} // namespace

// Each test gets a fresh fixture logged in as "operador" at station "ESTACAO01", and both port
// files are removed first.
class TestImpressora : public QObject
{
    Q_OBJECT
    std::optional<LibraryFixture> f;

    // Fails the running test with the driver's error text when the statement is refused.
    void exec(const QString& sql)
    {
        QSqlQuery q(f->db());
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    }
    // Returns an invalid QVariant on a failed query or an empty result, which toInt reads as 0.
    QVariant scalar(const QString& sql)
    {
        QSqlQuery q(f->db());
        if (!q.exec(sql) || !q.next())
            return {};
        return q.value(0);
    }

    // Three packages: 1 (the demo's logo, layout 2's) and 2 needed by layout 1, 3 by no layout;
    // package 2 holds two files, package 3 none.
    void pacotes()
    {
        // Package 1 and its file LOGO.GRF (id 1) are taken as already present; rows here add ids 2
        // and 3.
        exec("INSERT INTO zeran_pcp.pacote_grf VALUES (2, 'FONTES'), (3, 'VAZIO')");
        // The two files' contents begin with different prefixes, and the responders below pick
        // file 21 by its "~DGR:A.GRF" prefix.
        exec(
            "INSERT INTO zeran_pcp.arquivos_grf VALUES (21, 2, 'FONTE_A.GRF', '~DGR:A.GRF,2,1,FF'),"
            " (22, 2, 'FONTE_B.GRF', '~DGR:B.GRF,2,1,00')");
        // Layout 1 needs packages 1 and 2, which gives the {true, true, false} marks when the
        // station has layouts 1 and 2.
        exec("INSERT INTO zeran_ven.layout_exp_grf VALUES (1, 1), (1, 2)");
    }
    // Clears key 99 before inserting, so each call replaces the station's layout list instead of
    // adding to it.
    void layoutsDaEstacao(const QList<int>& layouts)
    {
        LimpaClausulaIN(99);
        for (int l : layouts)
            InsereClausulaIN(99, l);
    }
    // The marks in the order pacotes() returns them, for comparison with a list such as {true,
    // true, false}.
    QList<bool> marcas(const SelecaoPacotesGrf& s)
    {
        QList<bool> m;
        for (const PacoteGrf& p : s.pacotes())
            m << p.selecionado;
        return m;
    }
    // Each call builds a fresh batch of two selected files, LOGO.GRF and FONTE_A.GRF; FONTE_B.GRF
    // is left out, so an upload of this batch sends exactly two jobs.
    LoteGrf lote(const QString& porta = QStringLiteral("tcp://127.0.0.1:9100"))
    {
        LoteGrf l;
        l.porta = porta;
        l.arquivos = {{1, "LOGO.GRF", "LOGOTIPO DEMONSTRAÇÃO", true, {}},
                      {21, "FONTE_A.GRF", "FONTES", true, {}}};
        return l;
    }
    // Counts the log rows of one file id in arquivos_grf_impressao.
    int registros(qlonglong idArquivo)
    {
        return scalar(QString("SELECT count(*) FROM zeran_pcp.arquivos_grf_impressao"
                              " WHERE id_arquivos_grf = %1")
                          .arg(idArquivo))
            .toInt();
    }

private slots:
    // Earlier tests write both port files, so they are removed to start each test without ports.
    void init()
    {
        f.emplace(LibraryOptions{.login = "operador", .station = "ESTACAO01"});
        QFile::remove(arquivoPortas());
        QFile::remove(arquivoPortaImpressora());
    }
    void cleanup() { f.reset(); }

    // ---------------------------------------------------------------- PORT.INI

    // The upload's port is written as "[PORTA] X" into the shared file; the scale's and the
    // reader's settings, the device map and the printer form's entry stay, and each later
    // rewrite (the scale closing, the printer form closing) keeps the line where the upload reads
    // it.
    void portIniCompartilhado()
    {
        // Without a working fixture the test returns early and counts as passed; every test that
        // needs the database repeats this.
        if (!f->ok())
            return;
        // The scale starts at 4800 baud so the later save at 9600 is visible.
        escrever(arquivoPortas(), "[DISPOSITIVOS]\nCOM1=/dev/ttyUSB0\n"
                                  "[ComPortBalanca]\nPorta=/dev/ttyUSB1\nBaudRate=4800\n"
                                  "[ComPortLeitor]\nPorta=/dev/ttyUSB2\n"
                                  "[F_PesagemQuarteioImpressora]\nPORT=LPT2\n");
        QVERIFY(confirmarPortaUpload("tcp://127.0.0.1:9100"));
        // The newline before the header shows the line was added after the existing content rather
        // than replacing the file.
        QVERIFY(ler(arquivoPortas()).contains("\n[PORTA] tcp://127.0.0.1:9100\n"));
        QCOMPARE(lerPortaUpload(), QString("tcp://127.0.0.1:9100"));

        QSerialPort balanca;
        balanca.setPortName("/dev/ttyUSB1");
        balanca.setBaudRate(9600);
        // Rewrites PORT.INI with the scale's settings; the checks below show the [PORTA] line kept
        // through the rewrite.
        salvarConfiguracaoPorta(&balanca, TipoLinha::Balanca, QString(), "PORT.INI");
        {
            // The scope makes the form close before the checks; it reads LPT2 from its own
            // section, and done(Accepted) stores COM3 there.
            TF_PesagemQuarteioImpressora impressora;
            QCOMPARE(impressora.porta(), QString("LPT2"));
            impressora.ComboBox1->setEditText("COM3");
            impressora.done(QDialog::Accepted);
        }
        QCOMPARE(lerPortaUpload(), QString("tcp://127.0.0.1:9100"));
        QVERIFY(ler(arquivoPortas()).contains("\n[PORTA] tcp://127.0.0.1:9100\n"));
        IniFile ini;
        QVERIFY(ini.load(arquivoPortas()));
        QCOMPARE(ini.value("DISPOSITIVOS", "COM1"), QString("/dev/ttyUSB0"));
        QCOMPARE(ini.value("ComPortBalanca", "BaudRate"), QString("9600"));
        QCOMPARE(ini.value("ComPortLeitor", "Porta"), QString("/dev/ttyUSB2"));
        QCOMPARE(ini.value("F_PesagemQuarteioImpressora", "PORT"), QString("COM3"));
        // Exactly one [PORTA] line: neither rewrite duplicated it.
        QCOMPARE(ini.lines("PORTA"), QStringList{"tcp://127.0.0.1:9100"});
    }

    // A COM name as the upload's port is the printer's, never the serial port of a station
    // without its own settings; a file of the old form ("[PORTA]" then the port on its own line)
    // gets the line back on the header at its first rewrite.
    void portaUploadNaoEhSerial()
    {
        if (!f->ok())
            return;
        // The old form: the header on one line and the port on the next, which lerPortaUpload
        // still reads as COM1.
        escrever(arquivoPortas(), "[PORTA]\nCOM1\n");
        QCOMPARE(lerPortaUpload(), QString("COM1"));
        gravarValorIni(arquivoPortas(), "F_PesagemQuarteioImpressora", "PORT", "LPT1");
        // The first rewrite through gravarValorIni puts the port back on the header line, at the
        // start of the file.
        QVERIFY(ler(arquivoPortas()).startsWith("[PORTA] COM1\n"));
        // The loads must fail for both the scale and the reader, and QSerialPort::portName drops
        // the /dev/ prefix, so reading "zeran-inicial" shows the port was left as set rather than
        // taking COM1.
        for (TipoLinha tipo : {TipoLinha::Balanca, TipoLinha::Leitor}) {
            QSerialPort porta;
            porta.setPortName("/dev/zeran-inicial");
            QVERIFY(!carregarConfiguracaoPorta(&porta, tipo, QString(), "PORT.INI"));
            QCOMPARE(porta.portName(), QString("zeran-inicial"));
        }
    }

    // TF_PortaImpressao: the combo shows the [PORTA] line, or nothing without one; an empty
    // choice is refused and the window stays.
    void portaImpressao_data()
    {
        // An empty array means no file is written for that row.
        QTest::addColumn<QByteArray>("conteudo"); // empty: no file
        QTest::addColumn<QString>("mostrada");
        QTest::newRow("no PORT.INI") << QByteArray() << "";
        QTest::newRow("no [PORTA] line")
            << QByteArray("[ComPortBalanca]\nPorta=/dev/ttyS0\n") << "";
        QTest::newRow("[PORTA] line")
            << QByteArray("[PORTA] LPT2\n[DISPOSITIVOS]\nLPT2=x\n") << "LPT2";
    }
    void portaImpressao()
    {
        if (!f->ok())
            return;
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, mostrada);
        if (!conteudo.isEmpty())
            escrever(arquivoPortas(), conteudo);
        TF_PortaImpressao janela;
        janela.show();
        QCOMPARE(janela.ComboBox1->currentText(), mostrada);
        // Spaces only count as an empty choice: the prompt is queued before B_OKClick, the window
        // stays, and the stored port is unchanged.
        janela.ComboBox1->setEditText("   ");
        f->prompts().answer(kSemPorta, QMessageBox::Ok);
        janela.B_OKClick();
        QVERIFY(janela.isVisible());
        // A refused choice writes nothing, so the stored port is still the one shown, empty when
        // there was none.
        QCOMPARE(lerPortaUpload(), mostrada);
        janela.ComboBox1->setEditText("COM2");
        janela.B_OKClick();
        QVERIFY(!janela.isVisible());
        QCOMPARE(janela.result(), int(QDialog::Accepted));
        QCOMPARE(lerPortaUpload(), QString("COM2"));
    }

    // The return form's store keeps its own section of PORTIMPRESSORA.INI beside the station's.
    void quarteioImpressora()
    {
        if (!f->ok())
            return;
        // Only the detail form has a section, so the return form falls back to "PRN" on its first
        // load.
        escrever(arquivoPortaImpressora(), "[F_PesagemDesossaDetalhe]\nPORTIMPRESSORA=LPT1\n");
        TF_QuarteioImpressora form;
        form.carregar("F_PesagemDesossaRetorno");
        QCOMPARE(form.porta(), QString("PRN"));
        form.cmbPortaImpressora->setEditText("tcp://10.0.0.9");
        form.salvar("F_PesagemDesossaRetorno");
        // A second form loading the same section shows the save reached the file rather than
        // staying in the first form.
        TF_QuarteioImpressora outro;
        outro.carregar("F_PesagemDesossaRetorno");
        QCOMPARE(outro.porta(), QString("tcp://10.0.0.9"));
        // The detail form's section is untouched by the return form's save.
        QCOMPARE(
            lerValorIni(arquivoPortaImpressora(), "F_PesagemDesossaDetalhe", "PORTIMPRESSORA", {}),
            QString("LPT1"));
    }

    // ---------------------------------------------------------------- package choice

    // Two layouts of the station need package 1: it is marked once, and package 2, which only
    // one of them needs, is marked too; package 3 is not. The selection buttons act on every
    // row; "&Sair" empties the station's key.
    void pacotesDosLayouts()
    {
        if (!f->ok())
            return;
        pacotes();
        layoutsDaEstacao({1, 2});
        SelecaoPacotesGrf s;
        s.carregar(f->session());
        // Package 1 is needed by both layouts yet appears once, so three packages show for three
        // package rows.
        QCOMPARE(s.pacotes().size(), 3);
        QCOMPARE(marcas(s), (QList<bool>{true, true, false}));
        QCOMPARE(s.layouts().size(), 2);
        QCOMPARE(s.layouts().at(0).id, 1);
        // Inverting flips each row: {true, true, false} becomes {false, false, true}.
        s.inverterSelecao();
        QCOMPARE(marcas(s), (QList<bool>{false, false, true}));
        s.selecionarTodos();
        QCOMPARE(marcas(s), (QList<bool>{true, true, true}));
        s.desmarcarTodos();
        QCOMPARE(marcas(s), (QList<bool>{false, false, false}));

        // Leaving empties key 99, the key the station's layouts were put under.
        s.sair(f->session());
        QCOMPARE(Query(f->session(), "SELECT count(*) FROM zeran.clausula_in WHERE chave = 99")
                     .scalar()
                     .toInt(),
                 0);
    }

    // "&Arquivos" needs the upload's port, and a marked package with files.
    void arquivos_data()
    {
        QTest::addColumn<QByteArray>("portIni");
        QTest::addColumn<QList<bool>>("marcados");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QStringList>("arquivos");
        // The port line alone, the form that lerPortaUpload reads.
        const QByteArray porta("[PORTA] tcp://127.0.0.1:9100\n");
        QTest::newRow("no PORT.INI")
            << QByteArray() << QList<bool>{true, true, false} << kSemPorta << QStringList();
        QTest::newRow("PORT.INI without [PORTA]")
            << QByteArray("[F_PesagemQuarteioImpressora]\nPORT=LPT1\n")
            << QList<bool>{true, true, false} << kSemPorta << QStringList();
        // Package 3 has no files, so marking only it counts as no package with a file.
        QTest::newRow("only a package without files")
            << porta << QList<bool>{false, false, true}
            << "É Necessário selecionar ao menos um pacote com arquivo!" << QStringList();
        QTest::newRow("nothing marked")
            << porta << QList<bool>{false, false, false}
            << "É Necessário selecionar ao menos um pacote com arquivo!" << QStringList();
        // Package order decides the file order: package 1's LOGO.GRF, then package 2's two files;
        // package 3 adds none.
        QTest::newRow("files in package order")
            << porta << QList<bool>{true, true, true} << ""
            << QStringList{"LOGO.GRF", "FONTE_A.GRF", "FONTE_B.GRF"};
    }
    void arquivos()
    {
        if (!f->ok())
            return;
        QFETCH(QByteArray, portIni);
        QFETCH(QList<bool>, marcados);
        QFETCH(QString, mensagem);
        QFETCH(QStringList, arquivos);
        pacotes();
        if (!portIni.isEmpty())
            escrever(arquivoPortas(), portIni);
        // Key 1 holds an earlier choice; the missing-port rows check below that the refusal
        // empties it.
        InsereClausulaIN(1, 3); // a choice left from before
        SelecaoPacotesGrf s;
        s.carregar(f->session());
        // Marks go by row index, in the order the packages were loaded.
        for (int i = 0; i < marcados.size(); ++i)
            s.marcar(i, marcados.at(i));
        // The message is queued only for the rows that expect one.
        if (!mensagem.isEmpty())
            f->prompts().answer(mensagem, QMessageBox::Ok);
        // An empty optional means the choice was refused; the lote's port comes from PORT.INI.
        const std::optional<LoteGrf> lote = s.arquivos(f->session());
        QCOMPARE(lote.has_value(), !arquivos.isEmpty());
        if (lote) {
            QStringList nomes;
            for (const ArquivoGrf& a : lote->arquivos) {
                nomes << a.nome;
                // Every file the choice hands to the upload starts selected.
                QVERIFY(a.selecionado);
            }
            QCOMPARE(nomes, arquivos);
            QCOMPARE(lote->porta, QString("tcp://127.0.0.1:9100"));
        } else if (mensagem == kSemPorta) {
            QCOMPARE(Query(f->session(), "SELECT count(*) FROM zeran.clausula_in WHERE chave = 1")
                         .scalar()
                         .toInt(),
                     0);
        }
    }

    // ---------------------------------------------------------------- upload

    // How the channel's result of the second file reads in the memo and the grid; only a sent
    // file gets its row, with the user, the station and the port.
    void envio_data()
    {
        // The state goes through the data table as an int and is cast back to EstadoEnvio in the
        // test.
        QTest::addColumn<int>("estado");
        QTest::addColumn<bool>("recusada");
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("final");
        QTest::newRow("sent") << int(EstadoEnvio::Enviado) << false
                              << "SUCESSO: Arquivo FONTE_A.GRF OK!"
                              << "Enviado com sucesso!"
                              << "Procedimento de Envio concluído!";
        // A refused port shows "Acesso Negado" in place of the channel's message.
        QTest::newRow("port refused")
            << int(EstadoEnvio::Falhou) << true << "FALHA: Acesso Negado. Arquivo FONTE_A.GRF"
            << "Falhou"
            << "Procedimento de Envio concluído com falhas";
        QTest::newRow("failed")
            << int(EstadoEnvio::Falhou) << false
            << "FALHA: Problemas ao enviar dados para a impressora !. Arquivo FONTE_A.GRF"
            << "Falhou"
            << "Procedimento de Envio concluído com falhas";
        // An uncertain result reads the same as a failure, in the memo and in the grid.
        QTest::newRow("uncertain")
            << int(EstadoEnvio::Incerto) << false
            << "FALHA: Problemas ao enviar dados para a impressora !. Arquivo FONTE_A.GRF"
            << "Falhou"
            << "Procedimento de Envio concluído com falhas";
    }
    void envio()
    {
        if (!f->ok())
            return;
        QFETCH(int, estado);
        QFETCH(bool, recusada);
        QFETCH(QString, linha);
        QFETCH(QString, status);
        QFETCH(QString, final);
        pacotes();
        CanalFalso canal;
        // Only FONTE_A.GRF, matched by its stored prefix, gets the row's state and message;
        // LOGO.GRF is always sent.
        canal.responder = [&](const Envio& e) {
            if (e.dados.startsWith("~DGR:A.GRF"))
                return resultado(EstadoEnvio(estado),
                                 "Problemas ao enviar dados para a impressora !", recusada);
            return resultado(EstadoEnvio::Enviado);
        };
        EnvioGrf envio(lote().porta, lote().arquivos, canal);
        // The closing message is queued before enviar, since the batch shows it when it ends.
        f->prompts().answer(final, QMessageBox::Ok);
        QVERIFY(envio.enviar());
        // Still in progress right after enviar, because the channel's answers come from the event
        // loop; QTRY_VERIFY turns that loop until the batch ends.
        QVERIFY(envio.emAndamento());
        QTRY_VERIFY(!envio.emAndamento());

        // One job per selected file, in batch order.
        QCOMPARE(canal.envios.size(), 2);
        QCOMPARE(canal.envios.at(0).porta, QString("tcp://127.0.0.1:9100"));
        // The file's printer text, as stored, without a line break.
        QCOMPARE(canal.envios.at(0).dados, scalar("SELECT arquivo FROM zeran_pcp.arquivos_grf"
                                                  " WHERE nome_arquivo = 'LOGO.GRF'")
                                               .toString()
                                               .toUtf8());
        QCOMPARE(envio.memo(), (QStringList{"SUCESSO: Arquivo LOGO.GRF OK!", linha}));
        QCOMPARE(envio.arquivos().at(0).status, QString("Enviado com sucesso!"));
        // A sent file is unselected while a failed one stays selected, so sending again would
        // retry only the failed file.
        QVERIFY(!envio.arquivos().at(0).selecionado);
        QCOMPARE(envio.arquivos().at(1).status, status);
        QCOMPARE(envio.arquivos().at(1).selecionado, status != "Enviado com sucesso!");

        QSqlQuery q(f->db());
        // LOGO.GRF is always sent, so its log row must hold the package's description, the file,
        // the login upper-cased, the station, the port and a date.
        QVERIFY(q.exec("SELECT descricao_pacote, nome_arquivo, usuario_impressao, estacao_trabalho,"
                       " porta_impressao, data_impressao IS NOT NULL"
                       "  FROM zeran_pcp.arquivos_grf_impressao WHERE id_arquivos_grf = 1"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("LOGOTIPO DEMONSTRAÇÃO"));
        QCOMPARE(q.value(1).toString(), QString("LOGO.GRF"));
        QCOMPARE(q.value(2).toString(), QString("OPERADOR"));
        QCOMPARE(q.value(3).toString(), QString("ESTACAO01"));
        QCOMPARE(q.value(4).toString(), QString("tcp://127.0.0.1:9100"));
        QVERIFY(q.value(5).toBool());
        // Exactly one log row for the file.
        QVERIFY(!q.next());
        // FONTE_A.GRF is logged only when it was sent.
        QCOMPARE(registros(21), status == "Enviado com sucesso!" ? 1 : 0);
    }

    // The spooler takes no upload, in any letter case: one error, every file failed, nothing
    // sent, nothing logged.
    void envioGeneric_data()
    {
        QTest::addColumn<QString>("porta");
        QTest::newRow("GENERIC") << "GENERIC";
        QTest::newRow("generic") << "generic";
    }
    void envioGeneric()
    {
        if (!f->ok())
            return;
        QFETCH(QString, porta);
        pacotes();
        CanalFalso canal;
        EnvioGrf envio(porta, lote().arquivos, canal);
        // The two prompts come in this order: the invalid port first, then the closing message.
        f->prompts()
            .answer("Porta inválida! (" + porta + ")", QMessageBox::Ok)
            .answer("Procedimento de Envio concluído com falhas", QMessageBox::Ok);
        QVERIFY(envio.enviar());
        // Not in progress right after enviar: the batch ends within the call, with no job handed
        // to the channel.
        QVERIFY(!envio.emAndamento());
        QVERIFY(canal.envios.isEmpty());
        QCOMPARE(envio.memo().value(1),
                 "FALHA: Porta inválida! (" + porta + "). Arquivo FONTE_A.GRF");
        for (const ArquivoGrf& a : envio.arquivos())
            QCOMPARE(a.status, QString("Falhou"));
        // Neither file of the batch is logged.
        QCOMPARE(registros(1) + registros(21), 0);
    }

    void envioSemArquivoMarcado()
    {
        if (!f->ok())
            return;
        CanalFalso canal;
        EnvioGrf envio(lote().porta, lote().arquivos, canal);
        // With no file selected, enviar shows its message and returns false before anything
        // reaches the channel.
        envio.selecionarTodos(false);
        f->prompts().answer("É Necessário selecionar ao menos um arquivo!", QMessageBox::Ok);
        QVERIFY(!envio.enviar());
        QVERIFY(canal.envios.isEmpty());
    }

    // While a file is with the printer "&Enviar" is disabled and the window does not close,
    // neither by Esc nor by "&Sair"; once the batch ends it does.
    void janelaRecusaFecharDuranteEnvio()
    {
        if (!f->ok())
            return;
        pacotes();
        CanalFalso canal;
        // Holding keeps the first file with the printer, so the window is caught mid-batch.
        canal.segurar = true;
        TF_ImpressaoEtiquetaInternaGRF_Enviar janela(lote(), canal);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        janela.B_Enviar->click();
        // Only the first file has gone: the next waits for its answer.
        QCOMPARE(canal.envios.size(), 1);
        QVERIFY(!janela.B_Enviar->isEnabled());
        // Esc, "&Sair" and reject are all tried while busy; none may close the window.
        QTest::keyClick(&janela, Qt::Key_Escape);
        janela.B_SairClick();
        janela.reject();
        QVERIFY(janela.isVisible());

        f->prompts().answer("Procedimento de Envio concluído!", QMessageBox::Ok);
        // Releasing the first answer lets the batch send the second file, which QTRY_COMPARE waits
        // for; that one is then released too.
        canal.liberar();
        QTRY_COMPARE(canal.envios.size(), 2);
        canal.liberar();
        QTRY_VERIFY(janela.B_Enviar->isEnabled());
        // Row 1 is FONTE_A.GRF, and column 3 of the grid holds the file's status.
        QCOMPARE(janela.DBGrid1->item(1, 3)->text(), QString("Enviado com sucesso!"));
        QCOMPARE(janela.Memo1->toPlainText(),
                 QString("SUCESSO: Arquivo LOGO.GRF OK!\nSUCESSO: Arquivo FONTE_A.GRF OK!"));
        // With the batch ended, Esc closes the window.
        QTest::keyClick(&janela, Qt::Key_Escape);
        QVERIFY(!janela.isVisible());
    }

    // The session's backend dies after the printer took the first file and before its row: that
    // file fails with the database's error and has no row; the session comes back for the next
    // file, which is sent and logged.
    void sessaoPerdidaEntreEnvioERegistro()
    {
        if (!f->ok())
            return;
        pacotes();
        // The backend process serving the session, read before any job is sent.
        const int pid = Query(f->session(), "select pg_backend_pid()").scalar().toInt();
        CanalFalso canal;
        // On the first job the backend is terminated, then polled in pg_stat_activity up to 250
        // times at 20 ms, about five seconds; the job itself is still answered as sent, so the
        // failure comes from logging.
        canal.responder = [&](const Envio&) {
            if (canal.envios.size() == 1) {
                QSqlQuery q(f->db());
                q.exec(QString("select pg_terminate_backend(%1)").arg(pid));
                // Gone once the server no longer lists it.
                for (int i = 0; i < 250 && scalar(QString("select count(*) from pg_stat_activity"
                                                          " where pid = %1")
                                                      .arg(pid))
                                                   .toInt() != 0;
                     ++i)
                    QTest::qWait(20);
            }
            return resultado(EstadoEnvio::Enviado);
        };
        EnvioGrf envio(lote().porta, lote().arquivos, canal);
        f->prompts().answer("Procedimento de Envio concluído com falhas", QMessageBox::Ok);
        QVERIFY(envio.enviar());
        // A 20 second limit leaves time for the session to reconnect before the second file.
        QTRY_VERIFY_WITH_TIMEOUT(!envio.emAndamento(), 20000);
        QCOMPARE(canal.envios.size(), 2);
        QCOMPARE(envio.arquivos().at(0).status, QString("Falhou"));
        // The failed file stays selected for another attempt.
        QVERIFY(envio.arquivos().at(0).selecionado);
        QVERIFY(envio.memo().value(0).startsWith("FALHA: "));
        QVERIFY(envio.memo().value(0).endsWith(". Arquivo LOGO.GRF"));
        // Longer than the frame alone, so the database's error text is not empty.
        QVERIFY(envio.memo().value(0).size() > QString("FALHA: . Arquivo LOGO.GRF").size());
        QCOMPARE(envio.memo().value(1), QString("SUCESSO: Arquivo FONTE_A.GRF OK!"));
        QCOMPARE(envio.arquivos().at(1).status, QString("Enviado com sucesso!"));
        QCOMPARE(registros(1), 0);
        QCOMPARE(registros(21), 1);
    }

    // ---------------------------------------------------------------- pictures

    // The windows as the floor sees them (written when ZERAN_SCREENSHOTS names a folder).
    void telas()
    {
        if (!f->ok())
            return;
        pacotes();
        layoutsDaEstacao({1, 2});
        // The port file is written so the port window shows a port in its picture.
        escrever(arquivoPortas(), "[PORTA] tcp://127.0.0.1:9100\n");
        {
            TF_PortaImpressao porta;
            porta.show();
            QVERIFY(QTest::qWaitForWindowExposed(&porta));
            QVERIFY(zeran::test::screenshot(porta, "TF_PortaImpressao"));
        }
        {
            TF_PesagemQuarteioImpressora impressora;
            impressora.show();
            QVERIFY(QTest::qWaitForWindowExposed(&impressora));
            QVERIFY(zeran::test::screenshot(impressora, "TF_PesagemQuarteioImpressora"));
            impressora.ComboBox1->setCurrentIndex(0);
        }
        {
            TF_ImpressaoEtiquetaInternaGRF grf;
            grf.show();
            QVERIFY(QTest::qWaitForWindowExposed(&grf));
            // Three package rows; the layouts tab lists the station's two layouts.
            QCOMPARE(grf.DBGrid1->rowCount(), 3);
            QVERIFY(zeran::test::screenshot(grf, "TF_ImpressaoEtiquetaInternaGRF_Pacotes"));
            grf.PageControl1->setCurrentWidget(grf.TabSheet2);
            QCOMPARE(grf.DBGrid2->rowCount(), 2);
            QVERIFY(zeran::test::screenshot(grf, "TF_ImpressaoEtiquetaInternaGRF_Layouts"));

            // The grid's marks are the choice's, both ways.
            grf.DBGrid1->item(2, 0)->setCheckState(Qt::Checked);
            QVERIFY(grf.selecao().pacotes().at(2).selecionado);
            grf.btnDesmarcarTodos->click();
            QCOMPARE(grf.DBGrid1->item(0, 0)->checkState(), Qt::Unchecked);
            // Only package 2 is marked, so the upload window must list its two files; it is
            // answered as rejected after its row count is read.
            grf.DBGrid1->item(1, 0)->setCheckState(Qt::Checked);
            int arquivos = -1;
            f->prompts().answerDialog(
                "F_ImpressaoEtiquetaInternaGRF_Enviar", QDialog::Rejected, [&](QDialog& d) {
                    arquivos =
                        static_cast<TF_ImpressaoEtiquetaInternaGRF_Enviar&>(d).DBGrid1->rowCount();
                });
            grf.B_Arquivos->click();
            QCOMPARE(arquivos, 2);
        }
        {
            CanalFalso canal;
            canal.responder = [&](const Envio& e) {
                if (e.dados.startsWith("~DGR:A.GRF"))
                    return resultado(EstadoEnvio::Falhou,
                                     "Problemas ao abrir conexão com a porta tcp://127.0.0.1:9100 "
                                     "da impressora !");
                return resultado(EstadoEnvio::Enviado);
            };
            LoteGrf l = lote();
            // FONTE_B.GRF is added so the picture shows three files, one of them failed.
            l.arquivos << ArquivoGrf{22, "FONTE_B.GRF", "FONTES", true, {}};
            TF_ImpressaoEtiquetaInternaGRF_Enviar enviar(l, canal);
            enviar.show();
            QVERIFY(QTest::qWaitForWindowExposed(&enviar));
            f->prompts().answer("concluído com falhas", QMessageBox::Ok);
            enviar.B_EnviarClick();
            // The picture is taken only after the batch has ended, so the grid and the memo show
            // every result.
            QTRY_VERIFY(!enviar.envio().emAndamento());
            QVERIFY(zeran::test::screenshot(enviar, "TF_ImpressaoEtiquetaInternaGRF_Enviar"));
        }
    }
};

ZERAN_TEST_MAIN(TestImpressora)
#include "tst_impressora.moc"
