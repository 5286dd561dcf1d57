// The release login and the password check against the real server (scram-sha-256): who is let
// through, who is not, that the verifying connection is gone afterwards, and that the check
// never follows a server named in the hand-over rows.

#include "forms/login.h"
#include "host/core/errors.h"
#include "host/core/sqlquery.h"
#include "host/core/transaction.h"
#include "host/session/datamodule.h"
#include "host/ui/mensagens.h"
#include "tests/support/testsupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlDriver>
#include <QToolButton>
#include <libpq-fe.h>

using namespace zeran;
using zeran::test::fillFields;
using zeran::test::LibraryFixture;
using zeran::test::LibraryOptions;
using zeran::test::pressKey;
using zeran::test::ScopedSeam;
using zeran::test::ScriptedPrompter;
using zeran::test::TestDatabase;

namespace {

QString senhaDe(const QString& login)
{
    if (login == "operador" || login == "supervisor")
        return TestDatabase::loginPassword(login);
    return login.isEmpty() ? QString() : "senha-errada";
}

bool semConexoesDeVerificacao()
{
    for (const QString& name : QSqlDatabase::connectionNames())
        if (name.startsWith("Database_Login"))
            return false;
    return true;
}

} // namespace

class TestLogin : public QObject
{
    Q_OBJECT

    std::optional<LibraryFixture> t;
    ScriptedPrompter& prompts() { return t->prompts(); }
    QSqlDatabase operador; // the station's session: the operator's own

    // Backends of verifying connections still alive on the server (they end asynchronously).
    bool servidorSemVerificacao()
    {
        for (int i = 0; i < 50; ++i) {
            const int n = Query(t->db(), "select count(*) from pg_stat_activity "
                                         "where application_name = 'zeran_login'"
                                         " and datname = current_database()")
                              .scalar()
                              .toInt();
            if (n == 0)
                return true;
            QTest::qWait(100);
        }
        return false;
    }

    // The release login as a station runs it, answered by typing into it.
    bool liberar(const QString& usuario, const QString& digitada, QString* quem,
                 qint64* userCode = nullptr, Qt::Key tecla = Qt::Key_Return)
    {
        const auto digitar = [&](QDialog& d) {
            auto& f = static_cast<TF_LoginLiberacaoPesagemDesossa&>(d);
            f.show(); // FormActivate
            QVERIFY(QTest::qWaitForWindowActive(&f));
            QCOMPARE(f.Edit1->text(), QStringLiteral("OPERADOR"));
            QCOMPARE(QApplication::focusWidget(), f.Edit2);
            if (!usuario.isNull())
                fillFields(f, {{"Edit1", usuario}});
            fillFields(f, {{"Edit2", digitada}});
            pressKey(f, "Edit2", tecla);
            QVERIFY(!f.isVisible());
            QVERIFY(f.Edit2->text().isEmpty());
            if (userCode)
                *userCode = f.UserCode;
        };
        prompts().answerDialog("F_LoginLiberacaoPesagemDesossa", QDialog::Accepted, digitar);
        return liberarComLogin(nullptr, quem);
    }

    qint64 oidDe(const QString& role)
    {
        Query q(t->db(), "select oid::bigint from pg_roles where rolname = :r");
        q.bind("r", role);
        return q.scalar().toLongLong();
    }

private slots:
    void init()
    {
        t.emplace(LibraryOptions{.login = "operador"});
        if (!t->ok())
            return;
        for (const char* login : {"operador", "supervisor"})
            QVERIFY2(TestDatabase::loginPassword(login) ==
                         TestDatabase::loginPassword(login).toLower(),
                     "the demo passwords must be typeable into the lower-case password edit");
        operador = t->session();
    }
    void cleanup()
    {
        operador = QSqlDatabase();
        t.reset();
    }

    // ------------------------------------------------------------ the check itself

