// The GS1 element-string checker, and the demo box label's barcodes judged by it: the layout's
// statement run on the demo plant composes two symbols that a scanner reads back as the box's
// GTIN, net weight, box number, dates and lot.

#include "host/core/sqlquery.h"
#include "tests/support/testsupport.h"
#include "tools/printersim/gs1.h"

#include <QDate>
#include <QProcess>
#include <QSqlError>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace zeran;

namespace {

// The FNC1 character the checker expects; it serves both as the leading FNC1 of a scanned symbol
// and as the separator that ends a variable-length element.
const QString GS = QString(QChar(gs1::fnc1));

// What a printer encodes for a mode D ^BC field's data, as a scanner then delivers it: the
// leading FNC1, the AIs without parentheses or spaces, and FNC1 where the data says ">8". Any other
// invocation code has no place in the demo's data and gives a null string.
QString elementStringOfModeD(const QString& composed)
{
    // Starts with the leading FNC1, so a successful result is never null and an empty input gives
    // just GS. For example "(10)L001>8(21)B" gives GS "10L001" GS "21B".
    QString out = GS;
    for (qsizetype i = 0; i < composed.size(); ++i) {
        const QChar c = composed[i];
        if (c == u'(' || c == u')' || c == u' ')
            continue;
        if (c == u'>') {
            // A '>' must be followed by '8'. A '>' at the end or before any other character
            // returns a default QString, which is null, and demoBoxLabel tests for exactly that.
            if (i + 1 >= composed.size() || composed[i + 1] != u'8')
                return {};
            out += GS;
            // Also steps over the '8' just consumed, so it is not copied as data.
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

// One demo box as stored, with the values its scanned symbols must read back as.
struct DemoBox
{
    qint64 id = 0;
    QString caixa;
    QString gtin;
    // Weight in grams, computed in SQL as round(peso * 1000). A peso of 12.5 gives 12500, which AI
    // (3103) carries as "012500".
    qint64 gramas = 0;
    QDate producao;
    QDate validade;
    // Empty when the LEFT JOIN finds no parametro_lote row, since a null value converts to an
    // empty string.
    QString lote;
};

QList<DemoBox> demoBoxes(const QSqlDatabase& db)
{
    Query q(db,
            "SELECT l.id_lote_entrada, l.numero_caixa, p.gtin, round(l.peso * 1000)::bigint,"
            " l.data_producao, l.data_validade, pl.numero_lote"
            "  FROM zeran_pcp.lote_entrada l"
            "  JOIN zeran_ven.produto p ON p.sequencial_produto = l.sequencial_produto"
            "  LEFT JOIN zeran_pcp.parametro_lote pl ON pl.id_parametro_lote = l.id_parametro_lote"
            " ORDER BY l.id_lote_entrada");
    QList<DemoBox> out;
    // Values are read by position, so the initializer's order must match the SELECT's column
    // order.
    for (q.exec(); q.next();)
        out.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                    q.value(3).toLongLong(), q.value(4).toDate(), q.value(5).toDate(),
                    q.value(6).toString()});
    return out;
}

// The two barcode values layout 2 composes for a box, as the label engine binds the statement
// (ID_LOTE_ENTRADA as a float).
QStringList composedSymbols(const QSqlDatabase& db, qint64 idLoteEntrada)
{
    // The layout's statement is stored as text in layout_exp and run as it is.
    const QString sql = Query(db, "SELECT sql FROM zeran_ven.layout_exp WHERE id_layout_exp = 2")
                            .scalar()
                            .toString();
    Query q(db, sql);
    q.bind("ID_LOTE_ENTRADA", double(idLoteEntrada));
    q.exec();
    // With no row for the box, the empty list makes the caller's size check of 2 fail.
    if (!q.next())
        return {};
    // Columns are read by name. demoBoxLabel relies on this order: the first value is the
    // 36-character trade item symbol, the second carries the dates and lot.
    return {q.value("GS1_CAIXA").toString(), q.value("GS1_LOTE").toString()};
}

bool demoPlantLoaded(const QSqlDatabase& db)
{
    // to_regclass yields NULL for a relation that does not exist, so this is true only when
    // zeran.demo_plant is present.
    return Query(db, "SELECT to_regclass('zeran.demo_plant') IS NOT NULL").scalar().toBool();
}

} // namespace

// Data-driven tests of gs1::checkDigit, checkSymbol and checkLabel, followed by tests that run the
// demo plant's layout statement and read its output back.
class TstGs1 : public QObject
{
    Q_OBJECT

private slots:
    void checkDigit_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<int>("expected");
        // Under the GS1 mod-10 rule (weights 3 and 1 alternating from the right), 400638133393
        // sums to 89, which gives check digit 1. An empty body or one with any non-digit yields
        // -1.
        QTest::newRow("GTIN-13 body") << "400638133393" << 1;
        QTest::newRow("GTIN-14 body") << "1952000101001" << 6;
        QTest::newRow("SSCC body") << "09520001000000001" << 0;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("a letter") << "95200A" << -1;
    }
    void checkDigit()
    {
        QFETCH(QString, digits);
        QFETCH(int, expected);
        QCOMPARE(gs1::checkDigit(digits), expected);
    }

