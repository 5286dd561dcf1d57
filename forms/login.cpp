/*
 * Checks a person's password by opening a second, short-lived PostgreSQL connection to the same
 * host, port and database as the open session, using the typed name and password, and builds the
 * two login dialogs on that check. verificarSenha reads the session's server through libpq,
 * resolves the typed name to a login role, and accepts only when the server really asked for the
 * password; the process-wide ExigenciaSenha hook can replace that last question.
 * TF_LoginLiberacaoPesagemDesossa also needs the release right and the user's id before it sets
 * Conected, while TF_VerificaSenha keeps the verified name in LoginVerificado. Both dialogs share
 * the grid built by montarCampos.
 */
#include "forms/login.h"

#include "host/core/dialogs.h"
#include "host/core/errors.h"
#include "host/core/guard.h"
#include "host/core/sqlquery.h"
#include "host/core/transaction.h"
#include "host/session/datamodule.h"
#include "host/session/dbhelpers.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QSqlDriver>
#include <QToolButton>
#include <QVBoxLayout>
#include <atomic>
#include <libpq-fe.h>

namespace zeran {

namespace {

Q_LOGGING_CATEGORY(lcLogin, "zeran.login")

struct Texto
{
    // Gives tr() the "zeran" context for every text of this file.
    Q_DECLARE_TR_FUNCTIONS(zeran)
};

constexpr int kDescricaoMax = 250; // PESAGEM_DESOSSA_LOG.DESCRICAO

PGconn* pgHandle(const QSqlDatabase& db)
{
    return pgConnection(db);
}

// Function-local static: one hook for the whole process, empty until setExigenciaSenha installs
// one.
ExigenciaSenha& exigenciaSenha()
{
    static ExigenciaSenha check;
    return check;
}

bool servidorExigiuSenha(const QSqlDatabase& connection)
{
    const ExigenciaSenha& check = exigenciaSenha();
    // An installed hook fully replaces libpq's answer; with none, conexaoExigiuSenha decides.
    return check ? check(connection) : conexaoExigiuSenha(connection);
}

// The padlock beside the login fields, drawn so that the library carries no borrowed artwork.
QPixmap cadeado()
{
    QPixmap pm(72, 72);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor navy(0, 0, 128);
    p.setPen(QPen(navy, 7, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt measures arcs in sixteenths of a degree, so 0 to 180*16 is the upper half of the ellipse,
    // the shackle; the two lines continue its legs down into the body.
    p.drawArc(QRectF(20, 6, 32, 36), 0, 180 * 16);
    p.drawLine(QPointF(20, 24), QPointF(20, 34));
    p.drawLine(QPointF(52, 24), QPointF(52, 34));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(218, 165, 32));
    p.drawRoundedRect(QRectF(10, 32, 52, 36), 6, 6);
    p.setBrush(navy);
    p.drawEllipse(QPointF(36, 46), 5, 5);
    p.drawRect(QRectF(34, 48, 4, 12));
    return pm;
}

// Takes the font by value and returns the changed copy, leaving the widget's own font alone until
// setFont.
QFont fonteGrande(QFont f, int pointSize, bool bold = false)
{
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Builds the picture, the prompt and the two labelled edits of both login windows.
void montarCampos(QWidget* client, QLabel*& image, QLabel*& prompt, QLabel*& userLabel,
                  QLineEdit*& user, const QString& userName, QLabel*& passwordLabel,
                  QLineEdit*& password, const QString& passwordName)
{
    // Column 0 holds the picture across three rows; row 0 puts the prompt across columns 1 and 2;
    // rows 1 and 2 put each label in column 1 and its edit in column 2, which alone stretches.
    auto* grid = new QGridLayout(client);
    grid->setContentsMargins(16, 14, 20, 16);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(10);
    image = new QLabel(client);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(cadeado());
    image->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    grid->addWidget(image, 0, 0, 3, 1);
    prompt = new QLabel(client);
    prompt->setObjectName(QStringLiteral("Label3"));
    prompt->setFont(fonteGrande(prompt->font(), 15, true));
    prompt->setStyleSheet(QStringLiteral("color: #000080"));
    grid->addWidget(prompt, 0, 1, 1, 2);
    userLabel = new QLabel(client);
    userLabel->setObjectName(QStringLiteral("Label1"));
    userLabel->setFont(fonteGrande(userLabel->font(), 15));
    user = new QLineEdit(client);
    user->setObjectName(userName);
    user->setFont(fonteGrande(user->font(), 16));
    user->setMaxLength(30);
    userLabel->setBuddy(user);
    grid->addWidget(userLabel, 1, 1);
    grid->addWidget(user, 1, 2);
    passwordLabel = new QLabel(client);
    passwordLabel->setObjectName(QStringLiteral("Label2"));
    passwordLabel->setFont(fonteGrande(passwordLabel->font(), 15));
    password = new QLineEdit(client);
    password->setObjectName(passwordName);
    password->setFont(fonteGrande(password->font(), 16));
    password->setMaxLength(30);
    // Also switches the password edit to masked echo.
    forcarMinusculas(password);
    passwordLabel->setBuddy(password);
    grid->addWidget(passwordLabel, 2, 1);
    grid->addWidget(password, 2, 2);
    grid->setColumnStretch(2, 1);
    grid->setColumnMinimumWidth(2, 220);
}

} // namespace

// ---------------------------------------------------------------- the check

ServidorSessao servidorDaSessao(const QSqlDatabase& session)
{
    // Throws when the session is closed or yields no libpq handle, so callers never read from a
    // null connection.
    PGconn* conn = session.isOpen() ? pgHandle(session) : nullptr;
    if (!conn)
        throw Error(Texto::tr("Sessão com o banco de dados não está aberta."));
    ServidorSessao s;
    s.host = QString::fromLocal8Bit(PQhost(conn));
    bool ok = false;
    // A port that does not parse becomes -1; verificarSenha then leaves the port unset and lets
    // the driver use its default.
    s.port = QString::fromLatin1(PQport(conn)).toInt(&ok);
    if (!ok)
        s.port = -1;
    s.database = QString::fromUtf8(PQdb(conn));
    s.ssl = PQsslInUse(conn) != 0;
    // PQconninfo returns an array ending at a null keyword, freed with PQconninfoFree. Only the
    // listed SSL keys with a non-empty value are kept, as "key=value" strings.
    if (PQconninfoOption* info = PQconninfo(conn)) {
        static const QList<QByteArray> keys = {"sslmode", "sslrootcert", "sslcert",
                                               "sslkey",  "sslcrl",      "requirepeer"};
        for (PQconninfoOption* o = info; o->keyword; ++o) {
            if (o->val && *o->val && keys.contains(QByteArray(o->keyword)))
                s.opcoesSsl << QString::fromLatin1(o->keyword) + u'=' +
                                   QString::fromLocal8Bit(o->val);
        }
        PQconninfoFree(info);
    }
    return s;
}

bool conexaoExigiuSenha(const QSqlDatabase& connection)
{
    PGconn* conn = connection.isOpen() ? pgHandle(connection) : nullptr;
    // PQconnectionUsedPassword returns 1 only when the server asked for a password during
    // authentication.
    return conn && PQconnectionUsedPassword(conn) == 1;
}

ExigenciaSenha setExigenciaSenha(ExigenciaSenha check)
{
    // Moves the current hook out before installing the new one, so the caller gets the old hook
    // back and can restore it.
    ExigenciaSenha previous = std::move(exigenciaSenha());
    exigenciaSenha() = std::move(check);
    return previous;
}

// Finds login roles whose name equals the typed one apart from case. An exact match keeps the
// typed text; one single other match replaces it; none or several keep it. Example: with roles
// "JOAO" and "Joao", "joao" stays "joao"; with only "JOAO", it becomes "JOAO". A database error
// also keeps the typed text.
QString nomeDoLogin(const QSqlDatabase& session, const QString& digitado)
{
    QString nome = digitado;
    tolerateDatabaseError(session, [&] {
        Query q(session, QStringLiteral("SELECT rolname::text AS nome, rolname = :nome AS exato "
                                        "FROM pg_catalog.pg_roles "
                                        "WHERE rolcanlogin AND upper(rolname) = upper(:nome)"));
        q.bind(QStringLiteral("nome"), digitado, Query::KeepEmpty);
        q.exec();
        QStringList parecidos;
        while (q.next()) {
            if (q.value(QStringLiteral("exato")).toBool())
                return; // the name is a role as typed
            parecidos << q.value(QStringLiteral("nome")).toString();
        }
        if (parecidos.size() == 1)
            nome = parecidos.constFirst();
    });
    return nome;
}

ResultadoVerificacao verificarSenha(const QSqlDatabase& session, const QString& usuario,
                                    const QString& senha)
{
    ResultadoVerificacao r;
    // Without a password libpq would take one from the station's environment or password file:
    // that would verify the station, not the person.
    if (usuario.trimmed().isEmpty() || senha.isEmpty())
        return r;
    ServidorSessao servidor;
    try {
        servidor = servidorDaSessao(session);
    } catch (const Error& e) {
        qCWarning(lcLogin) << "no session to verify against:" << e.message();
        return r;
    }
    const QString login = nomeDoLogin(session, usuario.trimmed());

    // The counter gives each call its own connection name, e.g. "Database_Login_1", so checks
    // never share a QSqlDatabase entry.
    static std::atomic<unsigned> counter{0};
    const QString name = QStringLiteral("Database_Login_%1").arg(++counter);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(servidor.host);
        if (servidor.port > 0)
            db.setPort(servidor.port);
        db.setDatabaseName(servidor.database);
        db.setUserName(login);
        db.setPassword(senha);
        // connect_timeout bounds a hanging server to 10 seconds; the QPSQL driver takes its
        // options joined by ';'.
        QStringList options{QStringLiteral("connect_timeout=10"),
                            QStringLiteral("application_name=zeran_login")};
        options << servidor.opcoesSsl;
        // When the session ran over SSL but no sslmode was among its options, sslmode=require
        // keeps the check connection on SSL as well.
        if (servidor.ssl && !servidor.opcoesSsl.join(u' ').contains(QLatin1String("sslmode=")))
            options << QStringLiteral("sslmode=require");
        db.setConnectOptions(options.join(u';'));
        if (db.open()) {
            // The connection opened without the server asking for the password, so the password
            // proved nothing: the result is SemSenhaExigida, which is not an acceptance.
            if (!servidorExigiuSenha(db)) {
                r.verificacao = Verificacao::SemSenhaExigida;
                qCWarning(lcLogin)
                    << "the server let" << login << "in without a password; the check is refused";
            } else {
                try {
                    // The name returned is the server's session user in upper case, not the typed
                    // text.
                    r.usuario = Query(db, QStringLiteral("SELECT upper(session_user::text) AS u"))
                                    .scalar()
                                    .toString();
                    r.verificacao = Verificacao::Aceita;
                } catch (const Error& e) {
                    qCWarning(lcLogin) << "verified connection could not be read:" << e.message();
                }
            }
        } else {
            qCInfo(lcLogin) << "password check refused for" << login;
        }
        // Closing and then clearing the password leaves no credential on the connection before it
        // is removed.
        db.close();
        db.setPassword(QString());
    }
    QSqlDatabase::removeDatabase(name);
    return r;
}

bool permiteLiberacao(const QSqlDatabase& session, const QString& usuario)
{
    Query q(session, QStringLiteral("SELECT permite_liberacao_pesagem AS permite "
                                    "FROM zeran_rh.funcionario WHERE username = :usuario"));
    q.bind(QStringLiteral("usuario"), usuario, Query::KeepEmpty);
    // Only a value of 1 grants the right; any other value refuses it.
    return q.scalar().toInt() == 1;
}

// Keeps the whole suffix and cuts the message to fit 250. Example: liberadoPor "GERENTE" gives a
// 24-character suffix, so the trimmed message keeps 226 characters, 250 in total. When the suffix
// alone reaches 250, only the trimmed suffix is kept, cut to 250.
QString textoLogLiberacao(const QString& mensagem, const QString& liberadoPor)
{
    const QString sufixo = QStringLiteral(" - LIBERADO POR: ") + liberadoPor;
    const QString texto = mensagem.trimmed();
    if (sufixo.size() >= kDescricaoMax)
        return sufixo.trimmed().left(kDescricaoMax);
    return texto.left(kDescricaoMax - sufixo.size()) + sufixo;
}

void forcarMinusculas(QLineEdit* edit)
{
    edit->setEchoMode(QLineEdit::Password);
    // textEdited fires for typing only, not for setText, so the rewrite below does not fire it
    // again. The cursor is put back because setText moves it to the end.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString lower = text.toLower();
        if (lower == text)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(lower);
        edit->setCursorPosition(cursor);
    });
}

