/*
 * Runs CanalImpressora, the channel that sends label data to printers, against PrinterSimulator
 * instances on loopback, along with the free helpers for port rules, label files, Windows-1252
 * text and time bounds. initTestCase writes short timeouts into config files, and statusMs is the
 * status wait that the timing checks are measured against. Most cases hand an Envio to the
 * channel's single instance and pump the event loop until its callback fires. They then compare
 * the ResultadoEnvio's state, phase and messages with what the simulator received and stored.
 * Cases that change a setting restore it, and encerrar, declared last, checks shutdown.
 */
#include "devices/canalimpressora.h"
#include "devices/envioimpressora.h"
#include "devices/portaimpressora.h"
#include "devices/transportesimpressora.h"
#include "host/core/errors.h"
#include "host/core/paths.h"
#include "tests/support/testsupport.h"
#include "tools/printersim/printersim.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace zeran;
using namespace zeran::impressao;
using zeran::sim::PrinterSimulator;
using zeran::sim::PrinterSimulatorThread;

// Lets Mode be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(PrinterSimulator::Mode)

namespace {

// Written as impressora_status_ms; the Hang and encerrar timing bounds are given relative to it.
constexpr int statusMs = 1500;

// Writes the integer and a newline to the named config file. If the file cannot be opened, QVERIFY
// fails the case and returns from here without writing.
void ajustar(const QString& nome, int valor)
{
    QFile f(configFile(nome));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::number(valor) + '\n');
}

void ajustarTexto(const QString& nome, const QByteArray& valor)
{
    QFile f(configFile(nome));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(valor + '\n');
}

// The label carries non-ASCII text encoded as UTF-8, so its byte size differs from its character
// count, and the index check at 504 uses byte sizes.
QByteArray etiqueta(int n)
{
    return QStringLiteral("^XA^FO50,50^A0N,30,30^FDCaixa %1 - Ação^FS^XZ").arg(n).toUtf8();
}

QString porta(const PrinterSimulator& sim)
{
    return QStringLiteral("tcp://127.0.0.1:%1").arg(sim.port());
}

// A port on loopback where nothing listens.
quint16 portaFechada()
{
    // Listening on port 0 gets a free port from the system; shutting down then leaves that port
    // with nothing listening.
    PrinterSimulator s;
    s.listen(0);
    const quint16 p = s.port();
    s.shutdown();
    return p;
}

} // namespace

class TestCanalImpressora : public QObject
{
    Q_OBJECT

    QTemporaryDir m_pasta;

    // A fresh printer for every case: the channel remembers a printer that never answered.
    std::unique_ptr<PrinterSimulator> novoSimulador(PrinterSimulator::Mode modo,
                                                    const QString& subpasta = QString())
    {
        // A subfolder name makes the simulator store its jobs there, which normal() inspects.
        // Listening on port 0 picks a free port, and a failed listen returns null for the caller's
        // QVERIFY.
        auto sim = std::make_unique<PrinterSimulator>();
        if (!subpasta.isEmpty())
            sim->setOutputFolder(m_pasta.filePath(subpasta));
        sim->setDropAfter(40);
        if (!sim->listen(0))
            return nullptr;
        sim->setMode(modo);
        return sim;
    }

    // Hands the job over and lets the event loop run until its result arrives.
    ResultadoEnvio enviarEsperar(const Envio& e, int prazoMs = 15000)
    {
        // The callback is tied to contexto, which lives until this function returns. qWait keeps
        // the event loop running so the result can be delivered here, and a missing result after
        // prazoMs becomes a default ResultadoEnvio.
        std::optional<ResultadoEnvio> r;
        QObject contexto;
        CanalImpressora::instancia().enviar(e, &contexto, [&](const ResultadoEnvio& x) { r = x; });
        QElapsedTimer t;
        t.start();
        while (!r && t.elapsed() < prazoMs)
            QTest::qWait(10);
        return r.value_or(ResultadoEnvio{});
    }

private slots:
    // Values in milliseconds, read back through TemposImpressora::lerAjustes; escritaLimitada
    // derives its expected bound from them.
    void initTestCase()
    {
        QVERIFY(m_pasta.isValid());
        ajustar("impressora_conexao_ms", 2000);
        ajustar("impressora_escrita_ms", 2000);
        ajustar("impressora_status_ms", statusMs);
        ajustar("impressora_escrita_64k_ms", 1);
    }

