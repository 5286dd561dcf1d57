/*
 * Runs printer jobs off the caller's thread. despachar resolves each Envio to a destination,
 * refusing a bad port at once, and queues the job on the Trabalhador kept for that destination's
 * key; that worker's thread sends the job and hands the result to a callback. enviar turns the
 * callback into a queued call to the caller's context plus the concluido signal, with Entrega
 * guarding against a context deleted meanwhile. enviarAguardando instead waits on a promise for
 * the job's bound plus a second. Each job's bound comes from limiteTrabalho and from settings read
 * at hand-over, and it adds to its worker's pending total, so a caller's wait also covers the jobs
 * ahead. parar marks the channel stopped, fails the queued jobs and joins the threads; instancia
 * and encerrar manage the single global channel under a mutex of their own.
 */
#include "devices/canalimpressora.h"

#include "devices/ajustes.h"
#include "devices/portaimpressora.h"
#include "devices/rotinas.h"
#include "devices/transportesimpressora.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <thread>

namespace zeran::impressao {

namespace {

// Gives the free functions below a tr() whose translation context is ImpressoraCanal.
struct Texto
{
    Q_DECLARE_TR_FUNCTIONS(ImpressoraCanal)
};

// Where a result goes: a queued call in the context's thread, unless the context is gone. The
// context's destroyed signal (emitted before its posted events are dropped) clears the target
// under the lock the worker posts under, so nothing is ever posted to a deleted object.
struct Entrega
{
    std::mutex m;
    QObject* alvo = nullptr;
    // Kept so that the queued call can drop the destroyed handler once the result has been
    // delivered.
    QMetaObject::Connection conexao;
    std::function<void(const ResultadoEnvio&)> chamada;
};

struct Trabalho
{
    quint64 id = 0;
    Envio envio;
    Destino destino;
    qint64 limiteMs = 0;
    // Read once at the hand-over: the job runs with the timeouts its caller's wait was bounded by.
    TemposImpressora tempos;
    std::function<void(ResultadoEnvio)> entregar;
};

// Porta and Abertura share the missing-default-printer text, which has no code. Other phases
// append codigo: Fila with 1 gives the queue text ending "=> 1". Nenhuma, Agendamento and
// Confirmacao fall to the scheduling text.
QString textoSpooler(FaseEnvio fase, int codigo)
{
    const QString sufixo = QString::number(codigo);
    switch (fase) {
    case FaseEnvio::Porta:
    case FaseEnvio::Abertura:
        return Texto::tr("Impressora Padrão não localizada !\rCaso não exista impressora Padrão "
                         "Instale uma ou use impressão diretamente para porta da Impressora "
                         "selecionando por exemplo a porta \"LPT1\"");
    case FaseEnvio::Fila:
        return Texto::tr("Problemas ao adicionar a impressão na fila de Impressão!\r\rCódigo "
                         "Técnico do Erro => ") +
               sufixo;
    case FaseEnvio::Escrita:
        return Texto::tr("Problemas ao transferir dados da impressão para fila de "
                         "Impressão!\r\rCódigo Técnico do Erro => ") +
               sufixo;
    default:
        return Texto::tr("Problemas ao escalonar impressão na fila de Impressão!\r\rCódigo "
                         "Técnico do Erro => ") +
               sufixo;
    }
}

// A job without arquivoSpooler, fragment-addressed spooler jobs included, gets the port connection
// text whatever its fase.
void completarMensagem(ResultadoEnvio& r, const Envio& e)
{
    if (r.estado == EstadoEnvio::Enviado)
        return;
    r.mensagem = e.arquivoSpooler.isEmpty() ? textoFalhaConexaoPorta(e.porta)
                                            : textoSpooler(r.fase, r.codigoErro);
}

// One printer's worker: its FIFO and the thread that empties it.
class Trabalhador
{
public:
    Trabalhador()
        : m_thread([this] { executar(); })
    {}

    ~Trabalhador() { parar(); }

    // The bound of the jobs ahead of this one, and of this one.
    qint64 enfileirar(Trabalho t)
    {
        std::lock_guard trava(m_m);
        // m_pendenteMs sums the bounds of the queued and in-flight jobs. Two 19500 ms jobs ahead
        // plus this 19500 ms one return 58500.
        m_pendenteMs += t.limiteMs;
        const qint64 espera = m_pendenteMs;
        m_fila.push_back(std::move(t));
        m_cv.notify_one();
        return espera;
    }

