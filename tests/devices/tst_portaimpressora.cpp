/*
 * Table-driven checks of resolverPorta, which turns a printer port text and a RegrasPorta into
 * either an accepted destination (spooler, CUPS queue, TCP host or device) or a refusal with a
 * cause and an operator message. initTestCase builds fixtures in a temporary folder: a regular
 * file, a symlink to it, a symlink to /dev/null and a FIFO. It also creates a file in the home
 * folder. Rows reach the folder's fixtures through the %T marker. tabela builds the rules from the
 * defaults plus the row's extra allow-list patterns and name map, then compares the type and
 * chave(), or the cause and message. The other slots check that regrasPorta reads its map from
 * PORT.INI and when dispositivosPermitidos takes extra patterns from a file.
 */
#include "devices/inifile.h"
#include "devices/portaimpressora.h"
#include "devices/rotinas.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

using namespace zeran;
using namespace zeran::impressao;

class TestPortaImpressora : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // %T in a row stands for the test's folder, which only exists at run time.
    QString caminho(QString texto) const { return texto.replace("%T", m_dir.path()); }

private slots:
    void initTestCase()
    {
        // Every fixture below lives in m_dir, so with an invalid folder each %T path in the table
        // would point nowhere.
        QVERIFY(m_dir.isValid());
        QFile arquivo(m_dir.filePath("regular"));
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.close();
        // lp0 points at a regular file. A row allows %T/lp* to show that an allow-list match on
        // the link's own name does not get a regular file accepted.
        QVERIFY(QFile::link(m_dir.filePath("regular"), m_dir.filePath("lp0")));
        // lp9 points at /dev/null. The row that allows only /dev/null expects chave dev:/dev/null,
        // so the link is followed and its target is what gets recorded.
        QVERIFY(QFile::link("/dev/null", m_dir.filePath("lp9")));
        // A FIFO whose name matches the allow-list is still refused, with a cause saying it is not
        // a character device. mkfifo returns 0 on success.
        QCOMPARE(::mkfifo(QFile::encodeName(m_dir.filePath("fifo0")).constData(), 0600), 0);
        // Opening with WriteOnly creates the file. It lies outside m_dir, so cleanupTestCase has
        // to delete it itself.
        QFile home(QDir::home().filePath(".zeran-teste-porta"));
        QVERIFY(home.open(QIODevice::WriteOnly));
    }

    void cleanupTestCase() { QFile::remove(QDir::home().filePath(".zeran-teste-porta")); }

    void tabela_data()
    {
        QTest::addColumn<QString>("porta");
        QTest::addColumn<bool>("spooler");       // "GENERIC" spooled where the port is used
        QTest::addColumn<QString>("mapa");       // [DISPOSITIVOS]: NAME=path;NAME=path
        QTest::addColumn<QString>("permitidos"); // extra allow-list patterns, ';'-separated
        QTest::addColumn<int>("tipo");           // -1: refused
        QTest::addColumn<QString>("esperado"); // chave() when accepted, a part of the cause if not

        // The type column is an int so that -1 can mark a refused row in the same column.
        const int spool = int(TipoDestino::Spooler);
        const int cups = int(TipoDestino::Cups);
        const int tcp = int(TipoDestino::Tcp);
        const int dev = int(TipoDestino::Dispositivo);
        // GENERIC, in any case, becomes the spooler destination only while genericoNoSpooler is
        // set. With the flag cleared, the same name is refused as a spooler name.
        QTest::newRow("GENERIC") << "GENERIC" << true << ""
                                 << "" << spool << "spooler:GENERIC";
        QTest::newRow("generic spooled") << "generic" << true << ""
                                         << "" << spool << "spooler:GENERIC";
        QTest::newRow("GENERIC opened as a file") << "GENERIC" << false << ""
                                                  << "" << -1 << "spooler name";
        // TSPRN and PRN (trimmed, any case for PRN) go to the default CUPS destination, whose
        // chave is just cups:. Lower-case tsprn is treated as a bare name and refused.
        QTest::newRow("TSPRN") << "TSPRN" << true << ""
                               << "" << cups << "cups:";
        QTest::newRow("tsprn is a name") << "tsprn" << true << ""
                                         << "" << -1 << "not a printer port";
        QTest::newRow("PRN") << "PRN" << true << ""
                             << "" << cups << "cups:";
        QTest::newRow("prn") << " prn " << true << ""
                             << "" << cups << "cups:";
        QTest::newRow("cups queue") << "cups:Zebra_Linha1" << true << ""
                                    << "" << cups << "cups:Zebra_Linha1";
        QTest::newRow("cups without queue") << "cups:" << true << ""
                                            << "" << -1 << "queue";
        // With no port given, 9100 is filled in. Host names are lowered and an IPv6 literal loses
        // its brackets in chave. A non-numeric port, a port above 65535 (70000 here) and an empty
        // host are each refused with their own cause.
        QTest::newRow("tcp default port") << "tcp://10.1.2.3" << true << ""
                                          << "" << tcp << "tcp:10.1.2.3:9100";
        QTest::newRow("tcp name and port") << "TCP://Zebra-01.local:6101" << true << ""
                                           << "" << tcp << "tcp:zebra-01.local:6101";
        QTest::newRow("tcp IPv6") << "tcp://[::1]:9101" << true << ""
                                  << "" << tcp << "tcp:::1:9101";
        QTest::newRow("tcp port not a number") << "tcp://h:abc" << true << ""
                                               << "" << -1 << "not a number";
        QTest::newRow("tcp port too big") << "tcp://h:70000" << true << ""
                                          << "" << -1 << "out of range";
        QTest::newRow("tcp without host") << "tcp://:9100" << true << ""
                                          << "" << -1 << "no host";
        // Mapped names resolve through the [DISPOSITIVOS] map, with lpt1 matching the key LPT1.
        // The target must still be in the allow-list, which this row widens to /dev/null.
        QTest::newRow("COM1 mapped") << "COM1" << true << "COM1=/dev/null"
                                     << "/dev/null" << dev << "dev:/dev/null";
        QTest::newRow("lpt1 mapped") << "lpt1" << true << "LPT1=/dev/null"
                                     << "/dev/null" << dev << "dev:/dev/null";
        // Unmapped names fall back to a default path, which the refusal names: LPT2 to
        // /dev/usb/lp1 and com4 to /dev/ttyS3. Numbering starts at 1, so LPT0 is refused outright.
        QTest::newRow("LPT2 unmapped") << "LPT2" << true << ""
                                       << "" << -1 << "/dev/usb/lp1";
        QTest::newRow("COM4 unmapped, not allowed") << "com4" << true << ""
                                                    << "" << -1 << "/dev/ttyS3";
        QTest::newRow("LPT0") << "LPT0" << true << ""
                              << "" << -1 << "start at 1";
        // A bare device path is accepted only when the allow-list holds it. The default list alone
        // refuses /dev/null.
        QTest::newRow("device outside the list") << "/dev/null" << true << ""
                                                 << "" << -1 << "not an allowed";
        QTest::newRow("device in the list") << "/dev/null" << true << ""
                                            << "/dev/null" << dev << "dev:/dev/null";
        QTest::newRow("symlink to an allowed device") << "%T/lp9" << true << ""
                                                      << "/dev/null" << dev << "dev:/dev/null";
        QTest::newRow("/etc/passwd") << "/etc/passwd" << true << ""
                                     << "" << -1 << "not an allowed";
        QTest::newRow("a home file") << QDir::home().filePath(".zeran-teste-porta") << true << ""
                                     << "" << -1 << "not an allowed";
        QTest::newRow("symlink in the list to a regular file")
            << "%T/lp0" << true << ""
            << "%T/lp*" << -1 << "not an allowed";
        QTest::newRow("FIFO in the list") << "%T/fifo0" << true << ""
                                          << "%T/fifo*" << -1 << "not a character device";
        // A mapped name earns no exemption: its target must be an allowed device and an absolute
        // path.
        QTest::newRow("COM1 mapped to a regular file") << "COM1" << true << "COM1=%T/regular"
                                                       << "" << -1 << "not an allowed";
        QTest::newRow("COM1 mapped to a relative path") << "COM1" << true << "COM1=ttyS0"
                                                        << "" << -1 << "relative";
        QTest::newRow("a bare name") << "impressora" << true << ""
                                     << "" << -1 << "not a printer port";
        // Whitespace alone trims to nothing and is refused as no port.
        QTest::newRow("blank") << "  " << true << ""
                               << "" << -1 << "no port";
    }

    void tabela()
    {
        QFETCH(QString, porta);
        QFETCH(bool, spooler);
        QFETCH(QString, mapa);
        QFETCH(QString, permitidos);
        QFETCH(int, tipo);
        QFETCH(QString, esperado);

        // Rules start from the defaults, so each row adds only what it tests. Patterns and map
        // values get %T expanded exactly as the port text does.
        RegrasPorta regras;
        regras.dispositivosPermitidos = dispositivosPermitidosPadrao();
        for (const QString& p : permitidos.split(';', Qt::SkipEmptyParts))
            regras.dispositivosPermitidos.append(caminho(p));
        for (const QString& par : mapa.split(';', Qt::SkipEmptyParts))
            regras.dispositivos.insert(par.section('=', 0, 0), caminho(par.section('=', 1)));
        regras.genericoNoSpooler = spooler;

        const ResolucaoPorta r = resolverPorta(caminho(porta), regras);
        if (tipo < 0) {
            // On a wrongly accepted row, chave() is printed to show where the port went.
            QVERIFY2(!r.aceita, qPrintable(r.destino.chave()));
            QVERIFY2(r.causa.contains(caminho(esperado)), qPrintable(r.causa));
            // Every refusal gives the operator the same Portuguese text around the port as typed
            // (after %T expansion). The detail goes only into causa.
            QCOMPARE(r.mensagem, "Problemas ao abrir conexão com a porta " + caminho(porta) +
                                     " da impressora !");
        } else {
            QVERIFY2(r.aceita, qPrintable(r.causa));
            QCOMPARE(int(r.destino.tipo), tipo);
            QCOMPARE(r.destino.chave(), esperado);
        }
    }

    // The settings file's map is the one regrasPorta reads; the allow-list still decides.
    void mapaDoArquivo()
    {
        IniFile ini;
        // COM2 maps to a regular file and lpt3 is written in lower case. regrasPorta must return
        // the key upper-cased, as LPT3.
        ini.setValue("DISPOSITIVOS", "COM2", m_dir.filePath("regular"));
        ini.setValue("DISPOSITIVOS", "lpt3", "/dev/null");
        QVERIFY(ini.save(QDir(diretorioTrabalho()).filePath("PORT.INI")));
        RegrasPorta regras = regrasPorta();
        QCOMPARE(regras.dispositivos.value("LPT3"), QString("/dev/null"));
        // Although the map was read from disk, COM2 is still refused, because its target is a
        // regular file.
        QVERIFY(!resolverPorta("COM2", regras).aceita);
        // /dev/null is reachable through LPT3 only once the allow-list is widened. The lookup with
        // "Lpt3" shows that name case does not matter.
        regras.dispositivosPermitidos.append("/dev/null");
        QCOMPARE(resolverPorta("Lpt3", regras).destino.caminho, QString("/dev/null"));
        // With the file gone, LPT1 and lpt2 fall back to /dev/usb/lp0 and /dev/usb/lp1: the device
        // number is one below the port number.
        QFile::remove(QDir(diretorioTrabalho()).filePath("PORT.INI"));

        QCOMPARE(caminhoPorta("LPT1"), QString("/dev/usb/lp0"));
        QCOMPARE(caminhoPorta("lpt2"), QString("/dev/usb/lp1"));
    }

    // Only a file that root owns and alone can write widens the list.
    void extensaoDaLista()
    {
        const QString arquivo = m_dir.filePath("dispositivos-impressora");
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One absolute pattern and one relative pattern. The relative one is dropped whoever owns
        // the file.
        f.write("/dev/zeran-teste*\nrelativo*\n");
        f.close();
        // Mode 0604: others may read but only the owner may write. The absolute pattern is then
        // added exactly when the test runs as root, since the file's owner is then root.
        QVERIFY(QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadOther));
        const QStringList lista = dispositivosPermitidos(arquivo);
        QCOMPARE(lista.contains("/dev/zeran-teste*"), ::geteuid() == 0);
        QVERIFY(!lista.contains("relativo*"));
        // Extra patterns are appended, and the defaults keep the front of the list.
        QVERIFY(lista.startsWith(dispositivosPermitidosPadrao().first()));

        // Mode 0602: others may write, so the pattern is ignored even when the test runs as root.
        QVERIFY(QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::WriteOther));
        QVERIFY(!dispositivosPermitidos(arquivo).contains("/dev/zeran-teste*"));
    }
};

ZERAN_TEST_MAIN(TestPortaImpressora)
#include "tst_portaimpressora.moc"
