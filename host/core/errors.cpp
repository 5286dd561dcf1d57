#include "host/core/errors.h"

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

} // namespace zeran
