#pragma once
// What a test needs of the library, set up as the host sets it up and taken down in the reverse
// order, so no test leaves anything behind for the next one:
//   - a fresh database cloned from the template (TestDatabase: under ./test a missing database
//     fails the test, run by hand it skips it);
//   - the session handed over as the host does (DBSync), as a demo login when one is named, and
//     the library-wide dialogs the test asks for;
//   - a recorder in place of the audio player, optionally a recorder in place of the error
//     dialog, and a ScriptedPrompter for every prompt.
//
// A test class holds it in a std::optional created in init() and reset in cleanup(), or creates
// one in a test function; when ok() is false the fixture has already failed or skipped the test,
// and the test stops:
//
//     void init()
//     {
//         fixture.emplace(LibraryOptions{.login = "operador", .searchDialogs = true});
//         if (!fixture->ok())
//             return;
//         …
//     }
//     void cleanup() { fixture.reset(); }

#include "tests/support/errorrecorder.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/soundrecorder.h"
#include "tests/support/testdatabase.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <optional>

namespace zeran::test {

// Every member has an initialiser, so a test names only what it changes:
// LibraryOptions{.login = "operador"}.
struct LibraryOptions
{
    // The session handed to the library: this demo login's own ("operador"); empty for the
    // harness's superuser.
    QString login = {};
    // The station's name, as the administrator configures it (which no user setting overrides);
    // empty leaves it unset, whatever the machine has configured.
    QString station = {};
    // False for tests of the hand-over itself: the session is left for the test to hand over
    // (the library is released all the same).
    bool handOver = true;
    // The library-wide dialogs DBSync creates.
    bool searchDialogs = false;
    bool errorDialog = false;
    // Failures at the event boundary go to errors() instead of a dialog or a message (also when
    // the error dialog is installed: the recorder comes after it).
    bool recordErrors = false;
    // False for windows and devices that need no database: no clone, no session.
    bool database = true;
};

class LibraryFixture
{
public:
    explicit LibraryFixture(const LibraryOptions& options = {});
    ~LibraryFixture();
    LibraryFixture(const LibraryFixture&) = delete;
    LibraryFixture& operator=(const LibraryFixture&) = delete;

    // False when the database it was asked for is missing: the test has been failed or skipped.
    bool ok() const { return m_ok; }

    // The harness superuser's connection to the test's database, for set-up and checks.
    QSqlDatabase db() const;
    // The session the library works on: the login's own, or db().
    QSqlDatabase session() const;
    TestDatabase& database() { return *m_database; }

    ScriptedPrompter& prompts() { return m_prompts; }
    SoundRecorder& sounds() { return m_sounds; }
    // Only with recordErrors.
    ErrorRecorder& errors();

private:
    // The library's side of DBSync and LibExit: the station's name, the hand-over, the dialogs.
    class Session
    {
    public:
        Session(const QSqlDatabase& session, const LibraryOptions& options);
        ~Session();
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;

        QSqlDatabase database() const { return m_session; }

    private:
        void release();

        QSqlDatabase m_session;
        LibraryOptions m_options;
        QTemporaryDir m_stationDir;
        std::optional<QString> m_stationFile; // the administrator's file before the test
    };

    // Destroyed bottom-up: the prompter (unused answers fail the test), the recorders, the
    // library, the database.
    bool m_ok = false;
    std::optional<TestDatabase> m_database;
    std::optional<Session> m_library;
    SoundRecorder m_sounds;
    std::optional<ErrorRecorder> m_errors;
    ScriptedPrompter m_prompts;
};

} // namespace zeran::test
