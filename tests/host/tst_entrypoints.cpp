// The list through its entry point, built into the test (the plug-in keeps its own copy of the
// seam, out of a test's reach; tst_session loads the plug-in itself): the list held modally is a
// window, not a prompt, and LibExit with a list still open closes it and deletes it only once its
// handlers have returned.

#include "host/core/dialogs.h"
#include "host/entry/zeran_producao.h"
#include "production/pesagemdesossa.h"
#include "tests/support/testsupport.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using namespace zeran;
using zeran::test::LibraryFixture;
using zeran::test::LibraryOptions;
using zeran::test::ScriptedPrompter;

namespace {

// The list the entry point opened, shown.
TF_PesagemDesossa* listaAberta()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* lista = qobject_cast<TF_PesagemDesossa*>(w); lista && lista->isVisible())
            return lista;
    return nullptr;
}

const QString naoDisponivel = "O controle de paradas ainda não está disponível";

} // namespace

class TestEntryPoints : public QObject
{
    Q_OBJECT

    std::optional<LibraryFixture> t;
    ScriptedPrompter& prompts() { return t->prompts(); }

private slots:
    void init() { t.emplace(LibraryOptions{.login = "operador", .station = "ESTACAO01"}); }
    void cleanup() { t.reset(); }

    // Held modally, the list is no prompt: promptOpen() is false inside it and true only while
    // a message is over it.
    void modalListIsAWindowNotAPrompt()
    {
        QPointer<TF_PesagemDesossa> vista;
        prompts().answerWindow("F_PesagemDesossa", [&](QDialog& lista) {
            vista = qobject_cast<TF_PesagemDesossa*>(&lista);
            QVERIFY(vista);
            QVERIFY(!promptOpen());
            QVERIFY(modalRunning());
            bool aberta = false;
            prompts().answer(naoDisponivel, QMessageBox::Ok, [&] { aberta = promptOpen(); });
            vista->btnParar->click();
            QVERIFY(aberta);
            QVERIFY(!promptOpen());
        });
        Ex_F_PesagemDesossa(nullptr, 1);
        QVERIFY(prompts().verifyDone());
        QCOMPARE(prompts().seen().first().kind, PromptKind::Window);
        QVERIFY(!promptOpen());
        QVERIFY(!modalRunning());
        QVERIFY(vista.isNull()); // the entry point deleted it on return
    }

    // Opened without waiting and left open: LibExit from the host's own code deletes it at once,
    // so the host may unload the library as soon as LibExit returns.
    void libExitDeletesAnIdleListAtOnce()
    {
        Ex_F_PesagemDesossa(nullptr, 0);
        QPointer<TF_PesagemDesossa> lista = listaAberta();
        QVERIFY(lista);
        LibExit();
        QVERIFY(lista.isNull());
    }

    // LibExit while a handler of the list waits in a modal loop (a host timer under a message or
    // a window of the library over the list): everything is closed, and the list is deleted only
    // once that handler has returned.
    void libExitUnderAHandlerWaitsForIt_data()
    {
        QTest::addColumn<bool>("janela"); // a real window of the library over the list
        QTest::newRow("message over the list") << false;
        QTest::newRow("library window over the list") << true;
    }
    void libExitUnderAHandlerWaitsForIt()
    {
        QFETCH(bool, janela);
        Ex_F_PesagemDesossa(nullptr, 0);
        QPointer<TF_PesagemDesossa> lista = listaAberta();
        QVERIFY(lista);
        bool vivaSobOHandler = false;
        const auto sair = [&] {
            LibExit();
            vivaSobOHandler = !lista.isNull() && !lista->isVisible();
        };
        if (janela) {
            prompts().answerWindow("F_LoginLiberacaoPesagemDesossa", [&](QDialog& login) {
                sair();
                QVERIFY(!login.isVisible());
            });
            lista->B_Encerra->click();
        } else {
            prompts().answer(naoDisponivel, QMessageBox::Ok, sair);
            lista->btnParar->click();
        }
        QVERIFY(prompts().verifyDone());
        QVERIFY(vivaSobOHandler);
        QTRY_VERIFY(lista.isNull());
    }
};

ZERAN_TEST_MAIN(TestEntryPoints)
#include "tst_entrypoints.moc"
