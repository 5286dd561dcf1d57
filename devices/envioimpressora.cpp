#include "devices/envioimpressora.h"

#include "host/core/errors.h"

// Placeholder until the transports land: every send fails as a closed port does.

namespace zeran::impressao {

static QString portaFechada(const QString& porta)
{
    return QStringLiteral("Problemas ao abrir conexão com a porta ") + porta +
           QStringLiteral(" da impressora !");
}

void enviarImpressora(const QString& texto, const QString& porta, bool)
{
    if (texto.trimmed().isEmpty())
        return;
    throw Error(portaFechada(porta));
}

void imprimirSpoolerGenerico(const QString&, const QString&, const QString& porta)
{
    throw Error(portaFechada(porta));
}

bool enviarArquivoPorta(const QString&, const QString& porta, const Mensageiro& mensageiro)
{
    if (mensageiro)
        mensageiro(portaFechada(porta), 9, true);
    return true;
}

int enviarArquivoSpooler(const QString&, const QString&, const Mensageiro& mensageiro)
{
    if (mensageiro)
        mensageiro(QStringLiteral("Impressora Padrão não localizada !"), 9, true);
    return 1;
}

} // namespace zeran::impressao
