// The library's exported functions. Each runs guarded: an exception never crosses into the host.

#include "devices/canalimpressora.h"
#include "forms/search.h"
#include "host/core/dialogs.h"
#include "host/core/guard.h"
#include "host/entry/zeran_producao.h"
#include "host/session/datamodule.h"
#include "host/session/library.h"
#include "host/ui/erro.h"
#include "host/ui/mensagens_som.h"
#include "production/pesagemdesossa.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QSqlDatabase>
#include <memory>
#include <utility>

#define ZERAN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

Q_LOGGING_CATEGORY(lcEntry, "zeran.entry")

// The library creates its windows only once the host's QApplication exists: one per process.
bool haveApplication()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    qCCritical(lcEntry) << "the host must create its QApplication before calling the library";
    return false;
}

// Lists opened without waiting: LibExit destroys what is still open, since nothing of the library
// may outlive it once the host unloads the code.
QList<QPointer<zeran::TF_PesagemDesossa>>& listasAbertas()
{
    static QList<QPointer<zeran::TF_PesagemDesossa>> lists;
    return lists;
}

// A window of the library: its class, or the class of a window it stands on (a message box over
// the station), is the library's.
bool daBiblioteca(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (QLatin1StringView(w->metaObject()->className())
                .startsWith(QLatin1StringView("zeran::")))
            return true;
    return false;
}

// Hides every window of the library still shown, which ends the modal loops they run in. Hidden
// rather than closed: a window's close handler may ask the operator, and nobody is there to
// answer while the host unloads the library.
void fecharJanelas()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && daBiblioteca(w))
            windows.append(w);
    for (const QPointer<QWidget>& w : std::as_const(windows))
        if (w)
            w->hide();
}

} // namespace

ZERAN_EXPORT void DBSync(void*, void* hostDatabase, void*)
{
    if (!haveApplication() || !hostDatabase)
        return;
    zeran::guarded([&] {
        // The library-wide windows, in their order: search dialogs, then the error dialog; the
        // data module follows in syncWithHost.
        zeran::createSearchDialogs();
        zeran::installErrorDialog();
        zeran::syncWithHost(*static_cast<QSqlDatabase*>(hostDatabase));
    });
}

ZERAN_EXPORT void Ex_F_PesagemDesossa(void*, unsigned char modal)
{
    if (!haveApplication())
        return;
    zeran::guarded([&] {
        auto* list = new zeran::TF_PesagemDesossa;
        if (!modal) {
            list->setAttribute(Qt::WA_DeleteOnClose);
            listasAbertas().removeIf([](const auto& open) { return open.isNull(); });
            listasAbertas().append(list);
            list->show();
            return;
        }
        const std::unique_ptr<zeran::TF_PesagemDesossa> owner(list);
        // A window, not a prompt: promptOpen() must not be true merely because the list is open.
        if (zeran::checkServerClock())
            zeran::execWindow(*list);
    });
}

ZERAN_EXPORT void LibExit(void)
{
    zeran::guarded([] {
        fecharJanelas();
        // A list is deleted at once when none of its handlers waits in a modal loop (the host may
        // unload the code as soon as this returns); otherwise once the loops have unwound, never
        // under a handler still on the stack. A window run modally belongs to the code that runs
        // it, which deletes it when its loop ends.
        const QList<QPointer<zeran::TF_PesagemDesossa>> lists = std::exchange(listasAbertas(), {});
        for (const QPointer<zeran::TF_PesagemDesossa>& list : lists) {
            if (zeran::modalRunning())
                zeran::deleteWhenUnwound(list);
            else
                delete list.data();
        }
        // The printer workers run the library's code: the job in flight ends within its
        // timeout before the host may unload it. A channel never used is not created to stop it.
        zeran::impressao::CanalImpressora::encerrar();
        zeran::releaseErrorSound();
        zeran::releaseSearchDialogs();
        zeran::releaseErrorDialog();
        zeran::releaseLibrary();
        // A handler still waiting under a message resumes without a session: what fails then is
        // only logged, never shown while the host unloads the library; once the last such
        // handler has returned, failures are shown again.
        if (zeran::modalRunning()) {
            zeran::setErrorHandler([](std::exception_ptr e) {
                qWarning().noquote() << "after LibExit:" << zeran::exceptionText(e);
            });
            auto* fim = new QObject;
            QObject::connect(fim, &QObject::destroyed, [] { zeran::setErrorHandler({}); });
            zeran::deleteWhenUnwound(fim);
        }
    });
}
