// The library's exported functions. Each runs guarded: an exception never crosses into the host.

#include "host/entry/zeran_producao.h"

#include "host/core/guard.h"
#include "host/session/datamodule.h"
#include "host/session/library.h"
#include "host/ui/erro.h"

#include <QApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QVBoxLayout>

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

} // namespace

ZERAN_EXPORT void DBSync(void*, void* hostDatabase, void*)
{
    if (!haveApplication() || !hostDatabase)
        return;
    zeran::guarded([&] {
        zeran::installErrorDialog();
        zeran::syncWithHost(*static_cast<QSqlDatabase*>(hostDatabase));
    });
}

ZERAN_EXPORT void Ex_F_PesagemDesossa(void*, unsigned char modal)
{
    if (!haveApplication())
        return;
    zeran::guarded([&] {
        if (modal && !zeran::checkServerClock())
            return;
        // The production entry list is not built yet: say so honestly.
        const QSqlDatabase db = zeran::database();
        auto* window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(QStringLiteral("Entrada Produção"));
        auto* layout = new QVBoxLayout(window);
        auto* label = new QLabel(
            QStringLiteral("Entrada Produção\n\nA lista de produção ainda não foi construída.\n"
                           "Conectado como %1 ao banco %2.")
                .arg(db.userName(), db.databaseName()),
            window);
        QFont f = label->font();
        f.setPointSize(18);
        label->setFont(f);
        layout->addWidget(label);
        window->resize(800, 400);
        if (modal) {
            window->setWindowModality(Qt::ApplicationModal);
            window->show();
            QEventLoop loop;
            QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
            loop.exec();
        } else {
            window->show();
        }
    });
}

ZERAN_EXPORT void LibExit(void)
{
    zeran::guarded([] {
        zeran::releaseErrorDialog();
        zeran::releaseLibrary();
    });
}
