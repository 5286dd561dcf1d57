/*
 * Tests the form templates: how keys reach a form's handler, Enter and Escape navigation, tool
 * button focus, the filter dialog, rewriting ORDER BY on title clicks, guarding report buttons
 * against re-entry, spreadsheet and PDF export, and enabling or disabling a panel's controls.
 * Sample builds a window on any template base, and sampleModel supplies typed rows for the export
 * checks. Each test gets a fresh fixture without a database, and its scripted prompter answers the
 * messages the forms raise. Exported files are written to a temporary directory kept for the whole
 * run and inspected with external tools (unzip, pdfinfo, pdftotext).
 */
#include "forms/habilitacontroles.h"
#include "forms/report.h"
#include "forms/templates.h"
#include "host/core/errors.h"
#include "tests/support/testsupport.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zeran;
using zeran::test::LibraryFixture;
using zeran::test::LibraryOptions;
using zeran::test::ScriptedPrompter;

namespace {

// Returns only the program's standard output, decoded as UTF-8, after waiting up to 30 seconds; a
// program that is missing or still running yields whatever was read, often empty, so the caller's
// contains checks fail rather than hang.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A simple window: two edits, a memo and a grid.
template <typename Base> struct Sample : Base
{
    // The widgets are laid out in the base's client area, so they sit below whatever the template
    // draws around it; the 2×3 model gives the grid test a row whose columns 0 to 2 it can wrap
    // through.
    Sample()
    {
        auto* layout = new QVBoxLayout(this->clientArea());
        for (QWidget* w :
             {static_cast<QWidget*>(e1 = new QLineEdit), static_cast<QWidget*>(e2 = new QLineEdit),
              static_cast<QWidget*>(memo = new QPlainTextEdit),
              static_cast<QWidget*>(grid = new QTableView)})
            layout->addWidget(w);
        model.setRowCount(2);
        model.setColumnCount(3);
        grid->setModel(&model);
    }
    QLineEdit* e1;
    QLineEdit* e2;
    QPlainTextEdit* memo;
    QTableView* grid;
    QStandardItemModel model;
};

// Each row r shifts every value by r, e.g. row 1 holds 13.5, 4, 9000000001, the base day plus one
// and "Acém 1 …"; the id exceeds the 32-bit range on purpose, and the parent owns the model.
QStandardItemModel* sampleModel(QObject* parent, int rows)
{
    auto* m = new QStandardItemModel(rows, 5, parent);
    m->setHorizontalHeaderLabels({"Peso", "Caixas", "Id", "Data", "Produto"});
    for (int r = 0; r < rows; ++r) {
        m->setData(m->index(r, 0), 12.5 + r);
        m->setData(m->index(r, 1), 3 + r);
        m->setData(m->index(r, 2), qlonglong(9000000000LL + r));
        m->setData(m->index(r, 3), QDate(2026, 12, 15).addDays(r));
        m->setData(m->index(r, 4), QStringLiteral("Acém %1 com uma descrição longa o bastante "
                                                  "para ocupar mais de uma linha no relatório")
                                       .arg(r));
    }
    return m;
}

struct FocusOutSpy : QObject
{
    bool* flag;
    explicit FocusOutSpy(bool* f)
        : flag(f)
    {}
    // Returns false so the focus-out still reaches the watched widget; the spy only records that
    // it happened.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut)
            *flag = true;
        return false;
    }
};

// A form whose key handler counts what it is given and consumes nothing, as a station's command
// keys that a control then ignores.
struct CountingForm : Sample<TF_Single_Form5>
{
    QList<int> keys;
    // Only F1 to F12 are recorded, and returning false leaves the key unconsumed, so any second
    // delivery of the same press while it propagates would show up as a duplicate in keys.
    bool FormKeyPress(QKeyEvent* event) override
    {
        if (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F12)
            keys << event->key();
        return false;
    }
};

} // namespace

// The optional fixture is rebuilt by init for every test, while dir lives as long as the test
// object, so file paths may repeat between tests.
class TestTemplates : public QObject
{
    Q_OBJECT

    std::optional<LibraryFixture> fixture;
    ScriptedPrompter& prompts() { return fixture->prompts(); }
    QTemporaryDir dir;

private slots:
    // A database is not needed here; every form under test works on models or strings.
    void init() { fixture.emplace(LibraryOptions{.database = false}); }
    void cleanup() { fixture.reset(); }

