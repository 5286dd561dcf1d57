/*
 * Implements the prompt seam. Each public wrapper forwards to prompter(), which is the installed
 * Prompter or, when none is installed, a function-local WidgetPrompter showing real Qt dialogs.
 * For the length of the call, each wrapper holds a guard. Run raises the depth that modalRunning()
 * reads, and PromptRun adds OpenPrompt, which raises the count that promptOpen() reads. Both
 * counters are statics shared by every call. The guards do their work in destructors, so the
 * queued deletions and the allClosed signal still happen when a prompter throws.
 */
#include "host/core/dialogs.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <utility>

namespace zeran {

namespace {

// The installed prompter, shared by prompter() and setPrompter(); nullptr means the widget
// prompter answers.
Prompter*& current()
{
    static Prompter* p = nullptr;
    return p;
}

int& openCount()
{
    static int n = 0;
    return n;
}

// Counts an open prompt for promptOpen() and announces when the last one closes, also when the
// prompter throws.
class OpenPrompt
{
public:
    OpenPrompt() { ++openCount(); }
    ~OpenPrompt()
    {
        // Decrement first, then compare. With two nested prompts, the inner destructor leaves the
        // count at 1 and stays silent; only the outer one reaches 0 and emits.
        if (--openCount() == 0)
            emit PromptEvents::instance().allClosed();
    }
    OpenPrompt(const OpenPrompt&) = delete;
    OpenPrompt& operator=(const OpenPrompt&) = delete;
};

// Counts a run of the seam on the stack (a prompt or a window) for modalRunning(); when the
// outermost returns, what waited for the stack to unwind may go.
class Run
{
public:
    Run() { ++depth(); }
    ~Run()
    {
        // Nested runs, such as a prompt opened inside an execWindow, return here. Only the
        // outermost run, back at depth 0, flushes the queue.
        if (--depth() > 0)
            return;
        // std::exchange empties waiting() before the loop, so the next outermost run starts with
        // an empty queue. A QPointer is null for an object destroyed since it was queued, and that
        // object is skipped.
        const QList<QPointer<QObject>> objects = std::exchange(waiting(), {});
        for (const QPointer<QObject>& object : objects)
            if (object)
                object->deleteLater();
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    static int& depth()
    {
        static int n = 0;
        return n;
    }
    static QList<QPointer<QObject>>& waiting()
    {
        static QList<QPointer<QObject>> objects;
        return objects;
    }
};

// A prompt is a run that also counts for promptOpen().
class PromptRun
{
public:
    PromptRun() = default;
    PromptRun(const PromptRun&) = delete;
    PromptRun& operator=(const PromptRun&) = delete;

private:
    // Members are built in declaration order and destroyed in reverse. m_open therefore ends
    // first, emitting allClosed while modalRunning() is still true. Then m_run ends and may flush
    // the waiting deletions.
    Run m_run;
    OpenPrompt m_open;
};

// A minimum point size for message text. Smaller fonts are raised to it; larger ones are kept.
constexpr qreal kFonteMensagem = 14;

QMessageBox::Icon iconFor(PromptKind kind)
{
    switch (kind) {
    case PromptKind::Warning:
        return QMessageBox::Warning;
    case PromptKind::Error:
        return QMessageBox::Critical;
    case PromptKind::Question:
        return QMessageBox::Question;
    default:
        return QMessageBox::Information;
    }
}

} // namespace

int WidgetPrompter::message(const Prompt& prompt)
{
    QMessageBox box(iconFor(prompt.kind), prompt.title, prompt.text, prompt.buttons, prompt.parent);
    // A station's operator reads it from where the scale stands, not from the screen's edge.
    QFont fonte = box.font();
    // pointSizeF() is -1 for a pixel-sized font, so the first test leaves such fonts alone. A 9 pt
    // font becomes 14 pt; an 18 pt font stays 18 pt.
    if (fonte.pointSizeF() > 0 && fonte.pointSizeF() < kFonteMensagem) {
        fonte.setPointSizeF(kFonteMensagem);
        box.setFont(fonte);
    }
    // NoButton leaves the choice of default button to QMessageBox.
    if (prompt.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(prompt.defaultButton);
    return box.exec();
}

// The summary serves scripted prompters; the real dialog needs only itself.
int WidgetPrompter::execDialog(QDialog& dialog, const Prompt&)
{
    return dialog.exec();
}

int WidgetPrompter::execWindow(QDialog& window, const Prompt&)
{
    return window.exec();
}

QString WidgetPrompter::fileName(const FilePrompt& prompt)
{
    QFileDialog dialog(prompt.parent, prompt.title, prompt.directory, prompt.filter);
    dialog.setAcceptMode(prompt.mode == FilePrompt::Save ? QFileDialog::AcceptSave
                                                         : QFileDialog::AcceptOpen);
    // The library asks its own overwrite question where a workflow needs one.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Open accepts only an existing file. Save keeps the default file mode, so a new name can be
    // typed.
    if (prompt.mode == FilePrompt::Open)
        dialog.setFileMode(QFileDialog::ExistingFile);
    // Cancelling, or accepting with nothing selected, yields the empty string that the Prompter
    // contract uses for cancellation.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

bool WidgetPrompter::printDialog(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QString> WidgetPrompter::text(const TextPrompt& prompt)
{
    QInputDialog dialog(prompt.parent);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(prompt.title);
    dialog.setLabelText(prompt.label);
    dialog.setTextEchoMode(prompt.echo);
    dialog.setTextValue(prompt.text);
    // Wide enough for its title on a window manager's frame, and for a barcode typed by hand.
    dialog.setMinimumWidth(qMax(420, dialog.fontMetrics().horizontalAdvance(prompt.title) + 160));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

Prompter& prompter()
{
    static WidgetPrompter widgets;
    // Once installed, a scripted prompter answers every wrapper until setPrompter(nullptr) is
    // called.
    return current() ? *current() : widgets;
}

Prompter* setPrompter(Prompter* p)
{
    Prompter* previous = current();
    current() = p;
    return previous;
}

PromptEvents& PromptEvents::instance()
{
    static PromptEvents events;
    return events;
}

bool promptOpen()
{
    return openCount() > 0;
}

bool modalRunning()
{
    return Run::depth() > 0;
}

void deleteWhenUnwound(QObject* object)
{
    if (!object)
        return;
    // Inside a run, the object waits for the outermost Run's destructor. With nothing on the
    // stack, deleteLater is posted at once.
    if (modalRunning())
        Run::waiting().append(object);
    else
        object->deleteLater();
}

int ask(const Prompt& prompt)
{
    PromptRun run;
    return prompter().message(prompt);
}

int execDialog(QDialog& dialog, const QString& text)
{
    PromptRun run;
    // The fields follow Prompt's order: kind, title (the objectName), text, empty buttons,
    // NoButton as default, parent.
    Prompt summary{PromptKind::Dialog, dialog.objectName(), text, {}, {}, dialog.parentWidget()};
    return prompter().execDialog(dialog, summary);
}

int execWindow(QDialog& window, const QString& text)
{
    // This uses only a Run, not a PromptRun. The window raises modalRunning() but leaves
    // promptOpen() false, so device handlers keep acting while it is open.
    Run run;
    Prompt summary{PromptKind::Window, window.objectName(), text, {}, {}, window.parentWidget()};
    return prompter().execWindow(window, summary);
}

QString askFileName(const FilePrompt& prompt)
{
    PromptRun run;
    return prompter().fileName(prompt);
}

bool askPrint(QPrinter& printer, QWidget* parent)
{
    PromptRun run;
    return prompter().printDialog(printer, parent);
}

std::optional<QString> askText(const TextPrompt& prompt)
{
    PromptRun run;
    return prompter().text(prompt);
}

} // namespace zeran
