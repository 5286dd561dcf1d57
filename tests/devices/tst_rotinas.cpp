/*
 * Tests the port routines for the scale and the reader. It covers parsing parity and flow-control
 * text, mapping COM names to paths through PORT.INI, the INI reader and writer, and applying and
 * checking line settings. It also covers loading and saving each device's own PORT.INI section,
 * and opening ports on pseudo-terminals from ScaleSimulator. For the networked scale it checks the
 * delayed connection, its check and their cancellation; for serial ports, detection. Each slot
 * gets a fresh LibraryFixture with no database, errors recorded and prompts answered from a
 * script. PORT.INI is deleted first, and cleanup fails the slot if any exception reached the event
 * boundary.
 */
#include "devices/inifile.h"
#include "devices/rotinas.h"
#include "devices/tbalanca.h"
#include "host/core/guard.h"
#include "host/core/language.h"
#include "host/core/paths.h"
#include "host/core/sqlquery.h"
#include "tests/support/testsupport.h"
#include "tools/scalesim/scalesim.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

using namespace zeran;
using zeran::sim::ScaleSimulator;
using zeran::test::LibraryFixture;
using zeran::test::LibraryOptions;

namespace {

TParametrizacaoPeriferico balancaSerial(const QString& porta)
{
    // Serial parameters for a scale at 9600 baud, 8 data bits, 1 stop bit, no parity.
    // Parametrizado is set; an empty parameter set instead makes abrirPortaBalanca take the port
    // from PORT.INI, as balancaNoPseudoTerminal checks.
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.PortaComunicacao = porta;
    p.BitsSegundos = 9600;
    p.BitsDados = 8;
    p.BitsParada = 1;
    p.Paridade = ppNenhum;
    return p;
}

TParametrizacaoPeriferico balancaRede(quint16 porta)
{
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    // balancaComunicacao "I" is the setting the network tests use. With it, abrirPortaBalanca on a
    // QTcpSocket targets balancaIP at balancaIpPorta.
    p.balancaComunicacao = "I";
    p.balancaIP = "127.0.0.1";
    p.balancaIpPorta = porta;
    return p;
}

// PORT.INI maps COM1 … COM20: the given numbers to these paths, the others to no device, so a
// detection samples only the ports a test sets up.
void mapearPortas(const QMap<int, QString>& portas)
{
    IniFile ini;
    // The unlisted numbers get /dev/zeran-sem-porta-N, a path that does not exist.
    for (int n = 1; n <= 20; ++n)
        ini.setValue("DISPOSITIVOS", QString("COM%1").arg(n),
                     portas.value(n, QString("/dev/zeran-sem-porta-%1").arg(n)));
    // Saved in diretorioTrabalho, the folder the routines read PORT.INI from, as the other slots
    // show.
    QVERIFY(ini.save(QDir(diretorioTrabalho()).filePath("PORT.INI")));
}

} // namespace

class TestRotinas : public QObject
{
    Q_OBJECT

    std::optional<LibraryFixture> m_fixture;
    // Valid only between init and cleanup, while m_fixture holds a value.
    test::ScriptedPrompter& prompts() { return m_fixture->prompts(); }

private slots:
    void init()
    {
        // With no database, any routine that writes meets an invalid one and raises. The recorded
        // error then fails the slot in cleanup.
        m_fixture.emplace(LibraryOptions{.recordErrors = true, .database = false});
        // Each slot starts without PORT.INI, so settings saved by an earlier slot cannot leak in.
        QFile::remove(QDir(diretorioTrabalho()).filePath("PORT.INI"));
    }
    void cleanup()
    {
        // The messages are read before reset, because reset destroys the fixture and its record.
        const QStringList reported = m_fixture->errors().messages();
        m_fixture.reset();
        QVERIFY2(reported.isEmpty(),
                 qPrintable("an exception reached the event boundary: " + reported.join("; ")));
    }

