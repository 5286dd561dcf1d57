#include "tests/support/testsupport.h"

#include <QDialog>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <cstdlib>

namespace zeran::test {

TestEnvironment::TestEnvironment()
{
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    qputenv("XDG_DATA_HOME", m_config.path().toUtf8());
}

namespace {

QString env(const char* name)
{
    return qEnvironmentVariable(name);
}

QSqlDatabase openConnection(const QString& connectionName, const QString& database,
                            const QString& user, const QString& password)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(env("PGHOST"));
    db.setPort(env("PGPORT").toInt());
    db.setDatabaseName(database);
    db.setUserName(user);
    if (!password.isEmpty())
        db.setPassword(password);
    if (!db.open())
        qWarning("cannot connect to %s: %s", qPrintable(database),
                 qPrintable(db.lastError().text()));
    return db;
}

void adminExec(const QString& sql)
{
    const QString name = QStringLiteral("zeran_test_admin");
    {
        QSqlDatabase admin =
            openConnection(name, QStringLiteral("postgres"), env("PGUSER"), QString());
        QSqlQuery q(admin);
        if (!q.exec(sql))
            qWarning("admin statement failed: %s", qPrintable(q.lastError().text()));
        admin.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

bool TestDatabase::harnessAvailable()
{
    return !env("PGHOST").isEmpty();
}

QString TestDatabase::loginPassword(const QString& login)
{
    QFile file(env("ERP_LOGINS_FILE"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq) == login)
            return line.mid(eq + 1);
    }
    return QString();
}

TestDatabase::TestDatabase()
{
    if (!harnessAvailable())
        return;
    const QString templ =
        env("ERP_TEMPLATE_DB").isEmpty() ? QStringLiteral("erp_template") : env("ERP_TEMPLATE_DB");
    m_name = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    adminExec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_name, templ));
    m_db = openConnection(m_name, m_name, env("PGUSER"), QString());
    m_connections << m_name;
}

QSqlDatabase TestDatabase::openSession(const QString& connectionName, const QString& login)
{
    const QString user = login.isEmpty() ? env("PGUSER") : login;
    const QString password = login.isEmpty() ? QString() : loginPassword(login);
    m_connections << connectionName;
    return openConnection(connectionName, m_name, user, password);
}

TestDatabase::~TestDatabase()
{
    if (m_name.isEmpty())
        return;
    m_db = QSqlDatabase();
    for (const QString& c : std::as_const(m_connections)) {
        {
            QSqlDatabase db = QSqlDatabase::database(c, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(c);
    }
    adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
}

ScriptedPrompter::ScriptedPrompter()
{
    m_previous = setPrompter(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    setPrompter(m_previous);
}

ScriptedPrompter& ScriptedPrompter::answer(const QString& match, int answer)
{
    m_steps.push_back({match, answer, {}, {}});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerDialog(const QString& match, int result,
                                                 std::function<void(QDialog&)> act)
{
    m_steps.push_back({match, result, {}, std::move(act)});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerFile(const QString& match, const QString& fileName)
{
    m_steps.push_back({match, 0, fileName, {}});
    return *this;
}

QStringList ScriptedPrompter::texts() const
{
    QStringList out;
    for (const Prompt& p : m_seen)
        out << p.text;
    return out;
}

ScriptStep ScriptedPrompter::take(const Prompt& prompt, bool& ok)
{
    m_seen << prompt;
    ok = false;
    if (m_steps.empty()) {
        QTest::qFail(
            qPrintable(QStringLiteral("unexpected prompt: [%1] %2").arg(prompt.title, prompt.text)),
            __FILE__, __LINE__);
        return {};
    }
    ScriptStep step = m_steps.front();
    m_steps.pop_front();
    if (!step.match.isEmpty() && !prompt.title.contains(step.match) &&
        !prompt.text.contains(step.match)) {
        QTest::qFail(qPrintable(QStringLiteral("prompt [%1] %2 does not match the script's \"%3\"")
                                    .arg(prompt.title, prompt.text, step.match)),
                     __FILE__, __LINE__);
        return {};
    }
    ok = true;
    return step;
}

int ScriptedPrompter::message(const Prompt& prompt)
{
    bool ok = false;
    const ScriptStep step = take(prompt, ok);
    return ok ? step.answer : int(QMessageBox::Cancel);
}

int ScriptedPrompter::execDialog(QDialog& dialog, const Prompt& summary)
{
    bool ok = false;
    const ScriptStep step = take(summary, ok);
    if (!ok)
        return QDialog::Rejected;
    if (step.act)
        step.act(dialog);
    dialog.setResult(step.answer);
    return step.answer;
}

QString ScriptedPrompter::fileName(const FilePrompt& prompt)
{
    bool ok = false;
    const ScriptStep step =
        take({PromptKind::File, prompt.title, prompt.directory, {}, {}, {}}, ok);
    return ok ? step.fileName : QString();
}

bool ScriptedPrompter::printDialog(QPrinter&, QWidget*)
{
    bool ok = false;
    const ScriptStep step = take({PromptKind::Print, QStringLiteral("print"), {}, {}, {}, {}}, ok);
    return ok && step.answer == QDialog::Accepted;
}

bool ScriptedPrompter::verifyDone()
{
    if (m_steps.empty())
        return true;
    QTest::qFail(qPrintable(QStringLiteral("%1 scripted answer(s) left unused, first: \"%2\"")
                                .arg(m_steps.size())
                                .arg(m_steps.front().match)),
                 __FILE__, __LINE__);
    m_steps.clear();
    return false;
}

} // namespace zeran::test
