/*
 * Tests the product search dialogs against the demo product table through the fixture's scripted
 * prompter. Each test first registers, with answerDialog, a callback for a named dialog, then
 * opens that dialog with Open or pesquisar. The callback drives the widgets the way an operator
 * would and records what the grid and the statement show, and the test checks those records after
 * Open returns. The fixture is rebuilt for every test with the search dialogs created and error
 * reporting recorded, so errors() holds only the messages reported during the current test.
 */
#include "forms/search.h"
#include "host/core/errors.h"
#include "host/core/guard.h"
#include "host/core/sqlquery.h"
#include "host/core/transaction.h"
#include "tests/support/testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QToolButton>

using namespace zeran;
using zeran::test::LibraryFixture;
using zeran::test::LibraryOptions;
using zeran::test::ScriptedPrompter;

namespace {

// Demo products: 1001 DIANTEIRO BOVINO DESOSSA 10, 1002 PALETA BOVINA 8, 1003 ACÉM BOVINO 6,
// 3001 TRASEIRO BOVINO 60, 3003 DIANTEIRO BOVINO 50, 2001 CARNE SUÍNA INDUSTRIAL 20,
// 2002 LINGUIÇA TOSCANA 5.
const char* kProdutos = "SELECT sequencial_produto AS \"ROWID\", codigo_produto \"Código\", "
                        "descricao \"Descrição\", peso_bruto \"Peso\" FROM zeran_ven.produto";

// Reads one column of the grid's model as strings, top to bottom, so a test can compare codes in
// the order the grid currently shows them, sort included.
QStringList column(QTableView* grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, col).data().toString();
    return out;
}

// Takes the list by value and returns a sorted copy, for checks where only the set of rows matters
// and not their order.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

// Selects a combo item by its visible caption. If the caption is missing, QVERIFY2 fails the test
// with that caption and returns before setCurrentIndex, so a missing field is never silently
// replaced by the previous choice.
void choose(QComboBox* box, const QString& text)
{
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
}

} // namespace

// One fixture per test in t. Every dialog is reached through the globals F_PesquisaGlobal,
// F_PesquisaGlobal2, F_PesquisaGlobal5 and F_PesquisaGlobal5Report, which createSearchDialogs sets
// up.
class TestSearch : public QObject
{
    Q_OBJECT

    std::optional<LibraryFixture> t;
    ScriptedPrompter& prompts() { return t->prompts(); }
    // Messages the fixture has recorded since init. Tests compare this list with an empty one to
    // prove a search ran without reporting anything.
    const QStringList& errors() { return t->errors().messages(); }

    // Runs a word search in the open dialog as the operator would.
    static void search(TF_PesquisaGlobal5& d, const QString& columnName, const QString& op,
                       QRadioButton* mode, const QString& word)
    {
        // Sets the fields in the order the operator fills them: column by caption, operator by
        // item data (the text such as "Contendo" or "<="), case mode, word, and only then the
        // search button. An operator not found gives index -1 and so no operator.
        choose(d.ComboBox1, columnName);
        d.ComboBox2->setCurrentIndex(d.ComboBox2->findData(op));
        mode->setChecked(true);
        d.Word_Search->setText(word);
        d.B_Localiza->click();
    }

private slots:
    // recordErrors makes reported errors land in errors() instead of a message box. searchDialogs
    // creates the four global dialogs for this test.
    void init() { t.emplace(LibraryOptions{.searchDialogs = true, .recordErrors = true}); }
    void cleanup() { t.reset(); }

