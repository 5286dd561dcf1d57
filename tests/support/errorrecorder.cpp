/*
 * Installs an error handler that appends each failure's text to the list.
 */
#include "tests/support/errorrecorder.h"

namespace zeran::test {

ErrorRecorder::ErrorRecorder()
    : m_handler(setErrorHandler, [this](std::exception_ptr e) { m_messages << exceptionText(e); })
{}

} // namespace zeran::test
