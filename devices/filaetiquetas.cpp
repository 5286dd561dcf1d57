/*
 * Keeps a crash-durable queue of rendered labels, one file per label, in a private per-user folder
 * opened once and locked against a second queue. preparar writes a staged .preparada file before
 * the weighing is committed. After the commit, liberar renames it to .pronta and despachar sends
 * it; descartar deletes it when the weighing is rolled back. despachar keeps one send per printer
 * through CanalImpressora. concluir removes a printed label, or holds its printer on failure so
 * later labels wait. recuperar reloads the station's files at start, and reimprimir and
 * descartarEtiqueta resolve held labels. m_etiquetas, keyed by fixed-width ids, keeps rendering
 * order, and m_semRenomear records labels whose file still has the staged name.
 */
#include "devices/filaetiquetas.h"

#include "devices/rotinas.h"
#include "host/core/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zeran::impressao {

namespace {

struct Texto
{
    Q_DECLARE_TR_FUNCTIONS(ImpressoraFilaEtiquetas)
};

// The suffix gives a label's on-disk state: staged until the weighing commits, then ready to
// print.
const QString sufixoPreparada = QStringLiteral(".preparada");
const QString sufixoPronta = QStringLiteral(".pronta");
// The first line of every file; ler rejects a file that starts with anything else.
constexpr char cabecalho[] = "zeran-etiqueta 1";

QString textoErrno(int erro)
{
    return QString::fromLocal8Bit(std::strerror(erro));
}

// Always throws, with the system's text for errno.
[[noreturn]] void falhar(const QString& oque, int erro)
{
    throw Error(
        Texto::tr("Não foi possível guardar a etiqueta: %1 (%2).").arg(oque, textoErrno(erro)));
}

// The format is the header, one key=value line per field, a blank line, then the raw bytes. Text
// fields are percent-encoded so a newline in them cannot end the header early. Weighings are
// comma-joined, so {12,34} gives "pesagens=12,34". The byte count lets ler detect a truncated
// body.
QByteArray serializar(const EtiquetaPendente& e)
{
    QByteArray pesagens;
    for (qint64 p : e.pesagens)
        pesagens += (pesagens.isEmpty() ? "" : ",") + QByteArray::number(p);
    QByteArray out = cabecalho;
    out += "\nestacao=" + e.estacao.toUtf8().toPercentEncoding();
    out += QByteArray("\ntipo=") + (e.tipo == TipoEtiqueta::Destino ? "destino" : "linha");
    out += "\nordem=" + QByteArray::number(e.idOrdemProducao);
    out += "\npesagens=" + pesagens;
    out += "\nlayout=" + QByteArray::number(e.idLayout);
    out += "\nporta=" + e.porta.toUtf8().toPercentEncoding();
    out += "\nhora=" + e.hora.toUTC().toString(Qt::ISODateWithMs).toLatin1();
    out += "\nbytes=" + QByteArray::number(e.dados.size());
    out += "\n\n";
    return out + e.dados;
}

// The first "\n\n" is the end of the header, because no encoded value can contain a newline.
// Unknown keys are skipped, and a line without '=' rejects the file. The result is true only when
// the stated byte count equals the body's size, so a missing bytes line (count -1) or a short body
// fails.
bool ler(const QByteArray& conteudo, EtiquetaPendente& e)
{
    const qsizetype fim = conteudo.indexOf("\n\n");
    if (fim < 0)
        return false;
    const QList<QByteArray> linhas = conteudo.left(fim).split('\n');
    if (linhas.value(0) != cabecalho)
        return false;
    qint64 tamanho = -1;
    for (const QByteArray& linha : linhas.mid(1)) {
        const qsizetype igual = linha.indexOf('=');
        if (igual < 0)
            return false;
        const QByteArray chave = linha.left(igual);
        const QByteArray valor = linha.mid(igual + 1);
        if (chave == "estacao")
            e.estacao = QString::fromUtf8(QByteArray::fromPercentEncoding(valor));
        else if (chave == "tipo")
            e.tipo = valor == "destino" ? TipoEtiqueta::Destino : TipoEtiqueta::Linha;
        else if (chave == "ordem")
            e.idOrdemProducao = valor.toLongLong();
        else if (chave == "pesagens") {
            for (const QByteArray& p : valor.split(','))
                if (!p.isEmpty())
                    e.pesagens << p.toLongLong();
        } else if (chave == "layout")
            e.idLayout = valor.toLongLong();
        else if (chave == "porta")
            e.porta = QString::fromUtf8(QByteArray::fromPercentEncoding(valor));
        else if (chave == "hora")
            e.hora = QDateTime::fromString(QString::fromLatin1(valor), Qt::ISODateWithMs);
        else if (chave == "bytes")
            tamanho = valor.toLongLong();
    }
    e.dados = conteudo.mid(fim + 2);
    return tamanho == e.dados.size();
}

// Builds a failed result for a rename failure, with the error's text as both message and cause.
ResultadoEnvio naoRenomeada(const Error& erro)
{
    ResultadoEnvio r;
    r.estado = EstadoEnvio::Falhou;
    r.mensagem = erro.message();
    r.causa = erro.message();
    return r;
}

} // namespace