    void textosDeParidadeEFluxo_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("paridade");
        QTest::newRow("nenhum") << "Nenhum" << int(ppNenhum);
        QTest::newRow("par") << "par" << int(ppPar);
        // Only the accented ímpar, in any case, gives ppImpar. Unaccented IMPAR falls to ppEspaco,
        // the same as empty text.
        QTest::newRow("ímpar lower case with accent") << "ímpar" << int(ppImpar);
        QTest::newRow("impar without accent") << "IMPAR" << int(ppEspaco);
        QTest::newRow("marca") << "MARCA" << int(ppMarca);
        QTest::newRow("empty") << "" << int(ppEspaco);
    }
    void textosDeParidadeEFluxo()
    {
        QFETCH(QString, texto);
        QFETCH(int, paridade);
        QCOMPARE(int(paridadeDeTexto(texto)), paridade);
    }
    void textosDeFluxo()
    {
        // Only hardware and software, in any case, are recognised. Anything else, XON included,
        // gives cfNenhum.
        QCOMPARE(controleFluxoDeTexto("hardware"), cfHardware);
        QCOMPARE(controleFluxoDeTexto("Software"), cfSoftware);
        QCOMPARE(controleFluxoDeTexto("XON"), cfNenhum);
        QCOMPARE(controleFluxoDeTexto(""), cfNenhum);
    }

    void nomesDePorta()
    {
        // COM names are upper-cased for storage. Paths and bare tty names are kept as given.
        QCOMPARE(nomePortaArmazenado("com3"), QString("COM3"));
        QCOMPARE(nomePortaArmazenado("/dev/ttyUSB0"), QString("/dev/ttyUSB0"));
        QCOMPARE(nomePortaArmazenado("ttyACM0"), QString("ttyACM0"));
        // Without PORT.INI, COMn is /dev/ttyS(n-1): COM1 becomes ttyS0. Absolute paths pass
        // through unchanged, and bare names get /dev/ in front.
        QCOMPARE(caminhoPorta("COM1"), QString("/dev/ttyS0"));
        QCOMPARE(caminhoPorta("/dev/serial/by-id/Scale-XY"), QString("/dev/serial/by-id/Scale-XY"));
        QCOMPARE(caminhoPorta("ttyUSB1"), QString("/dev/ttyUSB1"));
        IniFile ini;
        ini.setValue("DISPOSITIVOS", "COM3", "/dev/ttyUSB0");
        QVERIFY(ini.save(QDir(diretorioTrabalho()).filePath("PORT.INI")));
        // The map overrides only COM3. COM4 still falls back to /dev/ttyS3.
        QCOMPARE(caminhoPorta("COM3"), QString("/dev/ttyUSB0"));
        QCOMPARE(caminhoPorta("COM4"), QString("/dev/ttyS3"));
    }

    void iniLeEscreve()
    {
        IniFile ini;
        // The text mixes a comment, a line on a header, a value with a trailing space, a bare line
        // and a second [porta] header. Section names ignore case and repeated sections merge, so
        // baud is found in PORTA. Values are trimmed.
        ini.parse("; comment\n[PORTA] COM1\n[Outra]\nChave = C:\\TEMP\\x \nlinha "
                  "solta\n[porta]\nBaud=9600\n");
        QCOMPARE(ini.lines("PORTA"), QStringList{"COM1"});
        QCOMPARE(ini.value("PORTA", "baud"), QString("9600"));
        QCOMPARE(ini.value("OUTRA", "chave"), QString("C:\\TEMP\\x"));
        QCOMPARE(ini.lines("Outra"), QStringList{"linha solta"});
        // A newline in a value is written as a space. On re-reading, the value is "x y=1" and no
        // key y appears.
        ini.setValue("PORTA", "Porta", "x\ny=1");
        IniFile again;
        again.parse(ini.toText());
        QCOMPARE(again.value("PORTA", "Porta"), QString("x y=1"));
        QVERIFY(!again.contains("PORTA", "y"));
        QCOMPARE(again.value("Outra", "Chave"), QString("C:\\TEMP\\x"));
        QCOMPARE(again.lines("PORTA"), QStringList{"COM1"});
        // A line on its section's header stays there: the label printer's "[PORTA] X".
        QVERIFY(ini.toText().startsWith("[PORTA] COM1\n"));
    }

    void diretorioDoUsuario()
    {
        const QString dir = diretorioTrabalho();
        // The working folder lies under configDir rather than the shared temp folder. Neither
        // group nor others may read or write it.
        QVERIFY(dir.startsWith(QDir::cleanPath(configDir())));
        QVERIFY(!dir.startsWith(QDir::tempPath() + "/BRIVONEX"));
        QCOMPARE(QFileInfo(dir).permissions() &
                     (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
                 QFileDevice::Permissions());
    }

    // Rates a port does not know leave its rate alone; a reader knows fewer rates than a scale.
    void configuracaoDeLinha_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("dados");
        QTest::addColumn<double>("parada");
        QTest::addColumn<int>("baudEsperado");
        QTest::addColumn<int>("dadosEsperados");
        QTest::addColumn<int>("paradaEsperada");
        // The port starts at 4800 baud with 7 data bits, so a value that is not applied shows up
        // as those numbers.
        const int B = int(TipoLinha::Balanca), L = int(TipoLinha::Leitor);
        QTest::newRow("scale 115200")
            << B << 115200 << 8 << 1.0 << 115200 << 8 << int(QSerialPort::OneStop);
        // A reader does not take 115200 and keeps 4800; a scale takes it.
        QTest::newRow("reader 115200 unchanged")
            << L << 115200 << 8 << 1.0 << 4800 << 8 << int(QSerialPort::OneStop);
        QTest::newRow("reader 38400")
            << L << 38400 << 7 << 2.0 << 38400 << 7 << int(QSerialPort::TwoStop);
        // The unknown rate 12345 and 9 data bits are both left unapplied, while 1.5 stop bits is
        // applied.
        QTest::newRow("scale odd rate unchanged")
            << B << 12345 << 9 << 1.5 << 4800 << 7 << int(QSerialPort::OneAndHalfStop);
        // Stop-bit values other than 1 and 1.5, here 0 and 3, become two stop bits.
        QTest::newRow("stop bits 0 means two")
            << B << 9600 << 5 << 0.0 << 9600 << 5 << int(QSerialPort::TwoStop);
        QTest::newRow("stop bits 3 means two")
            << B << 9600 << 6 << 3.0 << 9600 << 6 << int(QSerialPort::TwoStop);
    }
    void configuracaoDeLinha()
    {
        QFETCH(int, tipo);
        QFETCH(int, baud);
        QFETCH(int, dados);
        QFETCH(double, parada);
        QFETCH(int, baudEsperado);
        QFETCH(int, dadosEsperados);
        QFETCH(int, paradaEsperada);
        QSerialPort port;
        port.setBaudRate(4800);
        port.setDataBits(QSerialPort::Data7);
        // Parity and flow control come from the enum arguments, so every row also checks that they
        // are applied.
        aplicarConfiguracaoLinha(port, TipoLinha(tipo), baud, dados, parada, ppImpar, cfSoftware);
        QCOMPARE(port.baudRate(), baudEsperado);
        QCOMPARE(int(port.dataBits()), dadosEsperados);
        QCOMPARE(int(port.stopBits()), paradaEsperada);
        QCOMPARE(port.parity(), QSerialPort::OddParity);
        QCOMPARE(port.flowControl(), QSerialPort::SoftwareControl);
    }

    // The scale and the reader read only their own sections of PORT.INI. A bare "[PORTA] X" line
    // (the label printer's) is never a port of theirs; a file of the old shared layout, with no
    // section of theirs yet, still gives its port to both.
    void portIniLeitura_data()
    {
        QTest::addColumn<QString>("conteudo"); // empty: no file
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("carrega");
        QTest::addColumn<QString>("porta");
        QTest::addColumn<int>("baud");
        const int B = int(TipoLinha::Balanca), L = int(TipoLinha::Leitor);
        // The port begins with this name and 1200 baud. A row that expects them back proves
        // nothing was loaded.
        const QString inicial = "/dev/zeran-inicial";
        QTest::newRow("no file") << "" << B << false << inicial << 1200;
        QTest::newRow("bare [PORTA] line, scale") << "[PORTA] COM1\n"
                                                  << B << false << inicial << 1200;
        QTest::newRow("bare [PORTA] line, reader") << "[PORTA] COM1\n"
                                                   << L << false << inicial << 1200;
        QTest::newRow("bare line under [PORTA]") << "[PORTA]\nCOM1\n"
                                                 << B << false << inicial << 1200;
        QTest::newRow("scale's section beside the bare line")
            << "[PORTA] COM1\n[ComPortBalanca]\nPorta=/dev/ttyUSB3\nBaudRate=4800\n"
            << B << true << "/dev/ttyUSB3" << 4800;
        QTest::newRow("reader's section beside the scale's")
            << "[ComPortBalanca]\nPorta=/dev/ttyUSB3\n[ComPortLeitor]\nPorta=/dev/ttyUSB4\n"
               "BaudRate=2400\n"
            << L << true << "/dev/ttyUSB4" << 2400;
        QTest::newRow("the reader's section is not the scale's")
            << "[ComPortLeitor]\nPorta=/dev/ttyUSB4\n"
            << B << false << inicial << 1200;
        // A Porta value that is a COM name is itself translated through [DISPOSITIVOS].
        QTest::newRow("a COM name through [DISPOSITIVOS]")
            << "[DISPOSITIVOS]\nCOM3=/dev/ttyUSB7\n[ComPortLeitor]\nPorta=COM3\n"
            << L << true << "/dev/ttyUSB7" << 1200;
        // Old layout: keys directly under [PORTA] serve both devices while neither has a section
        // of its own.
        QTest::newRow("old layout, scale") << "[PORTA]\nPorta=/dev/ttyUSB5\nBaudRate=9600\n"
                                           << B << true << "/dev/ttyUSB5" << 9600;
        QTest::newRow("old layout, reader") << "[PORTA]\nPorta=/dev/ttyUSB5\nBaudRate=9600\n"
                                            << L << true << "/dev/ttyUSB5" << 9600;
        // Keys after a bare "[PORTA] COM1" header still count as the old layout. With no BaudRate
        // there, the rate stays at 1200.
        QTest::newRow("old layout under the bare line") << "[PORTA] COM1\nPorta=/dev/ttyUSB5\n"
                                                        << B << true << "/dev/ttyUSB5" << 1200;
        // Once a device has its own section, [PORTA] no longer applies to it, even when that
        // section has no Porta.
        QTest::newRow("own section over the old layout")
            << "[PORTA]\nPorta=/dev/ttyUSB5\n[ComPortBalanca]\nPorta=/dev/ttyUSB6\n"
            << B << true << "/dev/ttyUSB6" << 1200;
        QTest::newRow("own section without a port")
            << "[PORTA]\nPorta=/dev/ttyUSB5\n[ComPortBalanca]\nBaudRate=4800\n"
            << B << false << inicial << 1200;
    }
    void portIniLeitura()
    {
        QFETCH(QString, conteudo);
        QFETCH(int, tipo);
        QFETCH(bool, carrega);
        QFETCH(QString, porta);
        QFETCH(int, baud);
        // An empty conteudo leaves the file absent, since init removed it.
        if (!conteudo.isEmpty()) {
            QFile file(QDir(diretorioTrabalho()).filePath("PORT.INI"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(conteudo.toUtf8());
        }
        QSerialPort port;
        port.setPortName("/dev/zeran-inicial");
        port.setBaudRate(1200);
        QCOMPARE(carregarConfiguracaoPorta(&port, TipoLinha(tipo), QString(), "PORT.INI"), carrega);
        // Both names go through QSerialPort::portName, which drops the /dev/ prefix, so they are
        // compared in the same form.
        QCOMPARE(port.portName(), QSerialPort(porta).portName());
        QCOMPARE(port.baudRate(), baud);
    }

    // Closing the scale or the reader writes its own section and nothing else: the other's
    // section, the label printer's line and the name mapping stay as they were.
    void portIniFechamentoPreservaOutros_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::newRow("the scale closes") << int(TipoLinha::Balanca);
        QTest::newRow("the reader closes") << int(TipoLinha::Leitor);
    }
    void portIniFechamentoPreservaOutros()
    {
        QFETCH(int, tipo);
        const bool balanca = TipoLinha(tipo) == TipoLinha::Balanca;
        // componentePorta gives the PORT.INI section name of each device.
        const QString propria = componentePorta(TipoLinha(tipo));
        const QString outra = componentePorta(balanca ? TipoLinha::Leitor : TipoLinha::Balanca);
        const QString arquivo = QDir(diretorioTrabalho()).filePath("PORT.INI");
        {
            QFile file(arquivo);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file holds a name map, the label printer's header line, and only the other
            // device's section.
            file.write(QString("[DISPOSITIVOS]\nCOM9=/dev/ttyUSB9\n"
                               "[PORTA] ETIQUETA\n"
                               "[%1]\nPorta=/dev/ttyUSB1\nBaudRate=1200\n")
                           .arg(outra)
                           .toUtf8());
        }
        ScaleSimulator sim;
        // A rate of 0 keeps the simulator silent; the test needs only a port that opens.
        sim.setRate(0);
        const QString pty = sim.openPty();
        QSerialPort port;
        if (balanca) {
            QVERIFY(abrirPortaBalanca(&port, balancaSerial(pty)));
        } else {
            TParametrizacaoPeriferico p;
            p.Parametrizado = true;
            p.PortaComunicacaoLeitor = pty;
            p.BitsSegundosLeitor = 9600;
            p.BitsDadosLeitor = 8;
            p.BitsParadaLeitor = 1;
            QVERIFY(abrirPortaLeitor(&port, nullptr, p));
        }
        // Closing is what writes the closing device's own section.
        fecharPorta(&port);

        IniFile ini;
        QVERIFY(ini.load(arquivo));
        QCOMPARE(ini.value(propria, "Porta"), pty);
        QCOMPARE(ini.value(propria, "BaudRate"), QString("9600"));
        // entries keeps key order, so the other section must come back unchanged in both content
        // and order.
        QCOMPARE(ini.entries(outra), (QList<std::pair<QString, QString>>{{"Porta", "/dev/ttyUSB1"},
                                                                         {"BaudRate", "1200"}}));
        QCOMPARE(ini.lines("PORTA"), QStringList{"ETIQUETA"});
        // The bare header keeps its line and gains no keys.
        QVERIFY(ini.entries("PORTA").isEmpty());
        QCOMPARE(ini.entries("DISPOSITIVOS"),
                 (QList<std::pair<QString, QString>>{{"COM9", "/dev/ttyUSB9"}}));
        QFile file(arquivo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The raw text is checked too: the header and its value must still be written on one line.
        QVERIFY(file.readAll().contains("\n[PORTA] ETIQUETA\n"));

        // Each comes back from its own section.
        QSerialPort propriaPorta, outraPorta;
        QVERIFY(carregarConfiguracaoPorta(&propriaPorta, TipoLinha(tipo), QString(), "PORT.INI"));
        QCOMPARE(propriaPorta.portName(), QSerialPort(pty).portName());
        QVERIFY(carregarConfiguracaoPorta(
            &outraPorta, balanca ? TipoLinha::Leitor : TipoLinha::Balanca, QString(), "PORT.INI"));
        // portName drops /dev/, so /dev/ttyUSB1 reads back as ttyUSB1.
        QCOMPARE(outraPorta.portName(), QString("ttyUSB1"));
        QCOMPARE(outraPorta.baudRate(), 1200);
    }

    // A scale on a pseudo-terminal: the port opens, frames cross the framer and become weights,
    // and closing stores the line settings for the next time.
    void balancaNoPseudoTerminal()
    {
        ScaleSimulator sim;
        sim.setRate(50);
        sim.setWeight(12.345, true);
        const QString pty = sim.openPty();
        QVERIFY(!pty.isEmpty());

        QSerialPort port;
        Framer framer;
        // Frames are cut between \x02 and \x03. TBalanca reads the stability character at position
        // 2 (E meaning stable) and 7 weight characters from position 3, with 3 decimals.
        framer.setStartString("\x02");
        framer.setStopString("\x03");
        framer.setDevice(&port);
        TBalanca balanca;
        balanca.PosicaoCaracterEstabilizacao = 2;
        balanca.CaracterPesoEstavel = "E";
        balanca.PosicaoInicioPeso = 3;
        balanca.TamanhoPeso = 7;
        balanca.CasasDecimaisPeso = 3;
        balanca.UtilizaEstabilizacaoBalanca = 1;
        connect(&framer, &Framer::packet, this,
                [&](const QString& m) { balanca.processarString(m); });

        TParametrizacaoPeriferico p = balancaSerial(pty);
        // 1.5 stop bits are asked for so that verificarConfiguracaoLinha has a difference to
        // report.
        p.BitsParada = 1.5;
        QVERIFY(abrirPortaBalanca(&port, p));
        QVERIFY(port.isOpen());
        // Frames arrive at the simulator's rate, and QTRY waits up to 3 s for them to set the
        // weight.
        QTRY_COMPARE_WITH_TIMEOUT(balanca.Peso(), 12.345, 3000);
        QVERIFY(balanca.PesoEstavel());
        // A new weight is first read as unstable, then as a stable 3.5.
        sim.place(3.5);
        QTRY_VERIFY_WITH_TIMEOUT(!balanca.PesoEstavel(), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(balanca.PesoEstavel() && balanca.Peso() == 3.5, 5000);

        // 1.5 stop bits cannot be had here: the difference is reported, not hidden.
        const QStringList diferencas = verificarConfiguracaoLinha(port, 9600, 1.5);
        QVERIFY(diferencas.join(' ').contains("1.5 stop bits"));

        fecharPorta(&port);
        QVERIFY(!port.isOpen());
        IniFile ini;
        QVERIFY(ini.load(QDir(diretorioTrabalho()).filePath("PORT.INI")));
        // Closing stored the pty name and 9600 under [ComPortBalanca].
        QCOMPARE(ini.value("ComPortBalanca", "Porta"), pty);
        QCOMPARE(ini.value("ComPortBalanca", "BaudRate"), QString("9600"));

        // Without parameters the port comes back from the file, but an empty name opens nothing.
        QSerialPort other;
        QVERIFY(!abrirPortaBalanca(&other, TParametrizacaoPeriferico{}));
        QCOMPARE(other.portName(), QSerialPort(pty).portName());
        QVERIFY(!other.isOpen());
    }

    void portaInexistente()
    {
        QSerialPort port;
        // The scripted prompter expects this exact warning and answers Ok. Its title is checked
        // afterwards.
        prompts().answer("Porta de Comunicação parametrizada \"/dev/zeran-no-such-tty\" não existe "
                         "ou está indisponível.",
                         QMessageBox::Ok);
        QVERIFY(!abrirPortaBalanca(&port, balancaSerial("/dev/zeran-no-such-tty")));
        QCOMPARE(prompts().seen().constFirst().title, QString(".:: Advertência ::."));
        // A path with no device behind it is reported unavailable.
        QVERIFY(!portaSerialDisponivel("/dev/zeran-no-such-tty"));
    }

    void portaOcupada()
    {
        ScaleSimulator sim;
        const QString pty = sim.openPty();
        QSerialPort holder;
        holder.setPortName(pty);
        // While another QSerialPort holds the pty, the pty counts as unavailable. It becomes
        // available again once released.
        QVERIFY(holder.open(QIODevice::ReadWrite));
        QVERIFY(!portaSerialDisponivel(pty));
        holder.close();
        QVERIFY(portaSerialDisponivel(pty));
    }

    void dispositivoDesconhecido()
    {
        // A plain QObject is neither a serial port nor a socket. The scale and the reader each
        // refuse it with a message of their own.
        QObject nada;
        prompts().answer("Dispositivo desconhecido.\rEntre em contato com o suporte técnico!",
                         QMessageBox::Ok);
        QVERIFY(!abrirPortaBalanca(&nada, balancaSerial("COM1")));
        prompts().answer("Dispositivo desconhecido.", QMessageBox::Ok);
        QVERIFY(!abrirPortaLeitor(&nada, nullptr, balancaSerial("COM1")));
    }

    void leitorNoPseudoTerminal()
    {
        ScaleSimulator sim;
        sim.setRate(0);
        const QString pty = sim.openPty();
        QSerialPort port;
        Framer framer;
        TParametrizacaoPeriferico p;
        p.Parametrizado = true;
        p.PortaComunicacaoLeitor = pty;
        p.BitsSegundosLeitor = 9600;
        p.BitsDadosLeitor = 8;
        p.BitsParadaLeitor = 1;
        p.StringInicioLeitor = "#";
        p.StringFimLeitor = "\r";
        // Passing the framer lets abrirPortaLeitor set its start and stop strings from the
        // reader's parameters.
        QVERIFY(abrirPortaLeitor(&port, &framer, p));
        QCOMPARE(framer.startString(), QString("#"));
        QSignalSpy spy(&framer, &Framer::packet);
        // Bytes before # are dropped and the packet keeps both markers. The trailing #98 has no
        // \r, so it stays pending and exactly one packet arrives.
        sim.sendRaw("noise#0123456789\r#98");
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QString("#0123456789\r"));
        fecharPorta(&port);
    }

    // A networked scale: connected 250 ms after opening, confirmed by the check, and a scale
    // that goes away leaves the socket unconnected.
    void balancaEmRede()
    {
        ScaleSimulator sim;
        sim.setRate(20);
        sim.setWeight(7.5, true);
        QVERIFY(sim.listenTcp(QHostAddress::LocalHost, 0));
        QTcpSocket socket;
        QElapsedTimer clock;
        clock.start();
        // For a socket, opening returns false and leaves the socket unconnected; connecting comes
        // later.
        QVERIFY(!abrirPortaBalanca(&socket, balancaRede(sim.tcpPort())));
        QCOMPARE(socket.state(), QAbstractSocket::UnconnectedState);
        std::optional<bool> ativo;
        verificarConexaoBalanca(&socket, [&](bool a) { ativo = a; });
        QVERIFY(socket.state() == QAbstractSocket::UnconnectedState);
        QTRY_VERIFY_WITH_TIMEOUT(ativo.has_value(), 3000);
        QVERIFY(*ativo);
        // At least 600 ms pass between opening and the check's report.
        QVERIFY(clock.elapsed() >= 600);
        QTRY_VERIFY(socket.bytesAvailable() > 0);
        QVERIFY(socket.readAll().contains("\x02"
                                          "E0007500\x03"));

        // Shutting down the simulator closes the connection from the scale's side.
        sim.shutdown();
        QTRY_COMPARE(socket.state(), QAbstractSocket::UnconnectedState);
        fecharPorta(&socket);
    }

    // A quick series of scale changes: every opening's delayed connection belongs to it, so the
    // socket ends on the last scale asked for and the earlier ones never see a connection.
    void trocasRapidasDeBalanca_data()
    {
        QTest::addColumn<QString>("sequencia"); // a, b: open that scale; x: close
        QTest::newRow("a then b") << "ab";
        QTest::newRow("a, close, b") << "axb";
        QTest::newRow("a, b, close, a, b") << "abxab";
        QTest::newRow("b, a, close, b, close, a") << "baxbxa";
    }
    void trocasRapidasDeBalanca()
    {
        QFETCH(QString, sequencia);
        ScaleSimulator a, b;
        QVERIFY(a.listenTcp(QHostAddress::LocalHost, 0));
        QVERIFY(b.listenTcp(QHostAddress::LocalHost, 0));
        QTcpSocket socket;
        // Each opening schedules its own delayed connection. A later opening or an x must cancel
        // any that is still pending.
        for (const QChar c : sequencia) {
            if (c == 'x')
                fecharPorta(&socket);
            else
                abrirPortaBalanca(&socket, balancaRede((c == 'a' ? a : b).tcpPort()));
        }
        // The last letter in the sequence is the scale that must end up connected.
        const ScaleSimulator& ultima = sequencia.endsWith('a') ? a : b;
        const ScaleSimulator& outra = sequencia.endsWith('a') ? b : a;
        QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::ConnectedState, 3000);
        QCOMPARE(socket.peerPort(), ultima.tcpPort());
        // Long past every earlier opening's pause: none of them acted late.
        QTest::qWait(400);
        QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
        QCOMPARE(socket.peerPort(), ultima.tcpPort());
        // The simulators' client counts show that the earlier scale never received even a brief
        // connection.
        QCOMPARE(ultima.clientCount(), 1);
        QCOMPARE(outra.clientCount(), 0);
        fecharPorta(&socket);
    }

    // Closing cancels what the opening still had to do: the delayed connection and the
    // connection check neither connect nor report nor prompt afterwards.
    void fecharCancelaPassosPendentes()
    {
        ScaleSimulator sim;
        QVERIFY(sim.listenTcp(QHostAddress::LocalHost, 0));
        QTcpSocket socket;
        abrirPortaBalanca(&socket, balancaRede(sim.tcpPort()));
        std::optional<bool> ativo;
        verificarConexaoBalanca(&socket, [&](bool a) { ativo = a; });
        fecharPorta(&socket);
        // 900 ms covers both the delayed connection and the check, had either still run.
        QTest::qWait(900);
        QCOMPARE(socket.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(sim.clientCount(), 0);
        QVERIFY(!ativo.has_value());
        QVERIFY(prompts().seen().isEmpty());

        // A new opening after the close is unaffected by the cancelled one.
        abrirPortaBalanca(&socket, balancaRede(sim.tcpPort()));
        verificarConexaoBalanca(&socket, [&](bool a) { ativo = a; });
        QTRY_VERIFY_WITH_TIMEOUT(ativo.has_value(), 3000);
        QVERIFY(*ativo);
        QCOMPARE(sim.clientCount(), 1);
        fecharPorta(&socket);
    }

    void balancaEmRedeAusente()
    {
        // A port that was just free: nobody listens there.
        QTcpServer probe;
        // Listening on port 0 takes a free port, and closing it leaves a port nobody listens on,
        // so the connection is refused.
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();
        QTcpSocket socket;
        abrirPortaBalanca(&socket, balancaRede(port));
        // The warning is answered before the check runs; the check then reports false.
        prompts().answer(QString("Porta de Comunicação parametrizada \"127.0.0.1:%1\" não existe "
                                 "ou está indisponível.")
                             .arg(port),
                         QMessageBox::Ok);
        std::optional<bool> ativo;
        verificarConexaoBalanca(&socket, [&](bool a) { ativo = a; });
        QTRY_VERIFY_WITH_TIMEOUT(ativo.has_value(), 3000);
        QVERIFY(!*ativo);
    }

    // A failed check names its cause after the usual text, in the active language, and leaves
    // the socket aborted: a refused connection, and one still under way when the check comes
    // (a listener whose queue is full drops further requests, so the client keeps trying).
    void balancaEmRedeFalhaComCausa_data()
    {
        QTest::addColumn<bool>("recusada");
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("esperado"); // %1: the TCP port
        const QString pt = "Porta de Comunicação parametrizada \"127.0.0.1:%1\" não existe ou "
                           "está indisponível.\n";
        const QString en = "The configured communication port \"127.0.0.1:%1\" does not exist "
                           "or is unavailable.\n";
        const int portugues = int(Language::Portuguese), ingles = int(Language::English);
        QTest::newRow("refused") << true << portugues << pt + "conexão recusada";
        QTest::newRow("refused, English") << true << ingles << en + "connection refused";
        QTest::newRow("still connecting") << false << portugues << pt + "tempo esgotado";
        QTest::newRow("still connecting, English") << false << ingles << en + "timed out";
    }
    void balancaEmRedeFalhaComCausa()
    {
        QFETCH(bool, recusada);
        QFETCH(int, idioma);
        QFETCH(QString, esperado);
        // clearLanguage runs on every exit, even when a QVERIFY returns early, so later slots see
        // the default language.
        const auto portugues = qScopeGuard([] { clearLanguage(); });
        setActiveLanguage(Language(idioma));

        QTcpServer servidor;
        QTcpSocket ocupante;
        // With a backlog of 0 and accepting paused, ocupante fills the queue. The socket under
        // test is therefore still connecting when the check runs.
        servidor.setListenBacklogSize(0);
        QVERIFY(servidor.listen(QHostAddress::LocalHost, 0));
        const quint16 port = servidor.serverPort();
        if (recusada) {
            // Closing right after listening leaves a port that refuses connections.
            servidor.close();
        } else {
            servidor.pauseAccepting();
            ocupante.connectToHost(QHostAddress::LocalHost, port);
            QVERIFY(ocupante.waitForConnected(3000));
        }

        QTcpSocket socket;
        abrirPortaBalanca(&socket, balancaRede(port));
        prompts().answer("", QMessageBox::Ok);
        std::optional<QAbstractSocket::SocketState> estado;
        verificarConexaoBalanca(&socket, [&](bool ativo) {
            QVERIFY(!ativo);
            // The state is read inside the callback, showing the socket is already aborted when
            // the failure is reported.
            estado = socket.state();
        });
        QTRY_VERIFY_WITH_TIMEOUT(estado.has_value(), 3000);
        QCOMPARE(prompts().texts(), QStringList{esperado.arg(port)});
        QCOMPARE(*estado, QAbstractSocket::UnconnectedState);
        // Aborted, not left to finish later behind the warning.
        QTest::qWait(recusada ? 0 : 1200);
        QCOMPARE(socket.state(), QAbstractSocket::UnconnectedState);
    }

    // Every socket error the operator can act on has words of its own; the rest have none here.
    void causasDeFalhaDeConexao_data()
    {
        QTest::addColumn<int>("erro");
        QTest::addColumn<QString>("portugues");
        QTest::addColumn<QString>("ingles");
        QTest::newRow("refused") << int(QAbstractSocket::ConnectionRefusedError)
                                 << "conexão recusada"
                                 << "connection refused";
        QTest::newRow("unreachable") << int(QAbstractSocket::NetworkError) << "host inacessível"
                                     << "host unreachable";
        QTest::newRow("name not found")
            << int(QAbstractSocket::HostNotFoundError) << "host inacessível"
            << "host unreachable";
        QTest::newRow("timed out") << int(QAbstractSocket::SocketTimeoutError) << "tempo esgotado"
                                   << "timed out";
        // Errors the operator cannot act on give empty text in both languages.
        QTest::newRow("closed by the scale") << int(QAbstractSocket::RemoteHostClosedError) << ""
                                             << "";
        QTest::newRow("no error") << int(QAbstractSocket::UnknownSocketError) << ""
                                  << "";
    }
    void causasDeFalhaDeConexao()
    {
        QFETCH(int, erro);
        QFETCH(QString, portugues);
        QFETCH(QString, ingles);
        const auto erroSocket = QAbstractSocket::SocketError(erro);
        const auto restaura = qScopeGuard([] { clearLanguage(); });
        // With no language set, the Portuguese text comes back; after switching, the English one
        // does.
        QCOMPARE(textoFalhaConexao(erroSocket), portugues);
        setActiveLanguage(Language::English);
        QCOMPARE(textoFalhaConexao(erroSocket), ingles);
    }

    void balancaEmRedeSemEndereco()
    {
        TParametrizacaoPeriferico p = balancaRede(4001);
        p.balancaIP.clear();
        QTcpSocket socket;
        // The prompt arrives asynchronously after opening, so the test waits until one has been
        // seen.
        prompts().answer("Não foi possível abrir a porta de comunicação \":4001\nEndereço",
                         QMessageBox::Ok);
        abrirPortaBalanca(&socket, p);
        QTRY_COMPARE(prompts().seen().size(), 1);
    }

    // Detection samples the configured port first; a scale found there writes nothing (the
    // invalid database would raise if it tried).
    void deteccaoNaPortaConfigurada()
    {
        ScaleSimulator sim;
        sim.setRate(50);
        const QString pty = sim.openPty();
        QSerialPort port;
        Framer framer;
        framer.setStartString("\x02");
        framer.setStopString("\x03");
        framer.setDevice(&port);
        QSignalSpy packets(&framer, &Framer::packet);
        TParametrizacaoPeriferico p = balancaSerial(pty);
        p.detectar_porta_serial = 1;
        QVERIFY(abrirPortaBalanca(&port, p));
        std::optional<QString> achada;
        // The database is invalid, so a write here would raise and fail the slot in cleanup.
        detectarPortaSerial(QSqlDatabase(), p, &port, [&](const QString& n) { achada = n; });
        QTRY_VERIFY_WITH_TIMEOUT(achada.has_value(), 5000);
        QCOMPARE(*achada, pty);
        QVERIFY(port.isOpen());
        // The framer hears the port again once detection is over.
        packets.clear();
        // Cleared first, so only packets that arrive after detection count.
        QTRY_VERIFY(packets.count() > 0);
    }

    // Detections do not overlap: a second one, on the same port or another, is refused while the
    // first runs. The first finds the scale on COM4 and its item is the only row written; the
    // ports' signals are free again afterwards, and so is detection.
    void deteccaoSimultaneaRecusada_data()
    {
        QTest::addColumn<bool>("mesmaPorta");
        QTest::newRow("on the same port") << true;
        QTest::newRow("on another port") << false;
    }
    void deteccaoSimultaneaRecusada()
    {
        QFETCH(bool, mesmaPorta);
        test::TestDatabase banco;
        // Skips silently when no test database is available.
        if (!banco.ok())
            return;
        // Station ESTACAO_T gets two items: 9301 on COM1 and 9302 on COM2, both with detection on.
        Query::execDirect(banco.db(), "INSERT INTO zeran_pcp.parametro_balanca"
                                      " (id_parametro_balanca, codigo_empresa, estacao)"
                                      " VALUES (900, 1, 'ESTACAO_T')");
        Query::execDirect(banco.db(),
                          "INSERT INTO zeran_pcp.parametro_balanca_item (id_parametro_balanca_item,"
                          " id_parametro_balanca, padrao, porta, detectar_porta_serial)"
                          " VALUES (9301, 900, 1, 'COM1', 1), (9302, 900, 0, 'COM2', 1)");
        const auto portas = [&] {
            Query q(banco.db(), "SELECT porta FROM zeran_pcp.parametro_balanca_item"
                                " WHERE id_parametro_balanca = 900"
                                " ORDER BY id_parametro_balanca_item");
            QStringList out;
            for (q.exec(); q.next();)
                out << q.value(0).toString();
            return out;
        };
        ScaleSimulator sim;
        sim.setRate(50);
        const QString pty = sim.openPty();
        // Only COM4 leads to the scale; every other COM number maps to a path that does not exist.
        mapearPortas({{4, pty}});
        const auto primeira = carregarParametrizacaoPeriferico(banco.db(), 1, "ESTACAO_T", 9301);
        const auto segunda = carregarParametrizacaoPeriferico(banco.db(), 1, "ESTACAO_T", 9302);
        QCOMPARE(primeira.detectar_porta_serial, qint16(1));

        QSerialPort porta, outraPorta;
        QSerialPort& portaDaSegunda = mesmaPorta ? porta : outraPorta;
        std::optional<QString> achada, outraVez;
        bool segundaConcluiu = false;
        // From its own report on, the first detection leaves the way free: a detection started
        // there runs, finds the scale where it is now recorded and writes nothing.
        QVERIFY(detectarPortaSerial(banco.db(), primeira, &porta, [&](const QString& n) {
            achada = n;
            QVERIFY(detectarPortaSerial(
                banco.db(), carregarParametrizacaoPeriferico(banco.db(), 1, "ESTACAO_T", 9301),
                &porta, [&](const QString& m) { outraVez = m; }));
        }));
        // The refused detection logs a warning. ignoreMessage expects it and keeps it out of the
        // output.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("detection refused"));
        QVERIFY(!detectarPortaSerial(banco.db(), segunda, &portaDaSegunda,
                                     [&](const QString&) { segundaConcluiu = true; }));
        QTRY_VERIFY_WITH_TIMEOUT(outraVez.has_value(), 5000);
        QCOMPARE(*achada, QString("COM4"));
        QCOMPARE(*outraVez, QString("COM4"));
        QTest::qWait(500); // a second detection, had it run, would be over by now
        QVERIFY(!segundaConcluiu);
        // Only item 9301 was rewritten, to COM4; item 9302 kept COM2.
        QCOMPARE(portas(), (QStringList{"COM4", "COM2"}));
        // Detection blocks a port's signals while it samples. Both ports must have them back
        // afterwards.
        QVERIFY(!porta.signalsBlocked());
        QVERIFY(!outraPorta.signalsBlocked());
        QVERIFY(porta.isOpen());
        QCOMPARE(porta.portName(), QSerialPort(pty).portName());
        fecharPorta(&porta);
    }

    // A detection cut short by closing (or by opening the port again) stays cut short: it never
    // reports nor prompts, the port's signals are free at once, and the next opening's frames
    // reach the framer.
    void deteccaoCanceladaPeloFechamento_data()
    {
        // Cut short before the first sample, while the configured port is sampled (124 ms at
        // least), or once the detection has moved on to COM3, another silent port.
        QTest::addColumn<QString>("quando");
        QTest::addColumn<bool>("fecha");
        QTest::newRow("closed at once") << "at once" << true;
        QTest::newRow("closed while sampling") << "sampling" << true;
        QTest::newRow("closed while sampling another port") << "on COM3" << true;
        QTest::newRow("opened again while sampling") << "sampling" << false;
        QTest::newRow("opened again while sampling another port") << "on COM3" << false;
    }
    void deteccaoCanceladaPeloFechamento()
    {
        QFETCH(QString, quando);
        QFETCH(bool, fecha);
        // Two silent simulators serve as the configured port and COM3. A third sends a stable 4.2
        // at rate 50 for the reopening.
        ScaleSimulator muda, outraMuda;
        muda.setRate(0);
        outraMuda.setRate(0);
        const QString ptyMuda = muda.openPty();
        const QString ptyOutraMuda = outraMuda.openPty();
        ScaleSimulator sim;
        sim.setRate(50);
        sim.setWeight(4.2, true);
        const QString pty = sim.openPty();
        // Only COM3 is mapped; the other COM numbers go to paths that do not exist.
        mapearPortas({{3, ptyOutraMuda}});

        QSerialPort port;
        Framer framer;
        framer.setStartString("\x02");
        framer.setStopString("\x03");
        framer.setDevice(&port);
        TParametrizacaoPeriferico p = balancaSerial(ptyMuda);
        p.detectar_porta_serial = 1;
        QVERIFY(abrirPortaBalanca(&port, p));
        bool concluiu = false;
        QVERIFY(detectarPortaSerial(QSqlDatabase(), p, &port,
                                    [&](const QString&) { concluiu = true; }));
        QVERIFY(port.signalsBlocked()); // the detection has the port's bytes to itself
        // 60 ms falls inside the configured port's sample.
        if (quando == "sampling")
            QTest::qWait(60);
        else if (quando == "on COM3")
            QTRY_COMPARE_WITH_TIMEOUT(port.portName(), QSerialPort(ptyOutraMuda).portName(), 3000);
        if (fecha) {
            fecharPorta(&port);
            QVERIFY(!port.signalsBlocked());
            QVERIFY(!port.isOpen());
            // Left as the detection found it, not on a candidate.
            QCOMPARE(port.portName(), QSerialPort(ptyMuda).portName());
        }
        // In the rows that do not close, this opening is what cuts the detection short.
        QVERIFY(abrirPortaBalanca(&port, balancaSerial(pty)));
        QVERIFY(!port.signalsBlocked());
        QSignalSpy packets(&framer, &Framer::packet);
        // Two packets show frames flowing again; the last must equal a whole frame from the new
        // scale.
        QTRY_VERIFY_WITH_TIMEOUT(packets.count() >= 2, 3000);
        QCOMPARE(packets.last().at(0).toString(), QString::fromLatin1(sim.frame(4.2, true)));
        QTest::qWait(400); // long enough for the whole detection to have run its course
        QVERIFY(!concluiu);
        QVERIFY(prompts().seen().isEmpty());
        QVERIFY(port.isOpen());
        QCOMPARE(port.portName(), QSerialPort(pty).portName());
        fecharPorta(&port);
    }

    void amostraDePortaMuda()
    {
        ScaleSimulator sim;
        sim.setRate(0);
        const QString pty = sim.openPty();
        QSerialPort port;
        std::optional<QString> texto;
        QElapsedTimer clock;
        clock.start();
        // A silent port gives empty text. 31 * 4 = 124 ms is the least time the sample is expected
        // to take.
        lerAmostraPorta(&port, pty, [&](const QString& t) { texto = t; });
        QTRY_VERIFY_WITH_TIMEOUT(texto.has_value(), 3000);
        QVERIFY(texto->isEmpty());
        QVERIFY(clock.elapsed() >= 31 * 4);
    }
};

ZERAN_TEST_MAIN(TestRotinas)
#include "tst_rotinas.moc"