    // Stops the shared channel once all cases have run.
    void cleanupTestCase() { CanalImpressora::encerrar(); }

    // Every byte as handed over, the status query after them, and one file a label.
    void normal()
    {
        auto sim = novoSimulador(PrinterSimulator::Mode::Normal, "normal");
        QVERIFY(sim);
        Envio e;
        e.porta = porta(*sim);
        // Two labels joined by CRLF; the stored job must be these bytes followed by the "~HS"
        // query.
        e.dados = etiqueta(1) + "\r\n" + etiqueta(2) + "\r\n";
        const ResultadoEnvio r = enviarEsperar(e);
        QCOMPARE(int(r.estado), int(EstadoEnvio::Enviado));
        QVERIFY(r.aviso.isEmpty());
        QTRY_COMPARE(sim->jobCount(), 1);
        QCOMPARE(sim->jobs()[0].bytes, e.dados + "~HS");

        QDir pasta(m_pasta.filePath("normal"));
        // One file per label of job 1, sorted by name, so rotulos[0] is the first label.
        QStringList rotulos = pasta.entryList({"job-000001-*.zpl"}, QDir::Files, QDir::Name);
        QCOMPARE(rotulos.size(), 2);
        QFile um(pasta.filePath(rotulos[0]));
        QVERIFY(um.open(QIODevice::ReadOnly));
        QCOMPARE(um.readAll(), etiqueta(1));
        QFile indice(pasta.filePath("index.tsv"));
        QVERIFY(indice.open(QIODevice::ReadOnly));
        // The index has three lines, and its last ends with the tab-separated job 1, label 2 and
        // label 2's byte size.
        const QList<QByteArray> linhas = indice.readAll().trimmed().split('\n');
        QCOMPARE(linhas.size(), 3);
        QVERIFY(
            linhas[2].endsWith(QByteArray("\t1\t2\t" + QByteArray::number(etiqueta(2).size()))));
    }

    // A fase of -1 skips the phase check at 554, and guardados is the number of jobs the simulator
    // must hold afterwards.
    void modos_data()
    {
        QTest::addColumn<PrinterSimulator::Mode>("modo");
        QTest::addColumn<bool>("semPapel");
        QTest::addColumn<int>("estado");
        QTest::addColumn<int>("fase");
        QTest::addColumn<bool>("aviso");
        QTest::addColumn<int>("guardados");
        using M = PrinterSimulator::Mode;
        const int enviado = int(EstadoEnvio::Enviado);
        const int falhou = int(EstadoEnvio::Falhou);
        const int nenhuma = int(FaseEnvio::Nenhuma);
        // A refused connection fails while opening, and nothing is stored.
        QTest::newRow("refuse") << M::Refuse << false << falhou << int(FaseEnvio::Abertura) << false
                                << 0;
        QTest::newRow("drop mid-label") << M::Drop << false << falhou << -1 << false << 1;
        // A printer that never answers ends as uncertain in the confirmation phase, only after the
        // status timeout.
        QTest::newRow("hang") << M::Hang << false << int(EstadoEnvio::Incerto)
                              << int(FaseEnvio::Confirmacao) << false << 0;
        // Paper out still counts as sent, but carries a warning.
        QTest::newRow("paper out") << M::Normal << true << enviado << nenhuma << true << 1;
        QTest::newRow("discard, paper out")
            << M::Discard << true << enviado << nenhuma << true << 0;
        QTest::newRow("silent") << M::Silent << false << enviado << nenhuma << false << 1;
        QTest::newRow("keep-open") << M::KeepOpen << false << enviado << nenhuma << false << 1;
    }

