/*
 * Checks the guard that wraps widget slots. An exception thrown in a connectGuarded handler is
 * caught and shown through the prompt seam, AbortSilently shows nothing, and an installed error
 * handler receives the exception instead. SampleWindow plays a library window, and
 * ScriptedPrompter answers its prompts by their text, so each test queues answers before the
 * click. Further tests drive text prompts, both scripted and through a real QInputDialog, checking
 * that promptOpen and PromptEvents::allClosed track the box, and that switching language
 * retranslates a shown window through LanguageChange.
 */
#include "host/core/errors.h"
#include "host/core/guard.h"
#include "host/core/language.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>

using namespace zeran;
using zeran::test::LibraryFixture;
using zeran::test::LibraryOptions;
using zeran::test::ScopedSeam;
using zeran::test::ScriptedPrompter;

namespace {

// A window as the library builds them: handlers run guarded and prompt through the seam.
class SampleWindow : public QWidget
{
public:
    SampleWindow()
    {
        auto* layout = new QVBoxLayout(this);
        status = new QLabel(this);
        title = new QLabel(this);
        save = new QPushButton(QStringLiteral("Gravar"), this);
        fail = new QPushButton(QStringLiteral("Falhar"), this);
        abort = new QPushButton(QStringLiteral("Abortar"), this);
        for (QWidget* w : {static_cast<QWidget*>(title), static_cast<QWidget*>(status),
                           static_cast<QWidget*>(save), static_cast<QWidget*>(fail),
                           static_cast<QWidget*>(abort)})
            layout->addWidget(w);
        // Only a yes from confirm sets the status, so a no leaves it empty.
        connectGuarded(save, &QPushButton::clicked, this, [this] {
            if (confirm(QStringLiteral("Confirmação"), QStringLiteral("Deseja gravar?"), this))
                status->setText(QStringLiteral("gravado"));
        });
        connectGuarded(fail, &QPushButton::clicked, this, [this] {
            // Setting the status before the throw shows that work done before the exception is
            // kept.
            status->setText(QStringLiteral("antes"));
            throw Error(QStringLiteral("Falha de teste"));
        });
        connectGuarded(abort, &QPushButton::clicked, this, [] { throw AbortSilently(); });
        // Called here once and again on each LanguageChange event, so the title follows the active
        // language.
        retranslate();
    }
    QLabel* status;
    QLabel* title;
    QPushButton* save;
    QPushButton* fail;
    QPushButton* abort;

protected:
    void changeEvent(QEvent* e) override
    {
        if (e->type() == QEvent::LanguageChange)
            retranslate();
        QWidget::changeEvent(e);
    }

private:
    void retranslate()
    {
        title->setText(QCoreApplication::translate("zeran", "Erro desconhecido"));
    }
};

} // namespace

class TestGuard : public QObject
{
    Q_OBJECT

    std::optional<LibraryFixture> fixture;
    ScriptedPrompter& prompts() { return fixture->prompts(); }

private slots:
    // These tests need no database, only the prompter and the language machinery.
    void init() { fixture.emplace(LibraryOptions{.database = false}); }
    void cleanup() { fixture.reset(); }

    void scriptedAnswerDrivesTheHandler()
    {
        SampleWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The same question is scripted twice: the first click, answered no, must leave the status
        // empty, and the second, answered yes, sets it.
        prompts().answer(QStringLiteral("Deseja gravar?"), QMessageBox::No);
        QTest::mouseClick(w.save, Qt::LeftButton);
        QCOMPARE(w.status->text(), QString());
        prompts().answer(QStringLiteral("Deseja gravar?"), QMessageBox::Yes);
        QTest::mouseClick(w.save, Qt::LeftButton);
        QCOMPARE(w.status->text(), QStringLiteral("gravado"));
    }

    void exceptionInASlotIsShownNotPropagated()
    {
        SampleWindow w;
        w.show();
        prompts().answer(QStringLiteral("Falha de teste"), QMessageBox::Ok);
        // The guard logs the error as unhandled and raises exactly one Warning prompt for it.
        QTest::ignoreMessage(QtWarningMsg, "unhandled: Falha de teste");
        QTest::mouseClick(w.fail, Qt::LeftButton);
        QCOMPARE(w.status->text(), QStringLiteral("antes"));
        QCOMPARE(prompts().seen().size(), 1);
        QCOMPARE(prompts().seen().first().kind, PromptKind::Warning);
    }

    void silentAbortShowsNothing()
    {
        SampleWindow w;
        w.show();
        QTest::mouseClick(w.abort, Qt::LeftButton);
        // AbortSilently produces no prompt at all.
        QVERIFY(prompts().seen().isEmpty());
    }

    void installedHandlerReceivesTheException()
    {
        QString received;
        {
            // While the seam is in scope, the handler gets the exception_ptr in place of the
            // dialog, and rethrowing it recovers the Error's message. Leaving the block restores
            // the previous handler before the check.
            const ScopedSeam handler(setErrorHandler, [&](std::exception_ptr e) {
                try {
                    std::rethrow_exception(e);
                } catch (const Error& err) {
                    received = err.message();
                }
            });
            SampleWindow w;
            QTest::ignoreMessage(QtWarningMsg, "unhandled: Falha de teste");
            QTest::mouseClick(w.fail, Qt::LeftButton);
        }
        QCOMPARE(received, QStringLiteral("Falha de teste"));
    }

