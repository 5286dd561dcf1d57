#include "devices/canalimpressora.h"

#include <QCoreApplication>
#include <QPointer>

// Placeholder until the transports land: every job fails at once, reported like a real failure.

namespace zeran::impressao {

struct CanalImpressora::Impl
{
    quint64 proximo = 1;
};

CanalImpressora::CanalImpressora(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Impl>())
{
    qRegisterMetaType<ResultadoEnvio>();
}

CanalImpressora::~CanalImpressora() = default;

CanalImpressora& CanalImpressora::instancia()
{
    static CanalImpressora* canal = new CanalImpressora(QCoreApplication::instance());
    return *canal;
}

static ResultadoEnvio falha(quint64 id, const QString& porta)
{
    ResultadoEnvio r;
    r.id = id;
    r.estado = EstadoEnvio::Falhou;
    r.mensagem = QStringLiteral("Problemas ao abrir conexão com a porta ") + porta +
                 QStringLiteral(" da impressora !");
    r.causa = QStringLiteral("no transport");
    r.portaRecusada = true;
    return r;
}

quint64 CanalImpressora::enviar(Envio envio, QObject* contexto,
                                std::function<void(const ResultadoEnvio&)> concluidoCb)
{
    const quint64 id = d->proximo++;
    const ResultadoEnvio r = falha(id, envio.porta);
    QPointer<QObject> alvo = contexto ? contexto : this;
    const bool temContexto = contexto != nullptr;
    QMetaObject::invokeMethod(
        alvo.data(),
        [this, alvo, temContexto, r, cb = std::move(concluidoCb)] {
            if (cb && (!temContexto || alvo))
                cb(r);
            emit concluido(r);
        },
        Qt::QueuedConnection);
    return id;
}

ResultadoEnvio CanalImpressora::enviarAguardando(Envio envio)
{
    return falha(d->proximo++, envio.porta);
}

void CanalImpressora::parar() {}

} // namespace zeran::impressao
