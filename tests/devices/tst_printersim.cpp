/*
 * Exercises the printer simulator: its text commands, the status answer, how it cuts a byte stream
 * into labels, and its job counting. It also covers the mode change after a number of jobs,
 * scripts, the job and idle limits, job-file numbering in a kept folder, and the PrinterControl
 * command channel. Network slots talk to the simulator through enviar, a blocking client run on a
 * std::thread. Meanwhile the test thread turns the Qt event loop with qWait or QTRY_*, so the
 * simulator object, which belongs to that thread, can accept and answer the client.
 */
#include "tests/support/testsupport.h"
#include "tools/printersim/printercontrol.h"
#include "tools/printersim/printersim.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using zeran::sim::PrinterControl;
using zeran::sim::PrinterSimulator;

namespace {

// One job the way a client sends it: connect, write, end its side, read until the close.
QByteArray enviar(quint16 porta, const QByteArray& dados, bool* conectou = nullptr)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_port = htons(porta);
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // connect fails when nothing listens. conectou reports that, so a test can tell a refused
    // connection from an empty answer.
    const bool ok =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco) == 0;
    if (conectou)
        *conectou = ok;
    QByteArray resposta;
    if (ok) {
        // The 3 s receive timeout bounds the read loop if the simulator never closes: recv then
        // returns -1 and the loop ends with whatever came. MSG_NOSIGNAL keeps a peer that has
        // already closed from raising SIGPIPE. SHUT_WR tells the simulator the job is complete.
        const timeval espera{3, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &espera, sizeof espera);
        (void)::send(fd, dados.constData(), size_t(dados.size()), MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
        char buffer[512];
        ssize_t n = 0;
        // Reads until the peer closes (0) or an error or timeout occurs (-1).
        while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
            resposta.append(buffer, n);
    }
    ::close(fd);
    return resposta;
}

} // namespace