    // good: the elements read back in human-readable form; bad: a fragment of the refusal.
    void symbol_data()
    {
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<bool>("good");
        QTest::addColumn<QString>("expected");

        // s1 holds (01) with a 14-digit GTIN, (3103) with "012500", and the bare AI "21". Each row
        // that uses it appends the serial.
        const QString s1 = "0199520001010012310301250021";
        QTest::newRow("demo trade item symbol")
            << s1 + "00000001" << true << "(01)99520001010012(3103)012500(21)00000001";
        // "]C1" is the GS1-128 symbology identifier and is accepted with or without a leading
        // FNC1. "]C0" is refused in the "another symbology" row.
        QTest::newRow("identifier and leading FNC1")
            << "]C1" + GS + s1 + "00000001" << true << "(01)99520001010012(3103)012500(21)00000001";
        QTest::newRow("demo dates and lot")
            << "112612151727011410L001" << true << "(11)261215(17)270114(10)L001";
        // The order of elements does not matter: (3103) is still paired with a (01) that comes
        // later in the symbol.
        QTest::newRow("measure before its GTIN") << "310301250001995200010100122100000001" << true
                                                 << "(3103)012500(01)99520001010012(21)00000001";
        // A variable-length serial may contain '-' and '/', and it ends only at the separator.
        QTest::newRow("separator after a variable length")
            << "21A-1/2" + GS + "10L001" << true << "(21)A-1/2(10)L001";
        // (11) has a predefined length of 6, so the separator after it is redundant but tolerated.
        QTest::newRow("separator after a predefined length tolerated")
            << "11261215" + GS + "10L001" << true << "(11)261215(10)L001";
        // Without the separator the lot is part of the serial: it reads, but as one field.
        QTest::newRow("serial swallows the lot")
            << "2100000001" + QString("10L001") << true << "(21)0000000110L001";
        QTest::newRow("day 00 is the month's end") << "17261200" << true << "(17)261200";
        QTest::newRow("29 February of a leap year") << "11280229" << true << "(11)280229";
        QTest::newRow("SSCC") << "00095200010000000010" << true << "(00)095200010000000010";
        QTest::newRow("fixed GTIN with a count")
            << "01095200010100193712" << true << "(01)09520001010019(37)12";
        // 16 characters for (01), 10 for (3103) and 22 for (10) make exactly 48.
        QTest::newRow("48 characters")
            << "01995200010100123103012500" + QString("10") + QString("A").repeated(20) << true
            << "(01)99520001010012(3103)012500(10)" + QString("A").repeated(20);
        QTest::newRow("processor with country") << "7030076ABC" << true << "(7030)076ABC";

        // 26 + "21" + 10 = 38, plus the separator = 39, plus "10" + 8 = 49: the separator counts
        // toward the limit.
        QTest::newRow("49 with the separator")
            << "01995200010100123103012500" + QString("21") + QString("A").repeated(10) + GS +
                   "10" + "ABCDEFGH"
            << false << "more than the 48";
        // Replaces index 15, the GTIN's last digit, turning its check digit 2 into 3.
        QTest::newRow("GTIN check digit") << s1.left(15) + "3" + s1.mid(16) + "00000001" << false
                                          << "has the check digit 3, not 2";
        // The checkDigit row for this SSCC body expects 0, so a final 1 is refused.
        QTest::newRow("SSCC check digit") << "00095200010000000011" << false << "check digit 1";
        QTest::newRow("weight without a GTIN")
            << "3103012500" + QString("2100000001") << false << "(3103) needs (01) or (02)";
        // A GTIN starting with 0 is not a variable measure item, so a weight may not accompany it.
        QTest::newRow("weight with a fixed measure GTIN")
            << "01095200010100193103012500" << false << "needs a variable measure GTIN";
        QTest::newRow("variable measure GTIN alone")
            << "0199520001010012" << false << "needs a measure or a count";
        QTest::newRow("(01) and (02)")
            << "0199520001010012" + QString("0299520001010012") << false << "exclude each other";
        // Position 17 is the first character after the 16-character (01) element, where (3106) is
        // not a known AI.
        QTest::newRow("seventh decimal")
            << "01995200010100123106012500" << false << "no known AI at position 17";
        QTest::newRow("unknown AI") << "06123" << false << "no known AI at position 1";
        QTest::newRow("month 13") << "11261301" << false << "not a date";
        QTest::newRow("30 February") << "11280230" << false << "not a date";
        QTest::newRow("29 February of another year") << "11270229" << false << "not a date";
        QTest::newRow("date and time at hour 24")
            << "70032612152400" << false << "not a date and time";
        QTest::newRow("GTIN cut short") << "01995200010100" << false << "takes 14 characters";
        QTest::newRow("separator inside a GTIN")
            << "0199520" + GS + "001010012" << false << "cut short by a separator";
        // (422) is not in the predefined-length table, so without a separator its data runs to the
        // end of the symbol: 9 characters where it takes 3.
        QTest::newRow("fixed length outside the table without separator")
            << "42207610L001" << false << "(422) takes 3 characters, not 9 (no separator";
        QTest::newRow("separator at the end") << "10L001" + GS << false << "ends the symbol";
        QTest::newRow("two separators") << "10A" + GS + GS + "21B" << false << "empty element";
        QTest::newRow("empty lot") << "10" + GS + "21B" << false << "(10) takes 1 to 20";
        QTest::newRow("lot too long") << "10" + QString("A").repeated(21) << false << "not 21";
        // '#' is outside the character set allowed in element data, and the refusal names its code
        // point.
        QTest::newRow("character outside the set") << "10L#01" << false << "U+0023";
        QTest::newRow("letter in a weight")
            << "0199520001010012310301a500" << false << "digits only";
        QTest::newRow("another symbology") << "]C0" + s1 + "00000001" << false << "]C0";
        QTest::newRow("nothing") << GS << false << "no element string";
    }
    // A refused symbol must return no elements at all; partial results are never kept. A failure
    // message prints whatever elements leaked through.
    void symbol()
    {
        QFETCH(QString, scanned);
        QFETCH(bool, good);
        QFETCH(QString, expected);
        const gs1::Result r = gs1::checkSymbol(scanned);
        if (good) {
            QVERIFY2(r.ok(), qPrintable(r.refusal));
            QCOMPARE(gs1::humanReadable(r.elements), expected);
        } else {
            QVERIFY2(!r.ok(), qPrintable(gs1::humanReadable(r.elements)));
            QVERIFY2(r.refusal.contains(expected), qPrintable(r.refusal));
            QVERIFY(r.elements.isEmpty());
        }
    }

