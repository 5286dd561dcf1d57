#pragma once
// A control's exit handler: it runs when the focus leaves the control for another control of the
// same window (Tab, Enter as the templates move it, a click on a control that takes the focus, a
// focus set or cleared by code, as the templates' takeFocusOff does). Qt has no signal for it:
// editingFinished is not emitted when the focus leaves without an edit.
//
// It does not run when another window takes the focus (the message or search the handler itself
// opens), nor on a click on a tool button (they take no focus). While an exit handler runs, focus
// moves inside its window run no exit handler: when it sends the focus back (a refused code), the
// control the focus had reached in between is left as if it had never been entered.
//
// The handler runs synchronously, before the control the focus moves to receives anything (a
// click on it arrives after the handler), and guarded (host/core/guard.h): an exception goes to
// the error handler there and the next exit runs as before.
//
//     new ExitHandler(Edit3, [this] { Edit3Exit(); });

#include <QObject>
#include <functional>

class QWidget;

namespace zeran {

class ExitHandler : public QObject
{
    Q_OBJECT
public:
    // Watches control, as a child of it: it goes with the control.
    ExitHandler(QWidget* control, std::function<void()> handler);

    // True while an exit handler of a control of window runs.
    static bool running(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool leavesForSameWindow(const QEvent* focusOut) const;
    void run();

    QWidget* m_control;
    std::function<void()> m_handler;
    // The control's class: while the control is being destroyed its class reads as a base, and a
    // half-destroyed control (losing the focus on its way out) runs nothing.
    const QMetaObject* m_class;
};

} // namespace zeran
