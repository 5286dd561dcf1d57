#pragma once
// The library's failure model: failures travel as exceptions and are caught at every event
// boundary (see guard.h). Business refusals that were already shown to the operator end the
// action with AbortSilently, which no boundary ever shows.

#include <QString>
#include <exception>

namespace zeran {

class Error : public std::exception
{
public:
    explicit Error(QString message);
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A statement the database refused. message() is the server's own text (what the error
// translation on the server expects), sqlState the five-character SQLSTATE.
class DatabaseError : public Error
{
public:
    DatabaseError(QString databaseText, QString sqlState, QString statement);
    const QString& sqlState() const noexcept { return m_sqlState; }
    const QString& statement() const noexcept { return m_statement; }
    // 25P02: an earlier error aborted the open transaction; the real cause is elsewhere.
    bool isTransactionAborted() const { return m_sqlState == QLatin1String("25P02"); }
    bool isConnectionLoss() const;

private:
    QString m_sqlState;
    QString m_statement;
};

// The session's connection is gone: SQLSTATE class 08, the server shutting down or ending the
// backend (57P01 to 57P03), or libpq's own words when no SQLSTATE came back with the failure.
bool isConnectionLoss(const QString& sqlState, const QString& text);

// The silent abort: the action ends, nothing is shown.
class AbortSilently : public std::exception
{
public:
    const char* what() const noexcept override { return "operation aborted"; }
};

} // namespace zeran