    // A label's symbols are judged together: what one symbol lacks another may give.
    void label_data()
    {
        // A label is judged as one set of elements: a (3103) may rely on a (01) in another symbol,
        // a repeated AI is accepted only with equal data, and the refusal names the symbol it came
        // from.
        QTest::addColumn<QStringList>("symbols");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        QTest::newRow("demo label")
            << QStringList{"0199520001010012310301250021" + QString("00000001"),
                           "112612151727011410L001"}
            << "";
        QTest::newRow("weight on the second symbol")
            << QStringList{"0199520001010012" + QString("2100000001"), "3103012500"} << "";
        QTest::newRow("weight without any GTIN")
            << QStringList{"3103012500" + QString("2100000001"), "112612151727011410L001"}
            << "needs (01) or (02)";
        QTest::newRow("two lots") << QStringList{"10L001", "10L002"} << "appears twice";
        QTest::newRow("the same lot twice") << QStringList{"10L001", "10L001"} << "";
        QTest::newRow("a bad second symbol")
            << QStringList{"10L001", "11261301"} << "symbol 2: (11) is not a date";
    }
    void label()
    {
        QFETCH(QStringList, symbols);
        QFETCH(QString, refusal);
        // A non-empty expected refusal is checked only as a substring of r.refusal.
        const gs1::Result r = gs1::checkLabel(symbols);
        if (refusal.isEmpty())
            QVERIFY2(r.ok(), qPrintable(r.refusal));
        else
            QVERIFY2(r.refusal.contains(refusal), qPrintable(r.refusal));
    }