// ---------------------------------------------------------------- TCF_Login

TCF_Login::TCF_Login(QWidget* parent)
    : TFilter5(parent)
{
    setObjectName(QStringLiteral("CF_Login"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    montarCampos(clientArea(), Image1, Label3, Label1, Edit1, QStringLiteral("Edit1"), Label2,
                 Edit2, QStringLiteral("Edit2"));
    // The qualified call runs this class's version; derived constructors then call their own.
    TCF_Login::retranslateUi();
}

void TCF_Login::retranslateUi()
{
    TFilter5::retranslateUi();
    // The title is the object name itself and is not translated.
    setWindowTitle(QStringLiteral("CF_Login"));
    Label3->setText(Texto::tr("Digite o nome e a Senha do Usuário"));
    Label1->setText(Texto::tr("Usuário"));
    Label2->setText(Texto::tr("Senha"));
}

// ---------------------------------------------------------------- TF_LoginLiberacaoPesagemDesossa

TF_LoginLiberacaoPesagemDesossa::TF_LoginLiberacaoPesagemDesossa(QWidget* parent)
    : TCF_Login(parent)
{
    setObjectName(QStringLiteral("F_LoginLiberacaoPesagemDesossa"));
    TF_LoginLiberacaoPesagemDesossa::retranslateUi();
}

void TF_LoginLiberacaoPesagemDesossa::retranslateUi()
{
    TCF_Login::retranslateUi();
    setWindowTitle(Texto::tr("Login para Liberação"));
}

void TF_LoginLiberacaoPesagemDesossa::showEvent(QShowEvent* event)
{
    TCF_Login::showEvent(event);
    // FormActivate runs only on the first show; later shows keep the edits as they are.
    if (!m_activated) {
        m_activated = true;
        guarded([this] { FormActivate(); });
    }
}

void TF_LoginLiberacaoPesagemDesossa::FormActivate()
{
    // Prefills the database user and leaves the operator to type only the password.
    Edit1->setText(UsuarioBanco());
    Edit2->setFocus();
}

bool TF_LoginLiberacaoPesagemDesossa::FormKeyDown(QKeyEvent* event)
{
    if (isEnter(event)) {
        B_OkClick();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        B_CancelClick();
        return true;
    }
    return false;
}

bool TF_LoginLiberacaoPesagemDesossa::eventFilter(QObject* watched, QEvent* event)
{
    // Takes key presses sent to the window or to its focused widget: Enter runs OK, Esc runs
    // Cancel, and any other key goes on to the base filter.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->window() == this && (w == QApplication::focusWidget() || w == this)) {
            bool used = false;
            guarded([&] { used = FormKeyDown(static_cast<QKeyEvent*>(event)); });
            if (used)
                return true;
        }
    }
    return TCF_Login::eventFilter(watched, event);
}

