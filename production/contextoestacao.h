#pragma once
// What the weighing station reads from the production entry list, as a value of its own. The
// station opens over the list and may stay open through searches of it; a copy taken when the
// station opens cannot be invalidated or changed under it by a new search, a date typed and not
// yet searched, or another line chosen.
//
// Two ways to build it: from the list window (what it shows now), or from the database with the
// list's own statements (what the list would hold for the same line, date and filters).

#include "production/ordens.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

namespace zeran {

struct ContextoEstacao
{
    QSqlRecord linha;            // the current row of Q_Linha
    QList<QSqlRecord> ordens;    // the rows of Q_PesagemDesossa the station may switch between
    int atual = -1;              // the current one among them
    QSqlRecord parametros;       // Q_Parametros
    QSqlRecord parametroBalanca; // Q_Parametro_Balanca; empty when the station has none
    QSqlRecord processo;         // the current row of Q_Processo; empty without stages
    FiltroOrdens filtro;         // the search that produced the rows (its date is theirs)
    QString NomeTerminal;
    QString AliasTerminal;
    int LocalProducao = 0;
    bool UsandoLocalProducao = false;
    double numero_decimais = 2;
    bool parametro_balanca = false;

    bool valido() const { return atual >= 0 && atual < ordens.size(); }
    // The current order row; an empty record when there is none.
    QSqlRecord ordemAtual() const { return valido() ? ordens[atual] : QSqlRecord(); }
    // The date of the rows on display (not whatever the date edit holds since).
    QDate dataProducao() const { return filtro.data; }
    qlonglong idLinha() const { return filtro.idLinha; }

    // Moves the cursor to an order among the copy's rows; false (cursor unchanged) when absent.
    bool moverPara(qlonglong idOrdem);
    // Moves to an order the copy may lack: searches again with the copy's own filter and takes
    // the fresh rows when the order is among them. False, and nothing changed, when it is not.
    bool buscarOrdem(const QSqlDatabase& db, qlonglong idOrdem);
};

// The list's filter controls, for a context built from the database.
struct OrigemContexto
{
    qlonglong idLinha = 0;    // 0: the company's default line, as the list opens
    QDate data;               // null: today
    qlonglong idProcesso = 0; // 0: the line's first process (lines with stages)
    SituacoesFiltro situacoes;
    qlonglong idOrdem = 0; // 0: the first row
};

// What the list would hold when opened by this session's user on this workstation with these
// filters. Error when the line is not one the user may work on.
ContextoEstacao contextoDoBanco(const QSqlDatabase& db, const OrigemContexto& origem = {});

} // namespace zeran
