/*
 * Sets up the library's test environment in steps: a cloned database, optionally a demo login's
 * session, then a Session that points the administrator's station file into a temporary folder,
 * hands the session over and creates the requested dialogs. Session undoes all of this in
 * release(), which runs from its destructor or when its constructor throws. The fixture's m_ok is
 * set only after every requested step has succeeded.
 */
#include "tests/support/libraryfixture.h"

#include "forms/search.h"
#include "host/core/guard.h"
#include "host/core/paths.h"
#include "host/session/dbhelpers.h"
#include "host/session/library.h"
#include "host/ui/erro.h"

#include <QFile>
#include <QScopeGuard>
#include <QSqlError>
#include <QTest>

namespace zeran::test {

namespace {

// Fails the test without throwing when the file cannot be opened or written; the name goes out as
// UTF-8 with a trailing newline.
void writeStation(const QString& path, const QString& station)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(station.toUtf8() + '\n') < 0)
        QTest::qFail(qPrintable(QStringLiteral("station name not written to %1: %2")
                                    .arg(file.fileName(), file.errorString())),
                     __FILE__, __LINE__);
}

} // namespace

LibraryFixture::Session::Session(const QSqlDatabase& session, const LibraryOptions& options)
    : m_session(session)
    , m_options(options)
    // The station is the administrator's setting, which wins over the user's: the test's own
    // file, whatever the machine running the tests has configured.
    , m_stationFile(
          setArquivoEstacaoAdministrador(m_stationDir.filePath(QStringLiteral("estacao"))))
{
    // With no station the file is never created in the temporary folder, so no station is
    // configured.
    if (!m_options.station.isEmpty())
        writeStation(m_stationDir.filePath(QStringLiteral("estacao")), m_options.station);
    // A hand-over that throws half-way leaves nothing behind either.
    auto undo = qScopeGuard([this] { release(); });
    // The session first, then the dialogs that work on it; release() goes the other way.
    if (m_options.handOver)
        syncWithHost(m_session);
    if (m_options.errorDialog)
        installErrorDialog();
    if (m_options.searchDialogs)
        createSearchDialogs();
    // Reached only when every step succeeded; from here the destructor does the release instead of
    // the guard.
    undo.dismiss();
}

LibraryFixture::Session::~Session()
{
    release();
}

void LibraryFixture::Session::release()
{
    if (m_options.searchDialogs)
        releaseSearchDialogs();
    if (m_options.errorDialog)
        releaseErrorDialog();
    releaseLibrary();
    // Reset after restoring so that a second release leaves the setting alone.
    if (m_stationFile) {
        setArquivoEstacaoAdministrador(*m_stationFile);
        m_stationFile.reset();
    }
    m_session = QSqlDatabase();
}

LibraryFixture::LibraryFixture(const LibraryOptions& options)
{
    if (options.database) {
        m_database.emplace();
        if (!m_database->ok())
            return; // failed or skipped by TestDatabase, with its reason
        QSqlDatabase session = m_database->db();
        if (!options.login.isEmpty()) {
            session = m_database->openSession(QStringLiteral("library_session"), options.login);
            if (!session.isOpen()) {
                QTest::qFail(qPrintable(QStringLiteral("no session as %1: %2")
                                            .arg(options.login, session.lastError().text())),
                             __FILE__, __LINE__);
                return;
            }
        }
        // A throwing Session constructor has already released what it set up; the exception text
        // becomes the test failure.
        try {
            m_library.emplace(session, options);
        } catch (...) {
            QTest::qFail(qPrintable(QStringLiteral("the library refused the session: %1")
                                        .arg(exceptionText(std::current_exception()))),
                         __FILE__, __LINE__);
            return;
        }
    }
    if (options.recordErrors)
        m_errors.emplace();
    // Reached only when no database was requested, or when the database, session and library were
    // all set up.
    m_ok = true;
}

LibraryFixture::~LibraryFixture() = default;

QSqlDatabase LibraryFixture::db() const
{
    return m_database ? m_database->db() : QSqlDatabase();
}

QSqlDatabase LibraryFixture::session() const
{
    return m_library ? m_library->database() : QSqlDatabase();
}

ErrorRecorder& LibraryFixture::errors()
{
    Q_ASSERT_X(m_errors, "LibraryFixture::errors", "the fixture was made without recordErrors");
    return *m_errors;
}

} // namespace zeran::test
