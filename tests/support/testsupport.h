#pragma once
// Test harness shared by every test program:
//  - ZERAN_TEST_MAIN: a QApplication on the platform CTest sets (offscreen) with a private
//    settings folder, so no test reads or writes the user's settings;
//  - TestDatabase: a fresh ERP database cloned from the template that ./test prepared, so tests
//    never see each other's rows;
//  - ScriptedPrompter: answers the library's prompts from a script. A prompt the script does not
//    expect fails the test at once; verifyDone() (call it in cleanup()) fails on unused answers.

#include "host/core/dialogs.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <functional>

namespace zeran::test {

class TestEnvironment
{
public:
    TestEnvironment();

private:
    QTemporaryDir m_config;
};

class TestDatabase
{
public:
    // Skips the calling test (QSKIP) when the harness environment is missing: check ok().
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    bool ok() const { return m_db.isOpen(); }
    QSqlDatabase db() const { return m_db; }
    const QString& name() const { return m_name; }
    // Another session on the same database; as a demo login when login is given.
    QSqlDatabase openSession(const QString& connectionName, const QString& login = QString());

    static bool harnessAvailable();
    static QString loginPassword(const QString& login);

private:
    QString m_name;
    QSqlDatabase m_db;
    QStringList m_connections;
};

struct ScriptStep
{
    QString match;    // a text the prompt's title or text must contain ("" matches any)
    int answer = 0;   // QMessageBox::StandardButton, or a dialog result code
    QString fileName; // for file prompts
    std::function<void(QDialog&)> act; // for dialogs: fill fields before answering
};

class ScriptedPrompter : public Prompter
{
public:
    ScriptedPrompter();
    ~ScriptedPrompter() override;

    ScriptedPrompter& answer(const QString& match, int answer);
    ScriptedPrompter& answerDialog(const QString& match, int result,
                                   std::function<void(QDialog&)> act = {});
    ScriptedPrompter& answerFile(const QString& match, const QString& fileName);

    const QList<Prompt>& seen() const { return m_seen; }
    QStringList texts() const;
    bool verifyDone(); // QTest failure and false when answers are left over

    int message(const Prompt& prompt) override;
    int execDialog(QDialog& dialog, const Prompt& summary) override;
    QString fileName(const FilePrompt& prompt) override;
    bool printDialog(QPrinter& printer, QWidget* parent) override;

private:
    ScriptStep take(const Prompt& prompt, bool& ok);

    std::deque<ScriptStep> m_steps;
    QList<Prompt> m_seen;
    Prompter* m_previous = nullptr;
};

} // namespace zeran::test

#define ZERAN_TEST_MAIN(TestObject)                                                                \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        zeran::test::TestEnvironment environment;                                                  \
        QApplication app(argc, argv);                                                              \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
