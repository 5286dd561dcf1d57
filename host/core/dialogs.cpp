#include "host/core/dialogs.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPushButton>

namespace zeran {

namespace {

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
        if (--openCount() == 0)
            emit PromptEvents::instance().allClosed();
    }
    OpenPrompt(const OpenPrompt&) = delete;
    OpenPrompt& operator=(const OpenPrompt&) = delete;
};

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
    if (prompt.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(prompt.defaultButton);
    return box.exec();
}

int WidgetPrompter::execDialog(QDialog& dialog, const Prompt&)
{
    return dialog.exec();
}

QString WidgetPrompter::fileName(const FilePrompt& prompt)
{
    QFileDialog dialog(prompt.parent, prompt.title, prompt.directory, prompt.filter);
    dialog.setAcceptMode(prompt.mode == FilePrompt::Save ? QFileDialog::AcceptSave
                                                         : QFileDialog::AcceptOpen);
    // The library asks its own overwrite question where a workflow needs one.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (prompt.mode == FilePrompt::Open)
        dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

bool WidgetPrompter::printDialog(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

Prompter& prompter()
{
    static WidgetPrompter widgets;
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

int ask(const Prompt& prompt)
{
    OpenPrompt open;
    return prompter().message(prompt);
}

int execDialog(QDialog& dialog, const QString& text)
{
    OpenPrompt open;
    Prompt summary{PromptKind::Dialog, dialog.objectName(), text, {}, {}, dialog.parentWidget()};
    return prompter().execDialog(dialog, summary);
}

QString askFileName(const FilePrompt& prompt)
{
    OpenPrompt open;
    return prompter().fileName(prompt);
}

bool askPrint(QPrinter& printer, QWidget* parent)
{
    OpenPrompt open;
    return prompter().printDialog(printer, parent);
}

} // namespace zeran
