#pragma once
// The release login and the password check: a person with more authority than the operator
// (closing an order by hand, accepting a weight out of limits, a label's second copy) proves it
// by typing a name and password, and the database server judges them on a second connection.
//
// The second connection goes to the server of the live session (its libpq handle), never to a
// server named in the hand-over rows: whoever could write those could send the check to a server
// that accepts anything. For the same reason a connection the server let in without asking for a
// password proves nothing and is refused. The connection lives only for the check, so the
// password does not stay in the connection's options.
//
// A release also needs the right to release: PERMITE_LIBERACAO_PESAGEM of the verified person's
// ZERAN_RH.FUNCIONARIO row. The operator's own account, pre-filled in the release login, releases
// only when it holds that right.

#include "forms/templates.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

class QKeyEvent;
class QLabel;
class QLineEdit;

namespace zeran {

// Where the verifying connection goes: the live session's own server.
struct ServidorSessao
{
    QString host; // a host name or a socket folder
    int port = -1;
    QString database;
    bool ssl = false; // the session is encrypted, so the check must be too
    // The session's own TLS settings (sslmode, certificates, requirepeer): the check must not
    // trust the server less than the session does.
    QStringList opcoesSsl;
};
// Error when session is not an open PostgreSQL connection.
ServidorSessao servidorDaSessao(const QSqlDatabase& session);

// True when the server asked the connection for a password (a trust or peer rule asks none).
bool conexaoExigiuSenha(const QSqlDatabase& connection);
// Replaces the check above (tests simulate a server that asks none). An empty function restores
// it. Returns the previous one.
using ExigenciaSenha = std::function<bool(const QSqlDatabase&)>;
ExigenciaSenha setExigenciaSenha(ExigenciaSenha check);

enum class Verificacao
{
    Aceita,          // the server accepted the name and password
    Recusada,        // wrong password, unknown name, unreachable server, empty password
    SemSenhaExigida, // the server let the connection in without asking for the password
};

struct ResultadoVerificacao
{
    Verificacao verificacao = Verificacao::Recusada;
    // The verified login as the ERP writes user names (upper case, zeran.usuario()); empty
    // unless accepted.
    QString usuario;
    bool aceita() const { return verificacao == Verificacao::Aceita; }
};

// Opens, checks and removes a second connection to the session's server with name and password.
// Never throws for a refused login; the session is left as it was.
ResultadoVerificacao verificarSenha(const QSqlDatabase& session, const QString& usuario,
                                    const QString& senha);

// The login role a typed name stands for: the ERP spells users in upper case, the server's
// roles are lower case. The name as typed when it is a role itself or matches none (or several).
QString nomeDoLogin(const QSqlDatabase& session, const QString& digitado);

// PERMITE_LIBERACAO_PESAGEM of the user's ZERAN_RH.FUNCIONARIO row (user as zeran.usuario()).
bool permiteLiberacao(const QSqlDatabase& session, const QString& usuario);

// The text of a log row that records a release: the message, then who released it, within the
// 250 characters of PESAGEM_DESOSSA_LOG.DESCRICAO (the message gives way, never the name).
QString textoLogLiberacao(const QString& mensagem, const QString& liberadoPor);

// A password edit: shown as "*", typed letters forced to lower case where the cursor is.
void forcarMinusculas(QLineEdit* edit);

// ---------------------------------------------------------------- TCF_Login

class TCF_Login : public TFilter5
{
    Q_OBJECT
public:
    explicit TCF_Login(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* Label3 = nullptr; // "Digite o nome e a Senha do Usuário"
    QLabel* Label1 = nullptr; // "Usuário"
    QLabel* Label2 = nullptr; // "Senha"
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;

protected:
    void retranslateUi() override;
};

// ---------------------------------------------------------------- TF_LoginLiberacaoPesagemDesossa

class TF_LoginLiberacaoPesagemDesossa : public TCF_Login
{
    Q_OBJECT
public:
    explicit TF_LoginLiberacaoPesagemDesossa(QWidget* parent = nullptr);

    bool Conected = false;
    QString Username;    // the name as typed
    qint64 UserCode = 0; // ZERAN.ALL_USERS.USER_ID of Username exactly as typed, 0 without a row
    QString LiberadoPor; // the verified login (upper case), for the log rows of the release

    void FormActivate();
    // Key preview: Enter runs "&OK", Esc "&Cancela". True when the key was used.
    bool FormKeyDown(QKeyEvent* event);
    void B_OkClick();
    void B_CancelClick();

    void SpeedButton2Click() override { B_OkClick(); }
    void SpeedButton1Click() override { B_CancelClick(); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void retranslateUi() override;

private:
    bool m_activated = false;
};

// Shows the release login (owned by parent) and returns whether a person holding the release
// right released; *liberadoPor receives that person's login (upper case). For the manual closing
// of an order and the other releases that do not go through the weighing message.
bool liberarComLogin(QWidget* parent, QString* liberadoPor = nullptr);

// ---------------------------------------------------------------- TF_VerificaSenha

class TF_VerificaSenha : public TFilter5
{
    Q_OBJECT
public:
    explicit TF_VerificaSenha(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* Label3 = nullptr; // "Digite o nome do usuário e a senha"
    QLabel* Label1 = nullptr; // "Usuário"
    QLabel* Label2 = nullptr; // "Senha"
    QLineEdit* Usuario = nullptr;
    QLineEdit* Senha = nullptr;

    bool Conectou = false;
    bool encerra_item = false;
    QString LoginVerificado; // the verified login (upper case) after a successful check

    void FormCreate();
    void FormShow();
    void UsuarioExit();
    // Enter moves on to Senha, Esc runs "&OK". True when the key was used.
    bool UsuarioKeyDown(QKeyEvent* event);
    // Enter and Esc run "&OK".
    bool SenhaKeyDown(QKeyEvent* event);
    void SpeedButton2Click() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void retranslateUi() override;
};

} // namespace zeran