    void eachKeyReachesTheFormOnce()
    {
        CountingForm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The edit ignores F5, which then travels up through its parents to the window.
        w.e1->setFocus();
        QTest::keyClick(w.e1, Qt::Key_F5);
        QCOMPARE(w.keys, QList<int>{Qt::Key_F5});
        // A second press of the same key is a new command.
        QTest::keyClick(w.e1, Qt::Key_F5);
        QCOMPARE(w.keys, QList<int>({Qt::Key_F5, Qt::Key_F5}));
        // With nothing focused the window itself is the first to get the key.
        w.e1->clearFocus();
        QTest::keyClick(&w, Qt::Key_F1);
        QCOMPARE(w.keys, QList<int>({Qt::Key_F5, Qt::Key_F5, Qt::Key_F1}));
        // A key delivered to the grid, whose parents include the window's client area.
        w.grid->setFocus();
        QTest::keyClick(w.grid, Qt::Key_F2);
        // Exactly four entries means F2 arrived once, although the grid and the client area both
        // lie on its way to the window.
        QCOMPARE(w.keys.size(), 4);
    }

    // Enter acts as Tab in edits, the memo keeps Return as text, and in the grid Enter steps to
    // the next column; from column 2 of a 3-column model it returns to column 0 of the same row.
    void enterMovesOnEscCloses()
    {
        Sample<TF_Single_Form5> w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.e1->setFocus();
        QTest::keyClick(w.e1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w.e2);

        w.memo->setFocus();
        QTest::keyClick(w.memo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w.memo); // the memo keeps its line break
        QCOMPARE(w.memo->toPlainText(), QStringLiteral("\n"));

        w.grid->setFocus();
        w.grid->setCurrentIndex(w.model.index(1, 1));
        QTest::keyClick(w.grid, Qt::Key_Enter);
        QCOMPARE(w.grid->currentIndex(), w.model.index(1, 2));
        QTest::keyClick(w.grid, Qt::Key_Enter);
        QCOMPARE(w.grid->currentIndex(), w.model.index(1, 0)); // wraps within the row

        QTest::keyClick(w.e1, Qt::Key_Escape);
        // Escape pressed in any control closes the window.
        QVERIFY(!w.isVisible());
    }

    void toolButtonsNeverTakeTheFocus()
    {
        // Tool buttons with no focus policy leave the keyboard focus on the edit the operator was
        // typing in; the chart button starts hidden.
        TF_Consult_Form5 w;
        for (QToolButton* b : {w.B_Sair, w.B_Localiza, w.b_detalhe, w.b_imprime})
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        QVERIFY(w.b_grafico->isHidden());
        QCOMPARE(w.B_Sair->toolTip(), QStringLiteral("Fechar a janela"));
    }

    // Since B_Localiza never takes focus, the FocusOut seen by the spy shows that the form itself
    // moves focus away, so the edit's exit handling runs before the search.
    void localizarFinishesThePendingEdit()
    {
        Sample<TF_Consult_Form5> w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.e1->setFocus();
        bool exited = false;
        FocusOutSpy spy(&exited);
        w.e1->installEventFilter(&spy);
        QTest::mouseClick(w.B_Localiza, Qt::LeftButton);
        QVERIFY(exited);
    }

    // The filter dialog follows the same key rules as the forms: Return moves on, Escape rejects
    // and hides it, and SpeedButton2 accepts once it is shown again.
    void filterDialogKeys()
    {
        struct Filter : TFilter5
        {
            Filter()
            {
                auto* l = new QVBoxLayout(clientArea());
                l->addWidget(a = new QLineEdit);
                l->addWidget(b = new QLineEdit);
            }
            QLineEdit* a;
            QLineEdit* b;
        } f;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.a->setFocus();
        QTest::keyClick(f.a, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.b);
        QTest::keyClick(f.b, Qt::Key_Escape);
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QVERIFY(!f.isVisible());
        f.show();
        QTest::mouseClick(f.SpeedButton2, Qt::LeftButton);
        QCOMPARE(f.result(), int(QDialog::Accepted));
    }