QString FilaEtiquetas::pastaPadrao()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/zeran-producao/etiquetas");
}

FilaEtiquetas::FilaEtiquetas(const QString& pasta, CanalImpressora* canal, QObject* parent)
    : QObject(parent)
    , m_pasta(pasta.isEmpty() ? pastaPadrao() : pasta)
    , m_canal(canal ? canal : &CanalImpressora::instancia())
{
    qRegisterMetaType<EtiquetaPendente>();
    // Only the parent path is created here. The folder itself is made by mkdir with mode 0700, so
    // it is private from its creation. An existing folder is accepted and checked below.
    QDir().mkpath(QFileInfo(m_pasta).absolutePath());
    const QByteArray caminho = QFile::encodeName(m_pasta);
    if (::mkdir(caminho.constData(), 0700) != 0 && errno != EEXIST)
        falhar(m_pasta, errno);
    // Held open for the queue's life: every later file operation is relative to this folder, so
    // it cannot be swapped for a link under us.
    m_dirfd = ::open(caminho.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_dirfd < 0)
        falhar(m_pasta, errno);
    struct stat st;
    if (::fstat(m_dirfd, &st) != 0) {
        const int erro = errno;
        ::close(m_dirfd);
        falhar(m_pasta, erro);
    }
    // The owner must be the effective user, and no group or other bits may be set. For example,
    // mode 0750 fails because 0750 & 077 is 050.
    if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        ::close(m_dirfd);
        // Reset so the descriptor cannot be closed a second time.
        m_dirfd = -1;
        throw Error(
            Texto::tr("A pasta das etiquetas %1 não é privada deste usuário.").arg(m_pasta));
    }
    // Two queues on one folder would send the same labels twice and delete each other's files.
    // The lock goes with this open file, so a second queue of this very process is refused too.
    m_lockfd = ::openat(m_dirfd, "fila.lock", O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_RDWR, 0600);
    // LOCK_NB makes a second holder fail at once with EWOULDBLOCK instead of waiting.
    if (m_lockfd < 0 || ::flock(m_lockfd, LOCK_EX | LOCK_NB) != 0) {
        const int erro = errno;
        if (m_lockfd >= 0)
            ::close(m_lockfd);
        ::close(m_dirfd);
        m_lockfd = m_dirfd = -1;
        if (erro == EWOULDBLOCK)
            throw Error(
                Texto::tr("A fila de etiquetas já está aberta por outro programa desta estação."));
        falhar(m_pasta, erro);
    }
}

// Closing the lock descriptor releases the flock for the next queue.
FilaEtiquetas::~FilaEtiquetas()
{
    if (m_lockfd >= 0)
        ::close(m_lockfd);
    if (m_dirfd >= 0)
        ::close(m_dirfd);
}

// Syncing the directory makes the file creations, renames and deletions done through it durable.
void FilaEtiquetas::sincronizarPasta()
{
    if (::fsync(m_dirfd) != 0)
        falhar(m_pasta, errno);
}

