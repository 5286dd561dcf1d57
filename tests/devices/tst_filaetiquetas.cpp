#include "devices/filaetiquetas.h"
#include "host/core/errors.h"
#include "host/core/paths.h"
#include "tests/support/testsupport.h"
#include "tools/printersim/printersim.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <memory>
#include <sys/stat.h>

using namespace zeran;
using namespace zeran::impressao;
using zeran::sim::PrinterSimulator;

Q_DECLARE_METATYPE(PrinterSimulator::Mode)
Q_DECLARE_METATYPE(SituacaoEtiqueta)

namespace {

constexpr int statusMs = 1000;

void ajustar(const QString& nome, int valor)
{
    QFile f(configFile(nome));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::number(valor) + '\n');
}

// A channel that only records hand-overs; the test answers them.
class CanalGravador : public CanalImpressora
{
public:
    struct Chamada
    {
        Envio envio;
        std::function<void(const ResultadoEnvio&)> concluido;
    };
    QList<Chamada> chamadas;
    int recusarDesde = -1; // from this hand-over on, enviar throws

    quint64 enviar(Envio envio, QObject*, std::function<void(const ResultadoEnvio&)> c) override
    {
        if (recusarDesde >= 0 && chamadas.size() >= recusarDesde)
            throw Error(QStringLiteral("canal recusou"));
        chamadas.append({envio, c});
        return quint64(chamadas.size());
    }
};

ResultadoEnvio resultado(EstadoEnvio estado, const QString& aviso = {})
{
    ResultadoEnvio r;
    r.estado = estado;
    r.aviso = aviso;
    r.causa = QStringLiteral("teste");
    return r;
}

EtiquetaPendente etiqueta(int n, const QString& porta, const QString& estacao = "ESTACAO01")
{
    EtiquetaPendente e;
    e.estacao = estacao;
    e.tipo = n % 2 ? TipoEtiqueta::Linha : TipoEtiqueta::Destino;
    e.idOrdemProducao = 1;
    e.pesagens = {100 + n, 200 + n};
    e.idLayout = 7;
    e.porta = porta;
    e.hora = QDateTime::currentDateTime();
    // windows-1252 with CRLF lines, as rendered: not text the file format may touch.
    e.dados = "^XA^FO50,50^FDCaixa " + QByteArray::number(n) + " \xe7\xe3o\r\n\n=^FS^XZ\r\n";
    return e;
}

QString porta(const PrinterSimulator& sim)
{
    return QStringLiteral("tcp://127.0.0.1:%1").arg(sim.port());
}

std::unique_ptr<PrinterSimulator> simulador(PrinterSimulator::Mode modo)
{
    auto sim = std::make_unique<PrinterSimulator>();
    if (!sim->listen(0))
        return nullptr;
    sim->setMode(modo);
    return sim;
}

// The label files (the queue's lock file is not one).
QStringList arquivos(const QString& pasta)
{
    return QDir(pasta).entryList({"*.preparada", "*.pronta"}, QDir::Files, QDir::Name);
}

