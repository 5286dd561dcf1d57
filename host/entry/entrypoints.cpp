// The library's exported functions. Each runs guarded: an exception never crosses into the host.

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
            listasAbertas().append(list);
            list->show();
            return;
        }
        const std::unique_ptr<zeran::TF_PesagemDesossa> owner(list);
        if (zeran::checkServerClock())
            zeran::execDialog(*list);
    });
}

ZERAN_EXPORT void LibExit(void)
{
    zeran::guarded([] {
        for (const QPointer<zeran::TF_PesagemDesossa>& list : std::as_const(listasAbertas()))
            delete list.data();
        listasAbertas().clear();
        zeran::releaseErrorSound();
        zeran::releaseSearchDialogs();
        zeran::releaseErrorDialog();
        zeran::releaseLibrary();
    });
}
