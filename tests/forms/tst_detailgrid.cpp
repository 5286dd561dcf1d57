/*
 * Drives a TF_DetailGrid5 record window against a database fixture, through a small Motivo
 * subclass that binds two line edits to columns of the second-copy reasons table. Each test gets a
 * new fixture and an EditBuffer that init opens over that table. The fixture records error
 * messages and answers dialogs and message boxes from a script. As a result, NovoRegistro,
 * AlteraRegistro and ConsultaRegistro run their modal loop inside the callback given to
 * answerDialog, and the test code after each call sees the result. Checks read rows back with
 * stored() and also cover the buffer state, button and menu enablement under access rights, and
 * how a failed save rolls back.
 */
#include "forms/detailgrid.h"
#include "host/core/errors.h"
#include "host/core/guard.h"
#include "host/core/sqlquery.h"
#include "host/core/transaction.h"
#include "tests/support/testsupport.h"

#include <QAction>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

using namespace zeran;
using zeran::test::LibraryFixture;
using zeran::test::LibraryOptions;
using zeran::test::ScriptedPrompter;

namespace {

// These are the table and key column the shared buffer edits; the lower-case names bound below and
// used in SQL refer to the same table.
const char* kTable = "ZERAN_PCP.MOTIVO_SEGUNDA_VIA";
const char* kKey = "ID_MOTIVO_SEGUNDA_VIA";

// A small record window over the reasons of a second copy (demo rows 1 and 2).
struct Motivo : TF_DetailGrid5
{
    // The edits are created here and reparented by the layouts in the constructor; bindField links
    // each one to its column in the buffer.
    QLineEdit* edtCodigo = new QLineEdit;
    QLineEdit* edtDescricao = new QLineEdit;
    QTableView* grid = new QTableView;
    // Serves both as the grid's model and as the model that CliqueTitulo reloads in the sorting
    // tests.
    QSqlQueryModel model;
    // Counts FormShow calls; newRecordCycle expects a second call when Insert saves and starts the
    // next record.
    int shows = 0;

    Motivo()
    {
        setObjectName("F_Motivo");
        setWindowTitle("Motivos de Segunda Via");
        // Widgets go into clientArea(), and the base window keeps its own buttons around that
        // area.
        auto* layout = new QVBoxLayout(clientArea());
        auto* form = new QFormLayout;
        form->addRow("Código", edtCodigo);
        form->addRow("Descrição", edtDescricao);
        layout->addLayout(form);
        layout->addWidget(grid, 1);
        grid->setModel(&model);
        grid->setEditTriggers(QAbstractItemView::DoubleClicked);
        bindField(edtCodigo, "id_motivo_segunda_via");
        bindField(edtDescricao, "descricao");
        // The window gives focus to FirstTabField when it shows, as newRecordCycle checks right
        // after showing.
        FirstTabField = edtCodigo;
    }
    void FormShow() override
    {
        // Counts first and then calls the base, so the base's show logic still runs on every show.
        ++shows;
        TF_DetailGrid5::FormShow();
    }
};

} // namespace

class TestDetailGrid : public QObject
{
    Q_OBJECT

    std::optional<LibraryFixture> t;
    // Held by pointer so cleanup can destroy it before the fixture whose database it uses.
    std::unique_ptr<EditBuffer> buffer;
    ScriptedPrompter& prompts() { return t->prompts(); }
    const QStringList& errors() { return t->errors().messages(); }

