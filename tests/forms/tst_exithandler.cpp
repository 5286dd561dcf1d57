// The exit handler: which focus moves run it and which do not, a handler that sends the focus
// back, a handler that fails, a window destroyed with the focus inside. No database.

#include "forms/exithandler.h"
#include "forms/templates.h"
#include "host/core/dialogs.h"
#include "host/core/errors.h"
#include "tests/support/testsupport.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

using namespace zeran;
using zeran::test::LibraryFixture;
using zeran::test::LibraryOptions;
using zeran::test::ScriptedPrompter;

namespace {

// Three edits with exit handlers that count and then run what the test sets, and a tool button.
struct Janela : TF_Single_Form5
{
    Janela()
    {
        auto* layout = new QVBoxLayout(clientArea());
        for (QLineEdit** e : {&Edit3, &Edit4, &Edit5}) {
            *e = new QLineEdit;
            layout->addWidget(*e);
        }
        Edit3->setObjectName("Edit3");
        Edit4->setObjectName("Edit4");
        Edit5->setObjectName("Edit5");
        new ExitHandler(Edit3, [this] {
            ++saidas3;
            if (aoSair3)
                aoSair3();
        });
        new ExitHandler(Edit4, [this] { ++saidas4; });
        Botao = addToolButton("Botao", Glyph::Search);
        connect(Botao, &QToolButton::clicked, this, [this] { ++cliques; });
    }

    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QToolButton* Botao = nullptr;
    std::function<void()> aoSair3;
    int saidas3 = 0;
    int saidas4 = 0;
    int cliques = 0;
};

// A real message box through the seam: a window that takes the focus from the one below.
void mensagemReal(QWidget* parent, const QString& texto)
{
    QMessageBox box(QMessageBox::Warning, "Atenção", texto, QMessageBox::Ok, parent);
    box.setObjectName("mensagem");
    execDialog(box, texto);
    // A window manager gives the activation back to the window below when a dialog closes; the
    // offscreen platform leaves no window active.
    parent->activateWindow();
    QVERIFY(QTest::qWaitFor([parent] { return QApplication::activeWindow() == parent; }));
}

} // namespace

class TestExitHandler : public QObject
{
    Q_OBJECT

