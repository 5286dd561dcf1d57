/*
 * Drives dialogs through real keystrokes. fillFields and pressKey find widgets by object name
 * under a root and fail the test when one is missing. answerReleaseLogin queues a prompter step
 * that uses both on the release login once the prompter hands it over.
 */
#include "tests/support/dialoginput.h"

#include "tests/support/scriptedprompter.h"
#include "tests/support/testdatabase.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

namespace zeran::test {

void fillFields(QWidget& root, std::initializer_list<std::pair<QString, QString>> fields)
{
    for (const auto& [name, text] : fields) {
        auto* edit = root.findChild<QLineEdit*>(name);
        // QVERIFY2 returns from fillFields on failure, so the remaining pairs are not typed, while
        // the caller carries on.
        QVERIFY2(edit,
                 qPrintable(QStringLiteral("no line edit %1 in %2").arg(name, root.objectName())));
        // Cleared first so the typed text replaces any prefilled value instead of being appended
        // to it.
        edit->clear();
        QTest::keyClicks(edit, text);
    }
}

void pressKey(QWidget& root, const QString& objectName, Qt::Key key)
{
    auto* target = root.findChild<QWidget*>(objectName);
    QVERIFY2(target,
             qPrintable(QStringLiteral("no widget %1 in %2").arg(objectName, root.objectName())));
    QTest::keyClick(target, key);
}

void answerReleaseLogin(ScriptedPrompter& prompts, const QString& login, Qt::Key key,
                        std::source_location where)
{
    // Looked up before queuing and captured by value; an empty password is reported only when the
    // dialog actually arrives.
    const QString password = TestDatabase::loginPassword(login);
    prompts.answerDialog(
        QStringLiteral("F_LoginLiberacaoPesagemDesossa"), QDialog::Accepted,
        [=](QDialog& d) {
            QVERIFY2(
                !password.isEmpty(),
                qPrintable(QStringLiteral("no password for %1 in ERP_LOGINS_FILE").arg(login)));
            d.show(); // the login reads the session's user when it shows
            QVERIFY(QTest::qWaitForWindowActive(&d));
            fillFields(d, {{QStringLiteral("Edit1"), login}, {QStringLiteral("Edit2"), password}});
            pressKey(d, QStringLiteral("Edit2"), key);
        },
        where);
}

} // namespace zeran::test
