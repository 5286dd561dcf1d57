#pragma once
// Every event boundary (slot, timer, device event, entry point) runs its work through guarded():
// an exception must never cross Qt's event loop or a thread. AbortSilently ends the action
// without a word; anything else goes to the installed error handler (the error dialog once the
// library is synchronised with its host; before that a plain message).

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace zeran {

using ErrorHandler = std::function<void(std::exception_ptr)>;

// Returns the previous handler. An empty handler restores the plain fallback.
ErrorHandler setErrorHandler(ErrorHandler handler);

// The text an exception carries (an Error's message, what() of others); never throws.
QString exceptionText(std::exception_ptr error) noexcept;

// Shows the exception through the handler; never throws.
void reportException(std::exception_ptr error) noexcept;

// Runs work; returns false when it ended by an exception (shown, unless it was the silent abort).
template <typename Work> bool guarded(Work&& work) noexcept
{
    try {
        std::forward<Work>(work)();
        return true;
    } catch (...) {
        reportException(std::current_exception());
        return false;
    }
}

// connect() whose slot runs guarded. Like Qt, the slot may ignore the signal's arguments.
template <typename Sender, typename Signal, typename Slot>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, const QObject* context,
                                       Slot slot)
{
    return QObject::connect(sender, signal, context, [slot = std::move(slot)](auto&&... args) {
        guarded([&] {
            if constexpr (std::is_invocable_v<const Slot&, decltype(args)...>)
                slot(std::forward<decltype(args)>(args)...);
            else
                slot();
        });
    });
}

} // namespace zeran
