/*
 * Builds the exception types and decides whether a failure means the database connection was lost,
 * judged from its SQLSTATE or from libpq's text.
 */
#include "host/core/errors.h"

#include <QRegularExpression>
#include <utility>

namespace zeran {

Error::Error(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{}

DatabaseError::DatabaseError(QString databaseText, QString sqlState, QString statement)
    : Error(std::move(databaseText))
    , m_sqlState(std::move(sqlState))
    , m_statement(std::move(statement))
{}

bool DatabaseError::isConnectionLoss() const
{
    return zeran::isConnectionLoss(m_sqlState, message());
}

bool isConnectionLoss(const QString& sqlState, const QString& text)
{
    // Any class 08 code, such as 08006, counts as a loss whatever the text says.
    if (sqlState.startsWith(QLatin1String("08")) || sqlState == QLatin1String("57P01") ||
        sqlState == QLatin1String("57P02") || sqlState == QLatin1String("57P03"))
        return true;
    static const QRegularExpression libpq(
        QStringLiteral("server closed the connection|no connection to the server|"
                       "terminating connection|could not receive data from server|"
                       "could not send data to server|connection not open|"
                       "lost synchronization with server"),
        QRegularExpression::CaseInsensitiveOption);
    // The text is consulted only when there is no SQLSTATE. A failure with another state, such as
    // 23505, is never a loss, even if its text matches.
    return sqlState.isEmpty() && libpq.match(text).hasMatch();
}

} // namespace zeran
