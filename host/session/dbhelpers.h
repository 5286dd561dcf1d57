#pragma once
// Small, recurring database questions every window asks: the server clock, the session's user
// and company, configuration values, single look-ups, sequences and the session's IN-lists.
// Each helper runs one statement on the session behind "Data_Base" and keeps no state.
//
// Table, column and sequence names are checked against the database's catalogue before they
// reach SQL text, and every value is bound: callers pass program constants, but a helper that
// pasted whatever it was given would be one call-site change away from running data as SQL.

#include <QDateTime>
#include <QImage>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zeran {

QDateTime DataHoraServidor();
QString UsuarioBanco();
QVariant EmpresaAtual();
QString NomeEmpresa(double codigo_empresa);
QImage LogotipoEmpresa(); // null image when there is none or on any error

// expression: a column of ZERAN.CONFIG_ZERAN, or nvl(column, number) / coalesce(column, number).
// Null when the table has no row.
QVariant LerConfiguracao(const QString& expression);

// The first column of the first row of
//   SELECT column FROM table WHERE keyColumn = :1 [AND (condition)]
// or Null. The condition is program text whose values are bound from conditionValues.
QVariant BuscaValor(const QString& table, const QString& column, const QString& keyColumn,
                    const QVariant& key, const QString& condition = QString(),
                    const QVariantMap& conditionValues = {});

// Error "Sequence <name> não existe!" on any failure (the real cause is logged).
double ProximaSequencia(const QString& name);

void LimpaClausulaIN(int chave);
// Numbers (including the 64-bit ids PostgreSQL returns) go to NUMERO, dates to DATA, text to
// CARACTER, bound with their own types; anything else is "Tipo de dado inválido!".
void InsereClausulaIN(int chave, const QVariant& value);

QString SubstituiTexto(const QString& text, const QString& search, const QString& replacement);
void SubstituiTextoSQL(QString& sql, const QString& marker, const QString& replacement);

void RegistraUtilizacaoLayout(const QString& databaseName, double idLayoutExp);
// The same on a session the caller holds (a worker's own, for one).
void RegistraUtilizacaoLayout(const QSqlDatabase& db, double idLayoutExp);

// Pairs of hexadecimal digits are bytes of UTF-16LE text; an odd last byte is ignored.
QString HexParaTexto(const QString& hex);

// The workstation's name: the name the administrator configured (/etc/zeran-producao/estacao),
// else the per-user setting "estacao" in the library's settings folder, otherwise this machine's
// short host name; upper case.
QString NomeEstacao();
// Where the administrator's name is read from; returns the previous place. For a plant that
// keeps it elsewhere, and for tests, which set the station they are.
QString setArquivoEstacaoAdministrador(QString path);
QString nomeEstacaoDe(const QString& configured, const QString& hostName);

// Reads and consumes the host's hand-over rows: "NAME=VALUE" lines in n_value order.
QStringList lerParametrosSessao(const QSqlDatabase& db);

} // namespace zeran