    // The two markers are looked for only after the first line; when they are absent both are
    // appended, and an existing ORDER BY after them is replaced, not added to.
    void titleClicksReplaceTheOrder_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first click") << "select *\nfrom t"
                                     << "select *\nfrom t\n/* Clausula WHERE */\n"
                                        "/* Clausula ORDER BY */\nORDER BY \"peso\"";
        QTest::newRow("second click replaces")
            << "select *\nfrom t\n/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY \"data\""
            << "select *\nfrom t\n/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY \"peso\"";
        QTest::newRow("marker on the first line does not count")
            << "/* Clausula ORDER BY */ select 1"
            << "/* Clausula ORDER BY */ select 1\n/* Clausula WHERE */\n"
               "/* Clausula ORDER BY */\nORDER BY \"peso\"";
    }
    void titleClicksReplaceTheOrder()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        // Sorting twice must still leave one ORDER BY, and a quote inside a column name is
        // doubled, so a"b becomes "a""b".
        QCOMPARE(CliqueTituloSql(sql, "peso"), expected);
        const QString twice = CliqueTituloSql(CliqueTituloSql(sql, "x"), "peso");
        QCOMPARE(twice.count("ORDER BY \""), 1);
        QCOMPARE(CliqueTituloSql("select 1", "a\"b").section('\n', -1),
                 QStringLiteral("ORDER BY \"a\"\"b\""));
    }

    // The reopen callback runs under a wait cursor, and sql is assigned the sorted text only after
    // the callback returns, so a throw leaves the statement unchanged while the cursor is still
    // restored.
    void titleClickReopensUnderTheWaitCursor()
    {
        TF_Consult_Form5 w;
        QString sql = "select peso from x";
        Qt::CursorShape during = Qt::ArrowCursor;
        w.CliqueTitulo(sql, "peso", [&](const QString& sorted) {
            during = QApplication::overrideCursor()->shape();
            QVERIFY(sorted.endsWith("ORDER BY \"peso\""));
        });
        QCOMPARE(during, Qt::WaitCursor);
        QVERIFY(sql.endsWith("ORDER BY \"peso\""));
        QVERIFY(!QApplication::overrideCursor());
        // A reopen that fails leaves the statement and the cursor as they were.
        const QString before = sql;
        QVERIFY_THROWS_EXCEPTION(
            Error, w.CliqueTitulo(sql, "caixas", [](const QString&) { throw Error("falhou"); }));
        QCOMPARE(sql, before);
        QVERIFY(!QApplication::overrideCursor());
    }

    // Clicks made while EventoImprimeFilho runs are ignored because BotaoClicado is set, hence
    // runs stays 1.
    void secondReportClickDoesNothing()
    {
        TF_Print_Form5 w;
        int runs = 0;
        w.EventoImprimeFilho = [&] {
            ++runs;
            w.B_Imprime->click(); // while the report is being produced
            w.B_Visualiza->click();
        };
        w.B_Imprime->click();
        QCOMPARE(runs, 1);
        QVERIFY(!w.BotaoClicado);
        // A failing report is shown to the operator as a message and logged as an unhandled
        // warning, and it must not leave the guard set, or every later click would be ignored.
        w.EventoImprimeFilho = [&] { throw Error("falhou"); };
        prompts().answer("falhou", QMessageBox::Ok);
        QTest::ignoreMessage(QtWarningMsg, "unhandled: falhou");
        w.B_Imprime->click();
        QVERIFY(!w.BotaoClicado); // cleared also when the report failed
    }

    // Answering No to the completion message avoids opening the file; the checks read the raw
    // sheet XML to prove that numbers, the 64-bit id and the date are written as typed cells, not
    // text.
    void spreadsheetCellsAreTyped()
    {
        TF_Print_Form5 w;
        QStandardItemModel* model = sampleModel(&w, 2);
        const QString path = dir.filePath("r.xlsx");
        prompts().answer("Exportação concluída!", QMessageBox::No);
        w.exportar_excel2(*model, path);
        QVERIFY(QFile::exists(path));
        const QString workbook = run("unzip", {"-p", path, "xl/workbook.xml"});
        QVERIFY2(workbook.contains("name=\"Relatório\""), qPrintable(workbook));
        const QString sheet = run("unzip", {"-p", path, "xl/worksheets/sheet1.xml"});
        const QString strings = run("unzip", {"-p", path, "xl/sharedStrings.xml"});
        // Row 2: A2 number, B2 number, C2 the 64-bit id as a number, D2 a date serial with a
        // date format, E2 text.
        QVERIFY2(sheet.contains("<c r=\"A2\"><v>12.5</v></c>"), qPrintable(sheet));
        QVERIFY(sheet.contains("<c r=\"B2\"><v>3</v></c>"));
        QVERIFY(sheet.contains("<c r=\"C2\"><v>9000000000</v></c>"));
        QVERIFY(
            QRegularExpression("<c r=\"D2\" s=\"\\d+\"><v>46371</v></c>").match(sheet).hasMatch());
        QVERIFY(QRegularExpression("<c r=\"E2\" t=\"s\">").match(sheet).hasMatch());
        QVERIFY(strings.contains("Acém 0"));
        QVERIFY(strings.contains("<t>Peso</t>"));
    }

    // An unwritable path must end in the error message only; nothing is thrown to the test.
    void spreadsheetFailureMessage()
    {
        TF_Print_Form5 w;
        QStandardItemModel* model = sampleModel(&w, 1);
        prompts().answer("Erro ao Gerar Arquivo!", QMessageBox::Ok);
        w.exportar_excel2(*model, "/nonexistent-folder/r.xlsx");
    }

    // With 120 rows the report spans several pages; each column gives its caption and the model
    // column it reads, matching sampleModel's headers, and sumColumns {0} totals Peso.
    void pdfExportAsksBeforeOverwriting()
    {
        TF_Print_Form5 w;
        QStandardItemModel* model = sampleModel(&w, 120);
        BandReport report;
        report.title = "Relatório de teste";
        report.headerFields = {{"Empresa:", "FRIGORÍFICO"},
                               {"Período:", "15/12/2026 a 15/12/2026"}};
        report.columns = {{"Produto", 4, 90, Qt::AlignLeft, true},
                          {"Peso", 0, 30, Qt::AlignRight, false},
                          {"Data", 3, 30, Qt::AlignLeft, false}};
        report.model = model;
        report.sumColumns = {0};
        report.footerCaption = "Produção";
        const QString path = dir.filePath("r.pdf");
        QFile existing(path);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("old");
        existing.close();
        int pages = 0;
        auto render = [&](QPagedPaintDevice& d) { pages = report.render(d); };

        // Declining leaves the old 3-byte file untouched, which the size check proves.
        prompts().answer("Deseja sobrescrever", QMessageBox::No);
        w.exportar_pdf(render, path);
        QCOMPARE(QFileInfo(path).size(), 3);

        prompts()
            .answer("Deseja sobrescrever", QMessageBox::Yes)
            .answer("Relatório exportado com sucesso", QMessageBox::Ok);
        w.exportar_pdf(render, path);
        // pages comes from render, so the page count that pdfinfo reports and the last footer's
        // "Pag.:" are checked against what the report itself counted.
        QVERIFY(pages > 1);
        const QString info = run("pdfinfo", {path});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1").arg(pages))),
                 qPrintable(info));
        const QString text = run("pdftotext", {"-layout", path, "-"});
        QVERIFY(text.contains("Relatório de teste"));
        QVERIFY(text.contains("Emissão:"));
        QVERIFY(text.contains(QStringLiteral("Pag.: %1").arg(pages)));
        // Total counts the rows, and the weight sum is 120 rows averaging 72, giving 8,640.000 in
        // the report's number format.
        QVERIFY(text.contains("Total: 120"));
        // 12.5 + 13.5 + … + 131.5 = 120 × 72
        QVERIFY2(text.contains("8,640.000"), qPrintable(text.right(400)));
    }

    // Disabling makes edits read-only but leaves them enabled, disables group boxes, check boxes,
    // buttons and date edits, and does not touch labels; enabling restores all of them, including
    // the edit inside the group box.
    void habilitaControles()
    {
        QWidget panel;
        auto* edit = new QLineEdit(&panel);
        auto* box = new QGroupBox(&panel);
        auto* inner = new QLineEdit(box);
        auto* check = new QCheckBox(box);
        auto* button = new QPushButton(&panel);
        auto* date = new QDateEdit(&panel);
        auto* label = new QLabel(&panel);
        HabilitaControles(&panel, false);
        QVERIFY(edit->isReadOnly() && edit->isEnabled());
        QVERIFY(inner->isReadOnly());
        QVERIFY(!box->isEnabled() && !check->isEnabled() && !button->isEnabled());
        QVERIFY(!date->isEnabled());
        QVERIFY(label->isEnabled());
        HabilitaControles(&panel, true);
        QVERIFY(!edit->isReadOnly() && !inner->isReadOnly());
        QVERIFY(box->isEnabled() && check->isEnabled() && button->isEnabled() && date->isEnabled());
    }
};

// The moc include is required because TestTemplates declares Q_OBJECT inside this source file.
ZERAN_TEST_MAIN(TestTemplates)
#include "tst_templates.moc"