void TF_LoginLiberacaoPesagemDesossa::B_OkClick()
{
    // Every output is reset first, so each refusal path leaves Conected false, no names and code
    // 0.
    Conected = false;
    Username.clear();
    UserCode = 0;
    LiberadoPor.clear();
    const QSqlDatabase session = database();
    const QString typed = Edit1->text();
    const ResultadoVerificacao r = verificarSenha(session, typed, Edit2->text());
    // The password is cleared right after the check, whatever the outcome.
    Edit2->clear();
    bool direito = false;
    if (r.aceita()) {
        // A failing read of the right refuses the release rather than granting it.
        tolerateDatabaseError(session, [&] { direito = permiteLiberacao(session, r.usuario); });
        if (!direito)
            qCInfo(lcLogin) << r.usuario << "has no right to release";
    }
    if (direito) {
        // Released only once everything about the person is known: a failure reading the id
        // leaves the flag false, and the caller's transaction (if any) untouched.
        qint64 codigo = 0;
        QString erro;
        const bool lido = tolerateDatabaseError(
            session,
            [&] {
                // The id is looked up by the typed name, not by the resolved r.usuario, and
                // Username keeps the typed text too.
                Query q(session, QStringLiteral("SELECT user_id AS id FROM zeran.all_users "
                                                "WHERE username = :usuario"));
                q.bind(QStringLiteral("usuario"), typed, Query::KeepEmpty);
                codigo = q.scalar().toLongLong();
            },
            &erro);
        if (lido) {
            Username = typed;
            UserCode = codigo;
            LiberadoPor = r.usuario;
            Conected = true;
            qCInfo(lcLogin) << "released by" << LiberadoPor;
        } else {
            qCWarning(lcLogin) << "the releasing user's id could not be read:" << erro;
        }
    }
    done(Conected ? QDialog::Accepted : QDialog::Rejected);
}

