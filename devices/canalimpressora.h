#pragma once
// The one channel that carries bytes to label printers. A hand-over never blocks its caller: each
// printer (each resolved destination) has a worker thread of its own with its FIFO, so one
// printer's labels leave in hand-over order and a hung printer holds up no other port. Every
// wait is bounded by the settings' timeouts.
//
// A job ends sent, failed (not delivered) or uncertain (every byte written, no confirmation).
// Its result reaches the caller's context as a queued call; a caller already on a worker thread
// may wait for it instead, at most the job's timeout. No exception leaves a worker.

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace zeran::impressao {

enum class EstadoEnvio
{
    Enviado,
    Falhou,
    Incerto
};

// Where a job that did not end sent stopped; the routines that word each step their own way
// read it.
enum class FaseEnvio
{
    Nenhuma,
    Porta,       // the port text was refused; nothing was opened
    Abertura,    // the destination could not be opened or connected to (or no spooler queue)
    Fila,        // the spooler refused to create the job
    Escrita,     // writing the bytes (or handing the file to the spooler) failed or timed out
    Agendamento, // the spooler refused to schedule the finished job
    Confirmacao, // every byte written; no confirmation (uncertain) or a reset before it
};

struct ResultadoEnvio
{
    quint64 id = 0;
    EstadoEnvio estado = EstadoEnvio::Falhou;
    // The operator's text, e.g. "Problemas ao abrir conexão com a porta X da impressora !".
    QString mensagem;
    // What really happened (refused, reset after N bytes, timed out…), for the log and details.
    QString causa;
    // A sent job the printer reported trouble with (paper out, pause, head open): the label waits
    // in the printer's buffer and must not be printed again.
    QString aviso;
    // The port text was refused or its destination could not be opened: nothing was written.
    bool portaRecusada = false;
    FaseEnvio fase = FaseEnvio::Nenhuma;
    // The spooler's status (cupsLastError()) or the system's errno where one applies, else 0.
    int codigoErro = 0;

    bool enviado() const { return estado == EstadoEnvio::Enviado; }
};

struct Envio
{
    QString porta;    // the port text as stored (see portaimpressora.h for its forms)
    QByteArray dados; // written unchanged
    QString nomeTrabalho = QStringLiteral("Spooler Document Name"); // spooled jobs
    // Not empty: a raw spooler job to the first destination whose upper-cased name holds this
    // fragment (upper-cased), else the default one, whatever porta says; porta then only names
    // the job in messages.
    QString fragmentoSpooler;
    // Not empty: this file goes to the spooler queue filaSpooler (empty = the default
    // destination) as a raw job, and dados is not used. The failures carry the spooler's texts.
    QString arquivoSpooler;
    QString filaSpooler;
    // False where a port is opened "as a file": "GENERIC" is then refused like any unknown name.
    bool genericoNoSpooler = true;
};

// Every wait of a job is bounded by these; each is a setting (configFile, one number of
// milliseconds) read when the job starts:
//   impressora_conexao_ms        3000   connecting to a printer or to the spooler
//   impressora_escrita_ms       10000   writing a job, plus
//   impressora_escrita_64k_ms     500   for every 64 KB of it (a serial line adds its own speed)
//   impressora_status_ms         5000   a printer's status answer or its close
//   impressora_spooler_ms       10000   each request to the spooler
// A serial printer's line is read from impressora_linha_serial ("9600 8N1" by default; an
// optional "rtscts" or "xonxoff" after it).
struct TemposImpressora
{
    int conexaoMs = 3000;
    int escritaMs = 10000;
    int escritaPor64kMs = 500;
    int statusMs = 5000;
    int spoolerMs = 10000;

    static TemposImpressora lerAjustes();
    int escritaPara(qint64 bytes) const;
};

class CanalImpressora : public QObject
{
    Q_OBJECT
public:
    // The library-wide channel, created on first use in the thread that first uses it (the UI
    // thread). parar() ends it.
    static CanalImpressora& instancia();

    // Returns at once with the job's id. concluido runs in contexto's thread, queued, unless
    // contexto is gone by then; the signal concluido is emitted as well, queued to the channel's
    // thread, for every job (those of enviarAguardando included: a window that shows the
    // printers' warnings listens there).
    virtual quint64 enviar(Envio envio, QObject* contexto = nullptr,
                           std::function<void(const ResultadoEnvio&)> concluido = {});
    // For callers on a worker thread: waits for the job's end, at most its timeout.
    virtual ResultadoEnvio enviarAguardando(Envio envio);

    // Refuses new jobs, lets the job in flight end within its timeout and joins the workers.
    // Jobs still waiting end failed.
    void parar();
    // Whether instancia() has created the channel (so that stopping it creates nothing).
    static bool criado();
    // Stops the channel and deletes it, when it was created: the library's code may be unloaded
    // afterwards. A later instancia() starts a new one.
    static void encerrar();

signals:
    void concluido(const zeran::impressao::ResultadoEnvio& resultado);

protected:
    explicit CanalImpressora(QObject* parent = nullptr);
    ~CanalImpressora() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace zeran::impressao

Q_DECLARE_METATYPE(zeran::impressao::ResultadoEnvio)