class TestPrinterSim : public QObject
{
    Q_OBJECT

private slots:
    void comandos_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<bool>("aceito");
        // The rows show the parser's rules. Mode names ignore case. Flags need on or off.
        // drop-after needs a non-negative count. after needs a count of at least 1. hold is
        // refused as a direct command.
        QTest::newRow("mode") << "mode keep-open" << true;
        QTest::newRow("mode case") << "MODE Hang" << true;
        QTest::newRow("unknown mode") << "mode sleepy" << false;
        QTest::newRow("flag") << "paper-out on" << true;
        QTest::newRow("flag without value") << "head-open" << false;
        QTest::newRow("flag bad value") << "pause yes" << false;
        QTest::newRow("drop-after") << "drop-after 12" << true;
        QTest::newRow("drop-after negative") << "drop-after -1" << false;
        QTest::newRow("after") << "after 2 refuse" << true;
        QTest::newRow("after zero") << "after 0 refuse" << false;
        QTest::newRow("hold is for scripts") << "hold 2" << false;
    }
    void comandos()
    {
        QFETCH(QString, comando);
        QFETCH(bool, aceito);
        PrinterSimulator sim;
        QString erro;
        // The error text is filled exactly when the command is refused, so its emptiness must
        // match the result.
        QCOMPARE(sim.command(comando, &erro), aceito);
        QCOMPARE(erro.isEmpty(), aceito);
    }

    // The status answer carries the flags where printers put them.
    void status()
    {
        PrinterSimulator sim;
        QVERIFY(sim.command("pause on"));
        QVERIFY(sim.command("ribbon-out on"));
        // With two flags set, the answer splits on newlines into four parts. Only the leading
        // fields of the first two are compared, and the third part in full.
        const QList<QByteArray> linhas = sim.statusAnswer().split('\n');
        QCOMPARE(linhas.size(), 4);
        QVERIFY(linhas[0].startsWith("\x02"
                                     "030,0,1,"));
        QVERIFY(linhas[1].startsWith("\x02"
                                     "001,0,0,1,"));
        QCOMPARE(linhas[2], QByteArray("\x02"
                                       "1234,0\x03\r"));
    }

    void rotulos()
    {
        // Bytes before the first start marker are dropped, and markers match in any case. The ~HS
        // between labels belongs to neither label. The last label, which has no end marker, is
        // left out.
        const auto r = PrinterSimulator::splitLabels("lixo^xa^FDum^xz~HS^XA^FDdois^XZ^XA^FDaberto");
        QCOMPARE(r, (QList<QByteArray>{"^xa^FDum^xz", "^XA^FDdois^XZ"}));
    }

    // After two jobs it stops listening; a script brings it back; the job limit ends it.
    void modosPorContagemEScript()
    {
        PrinterSimulator sim;
        QVERIFY(sim.listen(0));
        QSignalSpy fim(&sim, &PrinterSimulator::finished);
        // Refuse after two jobs and finish after three, so the third job has to wait until a
        // script brings back Normal.
        sim.setModeAfterJobs(2, PrinterSimulator::Mode::Refuse);
        sim.setJobLimit(3);
        QByteArray respostas;
        const quint16 porta = sim.port();
        std::thread cliente([&] {
            for (int i = 0; i < 2; ++i)
                respostas += enviar(porta, "^XA^XZ~HS");
        });
        // Waiting on the event loop lets the simulator accept the client's jobs. Joining first
        // would block the very thread that serves them.
        while (sim.jobCount() < 2)
            QTest::qWait(10);
        cliente.join();
        QTRY_COMPARE(sim.mode(), PrinterSimulator::Mode::Refuse);
        // Only once the second job has ended is the port closed: a third client that raced it
        // would still have been taken.
        bool conectou = true;
        // In Refuse mode the listener is closed, so this connection fails, and the count stays at
        // 2.
        enviar(porta, "^XA^XZ~HS", &conectou);
        QCOMPARE(sim.jobCount(), 2);
        QVERIFY(!conectou);
        // Both jobs ended with ~HS, and each got exactly one status answer.
        QCOMPARE(respostas, sim.statusAnswer() + sim.statusAnswer());

        QString erro;
        // A script is a list of steps separated by ';'. hold takes a number, so "hold x" is
        // rejected when the script is set, before anything runs.
        QVERIFY2(sim.setScript("hold 0.05; mode normal", &erro), qPrintable(erro));
        QVERIFY(!sim.setScript("mode normal; hold x", &erro));
        sim.startScript();
        QTRY_COMPARE(sim.mode(), PrinterSimulator::Mode::Normal);
        // The third job reaches the limit of 3, and finished is emitted once.
        std::thread terceiro([&] { enviar(sim.port(), "^XA^XZ", &conectou); });
        QTRY_COMPARE(fim.size(), 1);
        terceiro.join();
        QVERIFY(conectou);
    }

    // A folder kept from an earlier run: the numbering goes on after its last job, and the
    // earlier job's file stays as it was.
    void pastaDeOutraExecucao()
    {
        QTemporaryDir pasta;
        QFile antigo(pasta.filePath("job-000007.prn"));
        QVERIFY(antigo.open(QIODevice::WriteOnly));
        antigo.write("^XA^FDantigo^FS^XZ");
        antigo.close();
        PrinterSimulator sim;
        QVERIFY(sim.setOutputFolder(pasta.path()));
        QVERIFY(sim.listen(0));
        const quint16 porta = sim.port();
        std::thread cliente([&] { enviar(porta, "^XA^FDnovo^FS^XZ"); });
        QTRY_COMPARE(sim.jobCount(), 1);
        cliente.join();
        // Numbering goes on from the highest job file found, 7, so the new job is 8 and is written
        // as job-000008.prn with six digits.
        QCOMPARE(sim.jobs().constLast().number, 8);
        QVERIFY(QFile::exists(pasta.filePath("job-000008.prn")));
        QFile velho(pasta.filePath("job-000007.prn"));
        QVERIFY(velho.open(QIODevice::ReadOnly));
        QCOMPARE(velho.readAll(), QByteArray("^XA^FDantigo^FS^XZ"));
    }

    void limiteOcioso()
    {
        PrinterSimulator sim;
        QVERIFY(sim.listen(0));
        QSignalSpy fim(&sim, &PrinterSimulator::finished);
        // With no client within the idle limit of 100, finished is emitted. The spy waits up to
        // 2000 ms for it.
        sim.setIdleLimit(100);
        QVERIFY(fim.wait(2000));
    }

    // The control socket takes the commands and answers each.
    void controle()
    {
        QTemporaryDir pasta;
        PrinterSimulator sim;
        PrinterControl controle(&sim);
        QString erro;
        // The socket path lies in a subfolder that does not exist yet in the fresh temporary
        // folder. On failure, erro says why.
        QVERIFY2(controle.listen(pasta.filePath("ctl/printer"), &erro), qPrintable(erro));
        QStringList respostas;
        bool ok = false;
        std::atomic<bool> feito = false;
        // send blocks, so it runs on a thread while QTRY_VERIFY turns the loop that serves the
        // control socket. feito is atomic because both threads touch it.
        std::thread cliente([&] {
            ok = PrinterControl::send(pasta.filePath("ctl/printer"),
                                      {"mode silent", "head-open on", "mode nada"}, &respostas,
                                      &erro);
            feito = true;
        });
        QTRY_VERIFY(feito);
        cliente.join();
        // There is one answer per command, in order. send returns false because the last command
        // failed, yet the first two still took effect on the simulator.
        QVERIFY(!ok);
        QCOMPARE(respostas.mid(0, 2), (QStringList{"ok", "ok"}));
        QVERIFY(respostas[2].startsWith("error: unknown mode"));
        QCOMPARE(sim.mode(), PrinterSimulator::Mode::Silent);
        QVERIFY(sim.flags().headOpen);
    }
};

ZERAN_TEST_MAIN(TestPrinterSim)
#include "tst_printersim.moc"
