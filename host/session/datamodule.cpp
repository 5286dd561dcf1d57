/*
 * Holds the library-wide data module, its parameter lookup, the setup statements for a session the
 * library opened itself, and the gate that re-establishes a lost session. database() is the single
 * way in: it checks the name and the module, then calls ensureSession before it hands out
 * Database1. ensureSession uses m_setupPending so a reconnect whose setup could not be restored is
 * completed on a later call.
 */
#include "host/session/datamodule.h"

#include "host/core/errors.h"
#include "host/core/formatsettings.h"
#include "host/core/sqlquery.h"
#include "host/core/transaction.h"

namespace zeran {

TDataModule_Library* DataModule_Library = nullptr;

TDataModule_Library::TDataModule_Library(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("DataModule_Library"));
}

TDataModule_Library::~TDataModule_Library()
{
    // The host's connection goes on without the library: nothing of ours stays on it.
    releaseReusedStatements(Database1);
    // The global is cleared only when it still points at this module, so destroying an older
    // module leaves a newer one reachable.
    if (DataModule_Library == this)
        DataModule_Library = nullptr;
}

QString TDataModule_Library::param(const QString& name) const
{
    // The comparison ignores case, and the first matching line wins: "Default Company=3" gives "3"
    // for the name "DEFAULT COMPANY".
    const QString prefix = name + u'=';
    for (const QString& line : m_params) {
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size());
    }
    return QString();
}

void TDataModule_Library::Database1AfterConnect(const QSqlDatabase& db)
{
    Query::execDirect(db, QStringLiteral("SET ROLE zeran_user"));
    Query(db, QStringLiteral("SELECT zeran.set_nls_parameters()")).exec();
    const double company = strToFloatDef(param(QStringLiteral("DEFAULT COMPANY")), 1.0);
    Query(db, QStringLiteral("SELECT pkg_zeran.set_empresa(:empresa)"))
        .bind(QStringLiteral("empresa"), company)
        .exec();
}

void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    Query(Database1, QStringLiteral("SELECT pkg_zeran.set_empresa(:empresa)"))
        .bind(QStringLiteral("empresa"), codigo_empresa)
        .exec();
}

void TDataModule_Library::ensureSession()
{
    if (!m_setupPending && !connectionLost(Database1))
        return;
    // With one of our transactions alive, the session is not replaced under it, so that action
    // fails on the lost connection.
    if (openTransactions(Database1) > 0)
        return;
    if (connectionLost(Database1)) {
        // Set before reconnecting: if the reconnect succeeds but restoreSessionSetup throws, the
        // flag stays set, and the next call restores the setup even though the connection is no
        // longer lost.
        m_setupPending = true;
        reconnectSession(Database1);
    }
    // Until it is restored the session is not the host's: the next action tries again.
    restoreSessionSetup(Database1, m_setup);
    m_setupPending = false;
}

void TDataModule_Library::setActiveLanguage(int number)
{
    zeran::setActiveLanguage(languageFromNumber(number));
}

int TDataModule_Library::activeLanguage() const
{
    return int(zeran::activeLanguage());
}

QSqlDatabase database(const QString& name)
{
    if (name.compare(QLatin1String("Data_Base"), Qt::CaseInsensitive) != 0)
        throw Error(QStringLiteral("Banco de dados '%1' desconhecido").arg(name));
    if (!DataModule_Library || !DataModule_Library->Database1.isValid())
        throw Error(QStringLiteral("A biblioteca ainda não recebeu a conexão do sistema"));
    // Every caller runs the re-establishment check before it gets the session.
    DataModule_Library->ensureSession();
    return DataModule_Library->Database1;
}

} // namespace zeran
