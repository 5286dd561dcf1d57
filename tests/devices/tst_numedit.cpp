/*
 * Widget tests of TNumEdit, a numeric line edit. For every test, init builds a library fixture
 * without a database and a window holding the edit plus a plain QLineEdit that takes the focus
 * away; cleanup destroys them. Tests give the edit focus through focusEdit, type with QTest, and
 * check the text, Value(), and the refused and OnOutOfRange signals. Other tests cover the static
 * TextoParaValor parser, the thousands grouping shown while the edit is unfocused, and how an
 * out-of-range value holds the focus until it is corrected.
 */
#include "forms/numedit.h"
#include "tests/support/testsupport.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

using zeran::TNumEdit;
using zeran::test::LibraryFixture;
using zeran::test::LibraryOptions;

// The numeric edit in a window with a second field to move the focus to.
class TestNumEdit : public QObject
{
    Q_OBJECT

    std::optional<LibraryFixture> m_fixture;
    // The window owns the edit and the other field through Qt parenting, so both raw pointers
    // below dangle once it is reset.
    std::unique_ptr<QWidget> m_window;
    TNumEdit* m_edit = nullptr;
    QLineEdit* m_other = nullptr;

    void focusEdit()
    {
        m_edit->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(m_edit->hasFocus());
        // Lets the focus-in handling, which selects the whole text, finish before keys are sent.
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        m_fixture.emplace(LibraryOptions{.database = false});
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        m_edit = new TNumEdit(m_window.get());
        m_other = new QLineEdit(m_window.get());
        layout->addWidget(m_edit);
        layout->addWidget(m_other);
        m_window->show();
        // Focus requests take effect only in an active window.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void cleanup()
    {
        // The widgets are destroyed before the fixture they were created under.
        m_window.reset();
        m_fixture.reset();
    }

    // Keys typed into an empty field (everything selected on entry); the text and the refusals.
    void typing_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("refusals");
        // With one decimal, the '6' after "12.5" is refused: one refusal.
        QTest::newRow("one decimal, full") << 1 << "12.56"
                                           << "12.5" << 1;
        QTest::newRow("comma is the separator") << 3 << "1,5"
                                                << "1.5" << 0;
        // With no decimals the separator itself is refused, so "7.2" becomes "72".
        QTest::newRow("no separator without decimals") << 0 << "7.2"
                                                       << "72" << 1;
        QTest::newRow("letters refused") << 2 << "1a2"
                                         << "12" << 1;
        // The second '.' moves the cursor behind the existing separator, so the '3' lands at
        // "1.|2", giving "1.32" with no refusal.
        QTest::newRow("second separator jumps to the first") << 3 << "1.2.3"
                                                             << "1.32" << 0;
        QTest::newRow("minus over the selection") << 2 << "-5"
                                                  << "-5" << 0;
    }
    void typing()
    {
        QFETCH(int, decimals);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(int, refusals);
        m_edit->SetDecimals(decimals);
        focusEdit();
        QSignalSpy refused(m_edit, &TNumEdit::refused);
        QTest::keyClicks(m_edit, keys);
        QCOMPARE(m_edit->text(), text);
        QCOMPARE(refused.count(), refusals);
    }

    void twelveAndFiveTenths()
    {
        m_edit->SetDecimals(1);
        focusEdit();
        QTest::keyClicks(m_edit, "12.5");
        QCOMPARE(m_edit->Value(), 12.5);
    }

    void digitAmongCompleteDecimalsReplacesTheLast()
    {
        m_edit->SetDecimals(2);
        m_edit->SetValue(1.25);
        focusEdit();
        m_edit->deselect();
        m_edit->setCursorPosition(2); // behind the separator: "1.|25"
        QTest::keyClicks(m_edit, "9");
        // With both decimals filled, the inserted '9' pushes the last digit out: "1.25" becomes
        // "1.92".
        QCOMPARE(m_edit->text(), QString("1.92"));
    }