    // When no row has that id, the tests expect an empty QString, so comparing with QString()
    // means the row is absent.
    QString stored(int id)
    {
        Query q(t->db(), "SELECT descricao FROM zeran_pcp.motivo_segunda_via WHERE "
                         "id_motivo_segunda_via = :id");
        q.bind("id", id);
        return q.scalar().toString();
    }
    // Each argument of 1 denies that action to the session; accessRights uses (1,0,0) to refuse
    // inserts and (0,1,1) to open the window read-only.
    void setRights(int noInsert, int noUpdate, int noDelete)
    {
        Query q(t->db(), "SELECT pkg_zeran.set_acesso(:i, :u, :d)");
        q.bind("i", noInsert).bind("u", noUpdate).bind("d", noDelete).exec();
    }

private slots:
    void init()
    {
        // With recordErrors, the fixture keeps error messages that tests can check through
        // errors().
        t.emplace(LibraryOptions{.recordErrors = true});
        if (!t->ok())
            return;
        // Each test starts with a freshly opened buffer in Browse over the demo rows 1 and 2.
        buffer = std::make_unique<EditBuffer>(t->db(), kTable, QStringList{kKey});
        buffer->open();
    }
    void cleanup()
    {
        // The buffer is released before the fixture that owns its database connection.
        buffer.reset();
        t.reset();
    }

    // Insert by keys: Enter moves on, Insert saves and starts the next record (the show logic
    // runs again), Ctrl+S saves and closes.
    void newRecordCycle()
    {
        Motivo w;
        // The callback runs once NovoRegistro opens the F_Motivo dialog modally, and Accepted is
        // the result the scripted dialog returns.
        prompts().answerDialog("F_Motivo", QDialog::Accepted, [&](QDialog&) {
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QCOMPARE(w.shows, 1);
            QCOMPARE(QApplication::focusWidget(), w.edtCodigo);
            QCOMPARE(buffer->state(), EditBuffer::Insert);
            QTest::keyClicks(w.edtCodigo, "3");
            QTest::keyClick(w.edtCodigo, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), w.edtDescricao);
            QTest::keyClicks(w.edtDescricao, "ETIQUETA ILEGIVEL");
            QTest::keyClick(w.edtDescricao, Qt::Key_Insert);
            // Insert has saved row 3 inside the dialog and run the show logic again, so shows is
            // 2, the buffer is back in Insert and the fields are empty.
            QCOMPARE(stored(3), QString("ETIQUETA ILEGIVEL"));
            QCOMPARE(w.shows, 2);
            QCOMPARE(buffer->state(), EditBuffer::Insert);
            QVERIFY(w.edtCodigo->text().isEmpty());
            QTest::keyClicks(w.edtCodigo, "4");
            QTest::keyClicks(w.edtDescricao, "RASURA");
            QTest::keyClick(w.edtDescricao, Qt::Key_S, Qt::ControlModifier);
            QVERIFY(!w.isVisible()); // saved, nothing left to ask
        });
        w.NovoRegistro(*buffer);
        QCOMPARE(errors(), QStringList());
        QCOMPARE(stored(4), QString("RASURA"));
        // Demo rows 1 and 2 plus the saved rows 3 and 4 make 4, and the buffer has nothing
        // pending.
        QCOMPARE(buffer->rowCount(), 4);
        QVERIFY(!buffer->updatesPending());
        QCOMPARE(buffer->state(), EditBuffer::Browse);