    // Every demo product has a variable measure GTIN-14 whose check digit holds.
    void demoGtins()
    {
        test::TestDatabase banco;
        // Without a usable test database the test returns here with no checks.
        if (!banco.ok())
            return;
        if (!demoPlantLoaded(banco.db()))
            QSKIP("the template has no demo plant");
        Query q(banco.db(), "SELECT codigo_produto, gtin FROM zeran_ven.produto ORDER BY 1");
        int n = 0;
        for (q.exec(); q.next(); ++n) {
            const QString produto = q.value(0).toString(), gtin = q.value(1).toString();
            // Variable measure GTIN-14s begin with indicator digit 9, and the check digit is
            // computed over the first 13 digits.
            QVERIFY2(gtin.size() == 14 && gtin.startsWith(u'9'), qPrintable(produto + ": " + gtin));
            QVERIFY2(gs1::checkDigit(QStringView(gtin).left(13)) == gtin.back().digitValue(),
                     qPrintable(produto + ": " + gtin));
        }
        // n counts every product row, because the loop's increment runs once per row.
        QVERIFY(n >= 7);
    }

    // Every demo box, through layout 2's statement: both symbols pass the checker, alone and as a
    // label, and read back as the box's own data; the first is the 36-character code whose box
    // number the barcode layout of that length finds.
    void demoBoxLabel()
    {
        test::TestDatabase banco;
        if (!banco.ok())
            return;
        if (!demoPlantLoaded(banco.db()))
            QSKIP("the template has no demo plant");
        // The statement runs with the operator's rights, as at the station.
        QSqlDatabase operador = banco.openSession("gs1_operador", "operador");
        QVERIFY2(operador.isOpen(), qPrintable(operador.lastError().text()));

        const QList<DemoBox> caixas = demoBoxes(banco.db());
        // Requires at least three boxes.
        QVERIFY(caixas.size() >= 3);
        for (const DemoBox& c : caixas) {
            const QString caso = "box " + QString::number(c.id) + ": ";
            // Composed on the operator session, so the layout statement's permissions are tested
            // along with its output.
            const QStringList composto = composedSymbols(operador, c.id);
            QCOMPARE(composto.size(), 2);
            QStringList lidos;
            for (const QString& valor : composto) {
                const QString lido = elementStringOfModeD(valor);
                // A null result means the composed data used an invocation other than ">8".
                QVERIFY2(!lido.isNull(), qPrintable(caso + valor));
                const gs1::Result r = gs1::checkSymbol(lido);
                QVERIFY2(r.ok(), qPrintable(caso + valor + ": " + r.refusal));
                lidos << lido;
            }
            const gs1::Result r = gs1::checkLabel(lidos);
            QVERIFY2(r.ok(), qPrintable(caso + r.refusal));
            // Each element's data is looked up by AI over both symbols together.
            QCOMPARE(r.value(u"01"), c.gtin);
            QCOMPARE(r.value(u"3103").toLongLong(), c.gramas);
            // The weight must be zero-padded to six digits. For example, 12500 g is "012500".
            QCOMPARE(r.value(u"3103").size(), 6);
            QCOMPARE(r.value(u"21"), c.caixa);
            QCOMPARE(r.value(u"11"), c.producao.toString(u"yyMMdd"));
            QCOMPARE(r.value(u"17"), c.validade.toString(u"yyMMdd"));
            QCOMPARE(r.value(u"10"), c.lote);
            // The first symbol holds (01), (3103) and (21) only, so the dates and lot must all be
            // in the second symbol.
            QCOMPARE(gs1::checkSymbol(lidos[0]).elements.size(), 3);

            // A reader delivers the first symbol without its leading FNC1.
            const QString codigo = lidos[0].mid(1);
            // s1 is 28 characters and the 8-digit serial brings it to 36. As the last element, the
            // serial needs no separator.
            QCOMPARE(codigo.size(), 36);
            // Looks up the barcode layout keyed by the code's length and the item that maps to
            // NUMERO_CAIXA.
            Query layout(banco.db(),
                         "SELECT i.posicao, i.qtd_digitos"
                         "  FROM zeran_pcp.parametro_codigo_barras p"
                         "  JOIN zeran_pcp.item_parametro_codigo_barras i"
                         "    ON i.id_parametro_codigo_barras = p.id_parametro_codigo_barras"
                         " WHERE p.campo_chave = :tamanho"
                         "   AND i.coluna_relacionada = 'NUMERO_CAIXA'");
            layout.bind("tamanho", codigo.size()).exec();
            QVERIFY(layout.next());
            // posicao is 1-based, hence the -1 before mid().
            QCOMPARE(codigo.mid(layout.value(0).toInt() - 1, layout.value(1).toInt()), c.caixa);
        }
    }