    // Jobs still waiting fail; the one in flight ends within its own bound.
    void parar()
    {
        std::deque<Trabalho> restantes;
        {
            std::lock_guard trava(m_m);
            // Returns early only when an earlier call has both set m_parar and joined, as when
            // CanalImpressora::parar runs before this destructor.
            if (m_parar && !m_thread.joinable())
                return;
            m_parar = true;
            // The queue is swapped out under the lock and failed outside it, so the entregar
            // callbacks, which take Entrega's mutex and post events, never run while m_m is held.
            restantes.swap(m_fila);
            m_cv.notify_one();
        }
        for (Trabalho& t : restantes) {
            ResultadoEnvio r;
            r.id = t.id;
            r.estado = EstadoEnvio::Falhou;
            r.fase = FaseEnvio::Abertura;
            r.portaRecusada = true;
            r.causa = QStringLiteral("the printer channel stopped before the job started");
            completarMensagem(r, t.envio);
            t.entregar(r);
        }
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void executar()
    {
        for (;;) {
            Trabalho t;
            {
                std::unique_lock trava(m_m);
                m_cv.wait(trava, [this] { return m_parar || !m_fila.empty(); });
                // Only parar leaves an empty queue on waking, so this ends the thread. Jobs are
                // otherwise taken in FIFO order.
                if (m_fila.empty())
                    return;
                t = std::move(m_fila.front());
                m_fila.pop_front();
            }
            ResultadoEnvio r;
            // Any exception from a send routine becomes a Falhou result carrying its text. The
            // thread keeps running and the caller still gets a result.
            try {
                const TemposImpressora& tempos = t.tempos;
                switch (t.destino.tipo) {
                case TipoDestino::Tcp:
                    // Only TCP sends get m_memoriaTcp, and it persists across all jobs of this
                    // worker's destination.
                    r = enviarTcp(t.destino, t.envio.dados, tempos, m_memoriaTcp);
                    break;
                case TipoDestino::Dispositivo:
                    r = enviarDispositivo(t.destino, t.envio.dados, tempos);
                    break;
                case TipoDestino::Spooler:
                case TipoDestino::Cups:
                    // Takes the whole Envio rather than its bytes, since a file job does not use
                    // dados.
                    r = enviarCups(t.destino, t.envio, tempos);
                    break;
                }
            } catch (const std::exception& e) {
                r = ResultadoEnvio{};
                r.estado = EstadoEnvio::Falhou;
                r.fase = FaseEnvio::Abertura;
                r.causa = QString::fromUtf8(e.what());
            } catch (...) {
                r = ResultadoEnvio{};
                r.estado = EstadoEnvio::Falhou;
                r.fase = FaseEnvio::Abertura;
                r.causa = QStringLiteral("unknown failure");
            }
            // Set after the send, so results from the routines and from both catch blocks carry
            // the job's id.
            r.id = t.id;
            completarMensagem(r, t.envio);
            if (r.estado != EstadoEnvio::Enviado)
                qCWarning(lcDevices).noquote()
                    << "printer job" << r.id << "to" << t.envio.porta
                    << (r.estado == EstadoEnvio::Falhou ? "failed:" : "uncertain:") << r.causa;
            else if (!r.aviso.isEmpty())
                qCWarning(lcDevices).noquote()
                    << "printer job" << r.id << "to" << t.envio.porta << "sent:" << r.aviso;
            // A throwing entregar is logged and swallowed, so the worker goes on serving its
            // queue.
            try {
                t.entregar(r);
            } catch (...) {
                qCWarning(lcDevices) << "printer job" << r.id << "could not be reported";
            }
            // Subtracted only after delivery, so a job counts towards later callers' bounds until
            // its own caller has the result.
            std::lock_guard trava(m_m);
            m_pendenteMs -= t.limiteMs;
        }
    }

    std::mutex m_m;
    std::condition_variable m_cv;
    std::deque<Trabalho> m_fila;
    qint64 m_pendenteMs = 0;
    bool m_parar = false;
    MemoriaTcp m_memoriaTcp; // only the worker's thread touches it
    std::thread m_thread;    // last: it starts once everything above exists
};

// Guards g_instancia only; each channel's state is under its Impl::m.
std::mutex g_instanciaMutex;
CanalImpressora* g_instancia = nullptr;

} // namespace

// Every wait the job can make, and a second of slack. A spooled file is as long as the file.
qint64 limiteTrabalho(const Envio& e, const Destino& d, const TemposImpressora& t)
{
    // A spooled file's size is read from disk at hand-over; a missing file reads as 0 bytes.
    const qint64 bytes =
        e.arquivoSpooler.isEmpty() ? e.dados.size() : QFileInfo(e.arquivoSpooler).size();
    switch (d.tipo) {
    case TipoDestino::Tcp:
        // With default settings, a 100-byte TCP job gives 3000 + (10000 + 1 × 500) + 5000 + 1000 =
        // 19500 ms.
        return t.conexaoMs + t.escritaPara(bytes) + t.statusMs + 1000;
    case TipoDestino::Dispositivo:
        return prazoEscritaDispositivo(bytes, t) + 1000;
    default:
        // Connecting, listing the destinations, and at most four requests of the job.
        return t.conexaoMs + 6LL * t.spoolerMs + t.escritaPara(bytes) + 1000;
    }
}

int TemposImpressora::escritaPara(qint64 bytes) const
{
    // Rounds up to whole 64 KB blocks: 0 bytes give 0 blocks, 1 to 65536 give one, and 65537 give
    // two. With the defaults, 70000 bytes give 10000 + 2 × 500 = 11000 ms.
    const qint64 blocos = (bytes + 65535) / 65536;
    return int(std::min<qint64>(escritaMs + blocos * escritaPor64kMs, INT32_MAX));
}

TemposImpressora TemposImpressora::lerAjustes()
{
    TemposImpressora t;
    const auto ler = [](const char* nome, int padrao) {
        // Each setting is capped at one hour. Through lerAjusteNumero's default minimum of 1, a
        // value of 0 or below falls back to the default.
        return int(std::min<qint64>(lerAjusteNumero(QString::fromLatin1(nome), padrao), 3600000));
    };
    t.conexaoMs = ler("impressora_conexao_ms", t.conexaoMs);
    t.escritaMs = ler("impressora_escrita_ms", t.escritaMs);
    t.escritaPor64kMs = ler("impressora_escrita_64k_ms", t.escritaPor64kMs);
    t.statusMs = ler("impressora_status_ms", t.statusMs);
    t.spoolerMs = ler("impressora_spooler_ms", t.spoolerMs);
    return t;
}

struct CanalImpressora::Impl
{
    std::mutex m;
    // Holds one worker per destination key, created on first use and kept until parar. Ports that
    // resolve to the same key share one FIFO and one thread.
    std::map<QString, std::unique_ptr<Trabalhador>> trabalhadores;
    // Atomic, so that enviar and enviarAguardando can number jobs from any thread without taking
    // m.
    std::atomic<quint64> proximo{1};
    bool parado = false;

