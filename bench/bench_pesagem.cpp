// The weight on the station's screen: the time from a frame written by the scale to the net
// weight painted on the weighing station's window (the demo station, its scale item pointed at a
// simulator on loopback TCP), against a bare read of a frame on a socket of the same kind, the
// two paths alternated frame by frame. Then a minute of the simulator's own loop at 20 frames a
// second: the station's CPU per frame and its share of one core, the statements run meanwhile
// and the paint events of each control.
//
// The simulators run on their own thread, as a scale is another machine: the window's thread
// does only the station's work, and its CPU time is the station's.
//
//   bench/run-bench-pesagem [frames per path, default 500] [seconds of the CPU run, default 60]
//
// The database is a clone of the test template (ERP_TEMPLATE_DB, as the tests use it).

#include "host/core/dialogs.h"
#include "host/core/sqlquery.h"
#include "production/estacao/estacaopesagem.h"
#include "production/pesagemdesossadetalhe.h"
#include "tests/production/estacao/estacaofixture.h"
#include "tests/support/testsupport.h"
#include "tools/scalesim/scalesim.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QPaintEvent>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <map>
#include <sys/resource.h>
#include <vector>

using namespace zeran;
using zeran::sim::ScaleSimulator;

namespace {

qint64 agoraNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

qint64 cpuDestaThreadNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

qint64 cpuDoProcessoNs()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    const auto ns = [](const timeval& t) {
        return qint64(t.tv_sec) * 1000000000 + qint64(t.tv_usec) * 1000;
    };
    return ns(r.ru_utime) + ns(r.ru_stime);
}

// Runs f on the simulators' thread and waits for it.
template <typename F> void naThread(QObject* contexto, F&& f)
{
    QMetaObject::invokeMethod(contexto, std::forward<F>(f), Qt::BlockingQueuedConnection);
}

// Writes a frame and puts it on the wire at once (a socket's write only queues it), noting when.
void escrever(ScaleSimulator* sim, const QByteArray& quadro, std::atomic<qint64>& escrito)
{
    const QList<QTcpSocket*> conexoes = sim->findChildren<QTcpSocket*>();
    escrito.store(agoraNs());
    sim->sendRaw(quadro);
    for (QTcpSocket* s : conexoes)
        s->flush();
}

struct Percentis
{
    double mediana = 0, p99 = 0, maximo = 0;
    int perdidos = 0;
};

Percentis percentis(std::vector<double> us, int perdidos)
{
    Percentis p;
    p.perdidos = perdidos;
    if (us.empty())
        return p;
    std::sort(us.begin(), us.end());
    p.mediana = us[us.size() / 2];
    p.p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    p.maximo = us.back();
    return p;
}

// Paint events per control; for Label22, the moment its paint with a new text ended.
class Pinturas : public QObject
{
public:
    explicit Pinturas(QLabel* liquido)
        : m_liquido(liquido)
    {}
    std::map<QString, int> contagem;
    bool contando = false;
    // Set by the caller before each frame: the text Label22 showed before it.
    QString textoAnterior;
    qint64 pintando = 0, pintadoEm = 0;
    std::function<void()> aoPintar;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (contando)
            ++contagem[watched->objectName().isEmpty()
                           ? QString::fromLatin1(watched->metaObject()->className())
                           : watched->objectName()];
        if (watched != m_liquido || m_liquido->text() == textoAnterior || !aoPintar)
            return false;
        // The label paints itself here and the time is taken when it is done.
        pintando = agoraNs();
        static_cast<QObject*>(m_liquido)->event(event);
        pintadoEm = agoraNs();
        aoPintar();
        return true;
    }

private:
    QLabel* m_liquido;
};

// The interim confirmation or anything else the station might ask: counted, answered at once.
class Respostas : public Prompter
{
public:
    int vistas = 0;
    int message(const Prompt& p) override
    {
        ++vistas;
        std::printf("  (prompt: %s)\n", qPrintable(p.text));
        return QMessageBox::Ok;
    }
    int execDialog(QDialog&, const Prompt& p) override { return message(p), 1; }
    int execWindow(QDialog&, const Prompt& p) override { return message(p), 1; }
    QString fileName(const FilePrompt&) override { return QString(); }
    bool printDialog(QPrinter&, QWidget*) override { return false; }
    std::optional<QString> text(const TextPrompt& p) override
    {
        std::printf("  (prompt: %s)\n", qPrintable(p.label));
        return std::nullopt;
    }
};

