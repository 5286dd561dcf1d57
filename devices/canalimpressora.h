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

    bool enviado() const { return estado == EstadoEnvio::Enviado; }
};

struct Envio
{
    QString porta;    // the port text as stored (see portaimpressora.h for its forms)
    QByteArray dados; // written unchanged
    QString nomeTrabalho = QStringLiteral("Spooler Document Name"); // spooled jobs
};

class CanalImpressora : public QObject
{
    Q_OBJECT
public:
    // The library-wide channel, created on first use in the thread that first uses it (the UI
    // thread). parar() ends it.
    static CanalImpressora& instancia();

    // Returns at once with the job's id. concluido runs in contexto's thread, queued, unless
    // contexto is gone by then; the signal concluido is emitted as well.
    virtual quint64 enviar(Envio envio, QObject* contexto = nullptr,
                           std::function<void(const ResultadoEnvio&)> concluido = {});
    // For callers on a worker thread: waits for the job's end, at most its timeout.
    virtual ResultadoEnvio enviarAguardando(Envio envio);

    // Refuses new jobs, lets the job in flight end within its timeout and joins the workers.
    void parar();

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