    // An independent reading: zint renders the checker's elements as GS1-128 (it verifies the AIs
    // itself) and ZXing decodes the image back to the same element string, as a GS1 symbol.
    void demoBoxLabelDecoded()
    {
        // findExecutable returns an empty string when the program is not on PATH.
        const QString zint = QStandardPaths::findExecutable("zint");
        const QString zxing = QStandardPaths::findExecutable("ZXingReader");
        if (zint.isEmpty() || zxing.isEmpty()) {
            // Where the harness is available the tools are required, so their absence fails the
            // test instead of skipping it.
            if (test::TestDatabase::harnessAvailable())
                QFAIL("zint and ZXingReader (zxing-cpp-tools) are missing: scripts/common.sh lists "
                      "them");
            QSKIP("zint or ZXingReader is not installed");
        }
        test::TestDatabase banco;
        if (!banco.ok())
            return;
        if (!demoPlantLoaded(banco.db()))
            QSKIP("the template has no demo plant");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Only boxes 1 and 3 are rendered and decoded.
        for (qint64 id : {1, 3}) {
            for (const QString& valor : composedSymbols(banco.db(), id)) {
                const QString lido = elementStringOfModeD(valor);
                const gs1::Result r = gs1::checkSymbol(lido);
                QVERIFY2(r.ok(), qPrintable(valor + ": " + r.refusal));
                QString entrada;
                for (const gs1::Element& e : r.elements)
                    entrada += u'[' + e.ai + u']' + e.data;
                // Every symbol overwrites the same file.
                const QString png = dir.filePath("simbolo.png");
                QProcess render;
                render.start(zint, {"-b", "GS1_128", "-d", entrada, "-o", png});
                QVERIFY(render.waitForFinished(30000));
                const QString avisos = QString::fromUtf8(render.readAllStandardError() +
                                                         render.readAllStandardOutput());
                // Any output from zint, even a warning, fails the test, along with a non-zero exit
                // code.
                QVERIFY2(render.exitCode() == 0 && avisos.trimmed().isEmpty(),
                         qPrintable(entrada + ": " + avisos));

                QProcess decode;
                decode.start(zxing, {"-format", "Code128", png});
                QVERIFY(decode.waitForFinished(30000));
                QCOMPARE(decode.exitCode(), 0);
                const QString saida = QString::fromUtf8(decode.readAllStandardOutput());
                QString identificador;
                QByteArray bytes;
                // Takes the identifier and the hex-encoded payload from ZXingReader's
                // "Identifier:" and "Bytes:" lines. 11 and 6 are the lengths of those labels.
                for (const QString& linha : saida.split(u'\n')) {
                    if (linha.startsWith("Identifier:"))
                        identificador = linha.mid(11).trimmed();
                    else if (linha.startsWith("Bytes:"))
                        bytes = QByteArray::fromHex(linha.mid(6).trimmed().toLatin1());
                }
                // "]C1" shows the reader decoded the image as GS1-128, not as plain Code 128.
                QCOMPARE(identificador, QString("]C1"));
                // The payload omits the leading FNC1, so it is compared with the element string
                // from index 1. Any separator inside must come back as the same character.
                QCOMPARE(QString::fromLatin1(bytes), lido.mid(1));
            }
        }
    }
};

ZERAN_TEST_MAIN(TstGs1)
#include "tst_gs1.moc"
