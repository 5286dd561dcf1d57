#pragma once
// Answers the library's prompts from a script, in order. A prompt the script does not expect, or
// one that does not match the next answer, fails the test at once; answers still queued when the
// prompter goes fail it too. Every answer remembers the test line that queued it, so a failure
// points at the script rather than at this file.
//
// A text prompt (askText) takes only an answerText, and an answerText only a text prompt; both
// match on the box's title or label.
//
// The library's windows (execWindow) take the same answers as its dialogs (answerDialog), matched
// on the window's objectName. answerWindow lets a window or dialog run for real instead: its
// modal loop runs, the act drives it while it is shown and active (prompts it causes take the
// answers queued after it), and the window is then closed with the result unless the act closed
// it itself.

#include "host/core/dialogs.h"
#include "tests/support/scopedseam.h"

#include <QList>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <source_location>

namespace zeran::test {

struct ScriptStep
{
    QString match;    // a text the prompt's title or text must contain ("" matches any)
    int answer = 0;   // QMessageBox::StandardButton, or a dialog result code
    QString fileName; // for file prompts
    std::function<void(QDialog&)> act; // for dialogs: fill fields before answering
    std::source_location where;        // the test line that queued the answer
    bool live = false;                 // the dialog's own modal loop runs, with act inside it
    std::function<void()> whileOpen;   // for messages and text: runs while the prompt is open
    bool forText = false;              // queued by answerText
    std::optional<QString> text = {};  // for text prompts: nullopt cancels
};

class ScriptedPrompter : public Prompter
{
public:
    ScriptedPrompter();
    ~ScriptedPrompter() override; // fails the test on unused answers
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    ScriptedPrompter& answer(const QString& match, int answer, std::function<void()> whileOpen = {},
                             std::source_location where = std::source_location::current());
    ScriptedPrompter& answerDialog(const QString& match, int result,
                                   std::function<void(QDialog&)> act = {},
                                   std::source_location where = std::source_location::current());
    ScriptedPrompter& answerWindow(const QString& match, std::function<void(QDialog&)> act,
                                   int result = 0 /* QDialog::Rejected */,
                                   std::source_location where = std::source_location::current());
    ScriptedPrompter& answerFile(const QString& match, const QString& fileName,
                                 std::source_location where = std::source_location::current());
    ScriptedPrompter& answerText(const QString& match, std::optional<QString> answer,
                                 std::function<void()> whileOpen = {},
                                 std::source_location where = std::source_location::current());

    const QList<Prompt>& seen() const { return m_seen; }
    QStringList texts() const;
    // QTest failure and false when answers are left over (they are dropped).
    bool verifyDone();

    int message(const Prompt& prompt) override;
    int execDialog(QDialog& dialog, const Prompt& summary) override;
    int execWindow(QDialog& window, const Prompt& summary) override;
    QString fileName(const FilePrompt& prompt) override;
    bool printDialog(QPrinter& printer, QWidget* parent) override;
    std::optional<QString> text(const TextPrompt& prompt) override;

private:
    ScriptStep take(const Prompt& prompt, bool& ok);
    int run(QDialog& dialog, const Prompt& summary);

    std::deque<ScriptStep> m_steps;
    QList<Prompt> m_seen;
    std::source_location m_lastAnswer; // for a prompt that comes when none is queued
    bool m_answered = false;
    ScopedSeam<Prompter*> m_installed; // last: installed once the script is ready
};

} // namespace zeran::test
