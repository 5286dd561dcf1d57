// The spooler path against a private scheduler: cupsd with its configuration, spool and socket in
// a temporary folder, and raw queues whose device is a simulated printer.

#include "devices/canalimpressora.h"
#include "devices/envioimpressora.h"
#include "host/core/errors.h"
#include "tests/support/testsupport.h"
#include "tools/printersim/printersim.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <memory>
#include <sys/prctl.h>
#include <unistd.h>

using namespace zeran;
using namespace zeran::impressao;
using zeran::sim::PrinterSimulator;
using zeran::sim::PrinterSimulatorThread;

namespace {

const QString cupsd = "/usr/sbin/cupsd";
const QString backendSocket = "/usr/lib/cups/backend/socket";

bool escrever(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size();
}

// A printer on a thread of its own: the sends below block the test's thread.
struct Impressora
{
    PrinterSimulatorThread thread;
    quint16 porta = 0;

    Impressora()
    {
        thread.run([this](PrinterSimulator& s) {
            s.listen(0);
            porta = s.port();
        });
    }
    QList<PrinterSimulator::Job> jobs()
    {
        QList<PrinterSimulator::Job> j;
        thread.run([&](PrinterSimulator& s) { j = s.jobs(); });
        return j;
    }
    // The scheduler runs jobs on its own time.
    bool recebeu(const QByteArray& bytes)
    {
        QElapsedTimer t;
        t.start();
        do {
            const QList<PrinterSimulator::Job> j = jobs();
            if (std::any_of(j.cbegin(), j.cend(),
                            [&](const PrinterSimulator::Job& x) { return x.bytes == bytes; }))
                return true;
            QTest::qWait(50);
        } while (t.elapsed() < 30000);
        return false;
    }
    // The scheduler runs the job on its own time.
    QList<PrinterSimulator::Job> esperar(int quantos)
    {
        QElapsedTimer t;
        t.start();
        while (jobs().size() < quantos && t.elapsed() < 30000)
            QTest::qWait(50);
        return jobs();
    }
};

} // namespace

class TestCupsImpressora : public QObject
{
    Q_OBJECT

    QTemporaryDir m_pasta;
    QProcess m_cupsd;
    QString m_semCupsd; // why the scheduler's cases skip
    std::unique_ptr<Impressora> m_generica;
    std::unique_ptr<Impressora> m_padrao;

    bool lpadmin(const QStringList& argumentos, QString* saida)
    {
        QProcess p;
        p.start("lpadmin", argumentos);
        const bool ok =
            p.waitForFinished(15000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        *saida = QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
        return ok;
    }

    QString iniciarCupsd()
    {
        if (!QFileInfo(cupsd).isExecutable())
            return "cupsd is not installed (package cups-daemon)";
        if (!QFileInfo(backendSocket).isExecutable())
            return "the scheduler's socket backend is not installed (package cups)";
        if (QStandardPaths::findExecutable("lpadmin").isEmpty())
            return "lpadmin is not installed (package cups-client)";
        const QString d = m_pasta.path();
        for (const char* sub : {"spool/tmp", "cache", "state", "log", "ppd"})
            QDir().mkpath(d + '/' + sub);
        // The scheduler, started as root, runs the backend as lp: it must reach the spool.
        QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                     QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                     QFileDevice::ExeGroup);
        const QByteArray raiz = QFile::encodeName(d);
        escrever(d + "/cups-files.conf",
                 "ServerRoot " + raiz + "\nRequestRoot " + raiz + "/spool\nTempDir " + raiz +
                     "/spool/tmp\nCacheDir " + raiz + "/cache\nStateDir " + raiz +
                     "/state\nErrorLog " + raiz + "/log/error_log\nAccessLog " + raiz +
                     "/log/access_log\nPageLog " + raiz +
                     "/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                     "FileDevice No\nSandboxing Relaxed\n");
        escrever(d + "/cupsd.conf", "Listen " + raiz +
                                        "/cups.sock\nLogLevel info\nBrowsing Off\nWebInterface "
                                        "No\nDefaultAuthType None\n<Location />\nOrder "
                                        "allow,deny\nAllow all\n</Location>\n<Policy default>\n"
                                        "<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n");
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        // A test that dies takes its scheduler along.
        m_cupsd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_cupsd.start(cupsd, {"-f", "-c", d + "/cupsd.conf", "-s", d + "/cups-files.conf"});
        if (!m_cupsd.waitForStarted(5000))
            return "cupsd did not start: " + m_cupsd.errorString();
        const QString socket = d + "/cups.sock";
        QElapsedTimer t;
        t.start();
        while (!QFileInfo::exists(socket) && t.elapsed() < 15000 &&
               m_cupsd.state() == QProcess::Running)
            QTest::qWait(50);
        if (!QFileInfo::exists(socket)) {
            QFile log(d + "/log/error_log");
            log.open(QIODevice::ReadOnly);
            return "cupsd did not open its socket: " +
                   QString::fromLocal8Bit(m_cupsd.readAll() + log.readAll().right(600));
        }
        qputenv("CUPS_SERVER", QFile::encodeName(socket));

        m_generica = std::make_unique<Impressora>();
        m_padrao = std::make_unique<Impressora>();
        QString saida;
        // Listed first: the default destination must not be what a fragment finds by chance.
        if (!lpadmin({"-p", "A_PADRAO", "-E", "-v",
                      QString("socket://127.0.0.1:%1").arg(m_padrao->porta), "-m", "raw"},
                     &saida) ||
            !lpadmin({"-p", "Zebra_Generic_Linha1", "-E", "-v",
                      QString("socket://127.0.0.1:%1").arg(m_generica->porta), "-m", "raw"},
                     &saida) ||
            !lpadmin({"-d", "A_PADRAO"}, &saida))
            return "lpadmin could not add the raw queues: " + saida;
        return {};
    }

    void exigirCupsd()
    {
        if (!m_semCupsd.isEmpty())
            QSKIP(qPrintable(m_semCupsd));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_pasta.isValid());
        // Without a scheduler: the spooler's own message, at once, and a non-zero code.
        qputenv("CUPS_SERVER", QFile::encodeName(m_pasta.filePath("nenhum.sock")));
        const QString arquivo = m_pasta.filePath("vazio.zpl");
        QVERIFY(escrever(arquivo, "^XA^XZ\r\n"));
        QStringList mensagens;
        const int codigo =
            enviarArquivoSpooler(arquivo, QString(), [&](const QString& t, int fonte, bool som) {
                QCOMPARE(fonte, 9);
                QVERIFY(som);
                mensagens.append(t);
            });
        QVERIFY(codigo != 0);
        QCOMPARE(mensagens,
                 QStringList{"Impressora Padrão não localizada !\rCaso não exista impressora "
                             "Padrão Instale uma ou use impressão diretamente para porta da "
                             "Impressora selecionando por exemplo a porta \"LPT1\""});
        try {
            imprimirSpoolerGenerico("Generic", "^XA^XZ", "GENERIC");
            QFAIL("a spooler that is not there must raise");
        } catch (const Error& e) {
            QCOMPARE(e.message(),
                     QString("Problemas ao abrir conexão com a porta GENERIC da impressora !"));
        }

        // libcups keeps the scheduler's address per thread: the workers that met no scheduler
        // go with the channel.
        CanalImpressora::encerrar();
        m_semCupsd = iniciarCupsd();
        if (!m_semCupsd.isEmpty())
            qWarning().noquote() << "CUPS cases skip:" << m_semCupsd;
    }

