#pragma once
// Collects the failures that reach the event boundary instead of showing them, for tests that
// check a window's handlers fail (or do not) without a dialog in the way.

#include "host/core/guard.h"
#include "tests/support/scopedseam.h"

#include <QStringList>
#include <exception>

namespace zeran::test {

class ErrorRecorder
{
public:
    ErrorRecorder();
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;

    // The text of each failure, in order (an Error's message, what() of others).
    const QStringList& messages() const { return m_messages; }
    bool isEmpty() const { return m_messages.isEmpty(); }
    void clear() { m_messages.clear(); }

private:
    QStringList m_messages;
    ScopedSeam<ErrorHandler> m_handler; // last: installed once the list exists
};

} // namespace zeran::test
