#pragma once
// What every concern of the station holds: the list's context (a copy the station may move its
// order cursor in), the state, the table of handlers and the notices. The database is asked for
// at each use, so a session that was lost comes back by itself on the next action.

#include "production/contextoestacao.h"
#include "production/estacao/avisos.h"
#include "production/estacao/cliques.h"
#include "production/estacao/estado.h"

#include <QSqlDatabase>

namespace zeran {

struct Nucleo
{
    ContextoEstacao& contexto;
    Estado& estado;
    Cliques& cliques;
    Avisos& avisos;

    QSqlDatabase db() const;

    // The list's current entry (Q_PesagemDesossa) and line (Q_Linha), by column.
    QVariant lista(const char* coluna) const;
    QVariant linha(const char* coluna) const;
    QVariant parametroLista(const char* coluna) const; // the list's Q_Parametros
    qlonglong codigoEmpresa() const { return linha("codigo_empresa").toLongLong(); }
};

} // namespace zeran
