#pragma once
// The statements behind the search dialogs, kept apart from the windows.
//
// A search wraps the caller's statement and adds a condition and an order:
//
//   SELECT * FROM (
//   <the caller's statement>
//   ) AS pesq
//   /* Clausula WHERE */
//   WHERE <column expression> <operator> :PALAVRA_PESQUISA      (when searching)
//   /* Clausula ORDER BY */
//   ORDER BY "<column>"                                          (when sorted)
//
// The typed word only ever travels as a bound value. Column names are taken from the result
// columns the statement itself returned (never from what was typed) and quoted, so a name that
// holds a quote or spaces stays one identifier.

#include "host/core/sqlquery.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class QSqlQueryModel;

namespace zeran {

// Runs sql with values bound and gives the result to model; returns the number of rows. Inside an
// open transaction the statement runs in a savepoint, so a failing search does not abort the
// caller's transaction. Error (DatabaseError) on failure; the model keeps its previous rows then.
int openModel(QSqlQueryModel& model, const QSqlDatabase& db, const QString& sql,
              const QVariantMap& values = {});

// The operators in the order of TF_PesquisaGlobal5's list.
enum class SearchOperator
{
    Iniciado,
    Finalizado,
    Contendo,
    Igual,
    Menor,
    MenorIgual,
    Maior,
    MaiorIgual,
    Diferente
};
enum class SearchCase
{
    Maiusculas,
    Minusculas,
    Identico
};

// The list's texts ("Iniciado", …, "<>") and back.
QString operatorText(SearchOperator op);
SearchOperator operatorFromText(const QString& text); // Error for an unknown text

class SearchStatement
{
public:
    static QString wordParameter() { return QStringLiteral("PALAVRA_PESQUISA"); }

    void setSource(const QString& callerSql, const QVariantMap& values = {});
    const QString& source() const { return m_source; }

    // textual: the column holds text (case options and LIKE apply to it as it is); other
    // columns are compared as text by the LIKE operators and by their own type by the
    // comparison operators, where the server reads the word as a value of that type.
    void setCondition(const QString& column, bool textual, SearchOperator op, SearchCase mode,
                      const QString& word);
    void clearCondition();
    bool hasCondition() const { return !m_condition.isEmpty(); }

    void setOrder(const QString& column) { m_order = column; }
    const QString& order() const { return m_order; }

    QString text() const;
    // The caller's values and, with a condition, the word.
    QVariantMap values() const;

private:
    QString m_source;
    QVariantMap m_sourceValues;
    QString m_condition;
    QString m_word;
    QString m_order;
};

} // namespace zeran