    // The script's text comes back as given, an empty confirmation apart from a cancel, and the
    // box counts as a prompt while it is up.
    void scriptedTextAnswer_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::newRow("typed") << std::optional<QString>(QStringLiteral("7891234567895"));
        QTest::newRow("confirmed empty") << std::optional<QString>(QString());
        QTest::newRow("cancelled") << std::optional<QString>();
    }
    void scriptedTextAnswer()
    {
        QFETCH(std::optional<QString>, answer);
        const QSignalSpy closed(&PromptEvents::instance(), &PromptEvents::allClosed);
        bool open = false;
        prompts().answerText(QStringLiteral("Código de Barras:"), answer,
                             [&] { open = promptOpen(); });
        const std::optional<QString> got =
            askText({QStringLiteral("Entrada"), QStringLiteral("Código de Barras:")});
        QCOMPARE(got.has_value(), answer.has_value());
        if (answer)
            QCOMPARE(*got, *answer);
        QVERIFY(open);
        // Once askText returns, no prompt is open and allClosed has fired exactly once.
        QVERIFY(!promptOpen());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(prompts().seen().size(), 1);
        QCOMPARE(prompts().seen().first().kind, PromptKind::Text);
        QCOMPARE(prompts().seen().first().title, QStringLiteral("Entrada"));
        QCOMPARE(prompts().seen().first().text, QStringLiteral("Código de Barras:"));
    }

    // The real box: it starts with the given text, shows what is typed, and gives back what is
    // confirmed; Esc cancels whatever was typed.
    void widgetTextPrompt_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("typed") << QString() << QStringLiteral("12345") << int(Qt::Key_Return)
                               << std::optional<QString>(QStringLiteral("12345"));
        QTest::newRow("kept initial") << QStringLiteral("99") << QString() << int(Qt::Key_Return)
                                      << std::optional<QString>(QStringLiteral("99"));
        QTest::newRow("confirmed empty")
            << QString() << QString() << int(Qt::Key_Return) << std::optional<QString>(QString());
        QTest::newRow("escape") << QString() << QStringLiteral("12345") << int(Qt::Key_Escape)
                                << std::optional<QString>();
    }
    void widgetTextPrompt()
    {
        QFETCH(QString, initial);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(std::optional<QString>, expected);
        // A null prompter makes askText use the real QInputDialog instead of the script.
        const ScopedSeam<Prompter*> widgets(setPrompter, nullptr);
        const QSignalSpy closed(&PromptEvents::instance(), &PromptEvents::allClosed);
        bool open = false;
        QString title, label, shown;
        // Starting as Password makes the later comparison prove that the box used Normal echo.
        QLineEdit::EchoMode echo = QLineEdit::Password;
        // The box runs its own event loop inside askText, so the interaction is queued beforehand
        // and waits for the modal dialog to appear. If it times out, it returns and the checks
        // below fail.
        QTimer::singleShot(0, [&] {
            QInputDialog* box = nullptr;
            if (!QTest::qWaitFor([&] {
                    box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
                    return box != nullptr;
                }))
                return;
            open = promptOpen();
            title = box->windowTitle();
            label = box->labelText();
            echo = box->textEchoMode();
            auto* edit = box->findChild<QLineEdit*>();
            if (!edit) {
                // Without a line edit, the box is rejected so that askText still returns.
                box->reject();
                return;
            }
            shown = edit->text();
            QTest::keyClicks(edit, typed);
            QTest::keyClick(edit, Qt::Key(key));
            // A key the box ignored must not leave the test waiting in its loop.
            if (box->isVisible())
                box->done(-1);
        });
        const std::optional<QString> got =
            askText({QStringLiteral("Entrada da Desossa - Código de Barras"),
                     QStringLiteral("Código de Barras:"), initial});
        QVERIFY(open);
        QCOMPARE(title, QStringLiteral("Entrada da Desossa - Código de Barras"));
        QCOMPARE(label, QStringLiteral("Código de Barras:"));
        QCOMPARE(echo, QLineEdit::Normal);
        QCOMPARE(shown, initial);
        QCOMPARE(got.has_value(), expected.has_value());
        if (expected)
            QCOMPARE(*got, *expected);
        QVERIFY(!promptOpen());
        QCOMPARE(closed.count(), 1);
    }

    void languageSwitchRetranslatesOpenWindows()
    {
        // clearLanguage runs on exit whatever happens, so later tests do not inherit a language
        // set here.
        const auto portuguese = qScopeGuard([] { clearLanguage(); });
        SampleWindow w;
        w.show();
        QCOMPARE(w.title->text(), QStringLiteral("Erro desconhecido"));
        setActiveLanguage(Language::English);
        // QTRY_COMPARE keeps processing events until the retranslated title appears or it times
        // out.
        QTRY_COMPARE(w.title->text(), QStringLiteral("Unknown error"));
        setActiveLanguage(Language::Spanish);
        QTRY_COMPARE(w.title->text(), QStringLiteral("Error desconocido"));
        // Unknown text maps to Portuguese.
        setActiveLanguage(languageFromText(QStringLiteral("x")));
        QCOMPARE(activeLanguage(), Language::Portuguese);
        QTRY_COMPARE(w.title->text(), QStringLiteral("Erro desconhecido"));
    }
};

ZERAN_TEST_MAIN(TestGuard)
#include "tst_guard.moc"