    void modos()
    {
        QFETCH(PrinterSimulator::Mode, modo);
        QFETCH(bool, semPapel);
        QFETCH(int, estado);
        QFETCH(int, fase);
        QFETCH(bool, aviso);
        QFETCH(int, guardados);

        auto sim = novoSimulador(modo);
        QVERIFY(sim);
        PrinterSimulator::Flags f;
        f.paperOut = semPapel;
        sim->setFlags(f);
        Envio e;
        e.porta = porta(*sim);
        // Twenty copies of one label make a job bigger than a single label.
        e.dados = etiqueta(7).repeated(20);
        QElapsedTimer relogio;
        relogio.start();
        const ResultadoEnvio r = enviarEsperar(e);
        const qint64 ms = relogio.elapsed();
        QVERIFY2(int(r.estado) == estado, qPrintable(r.causa));
        if (fase >= 0)
            QCOMPARE(int(r.fase), fase);
        QCOMPARE(!r.aviso.isEmpty(), aviso);
        // A job that is not sent must carry a technical cause and the fixed user message naming
        // the port.
        if (r.estado != EstadoEnvio::Enviado) {
            QVERIFY(!r.causa.isEmpty());
            QCOMPARE(r.mensagem,
                     "Problemas ao abrir conexão com a porta " + e.porta + " da impressora !");
        }
        // Only an unanswered printer waits for the status timeout; the rest end on an event.
        if (modo == PrinterSimulator::Mode::Hang)
            QVERIFY2(ms >= statusMs - 100 && ms < statusMs + 3000, qPrintable(QString::number(ms)));
        else
            QVERIFY2(ms < statusMs, qPrintable(QString::number(ms)));
        // Gives the simulator time to record the job before its count is checked.
        QTest::qWait(50);
        QCOMPARE(sim->jobCount(), guardados);
    }

    // A printer that stops reading holds a big job no longer than the write's bound, and the
    // job fails: not every byte left.
    void escritaLimitada()
    {
        auto sim = novoSimulador(PrinterSimulator::Mode::Hang);
        QVERIFY(sim);
        Envio e;
        e.porta = porta(*sim);
        // 32 MiB to a printer that stops reading cannot all be written, so the job must end at the
        // write bound.
        e.dados = QByteArray(32 * 1024 * 1024, 'g');
        const int limite = TemposImpressora::lerAjustes().escritaPara(e.dados.size());
        QElapsedTimer relogio;
        relogio.start();
        const ResultadoEnvio r = enviarEsperar(e);
        const qint64 ms = relogio.elapsed();
        QCOMPARE(int(r.estado), int(EstadoEnvio::Falhou));
        QCOMPARE(int(r.fase), int(FaseEnvio::Escrita));
        QVERIFY2(r.causa.contains("bytes written in"), qPrintable(r.causa));
        // The elapsed time must land between 100 ms under the bound and 3 s over it.
        QVERIFY2(ms >= limite - 100 && ms < limite + 3000, qPrintable(QString::number(ms)));
    }