bool esperar(const std::function<bool()>& condicao, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!condicao() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condicao();
}

} // namespace

int main(int argc, char** argv)
{
    test::TestEnvironment ambiente;
    QApplication app(argc, argv);
    const int quadros =
        argc > 1 ? std::clamp(QString::fromLatin1(argv[1]).toInt(), 20, 100000) : 500;
    const int segundos = argc > 2 ? std::clamp(QString::fromLatin1(argv[2]).toInt(), 1, 3600) : 60;

    test::EstacaoFixture f;
    if (!f.ok()) {
        std::fprintf(stderr, "no station database (ERP_TEMPLATE_DB and the cluster's "
                             "environment, as the tests have them)\n");
        return 1;
    }

    // The scales: one the station reads, one the bare socket reads.
    QThread fio;
    fio.setObjectName(QStringLiteral("balancas"));
    fio.start();
    QObject contexto;
    contexto.moveToThread(&fio);
    ScaleSimulator* balanca = nullptr;
    ScaleSimulator* nua = nullptr;
    std::atomic<qint64> cpuSimuladores{0};
    std::atomic<int> enviados{0};
    quint16 portaBalanca = 0, portaNua = 0;
    naThread(&contexto, [&] {
        balanca = new ScaleSimulator;
        nua = new ScaleSimulator;
        for (ScaleSimulator* s : {balanca, nua}) {
            s->setRate(0);
            s->listenTcp(QHostAddress::LocalHost, 0);
        }
        QObject::connect(balanca, &ScaleSimulator::frameSent, balanca,
                         [&] { enviados.fetch_add(1); });
        portaBalanca = balanca->tcpPort();
        portaNua = nua->tcpPort();
    });
    if (!portaBalanca || !portaNua) {
        std::fprintf(stderr, "the simulators could not listen on loopback\n");
        return 1;
    }

    // The demo terminal's scale is the simulator.
    f.exec(QStringLiteral("UPDATE zeran_pcp.parametro_balanca_item SET ip = '127.0.0.1', "
                          "ip_porta = :p WHERE padrao = 1"),
           {{QStringLiteral("p"), portaBalanca}});
    f.recarregarContexto(
        {.idLinha = 1, .data = {}, .idProcesso = 0, .situacoes = {}, .idOrdem = 1});

    Respostas respostas;
    Prompter* anterior = setPrompter(&respostas);

    int rc = 0;
    {
        TF_PesagemDesossaDetalhe janela(f.contexto);
        janela.resize(1920, 1080);
        janela.show();
        if (!QTest::qWaitForWindowExposed(&janela) || !janela.aberta()) {
            std::fprintf(stderr, "the station did not open\n");
            setPrompter(anterior);
            return 1;
        }
        // Weighing open (F1), no automatic confirmation: frames are shown and nothing asks.
        if (janela.CheckBox1->isChecked())
            janela.CheckBox1->click();
        janela.SpeedButton10->click();
        QCoreApplication::processEvents();
        if (!janela.estacao().estado.modo.Pesando) {
            std::fprintf(stderr, "F1 did not open the weighing (%s)\n",
                         qPrintable(janela.SpeedButton10->text()));
            setPrompter(anterior);
            return 1;
        }
        int clientes = 0;
        esperar(
            [&] {
                naThread(&contexto, [&] { clientes = balanca->clientCount(); });
                return clientes > 0;
            },
            5000);
        if (clientes == 0) {
            std::fprintf(stderr, "the station did not connect to the scale on port %u\n",
                         portaBalanca);
            setPrompter(anterior);
            return 1;
        }

        QTcpSocket nuaSocket;
        nuaSocket.connectToHost(QHostAddress::LocalHost, portaNua);
        if (!nuaSocket.waitForConnected(5000)) {
            std::fprintf(stderr, "no bare socket\n");
            setPrompter(anterior);
            return 1;
        }
        esperar(
            [&] {
                naThread(&contexto, [&] { clientes = nua->clientCount(); });
                return clientes > 0;
            },
            5000);

        Pinturas pinturas(janela.Label22);
        janela.installEventFilter(&pinturas);
        for (QWidget* w : janela.findChildren<QWidget*>())
            w->installEventFilter(&pinturas);

        // Offscreen or not, the label must really paint: the first frame proves it.
        QEventLoop laco;
        QTimer limite; // a frame not done in a second is lost
        limite.setSingleShot(true);
        limite.setInterval(1000);
        QObject::connect(&limite, &QTimer::timeout, &laco, &QEventLoop::quit);
        bool pronto = false;
        qint64 lidos = 0, esperados = 0, lidoEm = 0;
        QObject::connect(&nuaSocket, &QTcpSocket::readyRead, &nuaSocket, [&] {
            lidos += nuaSocket.readAll().size();
            if (esperados > 0 && lidos >= esperados) {
                lidoEm = agoraNs();
                pronto = true;
                laco.quit();
            }
        });
        pinturas.aoPintar = [&] {
            pronto = true;
            laco.quit();
        };
        std::atomic<qint64> escrito{0};

        // One frame down one path; the time from its writing to done, in µs (negative: lost).
        int indice = 0;
        std::vector<double> pinturasUs;    // Label22's own paint, for the station's frames
        std::vector<double> renderizadoUs; // the frame written to the state rendered on the labels
        qint64 renderizadoEm = 0;
        // Connected after the window's own renderer: the labels hold the new text here.
        QObject::connect(&janela.estacao(), &EstacaoPesagem::alterado, &janela,
                         [&] { renderizadoEm = agoraNs(); });
        const auto medir = [&](bool estacao) {
            // A new weight every frame (three decimals, as the frame carries it).
            const double kg = 10.0 + double(++indice) / 1000.0;
            QByteArray quadro;
            naThread(&contexto, [&] { quadro = balanca->frame(kg, true); });
            pronto = false;
            lidos = 0;
            esperados = estacao ? 0 : quadro.size();
            pinturas.textoAnterior = janela.Label22->text();
            ScaleSimulator* s = estacao ? balanca : nua;
            QMetaObject::invokeMethod(&contexto, [&, s, quadro] { escrever(s, quadro, escrito); });
            limite.start();
            if (!pronto)
                laco.exec();
            limite.stop();
            if (!pronto)
                return -1.0;
            if (estacao) {
                pinturasUs.push_back(double(pinturas.pintadoEm - pinturas.pintando) / 1000.0);
                renderizadoUs.push_back(double(renderizadoEm - escrito.load()) / 1000.0);
            }
            const qint64 fim = estacao ? pinturas.pintadoEm : lidoEm;
            return double(fim - escrito.load()) / 1000.0;
        };

        if (medir(true) < 0) {
            std::fprintf(stderr,
                         "Label22 was not painted with the new weight (text now \"%s\"); "
                         "no paint under this platform?\n",
                         qPrintable(janela.Label22->text()));
            rc = 1;
        } else {
            // Warm-up: the first frames pay for page faults, glyph caches and the like.
            for (int i = 0; i < 50; ++i) {
                medir(false);
                medir(true);
            }
            std::vector<double> nus, estacao;
            int perdidosNus = 0, perdidosEstacao = 0;
            const StatementClock antes = statementClock();
            pinturasUs.clear();
            renderizadoUs.clear();
            for (int i = 0; i < quadros; ++i) {
                const double a = medir(false);
                const double b = medir(true);
                a < 0 ? ++perdidosNus : (nus.push_back(a), 0);
                b < 0 ? ++perdidosEstacao : (estacao.push_back(b), 0);
            }
            const int statements = statementClock().statements - antes.statements;
            const Percentis n = percentis(nus, perdidosNus);
            const Percentis e = percentis(estacao, perdidosEstacao);
            std::printf("frames: %d per path, alternated; loopback TCP, platform %s\n", quadros,
                        qPrintable(QGuiApplication::platformName()));
            std::printf("%-34s %9s %9s %9s %6s\n", "", "median", "p99", "max", "lost");
            std::printf("%-34s %6.0f us %6.0f us %6.0f us %6d\n", "bare read of the frame",
                        n.mediana, n.p99, n.maximo, n.perdidos);
            std::printf(
                "%-34s %6.0f us %6.0f us %6.0f us %6d   (goal: median < 2000, p99 < 5000)\n",
                "frame -> net painted (Label22)", e.mediana, e.p99, e.maximo, e.perdidos);
            const Percentis r = percentis(renderizadoUs, 0);
            std::printf("%-34s %6.0f us %6.0f us %6.0f us\n", "  of which to the labels' text",
                        r.mediana, r.p99, r.maximo);
            const Percentis p = percentis(pinturasUs, 0);
            std::printf("%-34s %6.0f us %6.0f us %6.0f us\n", "  of which Label22's own paint",
                        p.mediana, p.p99, p.maximo);
            std::printf("statements during the frames: %d\n", statements);
            std::printf("Label22 shows \"%s\" after the last frame\n\n",
                        qPrintable(janela.Label22->text()));
        }
        pinturas.aoPintar = nullptr;
        nuaSocket.disconnectFromHost();

        if (rc == 0) {
            // A minute of the simulator's loop at 20 frames a second: loads placed, settling,
            // held, removed. The weighing stays open; nothing is confirmed by itself.
            naThread(&contexto, [&] {
                balanca->setLoopTimes(3000, 2000);
                balanca->setLoop(true);
                balanca->setRate(20);
            });
            // Settle into the loop before counting.
            esperar([] { return false; }, 500);
            pinturas.contagem.clear();
            pinturas.contando = true;
            const int enviadosAntes = enviados.load();
            const StatementClock antes = statementClock();
            const qint64 cpu0 = cpuDestaThreadNs();
            const qint64 proc0 = cpuDoProcessoNs();
            const qint64 t0 = agoraNs();
            QEventLoop minuto;
            QTimer::singleShot(segundos * 1000, &minuto, &QEventLoop::quit);
            minuto.exec();
            const qint64 parede = agoraNs() - t0;
            const qint64 cpu = cpuDestaThreadNs() - cpu0;
            const qint64 proc = cpuDoProcessoNs() - proc0;
            const int statements = statementClock().statements - antes.statements;
            const int n = enviados.load() - enviadosAntes;
            pinturas.contando = false;
            naThread(&contexto, [&] {
                balanca->setRate(0);
                balanca->setLoop(false);
            });

            std::printf("%d s of the simulator's loop: %d frames (%.1f a second)\n", segundos, n,
                        n / (parede / 1e9));
            std::printf("station (window's thread) CPU: %.1f ms, %.0f us a frame, %.2f %% of one "
                        "core (goal < 2 %%)\n",
                        cpu / 1e6, n ? cpu / 1e3 / n : 0.0, 100.0 * double(cpu) / double(parede));
            std::printf("whole process CPU (with the simulators' thread): %.2f %% of one core\n",
                        100.0 * double(proc) / double(parede));
            std::printf("statements during the run: %d\n", statements);
            std::printf("prompts during the run: %d\n", respostas.vistas);
            int labels = 0, outros = 0;
            std::vector<std::pair<int, QString>> maiores;
            for (const auto& [nome, c] : pinturas.contagem) {
                if (nome == QLatin1String("Label8") || nome == QLatin1String("Label22"))
                    continue;
                QObject* w = janela.findChild<QObject*>(nome);
                (qobject_cast<QLabel*>(w) ? labels : outros) += c;
                maiores.emplace_back(c, nome);
            }
            std::sort(maiores.rbegin(), maiores.rend());
            std::printf("paint events: Label8 %d, Label22 %d, other labels %d, other widgets %d\n",
                        pinturas.contagem[QStringLiteral("Label8")],
                        pinturas.contagem[QStringLiteral("Label22")], labels, outros);
            if (!maiores.empty()) {
                std::printf("  the others most painted:");
                for (size_t i = 0; i < std::min<size_t>(8, maiores.size()); ++i)
                    std::printf(" %s %d", qPrintable(maiores[i].second), maiores[i].first);
                std::printf("\n");
            }
        }
        janela.removeEventFilter(&pinturas);
        for (QWidget* w : janela.findChildren<QWidget*>())
            w->removeEventFilter(&pinturas);
        janela.close();
    }
    setPrompter(anterior);
    naThread(&contexto, [&] {
        delete balanca;
        delete nua;
    });
    fio.quit();
    fio.wait();
    return rc;
}