void TF_LoginLiberacaoPesagemDesossa::B_CancelClick()
{
    Conected = false;
    Edit2->clear();
    done(QDialog::Rejected);
}

// Modal. liberadoPor is written only when the release succeeded and the pointer is not null.
bool liberarComLogin(QWidget* parent, QString* liberadoPor)
{
    TF_LoginLiberacaoPesagemDesossa login(parent);
    execDialog(login);
    if (login.Conected && liberadoPor)
        *liberadoPor = login.LiberadoPor;
    return login.Conected;
}

// ---------------------------------------------------------------- TF_VerificaSenha

TF_VerificaSenha::TF_VerificaSenha(QWidget* parent)
    : TFilter5(parent)
{
    setObjectName(QStringLiteral("F_VerificaSenha"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    montarCampos(clientArea(), Image1, Label3, Label1, Usuario, QStringLiteral("Usuario"), Label2,
                 Senha, QStringLiteral("Senha"));
    // The ERP spells user names in upper case.
    connect(Usuario, &QLineEdit::textEdited, Usuario, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        const int cursor = Usuario->cursorPosition();
        Usuario->setText(upper);
        Usuario->setCursorPosition(cursor);
    });
    // Both flags start false before the first show.
    FormCreate();
    TF_VerificaSenha::retranslateUi();
}

void TF_VerificaSenha::FormCreate()
{
    Conectou = false;
    encerra_item = false;
}

void TF_VerificaSenha::retranslateUi()
{
    TFilter5::retranslateUi();
    setWindowTitle(Texto::tr("Login"));
    Label3->setText(Texto::tr("Digite o nome do usuário e a senha"));
    Label1->setText(Texto::tr("Usuário"));
    Label2->setText(Texto::tr("Senha"));
}

void TF_VerificaSenha::showEvent(QShowEvent* event)
{
    TFilter5::showEvent(event);
    guarded([this] { FormShow(); });
}

void TF_VerificaSenha::FormShow()
{
    // Runs on every show, unlike the release window's first-show activation, and clears Conectou
    // each time.
    Usuario->setText(UsuarioBanco());
    Conectou = false;
    if (Senha->isEnabled() && Senha->isVisible())
        Senha->setFocus();
}

void TF_VerificaSenha::UsuarioExit()
{
    // Upper-cases the whole name on leaving the edit, including text set without textEdited.
    Usuario->setText(Usuario->text().toUpper());
}

bool TF_VerificaSenha::UsuarioKeyDown(QKeyEvent* event)
{
    // In the user edit Enter only moves to the password, while Esc runs the check.
    if (isEnter(event)) {
        Senha->setFocus();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        SpeedButton2Click();
        return true;
    }
    return false;
}

bool TF_VerificaSenha::SenhaKeyDown(QKeyEvent* event)
{
    // In the password edit Enter and Esc both run the check.
    if (isEnter(event) || event->key() == Qt::Key_Escape) {
        SpeedButton2Click();
        return true;
    }
    return false;
}

bool TF_VerificaSenha::eventFilter(QObject* watched, QEvent* event)
{
    // The edits' own key handlers come before the template's Enter and Esc.
    if (watched == Usuario || watched == Senha) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            bool used = false;
            guarded([&] { used = watched == Usuario ? UsuarioKeyDown(key) : SenhaKeyDown(key); });
            if (used)
                return true;
        } else if (event->type() == QEvent::FocusOut && watched == Usuario) {
            guarded([this] { UsuarioExit(); });
        }
    }
    return TFilter5::eventFilter(watched, event);
}

void TF_VerificaSenha::SpeedButton2Click()
{
    const QSqlDatabase session = database();
    // Wakes the main session first, as any statement would; its failure is the check's failure.
    tolerateDatabaseError(session, [&] { Query(session, QStringLiteral("SELECT 1")).exec(); });
    const ResultadoVerificacao r = verificarSenha(session, Usuario->text(), Senha->text());
    // Only Aceita counts; SemSenhaExigida and a failed connection are both refused.
    Conectou = r.aceita();
    if (Conectou) {
        // Holds the server's upper-case session user, which may differ from the typed name.
        LoginVerificado = r.usuario;
        Senha->clear();
        accept();
        return;
    }
    // On refusal the password stays and is selected, so the next typing replaces it.
    ask({PromptKind::Error, Texto::tr("Erro"), Texto::tr("Senha e usuário não combinam !"),
         QMessageBox::Ok, QMessageBox::Ok, this});
    Senha->setFocus();
    Senha->selectAll();
}

} // namespace zeran
