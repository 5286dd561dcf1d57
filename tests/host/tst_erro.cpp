/*
 * Exercises the library's error dialog end to end. A database error or a plain exception thrown in
 * a guarded button slot reaches the error handling, which opens TF_Erro with a translated message
 * and a technical text. When the session has recorded accounting inconsistencies, it opens the
 * inconsistency list instead and empties the table afterwards. Each test scripts the dialog's
 * answer through the fixture's prompter before the click, because the dialog runs modally inside
 * the click and the script's callback is where it can be inspected. The guard's warnings for the
 * unhandled exception are declared as expected so they do not fail the run.
 */
#include "host/core/errors.h"
#include "host/core/guard.h"
#include "host/core/sqlquery.h"
#include "host/core/transaction.h"
#include "host/session/datamodule.h"
#include "host/session/library.h"
#include "host/ui/erro.h"
#include "host/ui/inconsistencia.h"
#include "tests/support/testsupport.h"

#include <QClipboard>
#include <QLabel>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>

using namespace zeran;
using zeran::test::LibraryFixture;
using zeran::test::LibraryOptions;
using zeran::test::ScriptedPrompter;

class TestErro : public QObject
{
    Q_OBJECT

    std::optional<LibraryFixture> t;
    ScriptedPrompter& prompts() { return t->prompts(); }

    // Counts the rows left in the inconsistency table; the accounting tests read it after the
    // click to prove that showing the list emptied it.
    int inconsistencias()
    {
        return Query(t->db(), "select count(*) from zeran_fis.inconsistencia_contabilizacao")
            .scalar()
            .toInt();
    }

    // An exception thrown in a button's slot, as every window's handlers run.
    void clickThrowing(const std::function<void()>& work)
    {
        // The button lives on the stack, so the guarded slot and any modal dialog it opens have
        // finished before this returns.
        QPushButton button;
        connectGuarded(&button, &QPushButton::clicked, &button, work);
        button.click();
    }

private slots:
    void init()
    {
        // The fixture is rebuilt for every test with the real error dialog enabled. The warning
        // filter fails any test in which the library reports that it could not read the
        // inconsistencies.
        t.emplace(LibraryOptions{.errorDialog = true});
        QTest::failOnWarning(QRegularExpression("accounting inconsistencies could not"));
    }
    void cleanup() { t.reset(); }

    void databaseErrorIsTranslated()
    {
        // Seeding one row makes the same insert inside the click break the primary key, which
        // produces a duplicate-key database error.
        Query::execDirect(t->db(), "create table tx (id int primary key)");
        Query::execDirect(t->db(), "insert into tx values (1)");
        prompts().answerDialog("F_Erro", QDialog::Accepted, [](QDialog& d) {
            auto& erro = static_cast<TF_Erro&>(d);
            QVERIFY(erro.Memo1->toPlainText().startsWith("Registro duplicado!"));
            QVERIFY(erro.sMensagemTecnica.contains("duplicate key value"));
            // Copying the technical information puts a fixed layout on the clipboard: the
            // displayed-message marker, the displayed lines, a blank line, the technical marker,
            // then the technical text. That last text may span several lines, hence the join from
            // index 5.
            erro.Copiarinformaestcnicas1->trigger();
            const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
            QCOMPARE(lines.first(), QStringLiteral("****** Mensagem Exibida ******"));
            // The translation has two lines; both sit between the markers.
            QCOMPARE(lines.at(1), erro.Memo1->toPlainText().section('\n', 0, 0));
            QCOMPARE(lines.at(2), erro.Memo1->toPlainText().section('\n', 1, 1));
            QCOMPARE(lines.at(3), QString());
            QCOMPARE(lines.at(4), QStringLiteral("****** Mensagem Técnica ******"));
            QCOMPARE(lines.mid(5).join('\n'), erro.sMensagemTecnica);
            zeran::test::screenshot(erro, "erro");
        });
        // The failed statement and the unhandled exception each log a warning, and each
        // ignoreMessage call absorbs one.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("statement failed|unhandled"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unhandled"));
        clickThrowing([&] { Query::execDirect(t->db(), "insert into tx values (1)"); });
    }

