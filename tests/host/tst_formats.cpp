/*
 * Table-driven checks of the library's number and date conversions. formatFloat is tested against
 * masks with sections, literals, optional digits and rounding, and strToFloat and tryStrToFloat
 * against a point as the only decimal separator. Further cases cover dd/MM/yyyy dates,
 * half-to-even rounding and the conversion of TColor integers. Each _data slot feeds its rows to
 * the test slot of the same name by column name.
 */
#include "host/core/errors.h"
#include "host/core/formatsettings.h"
#include "host/core/tcolor.h"
#include "tests/support/testsupport.h"

#include <QLocale>

using namespace zeran;

class TestFormats : public QObject
{
    Q_OBJECT

private slots:
    void formatFloat_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("weight") << "0.000" << 12.5 << "12.500";
        QTest::newRow("thousands") << "#,##0.000" << 1234567.891 << "1,234,567.891";
        QTest::newRow("negative thousands") << "#,##0.00" << -1234.5 << "-1,234.50";
        // In binary, 2.675 sits just below itself, so rounding the double directly would give
        // 2.67; rounding on the decimal text gives 2.68.
        QTest::newRow("half away from zero on the decimal text") << "0.00" << 2.675 << "2.68";
        QTest::newRow("half of the last place") << "0.000" << 0.0005 << "0.001";
        QTest::newRow("negative half") << "0.00" << -0.125 << "-0.13";
        QTest::newRow("optional decimals trimmed") << "0.###" << 1.5 << "1.5";
        QTest::newRow("no integer digit required") << "#.##" << 0.5 << ".5";
        QTest::newRow("rounds up into a new digit") << "0.00" << 9.999 << "10.00";
        // -0.04 rounds to 0.0, and the sign is dropped rather than printing -0.0.
        QTest::newRow("negative rounding to zero has no sign") << "0.0" << -0.04 << "0.0";
        QTest::newRow("literals around") << "'Peso: '0.000' kg'" << 3.0 << "Peso: 3.000 kg";
        QTest::newRow("negative section") << "0.00;(0.00)" << -2.0 << "(2.00)";
        // 0.001 shows as zero at the first section's two decimals, so the third section's literal
        // is used.
        QTest::newRow("zero section") << "0.00;-0.00;'zero'" << 0.001 << "zero";
        QTest::newRow("leading zeros") << "000" << 7.0 << "007";
        QTest::newRow("large value") << "0" << 123456789012.0 << "123456789012";
    }
    void formatFloat()
    {
        QFETCH(QString, mask);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(zeran::formatFloat(mask, value), text);
    }

    void ignoresTheProcessLocale()
    {
        const QLocale before;
        // Brazilian Portuguese uses a decimal comma, so a point in the output and in the parsing
        // shows the process locale is ignored. Restoring the saved locale keeps the later tests
        // unaffected.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QCOMPARE(zeran::formatFloat(QStringLiteral("#,##0.000"), 1234.5),
                 QStringLiteral("1,234.500"));
        QCOMPARE(zeran::strToFloat(QStringLiteral("2.5")), 2.5);
        QLocale::setDefault(before);
    }

    void strToFloat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << " 12.345 " << true << 12.345;
        QTest::newRow("sign") << "-0.5" << true << -0.5;
        QTest::newRow("exponent") << "1.5E3" << true << 1500.0;
        QTest::newRow("decimal comma is not ours") << "2,5" << false << 0.0;
        QTest::newRow("thousands are refused") << "1,000.0" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("trailing garbage") << "12kg" << false << 0.0;
        QTest::newRow("lone point") << "." << false << 0.0;
    }
    void strToFloat()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        const auto parsed = tryStrToFloat(text);
        QCOMPARE(parsed.has_value(), valid);
        // Invalid rows also check that the throwing variant raises Error instead of returning a
        // value.
        if (valid)
            QCOMPARE(*parsed, value);
        else
            QVERIFY_THROWS_EXCEPTION(Error, zeran::strToFloat(text));
    }

    void dates()
    {
        QCOMPARE(dateToStr(QDate(2026, 3, 7)), QStringLiteral("07/03/2026"));
        QCOMPARE(tryStrToDate(QStringLiteral("31/12/2026")).value(), QDate(2026, 12, 31));
        // 31/02 must fail as an impossible date, and ISO text must fail as the wrong layout.
        QVERIFY(!tryStrToDate(QStringLiteral("31/02/2026")));
        QVERIFY(!tryStrToDate(QStringLiteral("2026-12-31")));
    }

    void roundsHalfToEven()
    {
        QCOMPARE(roundHalfEven(2.5), 2.0);
        QCOMPARE(roundHalfEven(3.5), 4.0);
        QCOMPARE(roundHalfEven(-2.5), -2.0);
        // 12345 is odd, so the half rounds up to the even 12346.
        QCOMPARE(roundHalfEven(12345.5), 12346.0);
    }

    void tcolorIsBgr()
    {
        QCOMPARE(fromTColor(6956042), QColor(10, 36, 106));
        QCOMPARE(fromTColor(13553407), QColor(255, 206, 206)); // 0xCECEFF
        // The compile-time check fixes the byte order: the lowest byte of a TColor becomes red.
        static_assert(rgbFromTColor(0x0000FF) == qRgb(255, 0, 0));
    }
};

ZERAN_TEST_MAIN(TestFormats)
#include "tst_formats.moc"
