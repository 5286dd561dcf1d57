// Plays the ERP desktop application for the production-entry library: logs in to the ERP
// database, writes the hand-over rows on its session, loads the library and calls its entry
// points in the documented order.

#include "host/entry/zeran_producao.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Carries the connection settings from the command line through the dialog to the hand-over rows;
// language is kept as 1 to 3 (combo index plus one), and company stays 1 because nothing shown
// changes it.
struct Login
{
    QString host, database, user, password;
    int port = 5432;
    int language = 1;
    int company = 1;
};

// Prefills the dialog from the current values, so a retry after a failed connection shows what was
// typed before, except the password, which starts empty each time; returns false on Cancel or
// close and leaves login untouched, otherwise copies every field back.
bool askLogin(Login& login)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("ERP - Login"));
    auto* form = new QFormLayout(&dialog);
    auto* host = new QLineEdit(login.host);
    auto* port = new QSpinBox;
    port->setRange(1, 65535);
    port->setValue(login.port);
    auto* database = new QLineEdit(login.database);
    auto* user = new QLineEdit(login.user);
    auto* password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    password->setPlaceholderText(QStringLiteral("(vazio: arquivo de senhas do libpq)"));
    auto* language = new QComboBox;
    language->addItems(
        {QStringLiteral("Português"), QStringLiteral("Español"), QStringLiteral("English")});
    // Needs login.language already bounded to 1..3: English (3) selects index 2.
    language->setCurrentIndex(login.language - 1);
    form->addRow(QStringLiteral("Servidor"), host);
    form->addRow(QStringLiteral("Porta"), port);
    form->addRow(QStringLiteral("Banco"), database);
    form->addRow(QStringLiteral("Usuário"), user);
    form->addRow(QStringLiteral("Senha"), password);
    form->addRow(QStringLiteral("Idioma"), language);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The host speaks Portuguese; Qt's own button texts would follow the machine's locale.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    login.host = host->text();
    login.port = port->value();
    login.database = database->text();
    login.user = user->text();
    login.password = password->text();
    login.language = language->currentIndex() + 1;
    return true;
}

// Inserts one row per setting into zeran.zeran_session on the given open connection, named with
// the "*BDE*" prefix and numbered 1, 2, 3 in list order in n_value; e.g. Español gives
// ("*BDE*LANGUAGE", 1, "2"). The first failing insert logs the driver's error and returns false,
// and main then exits with 1.
bool writeHandOver(QSqlDatabase& db, const Login& login)
{
    const QList<std::pair<QString, QString>> rows = {
        {QStringLiteral("LANGUAGE"), QString::number(login.language)},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(login.company)},
        {QStringLiteral("SERVER NAME"), login.host},
    };
    int n = 0;
    for (const auto& [name, value] : rows) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral(
            "insert into zeran.zeran_session (name, n_value, c_value) values (?, ?, ?)"));
        q.addBindValue(QString(QStringLiteral("*BDE*") + name));
        q.addBindValue(++n);
        q.addBindValue(value);
        if (!q.exec()) {
            qWarning("hand-over failed: %s", qPrintable(q.lastError().text()));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zeran-shell"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in ERP host for the production entry"));
    parser.addHelpOption();
    // The default host is read from PGHOST when the variable is set.
    const QCommandLineOption hostOpt(QStringLiteral("host"),
                                     QStringLiteral("Server or socket folder"),
                                     QStringLiteral("host"), qEnvironmentVariable("PGHOST"));
    const QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("Port"),
                                     QStringLiteral("port"),
                                     qEnvironmentVariable("PGPORT", QStringLiteral("5432")));
    const QCommandLineOption dbOpt(QStringLiteral("database"), QStringLiteral("Database"),
                                   QStringLiteral("name"), QStringLiteral("erp"));
    const QCommandLineOption userOpt(QStringLiteral("user"), QStringLiteral("Login"),
                                     QStringLiteral("login"), QStringLiteral("operador"));
    const QCommandLineOption langOpt(QStringLiteral("language"),
                                     QStringLiteral("1 Português, 2 Español, 3 English"),
                                     QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption libOpt(QStringLiteral("library"), QStringLiteral("Plug-in path"),
                                    QStringLiteral("path"), QStringLiteral(ZERAN_PLUGIN_PATH));
    const QCommandLineOption noAsk(QStringLiteral("no-login-dialog"),
                                   QStringLiteral("Log in with the options as given"));
    parser.addOptions({hostOpt, portOpt, dbOpt, userOpt, langOpt, libOpt, noAsk});
    parser.process(app);

    Login login;
    login.host = parser.value(hostOpt);
    login.port = parser.value(portOpt).toInt();
    login.database = parser.value(dbOpt);
    login.user = parser.value(userOpt);
    // Keeps the combo index in range: "5" becomes 3, and a non-numeric value parses as 0 and
    // becomes 1.
    login.language = qBound(1, parser.value(langOpt).toInt(), 3);

    // A named connection, not the default one; the library gets it only through the pointer passed
    // to DBSync.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("erp"));
    // With the dialog, each failed open shows the driver's error and reopens the dialog with the
    // previous values; with --no-login-dialog a single failed attempt ends with exit code 1.
    for (;;) {
        if (!parser.isSet(noAsk) && !askLogin(login))
            return 1;
        db.setHostName(login.host);
        db.setPort(login.port);
        db.setDatabaseName(login.database);
        db.setUserName(login.user);
        db.setPassword(login.password);
        // A cut cable must be noticed in about a minute, not when TCP gives up hours later.
        db.setConnectOptions(
            QStringLiteral("keepalives=1;keepalives_idle=30;keepalives_interval=10;"
                           "keepalives_count=3;tcp_user_timeout=60000;"
                           "connect_timeout=10"));
        // The typed password leaves the struct as soon as it has been handed to db, so a retry
        // asks for it again.
        login.password.clear();
        if (db.open())
            break;
        QMessageBox box(
            QMessageBox::Warning, QStringLiteral("ERP"),
            QStringLiteral("Não foi possível conectar:\n%1").arg(db.lastError().text()));
        box.exec();
        if (parser.isSet(noAsk))
            return 1;
    }
    // Once connected, the password copy held on the connection object is dropped; the open session
    // stays usable.
    db.setPassword(QString());

    // The rows go through this same session before any library entry point runs.
    if (!writeHandOver(db, login))
        return 1;

    QLibrary library(parser.value(libOpt));
    if (!library.load()) {
        qCritical("cannot load %s: %s", qPrintable(library.fileName()),
                  qPrintable(library.errorString()));
        return 1;
    }
    // resolve gives null for a missing symbol, so all three are checked before any of them is
    // called.
    auto dbSync = reinterpret_cast<DBSyncFn>(library.resolve("DBSync"));
    auto exF = reinterpret_cast<ExFPesagemDesossaFn>(library.resolve("Ex_F_PesagemDesossa"));
    auto libExit = reinterpret_cast<LibExitFn>(library.resolve("LibExit"));
    if (!dbSync || !exF || !libExit) {
        qCritical("the library lacks an entry point");
        return 1;
    }
    // Order matters: the connection is handed over first, the station entry runs next, LibExit
    // runs before the library is unloaded, and the database is closed only after the library is
    // gone.
    dbSync(nullptr, &db, nullptr);
    exF(nullptr, 1);
    libExit();
    library.unload();
    db.close();
    return 0;
}