    std::optional<LibraryFixture> fixture;
    std::optional<Janela> w;
    ScriptedPrompter& prompts() { return fixture->prompts(); }

private slots:
    void init()
    {
        fixture.emplace(LibraryOptions{.recordErrors = true, .database = false});
        w.emplace();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(&*w));
        w->Edit3->setFocus();
        QCOMPARE(QApplication::focusWidget(), w->Edit3);
    }
    void cleanup()
    {
        w.reset();
        fixture.reset();
    }

    void firesOnceWhenTheFocusMovesInTheWindow_data()
    {
        QTest::addColumn<QString>("como");
        QTest::addColumn<QString>("destino"); // "" for no control
        QTest::newRow("Tab") << "tab"
                             << "Edit4";
        QTest::newRow("Shift+Tab") << "backtab"
                                   << "Edit5";
        QTest::newRow("Enter as Tab") << "enter"
                                      << "Edit4";
        QTest::newRow("click on an edit") << "click"
                                          << "Edit5";
        QTest::newRow("focus set by code") << "code"
                                           << "Edit5";
        QTest::newRow("focus taken off by code") << "clear"
                                                 << "";
    }
    void firesOnceWhenTheFocusMovesInTheWindow()
    {
        QFETCH(QString, como);
        QFETCH(QString, destino);
        if (como == "tab")
            QTest::keyClick(w->Edit3, Qt::Key_Tab);
        else if (como == "backtab")
            QTest::keyClick(w->Edit3, Qt::Key_Backtab, Qt::ShiftModifier);
        else if (como == "enter")
            QTest::keyClick(w->Edit3, Qt::Key_Return);
        else if (como == "click")
            QTest::mouseClick(w->Edit5, Qt::LeftButton);
        else if (como == "code")
            w->Edit5->setFocus();
        else
            w->takeFocusOff();
        QCOMPARE(w->saidas3, 1);
        QCOMPARE(w->saidas4, 0);
        const QWidget* foco = QApplication::focusWidget();
        QCOMPARE(foco ? foco->objectName() : QString(), destino);
    }

    // Tool buttons take no focus: the edit's exit waits for the focus to really leave.
    void toolButtonClickDoesNotFire()
    {
        QTest::mouseClick(w->Botao, Qt::LeftButton);
        QCOMPARE(w->cliques, 1);
        QCOMPARE(w->saidas3, 0);
        QCOMPARE(QApplication::focusWidget(), w->Edit3);
    }

    // The message the handler opens takes the focus from the control it had reached and gives it
    // back: neither control runs an exit for that, and the move itself ran Edit3's once.
    void windowOpenedByTheHandlerDoesNotFire()
    {
        w->aoSair3 = [this] { mensagemReal(&*w, "Produto não encontrado"); };
        prompts().answerWindow("mensagem", [this](QDialog& box) {
            QCOMPARE(QApplication::activeWindow(), &box);
            QVERIFY(box.isAncestorOf(QApplication::focusWidget()));
        });
        QTest::keyClick(w->Edit3, Qt::Key_Tab);
        QVERIFY(prompts().verifyDone());
        QTRY_COMPARE(QApplication::focusWidget(), w->Edit4);
        QCOMPARE(w->saidas3, 1);
        QCOMPARE(w->saidas4, 0);
        // Another window the operator activates is no exit either.
        QWidget outra;
        outra.show();
        outra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&outra));
        QCOMPARE(w->saidas4, 0);
    }

    // A refused code: the handler shows one message and sends the focus back. The control the
    // focus had reached runs no exit, as if it had never been entered; later moves run as usual.
    void refusedAfterTabSendsTheFocusBack_data()
    {
        QTest::addColumn<bool>("janelaReal"); // a real message box takes the focus meanwhile
        QTest::newRow("scripted message") << false;
        QTest::newRow("real message box") << true;
    }
    void refusedAfterTabSendsTheFocusBack()
    {
        QFETCH(bool, janelaReal);
        int mensagens = 0;
        w->aoSair3 = [&] {
            if (w->Edit3->text() != "999")
                return;
            ++mensagens;
            if (janelaReal)
                mensagemReal(&*w, "Produto 999 não encontrado");
            else
                warn("Atenção", "Produto 999 não encontrado", &*w);
            w->Edit3->setFocus();
        };
        if (janelaReal)
            prompts().answerWindow("mensagem", [](QDialog&) {});
        else
            prompts().answer("Produto 999 não encontrado", QMessageBox::Ok);
        w->Edit3->setText("999");
        QTest::keyClick(w->Edit3, Qt::Key_Tab);
        QVERIFY(prompts().verifyDone());
        QTRY_COMPARE(QApplication::focusWidget(), w->Edit3);
        QCOMPARE(mensagens, 1);
        QCOMPARE(w->saidas3, 1);
        QCOMPARE(w->saidas4, 0);

        w->Edit3->setText("1001");
        QTest::keyClick(w->Edit3, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->Edit4);
        QTest::keyClick(w->Edit4, Qt::Key_Tab);
        QCOMPARE(w->saidas3, 2);
        QCOMPARE(w->saidas4, 1);
        QCOMPARE(mensagens, 1);
    }

    // A failing handler reaches the error handler; the next exits run as before.
    void failingHandlerLeavesItWorking()
    {
        w->aoSair3 = [] { throw Error("falhou ao sair"); };
        QTest::keyClick(w->Edit3, Qt::Key_Tab);
        QCOMPARE(fixture->errors().messages(), QStringList{"falhou ao sair"});
        QCOMPARE(QApplication::focusWidget(), w->Edit4);
        QTest::keyClick(w->Edit4, Qt::Key_Tab);
        QCOMPARE(w->saidas4, 1);
        QVERIFY(!ExitHandler::running(&*w));
    }

    // A focused control destroyed, alone or with its window, runs nothing on its way out.
    void destroyedWithTheFocusRunsNothing()
    {
        w->aoSair3 = [] { QFAIL("exit of a control being destroyed"); };
        delete w->Edit3;
        QCOMPARE(w->saidas3, 0);
        int saidas5 = 0;
        new ExitHandler(w->Edit5, [&] { ++saidas5; });
        w->Edit5->setFocus();
        w.reset();
        QCOMPARE(saidas5, 0);
    }
};

ZERAN_TEST_MAIN(TestExitHandler)
#include "tst_exithandler.moc"