        // An insert left without typing anything closes without a question and leaves no row.
        prompts().answerDialog("F_Motivo", QDialog::Rejected, [&](QDialog&) {
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QTest::keyClick(w.edtCodigo, Qt::Key_Escape);
            QVERIFY(!w.isVisible());
        });
        w.NovoRegistro(*buffer);
        QCOMPARE(buffer->rowCount(), 4);
    }

    void closeQuestion_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("change");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("staysOpen");
        QTest::addColumn<QString>("inTable");
        const QString before = "ETIQUETA DANIFICADA";
        const QString after = "ETIQUETA DANIFICADA E SUJA";
        // Rows with answer 0 script no message box, so closing must not ask at all.
        QTest::newRow("no change, Esc") << "esc" << false << 0 << false << before;
        QTest::newRow("no change, close") << "close" << false << 0 << false << before;
        QTest::newRow("Esc, Cancel") << "esc" << true << int(QMessageBox::Cancel) << true << before;
        QTest::newRow("Esc, Yes") << "esc" << true << int(QMessageBox::Yes) << false << after;
        QTest::newRow("Esc, No") << "esc" << true << int(QMessageBox::No) << false << before;
        QTest::newRow("close, Cancel")
            << "close" << true << int(QMessageBox::Cancel) << true << before;
        QTest::newRow("close, Yes") << "close" << true << int(QMessageBox::Yes) << false << after;
        QTest::newRow("close, No") << "close" << true << int(QMessageBox::No) << false << before;
        QTest::newRow("Sair, No") << "sair" << true << int(QMessageBox::No) << false << before;
        QTest::newRow("reject, Cancel")
            << "reject" << true << int(QMessageBox::Cancel) << true << before;
    }
    void closeQuestion()
    {
        QFETCH(QString, how);
        QFETCH(bool, change);
        QFETCH(int, answer);
        QFETCH(bool, staysOpen);
        QFETCH(QString, inTable);
        Motivo w;
        w.MainTable = buffer.get();
        // Altera puts the current row (row 1, "ETIQUETA DANIFICADA") into edit without a modal
        // loop, so the test shows the window itself.
        w.Altera();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.edtDescricao->text(), QString("ETIQUETA DANIFICADA"));
        if (change) {
            w.edtDescricao->setFocus();
            // Moves the cursor to the end without selecting, so the typed text is appended and
            // does not replace the field.
            w.edtDescricao->end(false);
            QTest::keyClicks(w.edtDescricao, " E SUJA");
        }
        if (answer)
            prompts().answer("Dados alterados. Deseja gravar o registro?", answer);
        // Covers four ways of leaving: the Escape key, the title bar close, the Sair button, and a
        // direct reject.
        if (how == "esc")
            QTest::keyClick(w.edtDescricao, Qt::Key_Escape);
        else if (how == "close")
            w.close(); // the title bar's close button
        else if (how == "sair")
            w.B_Sair->click();
        else
            w.reject();
        QCOMPARE(errors(), QStringList());
        QCOMPARE(w.isVisible(), staysOpen);
        QCOMPARE(stored(1), inTable);
        // Cancel keeps the window open, and the buffer still holds the unsaved change.
        if (staysOpen) { // the change is still there to work on
            QCOMPARE(w.edtDescricao->text(), QString("ETIQUETA DANIFICADA E SUJA"));
            QVERIFY(buffer->modified());
        } else {
            QVERIFY(!buffer->updatesPending());
            QCOMPARE(buffer->value("descricao").toString(), inTable);
        }
    }

    void accessRights()
    {
        Motivo w;
        setRights(1, 0, 0);
        // With inserts denied, NovoRegistro throws before the window is shown, leaves NO_Insert
        // set and B_Novo disabled, and the buffer stays in Browse.
        QVERIFY_THROWS_EXCEPTION(Error, w.NovoRegistro(*buffer)); // refused, never shown
        QVERIFY(w.NO_Insert);
        QVERIFY(!w.B_Novo->isEnabled());
        QCOMPARE(buffer->state(), EditBuffer::Browse);

        // With updates and deletes denied, the window opens read-only: the save and new actions
        // are disabled, Sair stays enabled, and grid editing is off.
        setRights(0, 1, 1);
        prompts().answerDialog("F_Motivo", QDialog::Rejected, [&](QDialog&) {
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QVERIFY(!w.B_Novo->isEnabled());
            QVERIFY(!w.B_Grava->isEnabled());
            QVERIFY(w.B_Sair->isEnabled());
            QVERIFY(!w.Novo1->isEnabled() && !w.Grava1->isEnabled() && !w.Exclui1->isEnabled());
            QVERIFY(w.Sair1->isEnabled());
            QCOMPARE(w.grid->editTriggers(), QAbstractItemView::NoEditTriggers);
            w.edtDescricao->setFocus();
            QTest::keyClicks(w.edtDescricao, " X");
            // Ctrl+S saves nothing and the window stays open.
            QTest::keyClick(w.edtDescricao, Qt::Key_S, Qt::ControlModifier); // nothing saved
            QVERIFY(w.isVisible());
            // Escape closes without the "Dados alterados" question, even though text was typed.
            QTest::keyClick(w.edtDescricao, Qt::Key_Escape); // and nothing asked
            QVERIFY(!w.isVisible());
        });
        w.AlteraRegistro(*buffer);
        QCOMPARE(w.shows, 1);
        QCOMPARE(stored(1), QString("ETIQUETA DANIFICADA"));
        QCOMPARE(buffer->state(), EditBuffer::Browse); // the pending edit was cancelled
        // A delete is refused with Error even though the caller passes Yes, and row 1 is
        // unchanged.
        QVERIFY_THROWS_EXCEPTION(Error, w.ExcluiRegistro(*buffer, false, QMessageBox::Yes));
        QCOMPARE(stored(1), QString("ETIQUETA DANIFICADA"));

        // A second read-only alteration keeps what the first one saved, and the rights applied
        // again never reopen a way to save: neither "&Novo", nor Insert, nor a save itself.
        prompts().answerDialog("F_Motivo", QDialog::Rejected, [&](QDialog&) {
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QVERIFY(!w.B_Grava->isEnabled());
            QVERIFY(!w.B_Novo->isEnabled());
            QVERIFY(!w.Novo1->isEnabled());
            w.edtDescricao->setFocus();
            QTest::keyClicks(w.edtDescricao, " Y");
            // Insert does nothing here, and calling Grava directly still throws, so the read-only
            // state cannot be bypassed.
            QTest::keyClick(w.edtDescricao, Qt::Key_Insert);
            QVERIFY_THROWS_EXCEPTION(Error, w.Grava());
            w.close();
        });
        w.AlteraRegistro(*buffer);
        QCOMPARE(stored(1), QString("ETIQUETA DANIFICADA"));

        // A later insertion with full rights undoes the read-only switch.
        setRights(0, 0, 0);
        // The callback does not show the window; it only checks that the buttons and the grid's
        // DoubleClicked trigger from the constructor are back.
        prompts().answerDialog("F_Motivo", QDialog::Rejected, [&](QDialog&) {
            QVERIFY(w.B_Novo->isEnabled() && w.B_Grava->isEnabled() && w.Grava1->isEnabled());
            QCOMPARE(w.grid->editTriggers(), QAbstractItemView::DoubleClicked);
        });
        w.NovoRegistro(*buffer);
    }

    void consultDisablesSaving()
    {
        Motivo w;
        prompts().answerDialog("F_Motivo", QDialog::Rejected, [&](QDialog&) {
            QVERIFY(!w.B_Grava->isEnabled() && !w.B_Novo->isEnabled());
            QVERIFY(!w.Grava1->isEnabled() && !w.Novo1->isEnabled());
        });
        // Saving and new are disabled only for the duration of ConsultaRegistro and are enabled
        // again afterwards.
        w.ConsultaRegistro(*buffer);
        QVERIFY(w.B_Grava->isEnabled() && w.B_Novo->isEnabled() && w.Grava1->isEnabled());
    }

    // The rows combine who owns the transaction with what fails: a duplicate of key 1, or the
    // OnCommit hook throwing.
    void failureRollsBackOnlyOwnWork_data()
    {
        QTest::addColumn<bool>("callerTransaction");
        QTest::addColumn<bool>("hookFails");
        QTest::newRow("own transaction, duplicate key") << false << false;
        QTest::newRow("own transaction, hook fails") << false << true;
        QTest::newRow("caller's transaction, duplicate key") << true << false;
        QTest::newRow("caller's transaction, hook fails") << true << true;
    }
    void failureRollsBackOnlyOwnWork()
    {
        QFETCH(bool, callerTransaction);
        QFETCH(bool, hookFails);
        QSqlDatabase db = t->db();
        if (callerTransaction) {
            // The caller's own uncommitted row 77 must survive the window's rollback of its own
            // work.
            QVERIFY(db.transaction());
            Query::execDirect(
                db, "INSERT INTO zeran_pcp.motivo_segunda_via VALUES (77, 'DO CHAMADOR')");
        }
        Motivo w;
        w.MainTable = buffer.get();
        int commits = 0;
        // The hook runs inside the transaction before the commit, with false for a save.
        w.OnCommit = [&](bool deleting) {
            QVERIFY(!deleting);
            QVERIFY(inTransaction(db));
            ++commits;
            if (hookFails)
                throw Error("o gancho recusou");
        };
        w.Novo();
        // Key 1 collides with a demo row; key 5 is new, so in that case only the hook fails.
        buffer->setValue(kKey, hookFails ? 5 : 1); // 1 exists
        buffer->setValue("descricao", "NOVO");
        QVERIFY_THROWS_EXCEPTION(Error, w.Grava());
        // The duplicate key fails before the hook runs, so commits stays at 0 in that case.
        QCOMPARE(commits, hookFails ? 1 : 0);
        QCOMPARE(buffer->state(), EditBuffer::Edit); // back in edit, the typed values kept
        QCOMPARE(buffer->value("descricao").toString(), QString("NOVO"));
        QVERIFY(buffer->updatesPending());
        // After the failure the transaction state is as the caller left it and not aborted, so the
        // caller's transaction is still usable.
        QCOMPARE(inTransaction(db), callerTransaction);
        QVERIFY(!transactionAborted(db));
        QCOMPARE(stored(5), QString());
        QCOMPARE(stored(1), QString("ETIQUETA DANIFICADA"));

        // Corrected and saved again; inside a caller's transaction the window never commits.
        w.OnCommit = [](bool) {};
        buffer->setValue(kKey, 6);
        w.Grava();
        QCOMPARE(stored(6), QString("NOVO"));
        QVERIFY(!buffer->updatesPending());
        QCOMPARE(inTransaction(db), callerTransaction);
        // The caller's rollback removes both row 6 and row 77, which shows the window did not
        // commit.
        if (callerTransaction) {
            QCOMPARE(stored(77), QString("DO CHAMADOR"));
            QVERIFY(db.rollback());
            QCOMPARE(stored(6), QString());
            QCOMPARE(stored(77), QString());
        }
    }

    void failedSaveOfAnInsertCanBeRetried()
    {
        // A table whose key and stamp come from the database: a failed save must not leave the
        // rolled-back id and stamp in the row, or the retry would send them back.
        Query::execDirect(t->db(), "CREATE TABLE zeran_pcp.tst_padrao (id integer GENERATED ALWAYS "
                                   "AS IDENTITY PRIMARY KEY, descricao text NOT NULL, criado "
                                   "timestamp DEFAULT clock_timestamp())");
        EditBuffer rows(t->db(), "zeran_pcp.tst_padrao", {"id"});
        rows.open();
        Motivo w;
        w.MainTable = &rows;
        bool fail = true;
        w.OnCommit = [&](bool) {
            if (fail)
                throw Error("recusado");
        };
        w.Novo();
        rows.setValue("descricao", "PRIMEIRO");
        QVERIFY_THROWS_EXCEPTION(Error, w.Grava());
        // After the rolled-back save, the id the database generated is gone from the buffer.
        QVERIFY(rows.value("id").isNull());
        fail = false;
        w.Grava();
        QVERIFY(!rows.value("id").isNull());
        // One row means the retry inserted once and sent no stale id.
        QCOMPARE(Query(t->db(), "SELECT count(*) FROM zeran_pcp.tst_padrao").scalar().toInt(), 1);
    }

    void excluiRegistro()
    {
        Motivo w;
        bool deleting = false;
        w.OnCommit = [&](bool d) { deleting = d; };
        // The scripted No keeps the row. With ask set to false, the caller's answer is used
        // without a prompt.
        prompts().answer("Deseja excluir registro?", QMessageBox::No);
        w.ExcluiRegistro(*buffer, true);
        QCOMPARE(stored(1), QString("ETIQUETA DANIFICADA"));
        w.ExcluiRegistro(*buffer, false, QMessageBox::No); // not asking: the caller's answer
        QCOMPARE(stored(1), QString("ETIQUETA DANIFICADA"));

        prompts().answer("Deseja excluir registro?", QMessageBox::Yes);
        // Yes deletes row 1, the hook gets true, and the buffer is left with only row 2.
        w.ExcluiRegistro(*buffer, true);
        QCOMPARE(stored(1), QString());
        QVERIFY(deleting);
        QCOMPARE(buffer->rowCount(), 1);

        // Referenced rows cannot go: the error comes back and the buffer is as before.
        Query::execDirect(t->db(), "INSERT INTO zeran_pcp.segunda_via (id_lote_entrada, "
                                   "id_motivo_segunda_via) VALUES (1, 2)");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, w.ExcluiRegistro(*buffer, false));
        QCOMPARE(buffer->rowCount(), 1);
        QVERIFY(!buffer->updatesPending());
        QCOMPARE(stored(2), QString("ERRO DE IMPRESSÃO"));
    }

    // A row changed by another station since it was read is not overwritten blindly.
    void rowGoneSinceRead()
    {
        // A second session deletes row 2 after the buffer has read it; saving the buffer's second
        // row then throws, closes its transaction and does not recreate the row.
        QSqlDatabase other = t->database().openSession("other");
        Query::execDirect(other, "DELETE FROM zeran_pcp.motivo_segunda_via WHERE "
                                 "id_motivo_segunda_via = 2");
        Motivo w;
        w.MainTable = buffer.get();
        buffer->setCurrentRow(1);
        w.Altera();
        buffer->setValue("descricao", "OUTRA");
        QVERIFY_THROWS_EXCEPTION(Error, w.Grava());
        QVERIFY(!inTransaction(t->db()));
        QCOMPARE(stored(2), QString());
    }

    void titleSorting()
    {
        Motivo w;
        w.MainTable = buffer.get();
        QString sql = "SELECT id_motivo_segunda_via AS \"Código\", descricao AS \"Descrição\"\n"
                      "FROM zeran_pcp.motivo_segunda_via";
        // Each title click adds or replaces the ORDER BY clause in sql and reloads the model, so
        // after clicking Descrição the rows sort by description and "ERRO DE IMPRESSÃO" comes
        // first.
        w.CliqueTitulo(w.model, sql, "Código");
        w.CliqueTitulo(w.model, sql, "Descrição");
        QCOMPARE(sql.count("ORDER BY"), 2); // the marker and one clause
        QVERIFY(sql.endsWith("ORDER BY \"Descrição\""));
        QCOMPARE(w.model.rowCount(), 2);
        QCOMPARE(w.model.index(0, 1).data().toString(), QString("ERRO DE IMPRESSÃO"));
    }

    void screenshot()
    {
        Motivo w;
        QString sql = "SELECT id_motivo_segunda_via AS \"Código\", descricao AS \"Descrição\" "
                      "FROM zeran_pcp.motivo_segunda_via";
        w.CliqueTitulo(w.model, sql, "Código");
        w.grid->horizontalHeader()->setStretchLastSection(true);
        w.resize(640, 420);
        prompts().answerDialog("F_Motivo", QDialog::Rejected, [&](QDialog&) {
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QTest::keyClicks(w.edtCodigo, "3");
            QTest::keyClicks(w.edtDescricao, "ETIQUETA ILEGIVEL");
            QVERIFY(zeran::test::screenshot(w, "record"));
            // The scripted No to the changed-data question discards the typed insert when the
            // window closes.
            prompts().answer("Dados alterados", QMessageBox::No);
            w.close();
        });
        w.NovoRegistro(*buffer);
    }
};

ZERAN_TEST_MAIN(TestDetailGrid)
#include "tst_detailgrid.moc"
