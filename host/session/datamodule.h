#pragma once
// The library's shared, non-visual container: the database session every query runs on, the
// parameter list the host handed over, and the language dispatcher.
//
// Database1 is a copy of the host's QSqlDatabase (the same connection and server session), so
// the library never logs in by itself when a host adopted it. Database1AfterConnect is for the
// one case where the library opens a session of its own.

#include "host/core/language.h"
#include "host/session/sessionrecovery.h"

#include <QObject>
#include <QSqlDatabase>
#include <QStringList>

namespace zeran {

class TDataModule_Library : public QObject
{
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* parent = nullptr);
    ~TDataModule_Library() override;

    QSqlDatabase Database1;

    // NAME=VALUE lines, in the order the host handed them over.
    const QStringList& params() const { return m_params; }
    void setParams(const QStringList& lines) { m_params = lines; }
    // The value of a line, or a null string when there is none.
    QString param(const QString& name) const;

    // Runs on a session the library opened itself: the application role (membership, no
    // password), the session's formats, and the company of "DEFAULT COMPANY" (1 when missing
    // or not a number).
    void Database1AfterConnect(const QSqlDatabase& db);
    void SetEmpresa(double codigo_empresa);

    // The host's session as it was handed over, to put back should it have to be re-established.
    void setSessionSetup(const SessionSetup& setup) { m_setup = setup; }
    const SessionSetup& sessionSetup() const { return m_setup; }
    // Before an action's statements: a lost session comes back here, unless a transaction of
    // ours is still open on it (that action fails as lost; the next one re-establishes).
    void ensureSession();

    // siLangDispatcher_Main: 1 Portuguese, 2 Spanish, 3 English.
    void setActiveLanguage(int number);
    int activeLanguage() const;

private:
    QStringList m_params;
    SessionSetup m_setup;
    bool m_setupPending = false;
};

// The library-wide reference; null before the first DBSync and after LibExit.
extern TDataModule_Library* DataModule_Library;

// The session behind the data-set name "Data_Base", in any letter case. Error when the name is
// another one or when no host has synchronised the library yet. Every window takes its session
// here, so a lost one is re-established here (ensureSession).
QSqlDatabase database(const QString& name = QStringLiteral("Data_Base"));

} // namespace zeran