    void verificacao_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("senhaDe"); // whose password is typed ("" none)
        QTest::addColumn<bool>("aceita");
        QTest::addColumn<QString>("verificado");
        QTest::newRow("supervisor") << "supervisor"
                                    << "supervisor" << true << "SUPERVISOR";
        QTest::newRow("supervisor as the ERP spells it") << "SUPERVISOR"
                                                         << "supervisor" << true << "SUPERVISOR";
        QTest::newRow("operator, own password") << "OPERADOR"
                                                << "operador" << true << "OPERADOR";
        QTest::newRow("wrong password") << "supervisor"
                                        << "errada" << false << "";
        QTest::newRow("another's password") << "supervisor"
                                            << "operador" << false << "";
        QTest::newRow("unknown user") << "ninguem_com_este_nome"
                                      << "supervisor" << false << "";
        // libpq would fill an empty password from the station's password file: here the
        // harness's own superuser is in it.
        QTest::newRow("empty password") << qEnvironmentVariable("PGUSER") << "" << false << "";
    }
    void verificacao()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, senhaDe);
        QFETCH(bool, aceita);
        QFETCH(QString, verificado);
        const ResultadoVerificacao r = verificarSenha(operador, usuario, ::senhaDe(senhaDe));
        QCOMPARE(r.aceita(), aceita);
        QCOMPARE(r.verificacao, aceita ? Verificacao::Aceita : Verificacao::Recusada);
        QCOMPARE(r.usuario, verificado);
        QVERIFY(semConexoesDeVerificacao());
        QVERIFY(servidorSemVerificacao());
        // The station's session is untouched.
        QCOMPARE(Query(operador, "select zeran.usuario()").scalar().toString(),
                 QStringLiteral("OPERADOR"));
    }

    // A server that lets a connection in without asking for its password (a trust rule) proves
    // nothing about the person.
    void servidorSemSenha()
    {
        QVERIFY(conexaoExigiuSenha(operador)); // the real check, on a real connection
        const ScopedSeam noPassword(setExigenciaSenha, [](const QSqlDatabase&) { return false; });
        const ResultadoVerificacao r =
            verificarSenha(operador, "supervisor", TestDatabase::loginPassword("supervisor"));
        QCOMPARE(r.verificacao, Verificacao::SemSenhaExigida);
        QVERIFY(r.usuario.isEmpty());
        QVERIFY(semConexoesDeVerificacao());
        QString quem = "ninguém";
        QVERIFY(!liberar("SUPERVISOR", TestDatabase::loginPassword("supervisor"), &quem));
        QCOMPARE(quem, QStringLiteral("ninguém"));
    }

    // The server comes from the live session, whatever the hand-over rows say.
    void servidorDaSessaoViva()
    {
        PGconn* conn = *static_cast<PGconn* const*>(operador.driver()->handle().data());
        const ServidorSessao s = servidorDaSessao(operador);
        QCOMPARE(s.host, QString::fromLocal8Bit(PQhost(conn)));
        QCOMPARE(s.port, QString(PQport(conn)).toInt());
        QCOMPARE(s.database, t->database().name());
        DataModule_Library->setParams(
            {"SERVER NAME=192.0.2.1", "DATABASE NAME=outra", "USER NAME=supervisor"});
        QString quem;
        QVERIFY(liberar("SUPERVISOR", TestDatabase::loginPassword("supervisor"), &quem));
        QCOMPARE(quem, QStringLiteral("SUPERVISOR"));
        QVERIFY_THROWS_EXCEPTION(Error, servidorDaSessao(QSqlDatabase()));
    }

    void nomeDoLogin_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("login");
        QTest::newRow("as the ERP spells it") << "SUPERVISOR"
                                              << "supervisor";
        QTest::newRow("mixed case") << "Supervisor"
                                    << "supervisor";
        QTest::newRow("a role as typed") << "operador"
                                         << "operador";
        QTest::newRow("no such role") << "NINGUEM"
                                      << "NINGUEM";
        QTest::newRow("not a login (group role)") << "ZERAN_USER"
                                                  << "ZERAN_USER";
    }
    void nomeDoLogin()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, login);
        QCOMPARE(zeran::nomeDoLogin(operador, digitado), login);
    }

    // ------------------------------------------------------------ TF_LoginLiberacaoPesagemDesossa

    void liberacao_data()
    {
        QTest::addColumn<QString>("usuario"); // null: the pre-filled operator
        QTest::addColumn<QString>("digitada");
        QTest::addColumn<bool>("conected");
        QTest::addColumn<QString>("liberadoPor");
        QTest::addColumn<QString>("userCodeDe"); // role whose id UserCode is, "" for 0
        const QString sup = TestDatabase::loginPassword("supervisor");
        const QString op = TestDatabase::loginPassword("operador");
        QTest::newRow("supervisor releases") << "SUPERVISOR" << sup << true << "SUPERVISOR"
                                             << "supervisor";
        // ALL_USERS spells names in upper case: a name typed otherwise has no user id.
        QTest::newRow("supervisor typed in lower case")
            << "supervisor" << sup << true << "SUPERVISOR"
            << "";
        // The password edit forces lower case, as the ERP always did.
        QTest::newRow("password typed in capitals")
            << "SUPERVISOR" << sup.toUpper() << true << "SUPERVISOR"
            << "supervisor";
        QTest::newRow("operator's own account has no right") << QString() << op << false << ""
                                                             << "";
        QTest::newRow("wrong password") << "SUPERVISOR" << sup + "x" << false << ""
                                        << "";
        QTest::newRow("unknown user") << "FULANO" << sup << false << ""
                                      << "";
        QTest::newRow("empty password") << "SUPERVISOR"
                                        << "" << false << ""
                                        << "";
    }
    void liberacao()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, digitada);
        QFETCH(bool, conected);
        QFETCH(QString, liberadoPor);
        QFETCH(QString, userCodeDe);
        QString quem;
        qint64 userCode = -1;
        QCOMPARE(liberar(usuario, digitada, &quem, &userCode), conected);
        QCOMPARE(quem, liberadoPor);
        QCOMPARE(userCode, userCodeDe.isEmpty() ? 0 : oidDe(userCodeDe));
        QVERIFY(semConexoesDeVerificacao());
        QVERIFY(servidorSemVerificacao());
    }

    // Esc cancels without trying.
    void liberacaoCancelada()
    {
        QString quem;
        QVERIFY(!liberar("SUPERVISOR", TestDatabase::loginPassword("supervisor"), &quem, nullptr,
                         Qt::Key_Escape));
        QVERIFY(quem.isEmpty());
    }

    // Granting the right is all it takes; the operator cannot grant it to himself.
    void direitoDeLiberacao()
    {
        QVERIFY(permiteLiberacao(operador, "SUPERVISOR"));
        QVERIFY(!permiteLiberacao(operador, "OPERADOR"));
        QVERIFY(!permiteLiberacao(operador, "SEM_FUNCIONARIO"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, Query(operador, "update zeran_rh.funcionario set "
                                                                "permite_liberacao_pesagem = 1 "
                                                                "where username = 'OPERADOR'")
                                                    .exec());
        Query(t->db(), "update zeran_rh.funcionario set permite_liberacao_pesagem = 1 "
                       "where username = 'OPERADOR'")
            .exec();
        QString quem;
        QVERIFY(liberar(QString(), TestDatabase::loginPassword("operador"), &quem));
        QCOMPARE(quem, QStringLiteral("OPERADOR"));
    }

    // A release whose person cannot be identified is no release, and a caller's open
    // transaction survives the failed read.
    void releaseFailsWhenTheIdCannotBeRead()
    {
        Query::execDirect(t->db(), "revoke select on zeran.all_users from zeran_user, public");
        Transaction tr(operador);
        QString quem;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("statement failed"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("id could not be read"));
        QVERIFY(!liberar("SUPERVISOR", TestDatabase::loginPassword("supervisor"), &quem));
        QVERIFY(quem.isEmpty());
        QCOMPARE(Query(operador, "select 1").scalar().toInt(), 1);
    }

    // The weighing message released by a real supervisor: the log gets who released it, and
    // the station sees Cancelou false.
    void pesagemLiberadaPeloSupervisor()
    {
        bool Cancelou = true;
        QStringList gravados;
        TF_MensagensPesagemDesossa f(Cancelou, [&](const QString& quem) { gravados << quem; });
        f.show();
        zeran::test::answerReleaseLogin(prompts(), "SUPERVISOR");
        f.B_Continuar->click();
        QVERIFY(!f.isVisible());
        QCOMPARE(Cancelou, false);
        QCOMPARE(gravados, QStringList{"SUPERVISOR"});
    }

    // ------------------------------------------------------------ TF_VerificaSenha

    void verificaSenha()
    {
        TF_VerificaSenha f;
        f.show(); // FormShow
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(f.Usuario->text(), QStringLiteral("OPERADOR"));
        QCOMPARE(QApplication::focusWidget(), f.Senha);
        QVERIFY(!f.Conectou);

        // Esc in Usuario runs OK: a wrong password keeps the window for another try.
        f.Usuario->setFocus();
        QTest::keyClicks(f.Usuario, "x");
        QCOMPARE(f.Usuario->text(), QStringLiteral("OPERADORX"));
        prompts().answer("Senha e usuário não combinam !", QMessageBox::Ok);
        QTest::keyClick(f.Usuario, Qt::Key_Escape);
        QVERIFY(f.isVisible());
        QVERIFY(!f.Conectou);
        QCOMPARE(QApplication::focusWidget(), f.Senha);

        // Name typed in lower case shows in upper case; Enter moves on to Senha.
        f.Usuario->clear();
        f.Usuario->setFocus();
        QTest::keyClicks(f.Usuario, "supervisor");
        QCOMPARE(f.Usuario->text(), QStringLiteral("SUPERVISOR"));
        QTest::keyClick(f.Usuario, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.Senha);

        // Esc in Senha runs OK too: the right password typed in capitals.
        f.Senha->clear();
        QTest::keyClicks(f.Senha, TestDatabase::loginPassword("supervisor").toUpper());
        QTest::keyClick(f.Senha, Qt::Key_Escape);
        QVERIFY(f.Conectou);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(f.LoginVerificado, QStringLiteral("SUPERVISOR"));
        QVERIFY(f.Senha->text().isEmpty());
        QVERIFY(semConexoesDeVerificacao());
    }

    // "&Cancela" is the template's: no check, Conectou false.
    void verificaSenhaCancelada()
    {
        TF_VerificaSenha f;
        f.show();
        f.SpeedButton1->click();
        QVERIFY(!f.isVisible());
        QVERIFY(!f.Conectou);
        QCOMPARE(f.result(), int(QDialog::Rejected));
    }

    // ------------------------------------------------------------ the log text

    void textoLog_data()
    {
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("short") << "ENCERRAMENTO MANUAL - SITUACAO ANTERIOR: N "
                               << "ENCERRAMENTO MANUAL - SITUACAO ANTERIOR: N - LIBERADO POR: "
                                  "SUPERVISOR";
        const QString longa = QString(300, 'P');
        QTest::newRow("long message gives way")
            << longa << QString(250 - 27, 'P') + " - LIBERADO POR: SUPERVISOR";
    }
    void textoLog()
    {
        QFETCH(QString, mensagem);
        QFETCH(QString, esperado);
        const QString texto = textoLogLiberacao(mensagem, "SUPERVISOR");
        QCOMPARE(texto, esperado);
        QVERIFY(texto.size() <= 250);
        // It fits the column.
        Query q(t->db(), "insert into zeran_pec.pesagem_desossa_log (id_pesagem_desossa, data, "
                         "username, descricao, liberacao, id_ordem_producao) "
                         "values (0, zeran.sysdate(), 'OPERADOR', :d, 0, 1)");
        q.bind("d", texto);
        q.exec();
    }
};

ZERAN_TEST_MAIN(TestLogin)
#include "tst_login.moc"