    void cleanupTestCase()
    {
        CanalImpressora::encerrar();
        if (m_cupsd.state() == QProcess::Running) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(10000))
                m_cupsd.kill();
        }
    }

    // "GENERIC" finds the queue by its name and gets the text's UTF-8 bytes as they are.
    void genericoPorFragmento()
    {
        exigirCupsd();
        const QString texto = "^XA^FO20,20^A0N,30,30^FDPeça Nº 7 ~ ç^FS^XZ";
        enviarImpressora(texto, "generic", false);
        const auto jobs = m_generica->esperar(1);
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].bytes, texto.toUtf8());
        QVERIFY(m_padrao->jobs().isEmpty());
    }

    // A label file through the default destination, byte for byte.
    void arquivoPeloSpooler()
    {
        exigirCupsd();
        QByteArray conteudo = "^XA^FO20,20^FDA\xE7\xE3o\x80^FS^XZ\r\n";
        conteudo += QByteArray(70000, 'z'); // more than one write of the spooler's
        conteudo += "\r\n^XA^FDfim^FS^XZ\r\n";
        const QString arquivo = m_pasta.filePath("etiqueta.zpl");
        QVERIFY(escrever(arquivo, conteudo));
        QStringList mensagens;
        const Mensageiro m = [&](const QString& t, int, bool) { mensagens.append(t); };
        QCOMPARE(enviarArquivoSpooler(arquivo, QString(), m), 0);
        QVERIFY(mensagens.isEmpty());
        const auto jobs = m_padrao->esperar(1);
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].bytes.size(), conteudo.size());
        QCOMPARE(jobs[0].bytes, conteudo);
        QCOMPARE(jobs[0].labels.size(), 2);

        // A queue that does not exist: the spooler's message, and its code.
        QCOMPARE(enviarArquivoSpooler(arquivo, "NAO_EXISTE", m) != 0, true);
        QCOMPARE(mensagens.size(), 1);
        QVERIFY(mensagens[0].startsWith("Impressora Padrão não localizada !"));
    }

    // "PRN" and a named queue are raw jobs as well; a fragment nobody has takes the default.
    void filasNomeadaEPadrao()
    {
        exigirCupsd();
        Envio e;
        e.porta = "cups:Zebra_Generic_Linha1";
        e.dados = "^XA^FDnomeada^FS^XZ";
        QVERIFY(CanalImpressora::instancia().enviarAguardando(e).enviado());
        e.porta = "PRN";
        e.dados = "^XA^FDpadrao^FS^XZ";
        QVERIFY(CanalImpressora::instancia().enviarAguardando(e).enviado());
        imprimirSpoolerGenerico("NINGUEM", "^XA^FDsem fragmento^FS^XZ", "NINGUEM");

        QVERIFY(m_generica->recebeu("^XA^FDnomeada^FS^XZ"));
        QVERIFY(m_padrao->recebeu("^XA^FDpadrao^FS^XZ"));
        QVERIFY(m_padrao->recebeu("^XA^FDsem fragmento^FS^XZ"));
    }
};

ZERAN_TEST_MAIN(TestCupsImpressora)
#include "tst_cupsimpressora.moc"
