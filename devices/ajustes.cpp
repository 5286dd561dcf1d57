/*
 * Reads a setting's first line as trimmed text, or as a number that falls back to the caller's
 * default when the file cannot be opened or the line is empty.
 */
#include "devices/ajustes.h"

#include "devices/rotinas.h"
#include "host/core/paths.h"

#include <QFile>

namespace zeran {

QString lerAjusteTexto(const QString& nome)
{
    QFile f(configFile(nome));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readLine()).trimmed();
}

qint64 lerAjusteNumero(const QString& nome, qint64 padrao, qint64 minimo)
{
    const QString texto = lerAjusteTexto(nome);
    if (texto.isEmpty())
        return padrao;
    bool ok = false;
    const qint64 valor = texto.toLongLong(&ok);
    // Text such as "12x", or a value below minimo (1 by default, so 0 too), is logged and replaced
    // by padrao.
    if (!ok || valor < minimo) {
        qCWarning(lcDevices).noquote()
            << nome << "is not a number from" << minimo << "on: using" << padrao;
        return padrao;
    }
    return valor;
}

} // namespace zeran
