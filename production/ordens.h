#pragma once
// The production entry list without its window: the statements, the search's parameters as a
// value, and what the list asks of and does to the database (lines, processes, parameters,
// production places, the manual closing, the deactivation of an industrialised order). The
// window binds its controls to these; the weighing station's context is built from them too.
//
// Every function runs on the session it is given (the library's "Data_Base") and keeps no state.

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace zeran {

namespace lista::sql {
extern const QString Q_Linha;
extern const QString Q_LinhaPadrao;
extern const QString Q_Parametros;
extern const QString Q_Processo;
extern const QString Q_Parametro_Balanca;
extern const QString Q_PesagemDesossa;
extern const QString Q_GravaLogEncerramento;
extern const QString Q_Encerramento;
extern const QString VerificaSituacaoOP;
extern const QString DesativaEntradaProducao;
} // namespace lista::sql

// The three situation boxes of an industrialised line, as the list opens them.
struct SituacoesFiltro
{
    bool programada = false;
    bool ativa = true;
    bool desativada = true;
    bool operator==(const SituacoesFiltro&) const = default;
};

// The parameters of one search of the order list.
struct FiltroOrdens
{
    qlonglong idLinha = 0;
    QDate data;
    int localProducao = 0;
    QString terminal;
    int controlaProducaoTerminal = 0;
    qlonglong idProcesso = 0; // 0: every process
    bool filtraSituacao = false;
    SituacoesFiltro situacoes;
    bool operator==(const FiltroOrdens&) const = default;
};

// A line with production stages chooses a process; an industrialised line ('I') filters by
// situation and groups its orders by planning table.
bool linhaPorEtapas(const QSqlRecord& linha);
bool linhaIndustrializada(const QSqlRecord& linha);

// The search for a line as the list runs it: the chosen process counts only on a line with
// stages (else every process), the situation boxes only on an industrialised line.
FiltroOrdens filtroOrdens(const QSqlRecord& linha, const QDate& data, int localProducao,
                          const QString& terminal, const QSqlRecord& parametros,
                          const QSqlRecord& processo, const SituacoesFiltro& situacoes);

QList<QSqlRecord> lerLinhas(const QSqlDatabase& db, const QVariant& versaoControleEstoque);
// The company's default line (the first deboning line it may see), 0 when there is none.
qlonglong lerLinhaPadrao(const QSqlDatabase& db, const QVariant& empresa);
QList<QSqlRecord> lerProcessos(const QSqlDatabase& db, qlonglong idLinha);
QSqlRecord lerParametros(const QSqlDatabase& db, const QVariant& empresa);
// The station's scale parameters (Q_Parametro_Balanca), an empty record when it has none.
QSqlRecord lerParametroBalanca(const QSqlDatabase& db, const QVariant& empresa,
                               const QString& estacao);
// The scale's decimals: the column when set, else 2 (also without scale parameters).
double numeroDecimais(const QSqlRecord& parametroBalanca);
QList<QSqlRecord> pesquisarOrdens(const QSqlDatabase& db, const FiltroOrdens& filtro);

// Production per place: the company's flag (false on any error) and the user's place (-1 when
// the user has none or on any error). Both swallow their errors, as the list expects.
bool UsaProducaoPorLocal(const QSqlDatabase& db, const QVariant& empresa);
int LocalProducaoUsuario(const QSqlDatabase& db, const QVariant& empresa);

// The manual closing of an order, in one transaction: the stored situation decides under a row
// lock (the list is not searched again between closings), and the log row is written only when
// the order really changed. textoLog is the log's description (cut to the column's size).
enum class Encerramento
{
    Encerrada,
    JaEncerrada
};
Encerramento encerrarOrdemManual(const QSqlDatabase& db, qlonglong idOrdem,
                                 const QString& textoLog);

// The planning table's situation computed afresh with the list's rule; null when no row.
QString VerificaSituacaoOP(const QSqlDatabase& db, qlonglong idTabelaPcp);
void DesativaEntradaProducao(const QSqlDatabase& db, qlonglong idTabelaPcp);

} // namespace zeran
