/*
 * Keeps the library-wide state in step with the host: syncWithHost reads and consumes the host's
 * hand-over rows, records the session setup, points the data module at the host's session and
 * activates the language the rows name. checkServerClock compares the server's clock with the
 * local one before anything opens. releaseLibrary deletes the data module and clears the language,
 * so the next syncWithHost has to create them again.
 */
#include "host/session/library.h"

#include "host/core/dialogs.h"
#include "host/core/language.h"
#include "host/core/sqlquery.h"
#include "host/core/transaction.h"
#include "host/session/datamodule.h"
#include "host/session/dbhelpers.h"

#include <QCoreApplication>

namespace zeran {

void syncWithHost(const QSqlDatabase& host)
{
    // The rows and the session setup are read before DataModule_Library is touched, so a failure
    // in either leaves the previous session and parameters in place.
    QStringList params;
    {
        Transaction tr(host); // the rows are read and consumed together
        params = lerParametrosSessao(host);
        tr.commit();
    }
    const SessionSetup setup = captureSessionSetup(host);
    // When the data module survives from an earlier sync on a different connection, the statements
    // it reused are released before Database1 is replaced.
    if (!DataModule_Library)
        DataModule_Library = new TDataModule_Library;
    else if (DataModule_Library->Database1.connectionName() != host.connectionName())
        releaseReusedStatements(DataModule_Library->Database1);
    DataModule_Library->Database1 = host;
    DataModule_Library->setSessionSetup(setup);
    DataModule_Library->setParams(params);
    DataModule_Library->setActiveLanguage(
        int(languageFromText(DataModule_Library->param(QStringLiteral("LANGUAGE")))));
}

bool serverClockAcceptable(const QDateTime& server, const QDateTime& local)
{
    constexpr qint64 threeHours = 3 * 3600 * 1000;
    // Both bounds are inclusive. With a server time of 12:00, a local time of 15:00 passes,
    // because 12:00 + 3 h = 15:00 is not earlier than 15:00. A local time of 15:00:01 fails.
    return !(server.addMSecs(-threeHours) > local) && !(server.addMSecs(threeHours) < local);
}

bool checkServerClock(const QDateTime& local)
{
    if (serverClockAcceptable(DataHoraServidor(), local))
        return true;
    warn(QCoreApplication::translate("zeran", "Atenção"),
         QCoreApplication::translate(
             "zeran", "Data/hora do servidor é muito diferente do computador local."));
    return false;
}

void releaseLibrary()
{
    // After this, DataModule_Library is null until syncWithHost creates it again.
    delete DataModule_Library;
    DataModule_Library = nullptr;
    clearLanguage();
}

} // namespace zeran