    void minusTogglesInPlace()
    {
        m_edit->SetDecimals(0);
        m_edit->SetValue(123);
        focusEdit();
        m_edit->deselect();
        m_edit->setCursorPosition(1); // "1|23"
        QTest::keyClick(m_edit, '-');
        QCOMPARE(m_edit->text(), QString("-123"));
        // Adding the sign shifts the cursor one place right, and removing it shifts it back.
        QCOMPARE(m_edit->cursorPosition(), 2);
        QTest::keyClick(m_edit, '-');
        QCOMPARE(m_edit->text(), QString("123"));
        QCOMPARE(m_edit->cursorPosition(), 1);
        // Nothing may be typed in front of the minus sign.
        QTest::keyClick(m_edit, '-');
        // The third '-' restores "-123", and the cursor is then put in front of the sign.
        m_edit->setCursorPosition(0);
        QSignalSpy refused(m_edit, &TNumEdit::refused);
        QTest::keyClick(m_edit, '4');
        QCOMPARE(refused.count(), 1);
        QCOMPARE(m_edit->text(), QString("-123"));
    }

    void textToValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("minus zero") << "-0" << 0.0;
        QTest::newRow("thousands skipped") << "1,234.5" << 1234.5;
        // Only the first '.' is a separator. Commas and later dots are dropped, so "1.2.3" reads
        // as 1.23.
        QTest::newRow("later separators skipped") << "1.2.3" << 1.23;
        QTest::newRow("negative") << "-7.25" << -7.25;
        QTest::newRow("empty") << "" << 0.0;
    }
    void textToValue()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(TNumEdit::TextoParaValor(text), value);
    }

    void pastedTextIsCleaned()
    {
        m_edit->SetDecimals(2);
        focusEdit();
        m_edit->selectAll();
        m_edit->insert("-1,234.567x"); // what a paste does
        // Commas, the third decimal and the letter are removed, but the sign is kept.
        QCOMPARE(m_edit->text(), QString("-1234.56"));
    }

    void unfocusedPaintsThousands()
    {
        m_edit->SetDecimals(3);
        m_edit->SetValue(1234567.5);
        // text() holds the plain value padded to the decimals. Grouping appears only in
        // displayText(), because the edit is not focused.
        QCOMPARE(m_edit->text(), QString("1234567.500"));
        QCOMPARE(m_edit->displayText(), QString("1,234,567.500"));
        m_edit->SetShowSeparator(false);
        QCOMPARE(m_edit->displayText(), QString("1234567.500"));
        m_edit->SetDecimals(1);
        // Changing the decimals reformats the stored text.
        QCOMPARE(m_edit->text(), QString("1234567.5"));
        QVERIFY(!m_edit->grab().isNull()); // the unfocused painting runs
    }

    void outOfRangeKeepsTheFocus()
    {
        m_edit->MinValue = 1;
        m_edit->MaxValue = 10;
        // 0 is below MinValue, so leaving the field is not allowed.
        m_edit->SetValue(0);
        focusEdit();
        QSignalSpy refused(m_edit, &TNumEdit::refused);
        m_other->setFocus(Qt::TabFocusReason);
        QCOMPARE(refused.count(), 1);
        QTRY_VERIFY(m_edit->hasFocus());

        // Once the spy connects to OnOutOfRange, leaving emits that signal instead of refused, as
        // the counts below show.
        QSignalSpy out(m_edit, &TNumEdit::OnOutOfRange);
        m_other->setFocus(Qt::TabFocusReason);
        QCOMPARE(out.count(), 1);
        QCOMPARE(refused.count(), 1); // the handler replaces the beep
        QTRY_VERIFY(m_edit->hasFocus());

        m_edit->selectAll();
        QTest::keyClicks(m_edit, "5");
        m_other->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        // Once "5" puts the value inside 1..10, the focus is free to move.
        QVERIFY(m_other->hasFocus());
    }
};

ZERAN_TEST_MAIN(TestNumEdit)
#include "tst_numedit.moc"