// A label needs at least one weighing, which recuperar later uses to decide its fate. The id is
// the millisecond clock, padded to 15 digits so string order matches number order; for example, 42
// becomes "000000000000042".
QString FilaEtiquetas::preparar(const EtiquetaPendente& etiqueta)
{
    if (etiqueta.pesagens.isEmpty())
        throw Error(Texto::tr("A etiqueta não pertence a nenhuma pesagem."));
    const QByteArray conteudo = serializar(etiqueta);
    // Ids sort in the order of rendering, even across a clock set back or a restart.
    qint64 marca = QDateTime::currentMSecsSinceEpoch();
    // rbegin holds the largest id, because the map sorts keys and every id has the same width.
    if (!m_etiquetas.empty())
        marca = std::max(marca, m_etiquetas.rbegin()->first.toLongLong() + 1);
    int fd = -1;
    QString id;
    // Advances one millisecond while a ready file of that id exists, or while O_EXCL finds the
    // staged name taken (EEXIST).
    for (;; ++marca) {
        id = QStringLiteral("%1").arg(marca, 15, 10, QLatin1Char('0'));
        // A ready file of that id (not loaded yet, or another station's) is not to be shadowed.
        if (::faccessat(m_dirfd, QFile::encodeName(id + sufixoPronta).constData(), F_OK,
                        AT_SYMLINK_NOFOLLOW) == 0)
            continue;
        const QByteArray nome = QFile::encodeName(id + sufixoPreparada);
        fd = ::openat(m_dirfd, nome.constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            break;
        if (errno != EEXIST)
            falhar(m_pasta, errno);
    }
    qsizetype escrito = 0;
    // Loops over short writes and retries on EINTR. A zero or failed write deletes the
    // half-written staged file before raising.
    while (escrito < conteudo.size()) {
        const ssize_t n = ::write(fd, conteudo.constData() + escrito, conteudo.size() - escrito);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int erro = errno;
            ::close(fd);
            ::unlinkat(m_dirfd, QFile::encodeName(id + sufixoPreparada).constData(), 0);
            falhar(m_pasta, erro);
        }
        escrito += n;
    }
    // The data is synced before the directory, so after return both the content and the name
    // survive a crash.
    if (::fsync(fd) != 0) {
        const int erro = errno;
        ::close(fd);
        ::unlinkat(m_dirfd, QFile::encodeName(id + sufixoPreparada).constData(), 0);
        falhar(m_pasta, erro);
    }
    ::close(fd);
    sincronizarPasta();

    EtiquetaPendente e = etiqueta;
    e.id = id;
    // A staged label is neither listed by etiquetas() nor sent until liberar promotes it.
    e.situacao = SituacaoEtiqueta::Preparada;
    m_etiquetas[id] = e;
    return id;
}

// RENAME_NOREPLACE makes the rename fail with EEXIST when the target name exists.
void FilaEtiquetas::renomear(const QString& de, const QString& para)
{
    // Never over an existing file: it is another label.
    if (::renameat2(m_dirfd, QFile::encodeName(de).constData(), m_dirfd,
                    QFile::encodeName(para).constData(), RENAME_NOREPLACE) != 0)
        falhar(de, errno);
}

// Called once the weighings are committed. Ids that are unknown or no longer staged are skipped.
void FilaEtiquetas::liberar(const QStringList& ids)
{
    QStringList prontas;
    QStringList falhas;
    for (const QString& id : ids) {
        auto it = m_etiquetas.find(id);
        if (it == m_etiquetas.end() || it->second.situacao != SituacaoEtiqueta::Preparada)
            continue;
        try {
            renomear(id + sufixoPreparada, id + sufixoPronta);
        } catch (const Error& erro) {
            // The weighing is committed, so its label is owed to the operator; the file keeps
            // its staged name (the next opening promotes it if it is still there).
            qCWarning(lcDevices).noquote()
                << "label" << id << "not marked ready:" << erro.message();
            it->second.situacao = SituacaoEtiqueta::Falhou;
            it->second.resultado = naoRenomeada(erro);
            // Marks that the file still has its staged name, so nomeArquivo deletes the right file
            // later.
            m_semRenomear.insert(id);
            falhas << id;
            continue;
        }
        prontas << id;
    }
    // One directory sync covers all the renames. Its failure is only logged, since the renames
    // already took place.
    if (!prontas.isEmpty()) {
        try {
            sincronizarPasta();
        } catch (const Error& erro) {
            qCWarning(lcDevices).noquote() << "label folder not synced:" << erro.message();
        }
    }
    for (const QString& id : prontas) {
        EtiquetaPendente& e = m_etiquetas[id];
        // A ready label for a port that already has a failed, uncertain or held label is itself
        // held, so that printer's order is kept.
        e.situacao = portaRetida(e.porta) ? SituacaoEtiqueta::Retida : SituacaoEtiqueta::Aguardando;
    }
    // Copied before signalling: a receiver may reprint or discard, which changes the map.
    QList<EtiquetaPendente> retidas;
    for (const QString& id : falhas) {
        retidas << m_etiquetas[id];
        // Holds every waiting label of that port behind the failed one.
        reter(retidas.last().porta);
    }
    for (const EtiquetaPendente& e : retidas)
        emit impressoraRetida(e, e.resultado);
    avisarPendentes();
    despachar();
}

