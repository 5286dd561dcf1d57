#pragma once
// The printer channel's transports. Each runs on the worker thread of its destination, blocks at
// most the times given and never throws; the result has its state, phase, cause, warning and
// code, and the channel words the operator's message.

#include "devices/canalimpressora.h"
#include "devices/portaimpressora.h"

#include <QDeadlineTimer>
#include <netdb.h>

namespace zeran::impressao {

// What the channel remembers about one TCP printer while the library runs.
struct MemoriaTcp
{
    // The printer closed a job without answering the status query: it is not asked again.
    bool semStatus = false;
};

ResultadoEnvio enviarTcp(const Destino& destino, const QByteArray& dados,
                         const TemposImpressora& tempos, MemoriaTcp& memoria);
ResultadoEnvio enviarDispositivo(const Destino& destino, const QByteArray& dados,
                                 const TemposImpressora& tempos);
// The longest a device's write may take when the device is a serial line at its configured
// speed; the channel bounds a device job by it.
qint64 prazoEscritaDispositivo(qint64 bytes, const TemposImpressora& tempos);
// The longest a job may take once it starts, by every wait its transport can make.
qint64 limiteTrabalho(const Envio& envio, const Destino& destino, const TemposImpressora& tempos);
// A raw job to the spooler (Spooler or Cups destination), or envio.arquivoSpooler as a file.
ResultadoEnvio enviarCups(const Destino& destino, const Envio& envio,
                          const TemposImpressora& tempos);

// getaddrinfo that waits at most until the deadline: 0 with the addresses (freeaddrinfo them),
// or the resolver's code; expirou when the deadline passed first. A lookup still under way then
// is left to the system's resolver threads and reaped by a later call.
int resolverComPrazo(const QByteArray& host, const QByteArray& servico, const addrinfo& dicas,
                     const QDeadlineTimer& prazo, addrinfo** enderecos, bool& expirou);

// The three flags of a status answer worth a warning, in the operator's words; empty when none
// is set or the answer cannot be read.
QString avisoStatusZebra(const QByteArray& resposta);

} // namespace zeran::impressao
