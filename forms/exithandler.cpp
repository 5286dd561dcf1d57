#include "forms/exithandler.h"

#include "host/core/guard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace zeran {

namespace {

// The windows whose exit handler is running, innermost last.
std::vector<const QWidget*>& runningIn()
{
    static std::vector<const QWidget*> windows;
    return windows;
}

class Running
{
public:
    explicit Running(const QWidget* window) { runningIn().push_back(window); }
    ~Running() { runningIn().pop_back(); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};

} // namespace

ExitHandler::ExitHandler(QWidget* control, std::function<void()> handler)
    : QObject(control)
    , m_control(control)
    , m_handler(std::move(handler))
    , m_class(control->metaObject())
{
    control->installEventFilter(this);
}

bool ExitHandler::running(const QWidget* window)
{
    const std::vector<const QWidget*>& windows = runningIn();
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

bool ExitHandler::eventFilter(QObject* watched, QEvent* event)
{
    // The handler may delete the control, and this with it: nothing of this is used after it.
    if (watched == m_control && event->type() == QEvent::FocusOut &&
        m_control->metaObject() == m_class && leavesForSameWindow(event))
        run();
    return false;
}

bool ExitHandler::leavesForSameWindow(const QEvent* focusOut) const
{
    switch (static_cast<const QFocusEvent*>(focusOut)->reason()) {
    case Qt::ActiveWindowFocusReason: // another window took the focus, or this one closes
    case Qt::PopupFocusReason:        // the control's own pop-up, a menu
    case Qt::MenuBarFocusReason:
        return false;
    default:
        break;
    }
    const QWidget* window = m_control->window();
    if (running(window))
        return false;
    // The focus widget is already the one the focus moves to (none when it was cleared).
    if (const QWidget* next = QApplication::focusWidget())
        return next->window() == window;
    return window->isVisible() && QApplication::activeWindow() == window;
}

void ExitHandler::run()
{
    const Running scope(m_control->window());
    const std::function<void()> handler = m_handler;
    guarded(handler);
}

} // namespace zeran