// Used when the weighing is rolled back. Only staged labels are deleted, and the folder is synced
// even when no id matched.
void FilaEtiquetas::descartar(const QStringList& ids)
{
    for (const QString& id : ids) {
        auto it = m_etiquetas.find(id);
        if (it == m_etiquetas.end() || it->second.situacao != SituacaoEtiqueta::Preparada)
            continue;
        if (::unlinkat(m_dirfd, QFile::encodeName(id + sufixoPreparada).constData(), 0) != 0)
            qCWarning(lcDevices).noquote()
                << "staged label" << id << "not deleted:" << textoErrno(errno);
        m_etiquetas.erase(it);
    }
    if (::fsync(m_dirfd) != 0)
        qCWarning(lcDevices).noquote() << "label folder not synced:" << textoErrno(errno);
}

// Files are read in name order, which is id order. Files that are already loaded, unreadable, or
// belong to another station are left as they are. A ready file becomes Incerta. A staged file
// whose weighings exist is promoted, and one whose weighings do not exist is deleted.
void FilaEtiquetas::recuperar(const QString& estacao,
                              const std::function<bool(const QList<qint64>&)>& existe)
{
    const QStringList nomes = QDir(m_pasta).entryList(
        {QStringLiteral("*") + sufixoPreparada, QStringLiteral("*") + sufixoPronta},
        QDir::Files | QDir::System, QDir::Name);
    bool alterou = false;
    for (const QString& nome : nomes) {
        const bool pronta = nome.endsWith(sufixoPronta);
        const QString id =
            nome.left(nome.size() - (pronta ? sufixoPronta : sufixoPreparada).size());
        if (m_etiquetas.count(id))
            continue;
        const int fd = ::openat(m_dirfd, QFile::encodeName(nome).constData(),
                                O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        QFile arquivo;
        EtiquetaPendente e;
        bool lido = false;
        struct stat st;
        // Only a regular file owned by this user is read. QFile takes over the descriptor and
        // closes it, and otherwise it is closed here.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            arquivo.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            lido = ler(arquivo.readAll(), e);
        else
            ::close(fd);
        if (!lido) {
            qCWarning(lcDevices).noquote() << "label file" << nome << "cannot be read; left as is";
            continue;
        }
        if (e.estacao != estacao)
            continue;
        e.id = id;
        if (pronta) {
            // It may have reached the printer before the station went away: the operator decides.
            e.situacao = SituacaoEtiqueta::Incerta;
            e.resultado.estado = EstadoEnvio::Incerto;
        } else if (!e.pesagens.isEmpty() && existe(e.pesagens)) {
            try {
                renomear(nome, id + sufixoPronta);
                e.situacao =
                    portaRetida(e.porta) ? SituacaoEtiqueta::Retida : SituacaoEtiqueta::Aguardando;
                qCInfo(lcDevices).noquote()
                    << "staged label" << id << "of a committed weighing made ready";
            } catch (const Error& erro) {
                qCWarning(lcDevices).noquote()
                    << "label" << id << "not marked ready:" << erro.message();
                e.situacao = SituacaoEtiqueta::Falhou;
                e.resultado = naoRenomeada(erro);
                m_semRenomear.insert(id);
            }
        } else {
            ::unlinkat(m_dirfd, QFile::encodeName(nome).constData(), 0);
            qCInfo(lcDevices).noquote()
                << "staged label" << id << "of a rolled back weighing deleted";
            alterou = true;
            continue;
        }
        m_etiquetas[id] = e;
        alterou = true;
    }
    if (alterou)
        sincronizarPasta();
    // Recovered uncertain (or failed) labels hold what comes after them for the same printer.
    QList<QString> portas;
    for (const auto& [id, e] : m_etiquetas)
        if (e.situacao == SituacaoEtiqueta::Incerta || e.situacao == SituacaoEtiqueta::Falhou)
            portas << e.porta;
    for (const QString& p : portas)
        reter(p);
    avisarPendentes();
    despachar();
}

bool FilaEtiquetas::portaRetida(const QString& porta) const
{
    for (const auto& [id, e] : m_etiquetas)
        if (e.porta == porta &&
            (e.situacao == SituacaoEtiqueta::Falhou || e.situacao == SituacaoEtiqueta::Incerta ||
             e.situacao == SituacaoEtiqueta::Retida))
            return true;
    return false;
}

// Only waiting labels become held; a label in flight keeps its Enviando state.
void FilaEtiquetas::reter(const QString& porta)
{
    for (auto& [id, e] : m_etiquetas)
        if (e.porta == porta && e.situacao == SituacaoEtiqueta::Aguardando)
            e.situacao = SituacaoEtiqueta::Retida;
}

// The map iterates in rendering order, so the first waiting label met for a port is its oldest.
void FilaEtiquetas::despachar()
{
    // One label in flight per printer; the oldest waiting one of each free printer goes next.
    QStringList ocupadas;
    for (const auto& [id, e] : m_etiquetas)
        if (e.situacao == SituacaoEtiqueta::Enviando)
            ocupadas << e.porta;
    QStringList falhas;
    for (auto& [id, e] : m_etiquetas) {
        if (e.situacao != SituacaoEtiqueta::Aguardando || ocupadas.contains(e.porta))
            continue;
        ocupadas << e.porta;
        e.situacao = SituacaoEtiqueta::Enviando;
        Envio envio;
        envio.porta = e.porta;
        envio.dados = e.dados;
        const QString chave = id;
        // This may run inside the channel's result callback: nothing may escape from here.
        QString causa;
        try {
            // When the channel given at construction is gone, the singleton is used only if it was
            // ever created.
            CanalImpressora* canal = m_canal                     ? m_canal.data()
                                     : CanalImpressora::criado() ? &CanalImpressora::instancia()
                                                                 : nullptr;
            if (canal)
                canal->enviar(envio, this,
                              [this, chave](const ResultadoEnvio& r) { concluir(chave, r); });
            else
                causa = QStringLiteral("the printer channel was ended");
        } catch (const std::exception& erro) {
            causa = QString::fromUtf8(erro.what());
        } catch (...) {
            causa = QStringLiteral("unknown exception");
        }
        if (causa.isEmpty())
            continue;
        // A failed hand-off is treated like a failed send: the label fails, its port is held and
        // the failure is signalled.
        e.situacao = SituacaoEtiqueta::Falhou;
        e.resultado = ResultadoEnvio{};
        e.resultado.estado = EstadoEnvio::Falhou;
        e.resultado.mensagem =
            Texto::tr("A etiqueta não foi entregue à impressora %1.").arg(e.porta);
        e.resultado.causa = causa;
        qCWarning(lcDevices).noquote() << "label" << id << "of order" << e.idOrdemProducao
                                       << "not handed over for" << e.porta << ":" << causa;
        reter(e.porta);
        falhas << id;
    }
    if (falhas.isEmpty())
        return;
    // Signalled after the loop: a receiver may reprint or discard, which changes the map.
    QList<EtiquetaPendente> retidas;
    for (const QString& id : falhas)
        retidas << m_etiquetas[id];
    for (const EtiquetaPendente& e : retidas)
        emit impressoraRetida(e, e.resultado);
    avisarPendentes();
}

// The file name is worked out before the entry is erased, because it depends on the label's state.
// Unlink or sync failures are only logged, and the entry is removed regardless.
void FilaEtiquetas::remover(const QString& id)
{
    auto it = m_etiquetas.find(id);
    if (it == m_etiquetas.end())
        return;
    const QString nome = nomeArquivo(id);
    if (::unlinkat(m_dirfd, QFile::encodeName(nome).constData(), 0) != 0 || ::fsync(m_dirfd) != 0)
        qCWarning(lcDevices).noquote()
            << "label file" << nome << "not deleted:" << textoErrno(errno);
    m_etiquetas.erase(it);
    m_semRenomear.erase(id);
}

// The staged suffix applies to labels still staged and to those whose rename failed; every other
// label has the ready suffix.
QString FilaEtiquetas::nomeArquivo(const QString& id) const
{
    const auto it = m_etiquetas.find(id);
    const bool preparada =
        m_semRenomear.count(id) ||
        (it != m_etiquetas.end() && it->second.situacao == SituacaoEtiqueta::Preparada);
    return id + (preparada ? sufixoPreparada : sufixoPronta);
}

// A result for an id that is missing or not Enviando is ignored.
void FilaEtiquetas::concluir(const QString& id, const ResultadoEnvio& resultado)
{
    auto it = m_etiquetas.find(id);
    if (it == m_etiquetas.end() || it->second.situacao != SituacaoEtiqueta::Enviando)
        return;
    if (resultado.enviado()) {
        // Copied because remover erases the entry that the reference points to.
        const EtiquetaPendente e = it->second;
        remover(id);
        if (!resultado.aviso.isEmpty())
            emit avisoImpressora(e, resultado);
    } else {
        EtiquetaPendente& e = it->second;
        // An uncertain delivery becomes Incerta so the operator decides; any other failure becomes
        // Falhou.
        e.situacao = resultado.estado == EstadoEnvio::Incerto ? SituacaoEtiqueta::Incerta
                                                              : SituacaoEtiqueta::Falhou;
        e.resultado = resultado;
        qCWarning(lcDevices).noquote() << "label" << id << "of order" << e.idOrdemProducao
                                       << "not printed on" << e.porta << ":" << resultado.causa;
        reter(e.porta);
        emit impressoraRetida(e, resultado);
    }
    avisarPendentes();
    despachar();
}

// Every failed, uncertain or held label of any port moves to portAtual and waits again with its
// result cleared. Labels in flight are left alone.
void FilaEtiquetas::reimprimir(const QString& portaAtual)
{
    for (auto& [id, e] : m_etiquetas) {
        if (e.situacao == SituacaoEtiqueta::Falhou || e.situacao == SituacaoEtiqueta::Incerta ||
            e.situacao == SituacaoEtiqueta::Retida) {
            e.situacao = SituacaoEtiqueta::Aguardando;
            e.porta = portaAtual;
            e.resultado = ResultadoEnvio{};
            qCInfo(lcDevices).noquote() << "label" << id << "reprinted on" << portaAtual;
        }
    }
    // Labels already waiting for that port but rendered after the held ones now wait behind
    // them: the map's order is the order of rendering.
    avisarPendentes();
    despachar();
}

// Refuses staged labels, which belong to liberar and descartar, and labels in flight. The log
// keeps the label's full identity, since its content is lost.
bool FilaEtiquetas::descartarEtiqueta(const QString& id)
{
    auto it = m_etiquetas.find(id);
    if (it == m_etiquetas.end() || it->second.situacao == SituacaoEtiqueta::Preparada ||
        it->second.situacao == SituacaoEtiqueta::Enviando)
        return false;
    const EtiquetaPendente& e = it->second;
    QStringList pesagens;
    for (qint64 p : e.pesagens)
        pesagens << QString::number(p);
    qCWarning(lcDevices).noquote()
        << "label" << id << "discarded by the operator: station" << e.estacao << "order"
        << e.idOrdemProducao << "weighings" << pesagens.join(u',') << "layout" << e.idLayout
        << "port" << e.porta;
    remover(id);
    avisarPendentes();
    despachar();
    return true;
}

// Counts the labels that need the operator: failed, uncertain or held.
int FilaEtiquetas::pendentes() const
{
    int n = 0;
    for (const auto& [id, e] : m_etiquetas)
        if (e.situacao == SituacaoEtiqueta::Falhou || e.situacao == SituacaoEtiqueta::Incerta ||
            e.situacao == SituacaoEtiqueta::Retida)
            ++n;
    return n;
}

// Staged labels are left out until their weighing commits.
QList<EtiquetaPendente> FilaEtiquetas::etiquetas() const
{
    QList<EtiquetaPendente> lista;
    for (const auto& [id, e] : m_etiquetas)
        if (e.situacao != SituacaoEtiqueta::Preparada)
            lista << e;
    return lista;
}

// The signal is emitted only when the count differs from the last one emitted.
void FilaEtiquetas::avisarPendentes()
{
    const int n = pendentes();
    if (n == m_ultimoPendentes)
        return;
    m_ultimoPendentes = n;
    emit pendentesAlterados(n);
}

} // namespace zeran::impressao
