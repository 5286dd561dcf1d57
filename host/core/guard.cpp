/*
 * Holds the process-wide error handler and turns exceptions into text and reports. reportException
 * drops AbortSilently, logs every other exception under zeran.error, then passes it to the
 * installed handler or, when none is set, shows a plain warning.
 */
#include "host/core/guard.h"

#include "host/core/dialogs.h"
#include "host/core/errors.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace zeran {

namespace {

Q_LOGGING_CATEGORY(lcGuard, "zeran.error")

ErrorHandler& handler()
{
    // Starts as an empty std::function, so the plain warning applies until setErrorHandler
    // installs one.
    static ErrorHandler h;
    return h;
}

} // namespace

QString exceptionText(std::exception_ptr error) noexcept
{
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        // Types that are neither Error nor std::exception get a fixed, translated text.
        return QCoreApplication::translate("zeran", "Erro desconhecido");
    }
}

namespace {

bool isSilent(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AbortSilently&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

ErrorHandler setErrorHandler(ErrorHandler h)
{
    // The previous handler is returned so that a caller can put it back later.
    return std::exchange(handler(), std::move(h));
}

void reportException(std::exception_ptr error) noexcept
{
    try {
        if (isSilent(error))
            return;
        qCWarning(lcGuard).noquote() << "unhandled:" << exceptionText(error);
        if (handler()) {
            handler()(error);
            return;
        }
        warn(QCoreApplication::translate("zeran", "Erro"), exceptionText(error));
    } catch (...) {
        // The handler itself failed: the log line above is all that can be done.
        qCCritical(lcGuard) << "the error handler failed";
    }
}

} // namespace zeran