    // A second createSearchDialogs must leave the existing instances in place, so the pointer kept
    // from before must still equal the global afterwards.
    void createdAndReleasedInLoadOrder()
    {
        QCOMPARE(F_PesquisaGlobal->objectName(), QString("F_PesquisaGlobal"));
        for (PesquisaBase* d : std::initializer_list<PesquisaBase*>{
                 F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5, F_PesquisaGlobal5Report})
            QCOMPARE(d->windowTitle(), QString("Pesquisa "));
        TF_PesquisaGlobal5* kept = F_PesquisaGlobal5;
        createSearchDialogs(); // a second call keeps them
        QCOMPARE(F_PesquisaGlobal5, kept);

        // The destroyed handlers capture order and the flag by reference. This is sound because
        // releaseSearchDialogs destroys the dialogs before this function returns.
        QStringList order;
        bool referenceClearedFirst = true;
        for (QObject* d : std::initializer_list<QObject*>{
                 F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5, F_PesquisaGlobal5Report})
            connect(d, &QObject::destroyed, this, [&, name = d->objectName()] {
                order << name;
                // The globals must already be null when their dialog is destroyed, so code
                // reacting to the destruction cannot reach a dying dialog through them.
                if ((name == "F_PesquisaGlobal" && F_PesquisaGlobal) ||
                    (name == "F_PesquisaGlobal5" && F_PesquisaGlobal5))
                    referenceClearedFirst = false;
            });
        releaseSearchDialogs();
        QCOMPARE(order, QStringList({"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                                     "F_PesquisaGlobal5Report"}));
        QVERIFY(referenceClearedFirst);
        QVERIFY(!F_PesquisaGlobal && !F_PesquisaGlobal2 && !F_PesquisaGlobal5 &&
                !F_PesquisaGlobal5Report);
    }

    // Expected codes come from the demo list above. Example: "<=" 6 on Peso keeps weights 6 (1003)
    // and 5 (2002).
    void searchModes_data()
    {
        QTest::addColumn<QString>("columnName");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("codes");
        // The four descriptions holding the whole word BOVINO. PALETA BOVINA (1002) is excluded
        // because BOVINA is a different word.
        const QStringList bovino{"1001", "1003", "3001", "3003"};
        QTest::newRow("starts, upper") << "Descrição"
                                       << "Iniciado"
                                       << "upper"
                                       << "dianteiro" << QStringList{"1001", "3003"};
        // The spaces around " bovina " must not stop the match, so only PALETA BOVINA is found.
        QTest::newRow("ends, upper") << "Descrição"
                                     << "Finalizado"
                                     << "upper"
                                     << " bovina " << QStringList{"1002"};
        QTest::newRow("contains, upper") << "Descrição"
                                         << "Contendo"
                                         << "upper"
                                         << "bovino" << bovino;
        QTest::newRow("contains, lower") << "Descrição"
                                         << "Contendo"
                                         << "lower"
                                         << "BOVINO" << bovino;
        // Identical mode keeps the word's case. Lower-case "bovino" therefore finds none of the
        // upper-case descriptions, while "BOVINO" in the next row finds all four.
        QTest::newRow("identical misses") << "Descrição"
                                          << "Contendo"
                                          << "same"
                                          << "bovino" << QStringList{};
        QTest::newRow("identical hits") << "Descrição"
                                        << "Contendo"
                                        << "same"
                                        << "BOVINO" << bovino;
        QTest::newRow("accented word") << "Descrição"
                                       << "Contendo"
                                       << "upper"
                                       << "suína" << QStringList{"2001"};
        QTest::newRow("code starts") << "Código"
                                     << "Iniciado"
                                     << "upper"
                                     << "100" << QStringList{"1001", "1002", "1003"};
        // "Starts" on a numeric column compares the text of the number. So "5" matches both 5
        // (2002) and 50 (3003).
        QTest::newRow("number starts") << "Peso"
                                       << "Iniciado"
                                       << "upper"
                                       << "5" << QStringList{"2002", "3003"};
        QTest::newRow("number =") << "Peso"
                                  << "="
                                  << "upper"
                                  << "10" << QStringList{"1001"};
        QTest::newRow("number <") << "Peso"
                                  << "<"
                                  << "upper"
                                  << "6" << QStringList{"2002"};
        QTest::newRow("number <=") << "Peso"
                                   << "<="
                                   << "upper"
                                   << "6" << QStringList{"1003", "2002"};
        QTest::newRow("number >") << "Peso"
                                  << ">"
                                  << "same"
                                  << "20" << QStringList{"3001", "3003"};
        QTest::newRow("number >=") << "Peso"
                                   << ">="
                                   << "same"
                                   << "20" << QStringList{"2001", "3001", "3003"};
        // Every product except 1001, whose weight is 10.
        QTest::newRow("number <>")
            << "Peso"
            << "<>"
            << "same"
            << "10" << QStringList{"1002", "1003", "2001", "2002", "3001", "3003"};
        // "=" on text after upper-casing the word. "paleta bovina" becomes PALETA BOVINA and
        // matches exactly one row.
        QTest::newRow("text = with case") << "Descrição"
                                          << "="
                                          << "upper"
                                          << "paleta bovina" << QStringList{"1002"};
    }
    // Runs each row's search in a dialog that is answered Rejected. It proves that a single match
    // accepts the dialog on its own, and that several matches or none leave it waiting.
    void searchModes()
    {
        QFETCH(QString, columnName);
        QFETCH(QString, op);
        QFETCH(QString, mode);
        QFETCH(QString, word);
        QFETCH(QStringList, codes);
        QStringList found;
        bool chosen = false;
        prompts().answerDialog("F_PesquisaGlobal5", QDialog::Rejected, [&](QDialog& dialog) {
            auto& d = static_cast<TF_PesquisaGlobal5&>(dialog);
            search(d, columnName, op,
                   mode == "upper"   ? d.RadioMaiuscula
                   : mode == "lower" ? d.RadioMinuscula
                                     : d.RadioIdentico,
                   word);
            // Column 0 of kProdutos is the hidden ROWID, so the codes sit in column 1.
            found = column(d.DBGrid1, 1);
            chosen = d.result() == QDialog::Accepted;
        });
        QVariant result;
        F_PesquisaGlobal5->Open(kProdutos, 2, result);
        QCOMPARE(errors(), QStringList());
        QCOMPARE(sorted(found), codes);
        QCOMPARE(chosen, codes.size() == 1); // exactly one match chooses it at once
    }

    // ROWID is hidden in the grid and left out of the field list. That leaves three searchable
    // captions: Código, Descrição and Peso.
    void rowidIsHiddenAndNotSearchable()
    {
        prompts().answerDialog("F_PesquisaGlobal5", QDialog::Rejected, [](QDialog& dialog) {
            auto& d = static_cast<TF_PesquisaGlobal5&>(dialog);
            QVERIFY(d.DBGrid1->isColumnHidden(0));
            QCOMPARE(d.ComboBox1->count(), 3);
            QVERIFY(d.ComboBox1->findText("ROWID", Qt::MatchFixedString) < 0);
            QCOMPARE(d.ComboBox1->currentText(), QString("Descrição")); // default field 3 - ROWID
            QCOMPARE(d.ComboBox2->currentText(), QString("Contendo"));
            QCOMPARE(column(d.DBGrid1, 1).size(), 7);
        });
        QVariant result;
        // The cancelled dialog makes Open return false and leaves the result unset.
        QVERIFY(!F_PesquisaGlobal5->Open(kProdutos, 1, result, QString(), pgWordSearch, 3, 3));
        QVERIFY(result.isNull());
    }

    // The station's calling interface: its own bound values, captions, the result by name.
    void callingInterface()
    {
        // Named values are bound to the caller's placeholders. Here :grupo = 2 leaves rows 2001
        // and 2002.
        SearchRequest r;
        r.sql = "SELECT codigo_produto, descricao FROM zeran_ven.produto WHERE id_grupo = :grupo";
        r.values = {{"grupo", 2}};
        r.captions = {"Código", "Descrição"};
        // The result is picked by the column name in a different case from the statement's
        // lower-case descricao. Selecting row 1 then yields LINGUIÇA TOSCANA.
        r.resultField = "DESCRICAO";
        r.orderField = "codigo_produto";
        r.defaultField = 2;
        r.defaultOperator = 3;
        prompts().answerDialog("F_PesquisaGlobal5", QDialog::Accepted, [](QDialog& dialog) {
            auto& d = static_cast<TF_PesquisaGlobal5&>(dialog);
            QCOMPARE(column(d.DBGrid1, 0), QStringList({"2001", "2002"}));
            QCOMPARE(d.DBGrid1->model()->headerData(1, Qt::Horizontal).toString(),
                     QString("Descrição"));
            d.DBGrid1->setCurrentIndex(d.DBGrid1->model()->index(1, 0));
        });
        QCOMPARE(pesquisar(r).toString(), QString("LINGUIÇA TOSCANA"));

        prompts().answerDialog("F_PesquisaGlobal5", QDialog::Rejected);
        QVERIFY(pesquisar(r).isNull()); // cancel yields null

        r.sql = "SELECT codigo_produto FROM zeran_ven.produto_inexistente";
        QVERIFY_THROWS_EXCEPTION(DatabaseError, pesquisar(r)); // not shown: no prompt
    }

    // The first search finds four rows and keeps the dialog open. The second search, "traseiro" at
    // the start, finds only 3001 and accepts the dialog, and Open returns that code.
    void singleMatchAndRepeatedSearches()
    {
        QVariant result;
        prompts().answerDialog("F_PesquisaGlobal5", QDialog::Accepted, [](QDialog& dialog) {
            auto& d = static_cast<TF_PesquisaGlobal5&>(dialog);
            search(d, "Descrição", "Contendo", d.RadioMaiuscula, "bovino");
            // Emitting the header signal directly sorts the grid, first by description and then by
            // code. The later statement keeps the last choice, "Código".
            d.DBGrid1->horizontalHeader()->sectionClicked(2); // by description
            d.DBGrid1->horizontalHeader()->sectionClicked(1); // then by code
            QCOMPARE(column(d.DBGrid1, 1), QStringList({"1001", "1003", "3001", "3003"}));
            QCOMPARE(d.result(), int(QDialog::Rejected)); // several rows: still open
            search(d, "Descrição", "Iniciado", d.RadioMaiuscula, "traseiro");
            // After two searches the statement must hold exactly one WHERE, one ORDER BY and one
            // marker. A search that appended to the previous text instead of replacing it would
            // raise these counts.
            const QString sql = d.statement().text();
            QCOMPARE(sql.count("\nWHERE "), 1);
            QCOMPARE(sql.count("\nORDER BY "), 1);
            QCOMPARE(sql.count("/* Clausula WHERE */"), 1);
            QVERIFY(sql.contains("ORDER BY \"Código\""));
            QCOMPARE(d.result(), int(QDialog::Accepted));
        });
        QVERIFY(F_PesquisaGlobal5->Open(kProdutos, 2, result));
        QCOMPARE(result.toString(), QString("3001"));

        // The older dialog never chooses by itself.
        prompts().answerDialog("F_PesquisaGlobal2", QDialog::Rejected, [](QDialog& dialog) {
            // The older dialog keeps ROWID visible and stays open even with one row, so its result
            // is still Rejected.
            auto& d = static_cast<TF_PesquisaGlobal2&>(dialog);
            QCOMPARE(d.ComboBox2->itemData(0).toString(), QString("Contendo"));
            QCOMPARE(d.B_Localiza->text(), QString("&Pesquisar"));
            QVERIFY(!d.DBGrid1->isColumnHidden(0));
            search(d, "Descrição", "Iniciado", d.RadioMaiuscula, "traseiro");
            QCOMPARE(d.DBGrid1->model()->rowCount(), 1);
            QCOMPARE(d.result(), int(QDialog::Rejected));
        });
        F_PesquisaGlobal2->Open(kProdutos, 2, result);
    }

    // Each word must match as plain text. Only the inserted row's description contains the first
    // three words, and words shaped like SQL fragments match nothing.
    void wordIsFoundLiterally_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("rows");
        QTest::newRow("apostrophe") << "D'ANCA" << 1;
        QTest::newRow("double quote") << "\"ESPECIAL\"" << 1;
        QTest::newRow("backslash") << "A\\B" << 1;
        QTest::newRow("statement") << "'; DROP TABLE zeran_ven.produto; --" << 0;
        QTest::newRow("always true") << "' OR '1'='1" << 0;
        QTest::newRow("identifier break") << "\") AS x; SELECT 1 --" << 0;
    }
    void wordIsFoundLiterally()
    {
        QFETCH(QString, word);
        QFETCH(int, rows);
        // Adds an eighth product whose description holds an apostrophe (doubled inside the SQL
        // literal), double quotes and a backslash.
        Query::execDirect(t->db(),
                          "INSERT INTO zeran_ven.produto (sequencial_produto, codigo_produto, "
                          "descricao) VALUES (8, '9008', 'CORTE D''ANCA \"ESPECIAL\" A\\B')");
        int found = -1;
        bool chosen = false;
        QString sql;
        prompts().answerDialog("F_PesquisaGlobal5", QDialog::Rejected, [&](QDialog& dialog) {
            auto& d = static_cast<TF_PesquisaGlobal5&>(dialog);
            search(d, "Descrição", "Contendo", d.RadioIdentico, word);
            found = d.DBGrid1->model()->rowCount();
            chosen = d.result() == QDialog::Accepted;
            sql = d.statement().text();
        });
        QVariant result;
        F_PesquisaGlobal5->Open(kProdutos, 2, result);
        QCOMPARE(errors(), QStringList());
        QCOMPARE(found, rows);
        QCOMPARE(chosen, rows == 1);
        QVERIFY(!sql.contains(word)); // bound, never part of the text
        // Seven demo products plus the inserted one. Any other count means a word changed the
        // table.
        QCOMPARE(Query(t->db(), "SELECT count(*) FROM zeran_ven.produto").scalar().toInt(), 8);
    }

    // A column whose name holds a double quote stays one identifier.
    void quotedColumnName()
    {
        // The column alias is written with doubled quotes in SQL and appears in the field list as
        // Nome "curto". Searching it must not break the statement. One PALETA row matches and
        // result field 1 returns its code, 1002.
        prompts().answerDialog("F_PesquisaGlobal5", QDialog::Accepted, [](QDialog& dialog) {
            auto& d = static_cast<TF_PesquisaGlobal5&>(dialog);
            search(d, "Nome \"curto\"", "Iniciado", d.RadioMaiuscula, "paleta");
            d.DBGrid1->horizontalHeader()->sectionClicked(1);
        });
        QVariant result;
        F_PesquisaGlobal5->Open("SELECT codigo_produto, descricao AS \"Nome \"\"curto\"\"\" "
                                "FROM zeran_ven.produto",
                                1, result);
        QCOMPARE(errors(), QStringList());
        QCOMPARE(result.toString(), QString("1002"));
    }

    // A word the column's type cannot read fails like any statement, is reported, and leaves a
    // caller's open transaction usable.
    void failedSearchKeepsTheCallersTransaction()
    {
        // Opens the caller's transaction and writes a row in it before the search. The failed
        // search must leave that row visible and the transaction still usable.
        QSqlDatabase db = t->db();
        QVERIFY(db.transaction());
        Query::execDirect(db,
                          "INSERT INTO zeran_pcp.motivo_segunda_via VALUES (77, 'DO CHAMADOR')");
        prompts().answerDialog("F_PesquisaGlobal5", QDialog::Rejected, [](QDialog& dialog) {
            auto& d = static_cast<TF_PesquisaGlobal5&>(dialog);
            // "dez" cannot be read as a number, so the statement fails. The grid keeps the seven
            // rows it listed before, and one error mentioning numeric is recorded.
            search(d, "Peso", "=", d.RadioIdentico, "dez");
            QCOMPARE(d.DBGrid1->model()->rowCount(), 7); // the list as before
        });
        QVariant result;
        F_PesquisaGlobal5->Open(kProdutos, 2, result);
        QCOMPARE(errors().size(), 1);
        QVERIFY2(errors()[0].contains("numeric"), qPrintable(errors()[0]));
        QVERIFY(inTransaction(db));
        QVERIFY(!transactionAborted(db));
        QCOMPARE(Query(db, "SELECT count(*) FROM zeran_pcp.motivo_segunda_via WHERE "
                           "id_motivo_segunda_via = 77")
                     .scalar()
                     .toInt(),
                 1);
        // Rolls back so the inserted row never outlives this test.
        QVERIFY(db.rollback());
    }

    void keys()
    {
        // Clears any word left in the shared dialog, so the check that the search button starts
        // disabled begins from an empty field.
        F_PesquisaGlobal5->Word_Search->clear();
        prompts().answerDialog("F_PesquisaGlobal5", QDialog::Accepted, [](QDialog& dialog) {
            auto& d = static_cast<TF_PesquisaGlobal5&>(dialog);
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            QCOMPARE(QApplication::focusWidget(), d.Word_Search);
            QVERIFY(!d.B_Localiza->isEnabled()); // nothing typed yet
            QTest::keyClicks(d.Word_Search, "bovino");
            QVERIFY(d.B_Localiza->isEnabled());
            // F3 runs the search but leaves focus in the word field. Return in the next step
            // searches and then moves focus to the grid.
            QTest::keyClick(d.Word_Search, Qt::Key_F3);
            QCOMPARE(d.DBGrid1->model()->rowCount(), 4);
            QCOMPARE(QApplication::focusWidget(), d.Word_Search); // F3 only searches
            d.Word_Search->setText("dianteiro");
            QTest::keyClick(d.Word_Search, Qt::Key_Return); // search, then the grid
            QCOMPARE(d.DBGrid1->model()->rowCount(), 2);
            QCOMPARE(QApplication::focusWidget(), d.DBGrid1);
            QVERIFY(d.isVisible());
            // With the order field "Código", "dianteiro" lists 1001 then 3003. Down moves to the
            // second row and Return chooses it, so the result is 3003.
            QTest::keyClick(d.DBGrid1, Qt::Key_Down);
            QTest::keyClick(d.DBGrid1, Qt::Key_Return); // Enter chooses
            QVERIFY(!d.isVisible());
            QCOMPARE(d.result(), int(QDialog::Accepted));
        });
        QVariant result;
        QVERIFY(F_PesquisaGlobal5->Open(kProdutos, 2, result, "Código", pgWordSearch, 3, 3));
        QCOMPARE(result.toString(), QString("3003"));

        // The pgSingle style hides the search panel and starts in the grid, where Escape rejects
        // the dialog.
        prompts().answerDialog("F_PesquisaGlobal5", QDialog::Rejected, [](QDialog& dialog) {
            auto& d = static_cast<TF_PesquisaGlobal5&>(dialog);
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            QVERIFY(d.Panel1->isHidden()); // single style: the list only
            QCOMPARE(QApplication::focusWidget(), d.DBGrid1);
            QTest::keyClick(d.DBGrid1, Qt::Key_Escape);
            QVERIFY(!d.isVisible());
            QCOMPARE(d.result(), int(QDialog::Rejected));
        });
        QVERIFY(!F_PesquisaGlobal5->Open(kProdutos, 2, result, QString(), pgSingle));

        prompts().answerDialog("F_PesquisaGlobal5", QDialog::Accepted, [](QDialog& dialog) {
            auto& d = static_cast<TF_PesquisaGlobal5&>(dialog);
            // Sorted by code, the third row is 1003. A double click on it accepts the dialog and
            // returns that code.
            const QModelIndex third = d.DBGrid1->model()->index(2, 1);
            d.DBGrid1->setCurrentIndex(third);
            emit d.DBGrid1->doubleClicked(third);
            QCOMPARE(d.result(), int(QDialog::Accepted));
        });
        QVERIFY(F_PesquisaGlobal5->Open(kProdutos, 2, result, "Código", pgSingle));
        QCOMPARE(result.toString(), QString("1003"));
    }

    void reportMarksAndSituation()
    {
        // SEL supplies the checkbox column, and ATIVO is 'S' only for group 1, which drives the
        // situation filters.
        TParametrosPesquisa p;
        p.Sql = "SELECT 0 AS \"SEL\", codigo_produto AS \"Código\", descricao AS \"Descrição\", "
                "CASE WHEN id_grupo = 1 THEN 'S' ELSE 'N' END AS \"ATIVO\" "
                "FROM zeran_ven.produto ORDER BY codigo_produto";
        p.ResultField = 2;
        p.utilizaMultiplasSelecao = true;
        prompts().answerDialog("F_PesquisaGlobal5Report", QDialog::Accepted, [](QDialog& dialog) {
            auto& d = static_cast<TF_PesquisaGlobal5Report&>(dialog);
            auto marked = [&d] {
                QStringList out;
                for (int r = 0; r < d.visibleRowCount(); ++r)
                    if (d.isMarked(r))
                        out << d.DBGrid1->model()->index(r, 1).data().toString();
                return out;
            };
            QCOMPARE(d.visibleRowCount(), 7);
            QCOMPARE(marked(), QStringList());
            QVERIFY(d.DBGrid1->model()->index(0, 0).flags() & Qt::ItemIsUserCheckable);
            d.B_MarcarTodos->click();
            QCOMPARE(marked().size(), 7);
            d.B_DesmarcarTodos->click();
            QCOMPARE(marked(), QStringList());
            // Marking rows 0 and 2 (1001 and 1003) and then inverting leaves the other five
            // marked.
            d.setMarked(0, true);
            d.setMarked(2, true);
            d.B_InverterSelecao->click();
            QCOMPARE(marked(), QStringList({"1002", "2001", "2002", "3001", "3003"}));

            // Hiding inactive rows leaves the five group-1 cuts. Of the marked rows only 1002,
            // 3001 and 3003 are still visible, and Open returns exactly these.
            d.cbInativo->click(); // actives only: the five cuts of group 1
            QCOMPARE(d.visibleRowCount(), 5);
            QCOMPARE(marked(), QStringList({"1002", "3001", "3003"}));
            d.cbAtivo->click(); // both off is refused
            QVERIFY(d.cbAtivo->isChecked());
            QCOMPARE(d.visibleRowCount(), 5);
        });
        // Answers the message shown when the second situation box is unchecked. It is registered
        // before Open so that it is ready when the refusal happens inside the dialog.
        prompts().answer("Informe uma das situações", QMessageBox::Ok);
        QCOMPARE(F_PesquisaGlobal5Report->Open(p), QStringList({"1002", "3001", "3003"}));

        // Without multi-select: the chosen row.
        p.utilizaMultiplasSelecao = false;
        // Without multi-select the marking buttons are hidden, and the current row alone (row 1,
        // code 1002) is returned.
        prompts().answerDialog("F_PesquisaGlobal5Report", QDialog::Accepted, [](QDialog& dialog) {
            auto& d = static_cast<TF_PesquisaGlobal5Report&>(dialog);
            QVERIFY(d.B_MarcarTodos->isHidden());
            d.DBGrid1->setCurrentIndex(d.DBGrid1->model()->index(1, 1));
        });
        QCOMPARE(F_PesquisaGlobal5Report->Open(p), QStringList({"1002"}));
    }

    void wordSearchParameterDialog()
    {
        // The caller's own statement holds the :WordSearch placeholder, and each search rebinds
        // it. An empty word lists all seven rows.
        F_PesquisaGlobal->prepare("SELECT codigo_produto, descricao FROM zeran_ven.produto "
                                  "WHERE descricao LIKE :WordSearch ORDER BY codigo_produto");
        F_PesquisaGlobal->ResultField = 1;
        prompts().answerDialog("F_PesquisaGlobal", QDialog::Accepted, [](QDialog& dialog) {
            auto& d = static_cast<TF_PesquisaGlobal&>(dialog);
            QCOMPARE(d.DBGrid1->model()->rowCount(), 7); // the empty word lists all
            d.Word_Search->setText(" bovino ");
            d.B_Localiza->click();
            QCOMPARE(column(d.DBGrid1, 0), QStringList({"1001", "1003", "3001", "3003"}));
            // The radio buttons switch between contains, starts and ends. With each mode the
            // matching word leaves a single row: 1002 for "paleta" and 2002 for "toscana".
            d.RadioIniciado->setChecked(true);
            d.Word_Search->setText("paleta");
            d.B_Localiza->click();
            QCOMPARE(column(d.DBGrid1, 0), QStringList({"1002"}));
            d.RadioFinalizado->setChecked(true);
            d.Word_Search->setText("toscana");
            d.B_Localiza->click();
            QCOMPARE(column(d.DBGrid1, 0), QStringList({"2002"}));
        });
        QVariant result;
        QVERIFY(F_PesquisaGlobal->Open(result));
        QCOMPARE(result.toString(), QString("2002"));
        // Results holds every column of the chosen row in order, while result holds only column
        // ResultField.
        QCOMPARE(F_PesquisaGlobal->Results,
                 QVariantList({QString("2002"), QString("LINGUIÇA TOSCANA")}));
    }

    // Saves an image of the dialog after a four-row search. The Open result is not checked.
    void screenshot()
    {
        prompts().answerDialog("F_PesquisaGlobal5", QDialog::Rejected, [&](QDialog& dialog) {
            auto& d = static_cast<TF_PesquisaGlobal5&>(dialog);
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            search(d, "Descrição", "Contendo", d.RadioMaiuscula, "bovino");
            QVERIFY(zeran::test::screenshot(d, "search"));
        });
        QVariant result;
        F_PesquisaGlobal5->Open(kProdutos, 2, result, QString(), pgWordSearch, 3, 3);
    }
};

ZERAN_TEST_MAIN(TestSearch)
#include "tst_search.moc"
