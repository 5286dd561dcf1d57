#include "host/core/errors.h"
#include "host/core/guard.h"
#include "host/core/language.h"
#include "tests/support/testsupport.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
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
        connectGuarded(save, &QPushButton::clicked, this, [this] {
            if (confirm(QStringLiteral("Confirmação"), QStringLiteral("Deseja gravar?"), this))
                status->setText(QStringLiteral("gravado"));
        });
        connectGuarded(fail, &QPushButton::clicked, this, [this] {
            status->setText(QStringLiteral("antes"));
            throw Error(QStringLiteral("Falha de teste"));
        });
        connectGuarded(abort, &QPushButton::clicked, this, [] { throw AbortSilently(); });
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
    void init() { fixture.emplace(LibraryOptions{.database = false}); }
    void cleanup() { fixture.reset(); }

    void scriptedAnswerDrivesTheHandler()
    {
        SampleWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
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
        QVERIFY(prompts().seen().isEmpty());
    }

    void installedHandlerReceivesTheException()
    {
        QString received;
        {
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

    void languageSwitchRetranslatesOpenWindows()
    {
        const auto portuguese = qScopeGuard([] { clearLanguage(); });
        SampleWindow w;
        w.show();
        QCOMPARE(w.title->text(), QStringLiteral("Erro desconhecido"));
        setActiveLanguage(Language::English);
        QTRY_COMPARE(w.title->text(), QStringLiteral("Unknown error"));
        setActiveLanguage(Language::Spanish);
        QTRY_COMPARE(w.title->text(), QStringLiteral("Error desconocido"));
        setActiveLanguage(languageFromText(QStringLiteral("x")));
        QCOMPARE(activeLanguage(), Language::Portuguese);
        QTRY_COMPARE(w.title->text(), QStringLiteral("Erro desconhecido"));
    }
};

ZERAN_TEST_MAIN(TestGuard)
#include "tst_guard.moc"