    // Resolves the destination and queues the job, or reports its refusal through entregar.
    // Returns the bound of the wait (jobs ahead included), 0 when it was settled at once.
    qint64 despachar(quint64 id, Envio envio, std::function<void(ResultadoEnvio)> entregar)
    {
        Destino destino;
        ResultadoEnvio recusa;
        recusa.id = id;
        recusa.estado = EstadoEnvio::Falhou;
        recusa.portaRecusada = true;
        recusa.fase = FaseEnvio::Porta;
        // Spooler destinations skip resolverPorta, so they are never refused at this step.
        if (!envio.arquivoSpooler.isEmpty()) {
            destino.tipo = TipoDestino::Cups;
            destino.fila = envio.filaSpooler;
        } else if (!envio.fragmentoSpooler.isEmpty()) {
            destino.tipo = TipoDestino::Spooler;
            destino.fragmento = envio.fragmentoSpooler.toUpper();
        } else {
            const ResolucaoPorta p =
                resolverPorta(envio.porta, regrasPorta(envio.genericoNoSpooler));
            if (!p.aceita) {
                qCWarning(lcDevices).noquote()
                    << "printer port" << envio.porta << "refused:" << p.causa;
                recusa.causa = p.causa;
                completarMensagem(recusa, envio);
                // A refusal is delivered on the calling thread before despachar returns. enviar's
                // Entrega is already connected by then, and enviarAguardando's future is ready at
                // once.
                entregar(recusa);
                return 0;
            }
            destino = p.destino;
        }
        Trabalho t;
        t.id = id;
        // Settings are read for each job, so a changed file takes effect from the next hand-over.
        t.tempos = TemposImpressora::lerAjustes();
        t.limiteMs = limiteTrabalho(envio, destino, t.tempos);
        t.destino = destino;
        t.envio = std::move(envio);
        t.entregar = std::move(entregar);
        std::lock_guard trava(m);
        // Checked under m, the lock parar takes to swap the workers out, so no job reaches a
        // worker after parar has taken the map.
        if (parado) {
            recusa.fase = FaseEnvio::Abertura;
            recusa.causa = QStringLiteral("the printer channel is stopped");
            completarMensagem(recusa, t.envio);
            t.entregar(recusa);
            return 0;
        }
        std::unique_ptr<Trabalhador>& w = trabalhadores[destino.chave()];
        if (!w)
            w = std::make_unique<Trabalhador>();
        return w->enfileirar(std::move(t));
    }
};

CanalImpressora::CanalImpressora(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Impl>())
{
    // Registered so that the queued concluido signal can carry the result across threads.
    qRegisterMetaType<ResultadoEnvio>();
}

CanalImpressora::~CanalImpressora()
{
    // Joins every worker before Impl goes, so no worker callback runs against a destroyed channel.
    parar();
    std::lock_guard trava(g_instanciaMutex);
    if (g_instancia == this)
        g_instancia = nullptr;
}

CanalImpressora& CanalImpressora::instancia()
{
    std::lock_guard trava(g_instanciaMutex);
    if (!g_instancia) {
        QCoreApplication* app = QCoreApplication::instance();
        if (app && app->thread() == QThread::currentThread()) {
            // Parented to the application, so the channel is deleted along with it.
            g_instancia = new CanalImpressora(app);
        } else {
            // First used from a worker: its signal still belongs to the application's thread.
            g_instancia = new CanalImpressora;
            if (app)
                g_instancia->moveToThread(app->thread());
        }
    }
    return *g_instancia;
}

bool CanalImpressora::criado()
{
    std::lock_guard trava(g_instanciaMutex);
    return g_instancia != nullptr;
}

void CanalImpressora::encerrar()
{
    CanalImpressora* canal = nullptr;
    {
        std::lock_guard trava(g_instanciaMutex);
        // Cleared under the mutex, so a concurrent instancia() builds a new channel instead of
        // returning the one being deleted.
        canal = std::exchange(g_instancia, nullptr);
    }
    if (!canal)
        return;
    canal->parar();
    delete canal;
}

quint64 CanalImpressora::enviar(Envio envio, QObject* contexto,
                                std::function<void(const ResultadoEnvio&)> concluidoCb)
{
    // Ids start at 1 and are shared by enviar and enviarAguardando, so 0 never names a job.
    const quint64 id = d->proximo++;
    // Shared by the destroyed handler, the worker's callback and the queued call, so it lives as
    // long as the last of them needs it.
    auto entrega = std::make_shared<Entrega>();
    // Without a context, the callback runs in the channel's own thread.
    entrega->alvo = contexto ? contexto : this;
    entrega->chamada = std::move(concluidoCb);
    // Connected before despachar, so a context destroyed at any later point clears alvo before the
    // worker could post to it.
    entrega->conexao = connect(entrega->alvo, &QObject::destroyed, [entrega] {
        std::lock_guard trava(entrega->m);
        entrega->alvo = nullptr;
    });
    d->despachar(id, std::move(envio), [this, entrega](ResultadoEnvio r) {
        {
            std::lock_guard trava(entrega->m);
            // When alvo is gone, only the callback is skipped; concluido is still emitted below.
            if (entrega->alvo)
                QMetaObject::invokeMethod(
                    entrega->alvo,
                    [entrega, r] {
                        QObject::disconnect(entrega->conexao);
                        if (entrega->chamada)
                            entrega->chamada(r);
                    },
                    Qt::QueuedConnection);
        }
        // The channel outlives its workers (parar joins them before it goes).
        QMetaObject::invokeMethod(
            this, [this, r] { emit concluido(r); }, Qt::QueuedConnection);
    });
    return id;
}

ResultadoEnvio CanalImpressora::enviarAguardando(Envio envio)
{
    const quint64 id = d->proximo++;
    // What the message of a result that never came needs, without a copy of the bytes.
    Envio copia;
    copia.porta = envio.porta;
    copia.arquivoSpooler = envio.arquivoSpooler;
    // Shared so that the worker can still set it after this call has returned on timeout; a late
    // result then reaches only concluido.
    auto promessa = std::make_shared<std::promise<ResultadoEnvio>>();
    std::future<ResultadoEnvio> futuro = promessa->get_future();
    const qint64 limite = d->despachar(id, std::move(envio), [this, promessa](ResultadoEnvio r) {
        promessa->set_value(r);
        QMetaObject::invokeMethod(
            this, [this, r] { emit concluido(r); }, Qt::QueuedConnection);
    });
    // Waits the job's bound, jobs ahead included, plus a second: 19500 gives 20500 ms. A refusal
    // returns 0 and its future is already ready.
    if (futuro.wait_for(std::chrono::milliseconds(limite + 1000)) == std::future_status::ready)
        return futuro.get();
    ResultadoEnvio r;
    r.id = id;
    // Incerto rather than Falhou: the job may still be queued or running, and its bytes may yet
    // reach the printer.
    r.estado = EstadoEnvio::Incerto;
    r.fase = FaseEnvio::Confirmacao;
    r.causa = QStringLiteral("no result within %1 ms").arg(limite + 1000);
    completarMensagem(r, copia);
    return r;
}

void CanalImpressora::parar()
{
    // Swapped out under m and stopped outside it, so despachar calls waiting on the lock are not
    // held through the joins and then see parado.
    std::map<QString, std::unique_ptr<Trabalhador>> trabalhadores;
    {
        std::lock_guard trava(d->m);
        d->parado = true;
        trabalhadores.swap(d->trabalhadores);
    }
    // Stopped one after another, and each waits for its in-flight job, so the total wait can add
    // up the in-flight bounds of all workers.
    for (auto& [chave, w] : trabalhadores)
        w->parar();
}

} // namespace zeran::impressao
