/*
 * Builds and runs the search statement that wraps a caller's SQL. SearchStatement keeps the
 * caller's SQL and values, a WHERE condition built from a column, operator, case mode and typed
 * word, and an order column. text() and values() then give the statement and its bound values,
 * which openModel runs into a QSqlQueryModel. setSource clears any earlier condition and order, so
 * it has to be called before setCondition and setOrder. Operator texts and SearchOperator values
 * map to each other by position in kOperators.
 */
#include "forms/searchsql.h"

#include "host/core/errors.h"
#include "host/core/sqlquery.h"
#include "host/core/transaction.h"

#include <QSqlQueryModel>
#include <array>
#include <optional>

namespace zeran {

namespace {
// The order must match SearchOperator's enumerators, because operatorText indexes by the enum
// value and operatorFromText turns the found index back into the enum; for example Igual (3) maps
// to "=".
const std::array<const char*, 9> kOperators = {"Iniciado", "Finalizado", "Contendo", "=", "<",
                                               "<=",       ">",          ">=",       "<>"};
} // namespace

int openModel(QSqlQueryModel& model, const QSqlDatabase& db, const QString& sql,
              const QVariantMap& values)
{
    // Inside a caller's transaction the whole search, its prepare included, runs in a savepoint:
    // a statement the server refuses must not abort the caller's work.
    std::optional<Savepoint> savepoint;
    if (inTransaction(db))
        savepoint.emplace(db);
    Query q(db, sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // Values whose key the statement has no parameter for are skipped, so a caller may pass a
        // wider map than the statement uses.
        if (q.hasParam(it.key()))
            q.bind(it.key(), it.value());
    }
    q.exec();
    // The savepoint is released only after exec has returned.
    if (savepoint)
        savepoint->release();
    // The row count is read here, before the query is moved into the model.
    const int rows = q.size();
    model.setQuery(std::move(q.raw()));
    // Fetches every remaining batch so the model holds the whole result, not only the first block.
    while (model.canFetchMore())
        model.fetchMore();
    return rows;
}

QString operatorText(SearchOperator op)
{
    // op must be a valid enumerator, since its value is used directly as the table index.
    return QString::fromLatin1(kOperators[size_t(op)]);
}

SearchOperator operatorFromText(const QString& text)
{
    for (size_t i = 0; i < kOperators.size(); ++i) {
        if (text == QLatin1String(kOperators[i]))
            return SearchOperator(i);
    }
    // Reached when no text matches exactly; the comparison is case-sensitive.
    throw Error(QStringLiteral("Operador de pesquisa desconhecido: %1").arg(text));
}

void SearchStatement::setSource(const QString& callerSql, const QVariantMap& values)
{
    // A new source starts unfiltered and unsorted, because the condition, word and order are
    // cleared below.
    m_source = callerSql;
    m_sourceValues = values;
    m_condition.clear();
    m_word.clear();
    m_order.clear();
}

void SearchStatement::setCondition(const QString& column, bool textual, SearchOperator op,
                                   SearchCase mode, const QString& word)
{
    const bool like = op == SearchOperator::Iniciado || op == SearchOperator::Finalizado ||
                      op == SearchOperator::Contendo;
    QString expression = quoteIdentifier(column);
    // A non-text column is cast to text so LIKE can apply to it; comparison operators keep the
    // column's own type.
    if (like && !textual)
        expression += QStringLiteral("::text");
    QString value = word.trimmed();
    // Case folding applies only to LIKE or to text columns. For example Nome, textual, Contendo,
    // Maiusculas and word " ana " give upper(<quoted Nome>) with the value "%ANA%".
    if (like || textual) {
        if (mode == SearchCase::Maiusculas) {
            expression = QStringLiteral("upper(") + expression + u')';
            value = value.toUpper();
        } else if (mode == SearchCase::Minusculas) {
            expression = QStringLiteral("lower(") + expression + u')';
            value = value.toLower();
        }
    }
    // This parameter name is the key under which values() inserts m_word.
    const QString param = u':' + wordParameter();
    QString predicate;
    switch (op) {
    case SearchOperator::Contendo:
        value = u'%' + value + u'%';
        break;
    case SearchOperator::Iniciado:
        value = value + u'%';
        break;
    case SearchOperator::Finalizado:
        value = u'%' + value;
        break;
    default:
        break;
    }
    // ESCAPE '': a backslash in the word is a plain character, as the operators know it.
    if (like)
        predicate = QStringLiteral("LIKE ") + param + QStringLiteral(" ESCAPE ''");
    else
        predicate = operatorText(op) + u' ' + param;
    // A non-empty m_condition is what hasCondition, text() and values() test.
    m_condition = QStringLiteral("WHERE ") + expression + u' ' + predicate;
    m_word = value;
}

void SearchStatement::clearCondition()
{
    m_condition.clear();
    m_word.clear();
}

QString SearchStatement::text() const
{
    QStringList lines;
    // The two marker comments are always emitted; CliqueTituloSql looks for the ORDER BY marker to
    // replace the sort.
    lines << QStringLiteral("SELECT * FROM (") << m_source << QStringLiteral(") AS pesq")
          << QStringLiteral("/* Clausula WHERE */");
    if (!m_condition.isEmpty())
        lines << m_condition;
    lines << QStringLiteral("/* Clausula ORDER BY */");
    // An order holding only whitespace adds no ORDER BY.
    if (!m_order.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + quoteIdentifier(m_order.trimmed());
    return lines.join(u'\n');
}

QVariantMap SearchStatement::values() const
{
    // With a condition, the word overrides any caller value stored under the same key.
    QVariantMap v = m_sourceValues;
    if (!m_condition.isEmpty())
        v.insert(wordParameter(), m_word);
    return v;
}

} // namespace zeran
