#include "production/estacao/nucleo.h"

#include "host/session/datamodule.h"

namespace zeran {

namespace {
QVariant valorDe(const QSqlRecord& r, const char* coluna)
{
    // A record lacking the column reads as null, as an empty dataset's field does.
    const int i = r.indexOf(QString::fromLatin1(coluna));
    return i < 0 ? QVariant() : r.value(i);
}
} // namespace

QSqlDatabase Nucleo::db() const
{
    return database();
}

QVariant Nucleo::lista(const char* coluna) const
{
    return valorDe(contexto.ordemAtual(), coluna);
}

QVariant Nucleo::linha(const char* coluna) const
{
    return valorDe(contexto.linha, coluna);
}

QVariant Nucleo::parametroLista(const char* coluna) const
{
    return valorDe(contexto.parametros, coluna);
}

} // namespace zeran
