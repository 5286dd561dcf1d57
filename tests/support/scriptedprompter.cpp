/*
 * Acts as the library's prompter, installed through a ScopedSeam, and answers prompts from a FIFO
 * of steps filled by the answer methods. take() records each prompt, pops the next step, and fails
 * the test at that step's queue site when the text or kind does not match. Dialogs pass through
 * run(), which either answers them unshown or acts from inside their own loop. Steps still unused
 * at destruction fail the test.
 */
#include "tests/support/scriptedprompter.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace zeran::test {

namespace {

// Reports at the queuing call's location, so the failure points at the script line.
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
                                           std::function<void()> whileOpen,
                                           std::source_location where)
{
    m_steps.push_back({match, answer, {}, {}, where, false, std::move(whileOpen)});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerDialog(const QString& match, int result,
                                                 std::function<void(QDialog&)> act,
                                                 std::source_location where)
{
    m_steps.push_back({match, result, {}, std::move(act), where, false, {}});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerWindow(const QString& match,
                                                 std::function<void(QDialog&)> act, int result,
                                                 std::source_location where)
{
    // live is true: run() executes the window and acts on it from inside its event loop.
    m_steps.push_back({match, result, {}, std::move(act), where, true, {}});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerFile(const QString& match, const QString& fileName,
                                               std::source_location where)
{
    m_steps.push_back({match, 0, fileName, {}, where, false, {}});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerText(const QString& match, std::optional<QString> answer,
                                               std::function<void()> whileOpen,
                                               std::source_location where)
{
    // forText pairs this step only with text prompts; text() returns the optional unchanged,
    // nullopt included.
    m_steps.push_back(
        {match, 0, {}, {}, where, false, std::move(whileOpen), true, std::move(answer)});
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
    // Recorded before any check, so texts() lists mismatched and unexpected prompts too.
    m_seen << prompt;
    ok = false;
    if (m_steps.empty()) {
        const QString text =
            QStringLiteral("unexpected prompt: [%1] %2").arg(prompt.title, prompt.text);
        // Once a step has been consumed, the failure points at the queue site of the last consumed
        // step.
        if (m_answered)
            fail(text + QStringLiteral(" (after the answer queued here)"), m_lastAnswer);
        else
            QTest::qFail(qPrintable(text + QStringLiteral(" (no answer was queued)")), __FILE__,
                         __LINE__);
        return {};
    }
    // Consumed even when it then fails to match, so one mismatch costs one step and the next
    // prompt meets the next step.
    ScriptStep step = m_steps.front();
    m_steps.pop_front();
    m_lastAnswer = step.where;
    m_answered = true;
    // An empty match accepts any prompt; otherwise it must occur in the title or the text, e.g.
    // "Save" accepts the title "Save file?".
    if (!step.match.isEmpty() && !prompt.title.contains(step.match) &&
        !prompt.text.contains(step.match)) {
        fail(QStringLiteral("prompt [%1] %2 does not match the script's \"%3\"")
                 .arg(prompt.title, prompt.text, step.match),
             step.where);
        return {};
    }
    // Otherwise a text box would read a button's answer as a cancel, and a message a text
    // answer as button 0.
    if ((prompt.kind == PromptKind::Text) != step.forText) {
        fail(QStringLiteral("prompt [%1] %2 %3")
                 .arg(prompt.title, prompt.text,
                      step.forText ? QStringLiteral("is no text box, but met answerText")
                                   : QStringLiteral("is a text box, but met no answerText")),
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
    if (ok && step.whileOpen)
        step.whileOpen();
    // A failed take answers Cancel, so the code under test sees the prompt declined.
    return ok ? step.answer : int(QMessageBox::Cancel);
}

int ScriptedPrompter::execDialog(QDialog& dialog, const Prompt& summary)
{
    return run(dialog, summary);
}

int ScriptedPrompter::execWindow(QDialog& window, const Prompt& summary)
{
    return run(window, summary);
}

int ScriptedPrompter::run(QDialog& dialog, const Prompt& summary)
{
    bool ok = false;
    const ScriptStep step = take(summary, ok);
    if (!ok)
        return QDialog::Rejected;
    // The dialog is never shown: act sees it as built, and the result is set as if it had closed
    // with the step's answer.
    if (!step.live) {
        if (step.act)
            step.act(dialog);
        dialog.setResult(step.answer);
        return step.answer;
    }
    // The act runs from inside the dialog's own loop; a timer on the stack never outlives it.
    const QPointer<QDialog> guard(&dialog);
    bool acted = false;
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, [&] {
        acted = true;
        // Active as the application sees it (QWindow::isActive() is already true for a dialog
        // over the active window, before the dialog has the focus).
        if (!QTest::qWaitFor([&] { return guard && QApplication::activeWindow() == guard; }))
            fail(QStringLiteral("%1 did not become active").arg(summary.title), step.where);
        else if (guard && step.act)
            step.act(*guard);
        // Closes with the step's answer unless act already closed the dialog, in which case exec()
        // returns act's result.
        if (guard && guard->isVisible())
            guard->done(step.answer);
    });
    // A zero timeout fires only after exec() has entered the dialog's event loop.
    start.start(0);
    const int result = dialog.exec();
    if (!acted)
        fail(QStringLiteral("%1 closed before the script could act").arg(summary.title),
             step.where);
    return result;
}

QString ScriptedPrompter::fileName(const FilePrompt& prompt)
{
    bool ok = false;
    // The directory goes in the text field, so a step's match can name either the title or the
    // directory.
    const ScriptStep step =
        take({PromptKind::File, prompt.title, prompt.directory, {}, {}, {}}, ok);
    return ok ? step.fileName : QString();
}

bool ScriptedPrompter::printDialog(QPrinter&, QWidget*)
{
    bool ok = false;
    const ScriptStep step = take({PromptKind::Print, QStringLiteral("print"), {}, {}, {}, {}}, ok);
    // Printing goes ahead only for a step answered QDialog::Accepted; any other answer, or a
    // failed take, cancels it.
    return ok && step.answer == QDialog::Accepted;
}

std::optional<QString> ScriptedPrompter::text(const TextPrompt& prompt)
{
    bool ok = false;
    const ScriptStep step =
        take({PromptKind::Text, prompt.title, prompt.label, {}, {}, prompt.parent}, ok);
    if (!ok)
        return std::nullopt;
    if (step.whileOpen)
        step.whileOpen();
    return step.text;
}

bool ScriptedPrompter::verifyDone()
{
    if (m_steps.empty())
        return true;
    fail(QStringLiteral("%1 scripted answer(s) left unused, first: \"%2\" queued here")
             .arg(m_steps.size())
             .arg(m_steps.front().match),
         m_steps.front().where);
    // Cleared after reporting, so the destructor's call does not report the same steps again.
    m_steps.clear();
    return false;
}

} // namespace zeran::test
