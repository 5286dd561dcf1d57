#pragma once
// The one seam every prompt of the library goes through: message boxes, text input boxes, the
// library's own modal dialogs, file and print dialogs. Windows never call QMessageBox's static
// functions or exec() a dialog themselves. Tests install a scripted Prompter that answers from a
// script and fails on an unexpected prompt.
//
// While a prompt is open the station's device handlers must not act on new data (a modal loop
// still delivers port and socket events); they ask promptOpen() and drain their buffers when
// PromptEvents::allClosed is emitted.
//
// The library's own windows that hold the floor (the production entry list opened modally, the
// weighing station) run modally through execWindow: through the seam, so tests drive them, but
// not as prompts, since promptOpen() must keep meaning "something is over the station".

#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <optional>

class QDialog;
class QPrinter;
class QWidget;

namespace zeran {

enum class PromptKind
{
    Information,
    Warning,
    Error,
    Question,
    Dialog,
    Window,
    File,
    Print,
    Text
};

struct Prompt
{
    PromptKind kind = PromptKind::Information;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QWidget* parent = nullptr;
};

struct FilePrompt
{
    enum Mode
    {
        Open,
        Save
    } mode = Save;
    QString title;
    QString directory;
    QString filter;
    QWidget* parent = nullptr;
};

// A one-line text asked of the operator (a code typed or scanned into a box). Every member has
// an initialiser, so a caller names only what it needs: {title, label}.
struct TextPrompt
{
    QString title = {};
    QString label = {};
    QString text = {}; // what the box starts with
    QWidget* parent = nullptr;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
};

class Prompter
{
public:
    virtual ~Prompter() = default;
    // Returns the QMessageBox::StandardButton chosen (Escape answers the cancel-like button).
    virtual int message(const Prompt& prompt) = 0;
    // Runs a library dialog modally; returns its result code. The prompt summarises it (its
    // objectName as title, its main text) for scripts and logs.
    virtual int execDialog(QDialog& dialog, const Prompt& summary) = 0;
    // Runs one of the library's windows modally (not a prompt); returns its result code.
    virtual int execWindow(QDialog& window, const Prompt& summary) = 0;
    // An empty string when cancelled.
    virtual QString fileName(const FilePrompt& prompt) = 0;
    virtual bool printDialog(QPrinter& printer, QWidget* parent) = 0;
    // The text confirmed, empty if the box was confirmed empty; nullopt when cancelled.
    virtual std::optional<QString> text(const TextPrompt& prompt) = 0;
};

// Shows real widgets.
class WidgetPrompter : public Prompter
{
public:
    int message(const Prompt& prompt) override;
    int execDialog(QDialog& dialog, const Prompt& summary) override;
    int execWindow(QDialog& window, const Prompt& summary) override;
    QString fileName(const FilePrompt& prompt) override;
    bool printDialog(QPrinter& printer, QWidget* parent) override;
    std::optional<QString> text(const TextPrompt& prompt) override;
};

Prompter& prompter();
// Installs p (not owned); nullptr restores the widget prompter. Returns the previous one.
Prompter* setPrompter(Prompter* p);

class PromptEvents : public QObject
{
    Q_OBJECT
public:
    static PromptEvents& instance();
signals:
    void allClosed();
};

// True while a message, search, login or other dialog is open; never because of a window run by
// execWindow alone.
bool promptOpen();

// Convenience wrappers; each goes through prompter() and counts as an open prompt.
int ask(const Prompt& prompt);
int execDialog(QDialog& dialog, const QString& text = QString());
QString askFileName(const FilePrompt& prompt);
bool askPrint(QPrinter& printer, QWidget* parent);
std::optional<QString> askText(const TextPrompt& prompt);

// Runs window modally through prompter() without counting as a prompt. The window belongs to
// the code that runs it, which deletes it once this returns.
int execWindow(QDialog& window, const QString& text = QString());

// True while a window or prompt run through the seam is on the stack, i.e. while a handler of
// the library waits in its modal loop.
bool modalRunning();
// object->deleteLater(), posted once no run of the seam is on the stack: at once when none is,
// otherwise when the outermost run returns. The deletion then waits for the event loop that was
// running below it, so the handler that started the run has returned before the object goes.
// For windows nobody else owns (a list opened without waiting) that must go while one of their
// handlers may still be waiting in a modal loop.
void deleteWhenUnwound(QObject* object);

inline void inform(const QString& title, const QString& text, QWidget* parent = nullptr)
{
    ask({PromptKind::Information, title, text, QMessageBox::Ok, QMessageBox::Ok, parent});
}
inline void warn(const QString& title, const QString& text, QWidget* parent = nullptr)
{
    ask({PromptKind::Warning, title, text, QMessageBox::Ok, QMessageBox::Ok, parent});
}
inline bool confirm(const QString& title, const QString& text, QWidget* parent = nullptr)
{
    return ask({PromptKind::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                QMessageBox::No, parent}) == QMessageBox::Yes;
}

} // namespace zeran