void escrever(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

int modo(const QString& caminho)
{
    struct stat st;
    return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

QList<SituacaoEtiqueta> situacoes(const FilaEtiquetas& fila)
{
    QList<SituacaoEtiqueta> s;
    for (const EtiquetaPendente& e : fila.etiquetas())
        s << e.situacao;
    return s;
}

} // namespace

class TestFilaEtiquetas : public QObject
{
    Q_OBJECT

    QTemporaryDir m_raiz;
    int m_pastas = 0;

    QString novaPasta() { return m_raiz.filePath(QStringLiteral("p%1").arg(++m_pastas)); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_raiz.isValid());
        ajustar("impressora_conexao_ms", 1000);
        ajustar("impressora_escrita_ms", 1000);
        ajustar("impressora_status_ms", statusMs);
        ajustar("impressora_escrita_64k_ms", 1);
    }

    void cleanupTestCase() { CanalImpressora::encerrar(); }

    // Staged labels are private files that nothing sends; released, they print in order, byte
    // for byte, and their files go. A rolled back label is deleted unsent.
    void prepararLiberarDescartar()
    {
        auto sim = simulador(PrinterSimulator::Mode::Normal);
        QVERIFY(sim);
        FilaEtiquetas fila; // the default folder, under the test's data home
        QCOMPARE(fila.pasta(),
                 QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                     "/zeran-producao/etiquetas");
        QCOMPARE(modo(fila.pasta()), 0700);

        QStringList ids;
        for (int n = 1; n <= 3; ++n)
            ids << fila.preparar(etiqueta(n, porta(*sim)));
        const QString desfeita = fila.preparar(etiqueta(9, porta(*sim)));
        QCOMPARE(arquivos(fila.pasta()).size(), 4);
        for (const QString& a : arquivos(fila.pasta()))
            QCOMPARE(modo(fila.pasta() + u'/' + a), 0600);
        QVERIFY(fila.etiquetas().isEmpty());

        fila.descartar({desfeita});
        QCOMPARE(arquivos(fila.pasta()).size(), 3);
        QTest::qWait(100);
        QCOMPARE(sim->jobCount(), 0);

        fila.liberar(ids);
        QTRY_COMPARE(sim->jobCount(), 3);
        for (int n = 1; n <= 3; ++n)
            QCOMPARE(sim->jobs()[n - 1].bytes, etiqueta(n, {}).dados + "~HS");
        QTRY_VERIFY(arquivos(fila.pasta()).isEmpty());
        QVERIFY(fila.etiquetas().isEmpty());
        QCOMPARE(fila.pendentes(), 0);
    }

    void pastaRecusada_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::newRow("others may enter") << "0755";
        QTest::newRow("symbolic link") << "link";
    }

    // The labels carry what the plant ships: a folder others can read or swap is not used.
    void pastaRecusada()
    {
        QFETCH(QString, tipo);
        const QString pasta = novaPasta();
        if (tipo == "link") {
            const QString alvo = novaPasta();
            QVERIFY(QDir().mkpath(alvo));
            QFile::setPermissions(alvo, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner);
            QVERIFY(QFile::link(alvo, pasta));
        } else {
            QVERIFY(QDir().mkpath(pasta));
            QVERIFY(::chmod(QFile::encodeName(pasta).constData(), 0755) == 0);
        }
        CanalGravador canal;
        QVERIFY_THROWS_EXCEPTION(Error, FilaEtiquetas(pasta, &canal));
    }

    // After a crash: a staged label of a committed weighing is made ready, one of a rolled back
    // weighing deleted; a ready one may have printed, so it is owed and holds its printer. Another
    // station's files are neither seen nor touched.
    void recuperar()
    {
        const QString pasta = novaPasta();
        {
            CanalGravador canal;
            FilaEtiquetas antes(pasta, &canal);
            const QString impressa = antes.preparar(etiqueta(1, "A"));
            antes.liberar({impressa});        // in flight when the station went away
            antes.preparar(etiqueta(2, "A")); // committed
            antes.preparar(etiqueta(3, "A")); // rolled back
            antes.preparar(etiqueta(4, "B")); // committed, a free printer
            antes.preparar(etiqueta(5, "A", "ESTACAO02"));
            QCOMPARE(canal.chamadas.size(), 1);
        }
        // Staged by hand: it names no weighing, so no query can find it committed.
        escrever(pasta + "/000000000000001.preparada",
                 "zeran-etiqueta 1\nestacao=ESTACAO01\ntipo=linha\nordem=1\npesagens=\n"
                 "layout=7\nporta=A\nhora=\nbytes=4\n\n^XZ\n");
        QCOMPARE(arquivos(pasta).size(), 6);

        CanalGravador canal;
        FilaEtiquetas fila(pasta, &canal);
        QSignalSpy pendentes(&fila, &FilaEtiquetas::pendentesAlterados);
        QList<QList<qint64>> perguntas;
        fila.recuperar("ESTACAO01", [&](const QList<qint64>& pesagens) {
            perguntas << pesagens;
            return !pesagens.contains(103);
        });
        QCOMPARE(perguntas.size(), 3);

        const QList<EtiquetaPendente> lista = fila.etiquetas();
        QCOMPARE(lista.size(), 3);
        QCOMPARE(lista[0].pesagens, (QList<qint64>{101, 201}));
        QCOMPARE(lista[0].dados, etiqueta(1, {}).dados);
        QCOMPARE(lista[0].tipo, TipoEtiqueta::Linha);
        QCOMPARE(lista[0].situacao, SituacaoEtiqueta::Incerta);
        QCOMPARE(lista[1].pesagens, (QList<qint64>{102, 202}));
        QCOMPARE(lista[1].tipo, TipoEtiqueta::Destino);
        QCOMPARE(lista[1].situacao, SituacaoEtiqueta::Retida);
        QCOMPARE(lista[2].porta, "B");
        QCOMPARE(lista[2].situacao, SituacaoEtiqueta::Enviando);
        QCOMPARE(canal.chamadas.size(), 1);
        QCOMPARE(canal.chamadas[0].envio.dados, etiqueta(4, {}).dados);
        QCOMPARE(fila.pendentes(), 2);
        QCOMPARE(pendentes.size(), 1);

        // The other station's file is still staged; nothing of this station is left staged.
        const QStringList restantes = arquivos(pasta);
        QCOMPARE(restantes.size(), 4);
        QCOMPARE(restantes.filter(".preparada").size(), 1);
    }

    // One folder, one queue: a second one (another process, or this one) would send the same
    // labels twice. A label that names no weighing is not written.
    void exclusiva()
    {
        const QString pasta = novaPasta();
        CanalGravador canal;
        {
            FilaEtiquetas fila(pasta, &canal);
            QVERIFY_THROWS_EXCEPTION(Error, FilaEtiquetas(pasta, &canal));
            EtiquetaPendente orfa = etiqueta(1, "A");
            orfa.pesagens.clear();
            QVERIFY_THROWS_EXCEPTION(Error, fila.preparar(orfa));
            QVERIFY(arquivos(pasta).isEmpty());
        }
        FilaEtiquetas depois(pasta, &canal);

        // Ready files of other labels under the next ids are not shadowed by a new one.
        const QString primeira = depois.preparar(etiqueta(1, "A"));
        for (qint64 n = 1; n <= 1000; ++n)
            escrever(pasta + QStringLiteral("/%1.pronta")
                                 .arg(primeira.toLongLong() + n, 15, 10, QLatin1Char('0')),
                     "alheia");
        const QString segunda = depois.preparar(etiqueta(2, "A"));
        QVERIFY(!QFile::exists(pasta + u'/' + segunda + ".pronta"));
        depois.liberar({primeira, segunda});
        QCOMPARE(situacoes(depois), (QList<SituacaoEtiqueta>{SituacaoEtiqueta::Enviando,
                                                             SituacaoEtiqueta::Aguardando}));
    }

    void naoRenomeada_data()
    {
        QTest::addColumn<bool>("reimprimir");
        QTest::newRow("reprinted") << true;
        QTest::newRow("discarded") << false;
    }

    // A committed weighing's label whose file cannot be marked ready is owed to the operator and
    // holds its printer; another label's file of that name is left alone, and the staged file
    // goes once the label is printed or discarded.
    void naoRenomeada()
    {
        QFETCH(bool, reimprimir);
        const QString pasta = novaPasta();
        CanalGravador canal;
        FilaEtiquetas fila(pasta, &canal);
        QSignalSpy retidas(&fila, &FilaEtiquetas::impressoraRetida);
        const QString id1 = fila.preparar(etiqueta(1, "A"));
        const QString id2 = fila.preparar(etiqueta(2, "A"));
        escrever(pasta + u'/' + id1 + ".pronta", "alheia");

        fila.liberar({id1, id2});
        QCOMPARE(retidas.size(), 1);
        QCOMPARE(retidas[0][0].value<EtiquetaPendente>().id, id1);
        QVERIFY(!retidas[0][1].value<ResultadoEnvio>().causa.isEmpty());
        QCOMPARE(situacoes(fila),
                 (QList<SituacaoEtiqueta>{SituacaoEtiqueta::Falhou, SituacaoEtiqueta::Retida}));
        QCOMPARE(fila.pendentes(), 2);
        QCOMPARE(canal.chamadas.size(), 0);

        if (reimprimir) {
            fila.reimprimir("B");
            QCOMPARE(canal.chamadas.size(), 1);
            canal.chamadas[0].concluido(resultado(EstadoEnvio::Enviado));
            QCOMPARE(canal.chamadas.size(), 2);
            canal.chamadas[1].concluido(resultado(EstadoEnvio::Enviado));
        } else {
            QVERIFY(fila.descartarEtiqueta(id1));
            QVERIFY(fila.descartarEtiqueta(id2));
        }
        QCOMPARE(fila.pendentes(), 0);
        QCOMPARE(arquivos(pasta), QStringList{id1 + ".pronta"});
        QFile alheia(pasta + u'/' + id1 + ".pronta");
        QVERIFY(alheia.open(QIODevice::ReadOnly));
        QCOMPARE(alheia.readAll(), "alheia");
    }

    void semCanal_data()
    {
        QTest::addColumn<bool>("encerrado");
        QTest::newRow("hand-over throws in the result callback") << false;
        QTest::newRow("channel ended") << true;
    }

    // A label the channel does not take is failed and holds its printer; nothing escapes to the
    // channel's callback, and an ended channel is not started again for it.
    void semCanal()
    {
        QFETCH(bool, encerrado);
        if (encerrado)
            CanalImpressora::encerrar();
        auto canal = std::make_unique<CanalGravador>();
        FilaEtiquetas fila(novaPasta(), canal.get());
        QSignalSpy retidas(&fila, &FilaEtiquetas::impressoraRetida);
        QStringList ids;
        for (int n = 1; n <= 3; ++n)
            ids << fila.preparar(etiqueta(n, "A"));
        fila.liberar(ids);
        QCOMPARE(canal->chamadas.size(), 1);
        const auto concluido = canal->chamadas[0].concluido;
        if (encerrado)
            canal.reset();
        else
            canal->recusarDesde = 1;

        concluido(resultado(EstadoEnvio::Enviado));
        QCOMPARE(retidas.size(), 1);
        QCOMPARE(retidas[0][0].value<EtiquetaPendente>().id, ids[1]);
        QVERIFY(!retidas[0][1].value<ResultadoEnvio>().causa.isEmpty());
        QCOMPARE(situacoes(fila),
                 (QList<SituacaoEtiqueta>{SituacaoEtiqueta::Falhou, SituacaoEtiqueta::Retida}));
        QCOMPARE(fila.pendentes(), 2);
        if (encerrado)
            QVERIFY(!CanalImpressora::criado());
    }

    void retida_data()
    {
        QTest::addColumn<PrinterSimulator::Mode>("falha");
        QTest::addColumn<SituacaoEtiqueta>("situacao");
        QTest::addColumn<bool>("outraPorta");
        QTest::newRow("refused, same port mended")
            << PrinterSimulator::Mode::Refuse << SituacaoEtiqueta::Falhou << false;
        QTest::newRow("uncertain, reprinted elsewhere")
            << PrinterSimulator::Mode::Hang << SituacaoEtiqueta::Incerta << true;
    }

    // The first label that does not get through holds every later one of its printer, also one
    // released once the printer is back; the reprint sends the same bytes, oldest first, to the
    // port given.
    void retida()
    {
        QFETCH(PrinterSimulator::Mode, falha);
        QFETCH(SituacaoEtiqueta, situacao);
        QFETCH(bool, outraPorta);

        auto sim = simulador(falha);
        QVERIFY(sim);
        FilaEtiquetas fila(novaPasta());
        QSignalSpy retidas(&fila, &FilaEtiquetas::impressoraRetida);
        QSignalSpy pendentes(&fila, &FilaEtiquetas::pendentesAlterados);
        QStringList ids;
        for (int n = 1; n <= 3; ++n)
            ids << fila.preparar(etiqueta(n, porta(*sim)));
        fila.liberar(ids);
        QTRY_COMPARE_WITH_TIMEOUT(retidas.size(), 1, statusMs * 4);
        const auto r = retidas[0][1].value<ResultadoEnvio>();
        QVERIFY(!r.enviado());
        QCOMPARE(retidas[0][0].value<EtiquetaPendente>().id, ids[0]);
        QCOMPARE(situacoes(fila), (QList<SituacaoEtiqueta>{situacao, SituacaoEtiqueta::Retida,
                                                           SituacaoEtiqueta::Retida}));
        QCOMPARE(fila.pendentes(), 3);
        QCOMPARE(pendentes.last()[0].toInt(), 3);

        std::unique_ptr<PrinterSimulator> nova;
        PrinterSimulator* destino = sim.get();
        if (outraPorta) {
            nova = simulador(PrinterSimulator::Mode::Normal);
            QVERIFY(nova);
            destino = nova.get();
        } else {
            sim->setMode(PrinterSimulator::Mode::Normal);
        }
        // Behind the held ones, even with the printer back.
        ids << fila.preparar(etiqueta(4, porta(*sim)));
        fila.liberar({ids[3]});
        QTest::qWait(300);
        QCOMPARE(sim->jobCount(), 0);
        QCOMPARE(fila.pendentes(), 4);
        QCOMPARE(retidas.size(), 1);

        fila.reimprimir(porta(*destino));
        QTRY_COMPARE(destino->jobCount(), 4);
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(destino->jobs()[n - 1].bytes, etiqueta(n, {}).dados + "~HS");
        QTRY_COMPARE(fila.pendentes(), 0);
        QCOMPARE(pendentes.last()[0].toInt(), 0);
        // The last label's result (and so its file's removal) may come after the printer has it.
        QTRY_VERIFY(arquivos(fila.pasta()).isEmpty());
        QCOMPARE(retidas.size(), 1);
    }

    // A printer gets its next label only once the previous result is back; another printer is
    // not held up. A warning still counts as printed; a failure holds what follows, and the
    // discard of the failed label does not let the rest go by itself.
    void umDeCadaVez()
    {
        CanalGravador canal;
        FilaEtiquetas fila(novaPasta(), &canal);
        QSignalSpy avisos(&fila, &FilaEtiquetas::avisoImpressora);
        QSignalSpy retidas(&fila, &FilaEtiquetas::impressoraRetida);
        QStringList ids;
        ids << fila.preparar(etiqueta(1, "A")) << fila.preparar(etiqueta(2, "A"))
            << fila.preparar(etiqueta(3, "B")) << fila.preparar(etiqueta(4, "A"));
        fila.liberar(ids);
        QCOMPARE(canal.chamadas.size(), 2);
        QCOMPARE(canal.chamadas[0].envio.porta, "A");
        QCOMPARE(canal.chamadas[0].envio.dados, etiqueta(1, {}).dados);
        QCOMPARE(canal.chamadas[1].envio.porta, "B");

        canal.chamadas[0].concluido(resultado(EstadoEnvio::Enviado, "paper out"));
        QCOMPARE(avisos.size(), 1);
        QCOMPARE(avisos[0][0].value<EtiquetaPendente>().id, ids[0]);
        QCOMPARE(canal.chamadas.size(), 3);
        QCOMPARE(canal.chamadas[2].envio.dados, etiqueta(2, {}).dados);
        QCOMPARE(arquivos(fila.pasta()).size(), 3);

        canal.chamadas[2].concluido(resultado(EstadoEnvio::Falhou));
        QCOMPARE(retidas.size(), 1);
        QCOMPARE(canal.chamadas.size(), 3);
        QCOMPARE(fila.pendentes(), 2);

        QVERIFY(fila.descartarEtiqueta(ids[1]));
        QCOMPARE(canal.chamadas.size(), 3);
        QCOMPARE(fila.pendentes(), 1);
        QVERIFY(!fila.descartarEtiqueta(ids[2])); // in flight

        fila.reimprimir("C");
        QCOMPARE(canal.chamadas.size(), 4);
        QCOMPARE(canal.chamadas[3].envio.porta, "C");
        QCOMPARE(canal.chamadas[3].envio.dados, etiqueta(4, {}).dados);
    }
};

ZERAN_TEST_MAIN(TestFilaEtiquetas)
#include "tst_filaetiquetas.moc"
