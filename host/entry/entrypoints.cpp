// The library's exported functions. Each runs guarded: an exception never crosses into the host.

#include "host/entry/zeran_producao.h"

#include "host/core/dialogs.h"
#include "host/core/guard.h"
#include "host/core/language.h"
#include "host/core/sqlquery.h"
#include "host/core/transaction.h"

#include <QApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QVBoxLayout>

#define ZERAN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

Q_LOGGING_CATEGORY(lcEntry, "zeran.entry")

struct Library
{
    QSqlDatabase database1;
    QMap<QString, QString> params;
};

Library*& library()
{
    static Library* lib = nullptr;
    return lib;
}

bool haveApplication()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    qCCritical(lcEntry) << "the host must create its QApplication before calling the library";
    return false;
}

// Consumes the host's hand-over rows, written on the same session.
QMap<QString, QString> readHandOver(const QSqlDatabase& db)
{
    QMap<QString, QString> params;
    zeran::Transaction tr(db);
    zeran::Query q(db, QStringLiteral("select name, c_value from zeran.zeran_session "
                                      "where name like '*BDE*%' order by n_value"));
    q.exec();
    while (q.next()) {
        QString name = q.value(0).toString();
        name.remove(QStringLiteral("*BDE*"));
        params.insert(name, q.value(1).toString());
    }
    zeran::Query(db, QStringLiteral("delete from zeran.zeran_session where name like '*BDE*%'"))
        .exec();
    tr.commit();
    return params;
}

} // namespace

ZERAN_EXPORT void DBSync(void*, void* hostDatabase, void*)
{
    if (!haveApplication() || !hostDatabase)
        return;
    zeran::guarded([&] {
        if (!library())
            library() = new Library;
        library()->database1 = *static_cast<QSqlDatabase*>(hostDatabase);
        library()->params = readHandOver(library()->database1);
        zeran::setActiveLanguage(
            zeran::languageFromText(library()->params.value(QStringLiteral("LANGUAGE"))));
    });
}

ZERAN_EXPORT void Ex_F_PesagemDesossa(void*, unsigned char modal)
{
    if (!haveApplication())
        return;
    zeran::guarded([&] {
        // The production entry list is not built yet: say so honestly.
        auto* window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(QStringLiteral("Entrada Produção"));
        auto* layout = new QVBoxLayout(window);
        auto* label = new QLabel(
            QStringLiteral("Entrada Produção\n\nA lista de produção ainda não foi construída.\n"
                           "Conectado como %1 ao banco %2.")
                .arg(library() ? library()->database1.userName() : QString(),
                     library() ? library()->database1.databaseName() : QString()),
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
        delete library();
        library() = nullptr;
        zeran::clearLanguage();
    });
}