    void abortedTransactionShowsTheRawText()
    {
        // The host's transaction is aborted by an error the library did not own: nothing can
        // run on the session, so the raw text is shown instead of nothing.
        Query::execDirect(t->db(), "begin");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("statement failed"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unhandled"));
        // The dialog is matched by the raw database text, because translating needs a query and
        // none can run in the aborted transaction.
        prompts().answerDialog("relation \"nao_existe\" does not exist", QDialog::Accepted);
        clickThrowing([&] { Query::execDirect(t->db(), "select * from nao_existe"); });
        // The guard leaves the host's own transaction aborted, so the test ends it itself.
        QVERIFY(transactionAborted(t->db()));
        Query::execDirect(t->db(), "rollback");
    }

    void plainErrorsPassThroughTheTranslation()
    {
        QCOMPARE(TF_Erro::translatedText("Peso fora do limite"),
                 QStringLiteral("Peso fora do limite"));
        // With the library released there is no session to look a translation up in, so the text
        // comes back unchanged.
        releaseLibrary(); // no session at all: the raw text
        QCOMPARE(TF_Erro::translatedText("sem sessão"), QStringLiteral("sem sessão"));
    }

    void accountingPathWithRows()
    {
        // The description has 303 characters ending in FIM: the grid cuts it, while the report
        // must still contain the end.
        Query(t->db(), "select pkg_inconsistencia_contabil.registra(1, 'K1', 'NF', '123', :d)")
            .bind("d", QString(QString(300, QChar('x')) + "FIM"))
            .exec();
        prompts().answerDialog(
            "F_ProcessarContabilizacaoInconsistencia", QDialog::Accepted, [](QDialog& d) {
                auto& form = static_cast<TF_ProcessarContabilizacaoInconsistencia&>(d);
                QCOMPARE(form.Q_Inconsistencia->rowCount(), 1);
                QCOMPARE(form.lbTotal->text(), QStringLiteral("Total: 1"));
                QCOMPARE(form.windowTitle(), QStringLiteral("Inconsistências Contábeis"));
                // The grid shows 250 characters, the report the whole text.
                QCOMPARE(form.Q_Inconsistencia->data(form.Q_Inconsistencia->index(0, 5))
                             .toString()
                             .size(),
                         250);
                QTemporaryDir dir;
                const QString pdf = dir.filePath("i.pdf");
                {
                    // The writer's scope closes the PDF before pdftotext reads it.
                    QPdfWriter writer(pdf);
                    form.Relatorio().render(writer);
                }
                QProcess p;
                p.start("pdftotext", {pdf, "-"});
                p.waitForFinished();
                const QString text = QString::fromUtf8(p.readAllStandardOutput());
                QVERIFY(text.contains("Relação Inconsistências Contabilização"));
                QVERIFY(text.contains("Empresa:"));
                QVERIFY(text.contains("FIM"));
                zeran::test::screenshot(form, "inconsistencias");
                // Only when a screenshot folder is configured is the first page of the report also
                // rendered to PNG at 60 dpi.
                if (const QString shots = zeran::test::screenshotFolder(); !shots.isEmpty())
                    QProcess::execute("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", pdf,
                                                   shots + "/inconsistencias-relatorio"});
            });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("statement failed"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unhandled"));
        clickThrowing(
            [&] { Query(t->db(), "select pkg_inconsistencia_contabil.falha('x')").exec(); });
        QCOMPARE(inconsistencias(), 0); // cleared after the user saw them
    }

    void accountingPathWithoutRowsShowsTheError()
    {
        // No inconsistency to list: the failure is shown as any other, never nothing and never
        // an empty list.
        prompts().answerDialog("F_Erro", QDialog::Accepted, [](QDialog& d) {
            // falha('sem conta') surfaces as CTB_ONLINE: sem conta in the ordinary error dialog.
            QCOMPARE(static_cast<TF_Erro&>(d).Memo1->toPlainText(),
                     QStringLiteral("CTB_ONLINE: sem conta"));
        });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("statement failed"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unhandled"));
        clickThrowing([&] {
            Query(t->db(), "select pkg_inconsistencia_contabil.falha('sem conta')").exec();
        });
        QCOMPARE(inconsistencias(), 0);
    }

    void accountingFailureInsideTheFailingTransaction()
    {
        // As a station records: the inconsistency is found and the failure raised in the one
        // transaction, which the failure rolls back with the session's list.
        prompts().answerDialog(
            "F_ProcessarContabilizacaoInconsistencia", QDialog::Accepted, [](QDialog& d) {
                auto& form = static_cast<TF_ProcessarContabilizacaoInconsistencia&>(d);
                QCOMPARE(form.Q_Inconsistencia->rowCount(), 2);
                QCOMPARE(form.lbTotal->text(), QStringLiteral("Total: 2"));
            });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("statement failed"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unhandled"));
        clickThrowing([&] {
            // commit is never reached because falha throws, yet the two rows registered before it
            // must still appear in the list.
            Transaction tr(database());
            Query(database(), "select pkg_inconsistencia_contabil.registra(1, 'K1', 'NF', '1', "
                              "'conta contábil não parametrizada')")
                .exec();
            Query(database(), "select pkg_inconsistencia_contabil.registra(1, 'K2', 'NF', '2', "
                              "'centro de custo inativo')")
                .exec();
            Query(database(), "select pkg_inconsistencia_contabil.falha('2 inconsistências')")
                .exec();
            tr.commit();
        });
        QCOMPARE(inconsistencias(), 0); // cleared after the user saw them
    }

    void secondFailureWhileTheDialogIsOpenGetsItsOwn()
    {
        prompts().answerDialog("F_Erro", QDialog::Accepted, [](QDialog& d) {
            // A timer or a device event fails while the operator reads the first message.
            QTest::ignoreMessage(QtWarningMsg, "unhandled: segunda");
            // The nested failure is guarded on its own and answered by its raw text further down;
            // the first dialog's memo is unchanged by it.
            guarded([] { throw Error("segunda"); });
            QCOMPARE(static_cast<TF_Erro&>(d).Memo1->toPlainText(), QStringLiteral("primeira"));
        });
        prompts().answerDialog("segunda", QDialog::Accepted);
        QTest::ignoreMessage(QtWarningMsg, "unhandled: primeira");
        clickThrowing([] { throw Error("primeira"); });
        // After both dialogs close, the global F_Erro still holds the first failure's technical
        // text, so the nested failure did not reuse that form.
        QCOMPARE(F_Erro->sMensagemTecnica, QStringLiteral("primeira"));
    }

    void markerIsCaseSensitive()
    {
        prompts().answerDialog("F_Erro", QDialog::Accepted);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unhandled"));
        // The lowercase ctb_online does not lead to the accounting path, so the ordinary error
        // dialog opens.
        clickThrowing([] { throw Error("ORA-20001: ctb_online falhou"); });
    }
};

ZERAN_TEST_MAIN(TestErro)
#include "tst_erro.moc"