    // A name resolves as before. A resolver that does not answer (a dead name server) fails the
    // job at the connect timeout, as nothing was written, instead of holding it past its bound.
    void nomeDoHost()
    {
        auto sim = novoSimulador(PrinterSimulator::Mode::Normal);
        QVERIFY(sim);
        Envio e;
        // A host name instead of an address must still reach the simulator.
        e.porta = QStringLiteral("tcp://localhost:%1").arg(sim->port());
        e.dados = etiqueta(1);
        const ResultadoEnvio r = enviarEsperar(e);
        QVERIFY2(r.enviado(), qPrintable(r.causa));

        // A name the resolver refuses fails, its cause naming the host.
        Envio desconhecido;
        // The .invalid top-level domain is reserved and never resolves.
        desconhecido.porta = QStringLiteral("tcp://impressora.invalid:%1").arg(sim->port());
        desconhecido.dados = etiqueta(3);
        // enviarAguardando blocks and returns the result directly, with no callback or event loop
        // needed.
        const ResultadoEnvio n = CanalImpressora::instancia().enviarAguardando(desconhecido);
        QCOMPARE(int(n.estado), int(EstadoEnvio::Falhou));
        QCOMPARE(int(n.fase), int(FaseEnvio::Abertura));
        QVERIFY2(n.causa.startsWith("impressora.invalid"), qPrintable(n.causa));

        // A name without dots reads the host aliases file first: a FIFO nobody writes to holds
        // the system's resolver as long as the test wants.
        const QByteArray fifo = QFile::encodeName(m_pasta.filePath("aliases"));
        QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);
        qputenv("HOSTALIASES", fifo);
        // A 300 ms connect timeout makes the stuck lookup fail quickly; 628 restores 2000 ms for
        // later cases.
        ajustar("impressora_conexao_ms", 300);
        Envio lento;
        lento.porta = QStringLiteral("tcp://impressoralenta:%1").arg(sim->port());
        lento.dados = etiqueta(2);
        // The job never reaches the printer: this thread's simulator need not run meanwhile.
        const ResultadoEnvio f = CanalImpressora::instancia().enviarAguardando(lento);
        // Lets the lookup left behind end.
        const int escrita = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        if (escrita >= 0)
            ::close(escrita);
        qunsetenv("HOSTALIASES");
        ajustar("impressora_conexao_ms", 2000);
        QVERIFY2(int(f.estado) == int(EstadoEnvio::Falhou), qPrintable(f.causa));
        QCOMPARE(int(f.fase), int(FaseEnvio::Abertura));
        QVERIFY2(f.causa.contains("impressoralenta did not resolve"), qPrintable(f.causa));
        QCOMPARE(f.mensagem,
                 "Problemas ao abrir conexão com a porta " + lento.porta + " da impressora !");
        // After the stuck lookup the channel still delivers e, which makes two stored jobs with
        // the first send.
        QVERIFY(enviarEsperar(e).enviado());
        QTRY_COMPARE(sim->jobCount(), 2);
    }

    // The channel's bound of a job covers what its transport may take: a serial line at its
    // configured speed, and a spooled file by the file's size.
    void limiteCobreTransporte_data()
    {
        // linha is the serial line text, and an empty value removes the file so the 9600 default
        // applies.
        QTest::addColumn<QByteArray>("linha");
        QTest::addColumn<int>("velocidade");
        QTest::addColumn<int>("bytes");
        QTest::newRow("default 9600, 1 MB") << QByteArray() << 9600 << 1024 * 1024;
        QTest::newRow("1200 baud, 64 KB") << QByteArray("1200 8N1") << 1200 << 64 * 1024;
        QTest::newRow("2400 baud, 300 KB") << QByteArray("2400 7E1") << 2400 << 300 * 1024;
        QTest::newRow("115200 baud, 10 KB") << QByteArray("115200 8N1") << 115200 << 10 * 1024;
    }

    void limiteCobreTransporte()
    {
        QFETCH(QByteArray, linha);
        QFETCH(int, velocidade);
        QFETCH(int, bytes);
        if (linha.isEmpty())
            QFile::remove(configFile("impressora_linha_serial"));
        else
            ajustarTexto("impressora_linha_serial", linha);
        const TemposImpressora t = TemposImpressora::lerAjustes();
        Envio e;
        e.dados = QByteArray(bytes, 'x');
        Destino dispositivo;
        dispositivo.tipo = TipoDestino::Dispositivo;
        // Base write bound plus 15000 ms per byte per baud. For 1 MiB at 9600 that adds 1048576 ×
        // 15000 / 9600 = 1638400 ms. The qint64 keeps 1048576 × 15000 from overflowing an int.
        const qint64 escritaSerial = t.escritaPara(bytes) + qint64(bytes) * 15000 / velocidade;
        const qint64 limite = limiteTrabalho(e, dispositivo, t);
        // Removed before the check, so a failing row does not leave the setting for the next row.
        QFile::remove(configFile("impressora_linha_serial"));
        QVERIFY2(limite > escritaSerial,
                 qPrintable(QStringLiteral("%1 <= %2").arg(limite).arg(escritaSerial)));

        QFile arquivo(m_pasta.filePath("spool.zpl"));
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(e.dados);
        arquivo.close();
        Envio spool;
        spool.arquivoSpooler = arquivo.fileName();
        Destino cups;
        cups.tipo = TipoDestino::Cups;
        // A spooled file is bounded by its size, the same as in-memory data of equal length, and
        // more than an empty job.
        QCOMPARE(limiteTrabalho(spool, cups, t), limiteTrabalho(e, cups, t));
        QVERIFY(limiteTrabalho(spool, cups, t) > limiteTrabalho(Envio{}, cups, t));
    }

    // A printer that closes without answering is not asked again: its next job carries no query.
    void semStatusNaoPerguntaDeNovo()
    {
        auto sim = novoSimulador(PrinterSimulator::Mode::Silent);
        QVERIFY(sim);
        Envio e;
        e.porta = porta(*sim);
        e.dados = etiqueta(1);
        QVERIFY(enviarEsperar(e).enviado());
        QVERIFY(enviarEsperar(e).enviado());
        QTRY_COMPARE(sim->jobCount(), 2);
        // Only the first job to a silent printer carries "~HS"; the second is sent bare.
        QCOMPARE(sim->jobs()[0].bytes, e.dados + "~HS");
        QCOMPARE(sim->jobs()[1].bytes, e.dados);
    }

    void vinteEtiquetasEmOrdem()
    {
        auto sim = novoSimulador(PrinterSimulator::Mode::Normal);
        QVERIFY(sim);
        QList<ResultadoEnvio> resultados;
        QObject contexto;
        // Twenty jobs share one context; results must come back in order with rising ids, each job
        // ending in "~HS".
        for (int i = 1; i <= 20; ++i) {
            Envio e;
            e.porta = porta(*sim);
            e.dados = etiqueta(i);
            CanalImpressora::instancia().enviar(
                e, &contexto, [&](const ResultadoEnvio& r) { resultados.append(r); });
        }
        QTRY_COMPARE_WITH_TIMEOUT(resultados.size(), 20, 20000);
        QTRY_COMPARE(sim->jobCount(), 20);
        for (int i = 0; i < 20; ++i) {
            QVERIFY(resultados[i].enviado());
            QCOMPARE(sim->jobs()[i].bytes, etiqueta(i + 1) + "~HS");
        }
        for (int i = 1; i < 20; ++i)
            QVERIFY(resultados[i].id > resultados[i - 1].id);
    }

    // The hand-over returns before the result; meanwhile the caller's loop runs and another
    // printer is served; a context deleted before the result gets no call, the signal still
    // comes.
    void impressoraTravadaNaoPrendeNinguem()
    {
        auto travada = novoSimulador(PrinterSimulator::Mode::Hang);
        auto livre = novoSimulador(PrinterSimulator::Mode::Normal);
        QVERIFY(travada && livre);
        QSignalSpy sinal(&CanalImpressora::instancia(), &CanalImpressora::concluido);

        std::optional<ResultadoEnvio> travadoResultado;
        std::optional<ResultadoEnvio> livreResultado;
        bool chamadoSemContexto = false;
        QObject contexto;
        auto* efemero = new QObject;
        Envio e;
        e.porta = porta(*travada);
        e.dados = etiqueta(1);
        QElapsedTimer relogio;
        relogio.start();
        CanalImpressora::instancia().enviar(e, &contexto,
                                            [&](const ResultadoEnvio& r) { travadoResultado = r; });
        const quint64 idEfemero = CanalImpressora::instancia().enviar(
            e, efemero, [&](const ResultadoEnvio&) { chamadoSemContexto = true; });
        // Both hand-overs return within a second although the printer hangs, and no result has
        // arrived yet.
        QVERIFY(relogio.elapsed() < 1000);
        QVERIFY(!travadoResultado);
        // Deleting the context before its result must suppress its callback (checked at 767),
        // while concluido still fires.
        delete efemero;

        bool laco = false;
        // Fires only if the event loop runs while the hung job is pending, recording that the job
        // has not finished.
        QTimer::singleShot(20, [&] { laco = !travadoResultado.has_value(); });
        e.porta = porta(*livre);
        CanalImpressora::instancia().enviar(e, &contexto,
                                            [&](const ResultadoEnvio& r) { livreResultado = r; });
        // The job to the free printer completes while the hung one is still pending.
        QTRY_VERIFY(livreResultado.has_value());
        QVERIFY(livreResultado->enviado());
        QVERIFY(!travadoResultado);

        QTRY_VERIFY_WITH_TIMEOUT(travadoResultado.has_value(), statusMs + 3000);
        QCOMPARE(int(travadoResultado->estado), int(EstadoEnvio::Incerto));
        QVERIFY(laco);
        // Waits for concluido carrying the deleted context's job id; the bound allows two status
        // timeouts.
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(sinal.cbegin(), sinal.cend(),
                                             [&](const QList<QVariant>& a) {
                                                 return a[0].value<ResultadoEnvio>().id ==
                                                        idEfemero;
                                             }),
                                 2 * statusMs + 3000);
        QVERIFY(!chamadoSemContexto);
    }

    // A worker thread waits; a refused port fails at once with the Part's words.
    void aguardandoERecusa()
    {
        PrinterSimulatorThread t;
        quint16 p = 0;
        // The simulator runs on its own thread because enviarAguardando blocks this one.
        t.run([&](PrinterSimulator& s) {
            s.listen(0);
            p = s.port();
        });
        Envio e;
        e.porta = QStringLiteral("tcp://127.0.0.1:%1").arg(p);
        e.dados = etiqueta(3);
        QVERIFY(CanalImpressora::instancia().enviarAguardando(e).enviado());

        // "COM1:" is refused by the port rules before any opening, with portaRecusada set.
        e.porta = "COM1:";
        const ResultadoEnvio r = CanalImpressora::instancia().enviarAguardando(e);
        QCOMPARE(int(r.estado), int(EstadoEnvio::Falhou));
        QCOMPARE(int(r.fase), int(FaseEnvio::Porta));
        QVERIFY(r.portaRecusada);
        QCOMPARE(r.mensagem,
                 QString("Problemas ao abrir conexão com a porta COM1: da impressora !"));
    }

    void enviarImpressoraEArquivo()
    {
        PrinterSimulatorThread t;
        quint16 p = 0;
        t.run([&](PrinterSimulator& s) {
            s.listen(0);
            p = s.port();
        });
        const QString porta = QStringLiteral("tcp://127.0.0.1:%1").arg(p);
        // Reads the job list on the simulator's thread.
        auto jobs = [&] {
            QList<PrinterSimulator::Job> j;
            t.run([&](PrinterSimulator& s) { j = s.jobs(); });
            return j;
        };

        // A blank text goes nowhere, not even to a port that would fail.
        enviarImpressora(" \r\n ", "tcp://h:abc", false);
        enviarImpressora("^XA^FDPeça Nº 1^XZ", porta, true);
        QTRY_COMPARE(jobs().size(), 1);
        // The text arrives as UTF-8 with one CRLF appended, followed by the status query.
        QCOMPARE(jobs()[0].bytes, QString("^XA^FDPeça Nº 1^XZ\r\n~HS").toUtf8());
        // With this port the call must throw an Error carrying the user message.
        try {
            enviarImpressora("^XA^XZ", "tcp://h:abc", false);
            QFAIL("a refused port must raise");
        } catch (const Error& e) {
            QCOMPARE(e.message(),
                     QString("Problemas ao abrir conexão com a porta tcp://h:abc da impressora !"));
        }

        // The file's lines in windows-1252, joined without separators, and one CRLF.
        const QString arquivo = m_pasta.filePath("etiqueta.txt");
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(paraWindows1252("^XA\r\n^FDAção 5€ ✓^FS\n^XZ\r\n"));
        f.close();
        QStringList mensagens;
        const Mensageiro m = [&](const QString& texto, int, bool) { mensagens.append(texto); };
        // A sent file returns false and reports no message. The stored bytes show the lines joined
        // without their CR or LF, one CRLF at the end, and '?' for the mark that Windows-1252
        // lacks.
        QCOMPARE(enviarArquivoPorta(arquivo, porta, m), false);
        QVERIFY(mensagens.isEmpty());
        QTRY_COMPARE(jobs().size(), 2);
        QCOMPARE(jobs()[1].bytes, QByteArray("^XA^FDA\xE7\xE3o 5\x80 ?^FS^XZ\r\n~HS"));

        const QString fechada = QStringLiteral("tcp://127.0.0.1:%1").arg(portaFechada());
        // A port with nothing listening returns true and reports one message; "tsprn" fails the
        // same way at 839.
        QCOMPARE(enviarArquivoPorta(arquivo, fechada, m), true);
        QCOMPARE(mensagens,
                 QStringList{"Problemas ao abrir a porta " + fechada + " da impressora !"});
        mensagens.clear();
        QCOMPARE(enviarArquivoPorta(arquivo, "tsprn", m), true);
        QCOMPARE(mensagens, QStringList{"Problemas ao abrir a porta tsprn da impressora !"});
        mensagens.clear();
        // A missing file reaches the hand-off too: it is what marks the label as failed.
        const QString ausente = m_pasta.filePath("nao-existe");
        int fonte = 0;
        bool som = false;
        const Mensageiro registrar = [&](const QString& texto, int tamanho, bool erro) {
            mensagens.append(texto);
            fonte = tamanho;
            som = erro;
        };
        // A missing file returns true and reports its message, with 9 as the size argument and the
        // error flag set. The job count stays at 2, so nothing was sent.
        QCOMPARE(enviarArquivoPorta(ausente, porta, registrar), true);
        QCOMPARE(mensagens,
                 QStringList{"Problemas ao acessar o arquivo de impressão \"" + ausente + "\"!"});
        QCOMPARE(fonte, 9);
        QVERIFY(som);
        QCOMPARE(jobs().size(), 2);
    }

    // Windows-1252's own bytes for what it has, '?' for the rest (one for a character outside
    // the basic plane), and back.
    void windows1252()
    {
        const QString texto = QString::fromUtf8("Aç€ŠŸ\u0081\u2713\U0001F600\u00ff");
        const QByteArray bytes = paraWindows1252(texto);
        QCOMPARE(bytes, QByteArray("A\xE7\x80\x8A\x9F\x81??\xFF"));
        QCOMPARE(deWindows1252(bytes), QString::fromUtf8("Aç€ŠŸ\u0081??\u00ff"));
    }

    // A pseudo-terminal the test's list admits gets every byte unchanged: raw mode, no CR
    // added to a LF, nothing echoed back.
    void terminalRecebeBytesSemMudanca()
    {
        // Opens a pseudo-terminal master; the slave's path from ptsname is the device the channel
        // writes to.
        const int mestre = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(mestre >= 0);
        QVERIFY(::grantpt(mestre) == 0 && ::unlockpt(mestre) == 0);
        const QString escravo = QString::fromLocal8Bit(::ptsname(mestre));
        // The slave must stay open on our side too, or the pty hangs up between uses.
        const int mantido = ::open(::ptsname(mestre), O_RDWR | O_NOCTTY);
        QVERIFY(mantido >= 0);

        RegrasPorta regras;
        regras.dispositivosPermitidos = {"/dev/pts/*"};
        // The default rules refuse the pts path, and only the test's pattern admits it.
        QVERIFY(!resolverPorta(escravo, regrasPorta()).aceita);
        const ResolucaoPorta res = resolverPorta(escravo, regras);
        QVERIFY2(res.aceita, qPrintable(res.causa));

        // The explicit length of 28 keeps the embedded null byte. The data mixes LF, CRLF and
        // control bytes that a cooked terminal would act on, and 3000 more bytes follow.
        QByteArray dados("^XA\n^FDlinha\r\n^FS\x03\x04\x11\x13\x7F\xFF\x00^XZ\n", 28);
        dados.append(QByteArray(3000, 'x'));
        // Read as it comes, as a printer would, so that the line never waits on us.
        QByteArray lido;
        // A 3 s poll timeout ends the reader if bytes stop arriving.
        std::thread leitor([&] {
            char buffer[4096];
            pollfd pf{mestre, POLLIN, 0};
            while (lido.size() < dados.size() && ::poll(&pf, 1, 3000) > 0) {
                const ssize_t n = ::read(mestre, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                lido.append(buffer, n);
            }
        });
        const ResultadoEnvio r = enviarDispositivo(res.destino, dados, TemposImpressora{});
        // Joins before checking, so lido is complete and no longer written.
        leitor.join();
        QVERIFY2(r.enviado(), qPrintable(r.causa));
        ::close(mantido);
        ::close(mestre);
        QCOMPARE(lido.size(), dados.size());
        QCOMPARE(lido, dados);
    }

    // Stopping lets the job in flight end within its timeout, refuses new ones, and a channel
    // never created is not created to be stopped.
    void encerrar()
    {
        // Stopping a channel that does not exist must not create it, not even on a second call.
        CanalImpressora::encerrar();
        QVERIFY(!CanalImpressora::criado());
        CanalImpressora::encerrar();
        QVERIFY(!CanalImpressora::criado());

        auto travada = novoSimulador(PrinterSimulator::Mode::Hang);
        QVERIFY(travada);
        std::optional<ResultadoEnvio> emVoo;
        std::optional<ResultadoEnvio> naFila;
        QObject contexto;
        Envio e;
        e.porta = porta(*travada);
        e.dados = etiqueta(1);
        // Two jobs to a hung printer: the first is in flight and the second waits in the queue.
        CanalImpressora::instancia().enviar(e, &contexto,
                                            [&](const ResultadoEnvio& r) { emVoo = r; });
        CanalImpressora::instancia().enviar(e, &contexto,
                                            [&](const ResultadoEnvio& r) { naFila = r; });
        // Gives the first job time to start before the channel is stopped.
        QTest::qWait(100);
        QElapsedTimer relogio;
        relogio.start();
        CanalImpressora::encerrar();
        QVERIFY(relogio.elapsed() < statusMs + 2000);
        QVERIFY(!CanalImpressora::criado());
        QTRY_VERIFY(emVoo && naFila);
        // The job in flight ends uncertain, and the queued one is refused as failed.
        QCOMPARE(int(emVoo->estado), int(EstadoEnvio::Incerto));
        QCOMPARE(int(naFila->estado), int(EstadoEnvio::Falhou));
    }
};

ZERAN_TEST_MAIN(TestCanalImpressora)
#include "tst_canalimpressora.moc"
