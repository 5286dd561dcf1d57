#include "tests/support/scriptedprompter.h"

#include <QDialog>
#include <QTest>

namespace zeran::test {

namespace {

void fail(const QString& message, const std::source_location& where)
{
    QTest::qFail(qPrintable(message), where.file_name(), int(where.line()));
}

} // namespace

ScriptedPrompter::ScriptedPrompter()
    : m_installed(setPrompter, this)
{}

ScriptedPrompter::~ScriptedPrompter()
{
    verifyDone();
}

ScriptedPrompter& ScriptedPrompter::answer(const QString& match, int answer,
                                           std::source_location where)
{
    m_steps.push_back({match, answer, {}, {}, where});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerDialog(const QString& match, int result,
                                                 std::function<void(QDialog&)> act,
                                                 std::source_location where)
{
    m_steps.push_back({match, result, {}, std::move(act), where});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerFile(const QString& match, const QString& fileName,
                                               std::source_location where)
{
    m_steps.push_back({match, 0, fileName, {}, where});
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
        const QString text =
            QStringLiteral("unexpected prompt: [%1] %2").arg(prompt.title, prompt.text);
        if (m_answered)
            fail(text + QStringLiteral(" (after the answer queued here)"), m_lastAnswer);
        else
            QTest::qFail(qPrintable(text + QStringLiteral(" (no answer was queued)")), __FILE__,
                         __LINE__);
        return {};
    }
    ScriptStep step = m_steps.front();
    m_steps.pop_front();
    m_lastAnswer = step.where;
    m_answered = true;
    if (!step.match.isEmpty() && !prompt.title.contains(step.match) &&
        !prompt.text.contains(step.match)) {
        fail(QStringLiteral("prompt [%1] %2 does not match the script's \"%3\"")
                 .arg(prompt.title, prompt.text, step.match),
             step.where);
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
    fail(QStringLiteral("%1 scripted answer(s) left unused, first: \"%2\" queued here")
             .arg(m_steps.size())
             .arg(m_steps.front().match),
         m_steps.front().where);
    m_steps.clear();
    return false;
}

} // namespace zeran::test
