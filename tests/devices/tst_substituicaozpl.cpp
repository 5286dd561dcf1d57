// Label substitution: placeholders filled by the rule of new layouts, and values that can never
// turn into printer commands, read back as a printer would print them.

#include "devices/etiquetazpl.h"
#include "devices/substituicaozpl.h"
#include "host/core/errors.h"
#include "tests/support/testsupport.h"
#include "tools/printersim/zplcampos.h"

using namespace zeran;
using zeran::zplsim::CampoZpl;

namespace {

using Colunas = QList<std::pair<QString, QString>>;

// Splits the ordered pairs into the parallel name and value lists that renderizarLinha takes, so a
// column's name and its value share one index.
QString renderizar(const QString& modelo, const Colunas& colunas)
{
    QStringList nomes;
    QList<QVariant> valores;
    for (const auto& [nome, valor] : colunas) {
        nomes << nome;
        valores << valor;
    }
    return etiquetazpl::renderizarLinha(modelo, nomes, valores);
}

// What plain text substitution would have sent.
QString simples(QString modelo, const Colunas& colunas)
{
    // Upper-cases each column name and replaces its placeholder case-insensitively, in column
    // order; the escape-free test needs the renderer's output to match this text byte for byte.
    for (const auto& [nome, valor] : colunas)
        modelo.replace("<<" + nome.toUpper() + ">>", valor, Qt::CaseInsensitive);
    return modelo;
}

// FNC1 as the reader gives it.
const QString gs = QString(QChar(zplsim::FNC1));

} // namespace

class TstSubstituicaoZpl : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a template, the column values, the exact text the renderer must produce, and
    // the field texts the printer simulator reads back from that text, in order; an empty list
    // means the simulator finds no field.
    void substituicao_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<Colunas>("colunas");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QStringList>("impresso");

        // Placeholders are upper-case in the template while column names are lower-case, and the
        // match ignores the column's case.
        QTest::newRow("upper-case placeholder, lower-case label")
            << "^XA^FO1,1^FD<<NUMERO_CAIXA>>^FS^XZ" << Colunas{{"numero_caixa", "00001234"}}
            << "^XA^FO1,1^FD00001234^FS^XZ" << QStringList{"00001234"};
        // A lower-case placeholder is not replaced: it stays in the output and is printed
        // literally.
        QTest::newRow("lower-case placeholder kept")
            << "^XA^FO1,1^FD<<numero_caixa>>^FS^XZ" << Colunas{{"numero_caixa", "00001234"}}
            << "^XA^FO1,1^FD<<numero_caixa>>^FS^XZ" << QStringList{"<<numero_caixa>>"};
        // Once <<LOTE>> matches exactly, the mixed-case <<Lote>> is replaced as well, so all three
        // occurrences in both fields print L7.
        QTest::newRow("every occurrence, any case, once one is exact")
            << "^XA^FD<<LOTE>>/<<Lote>>^FS^FD<<LOTE>>^FS^XZ" << Colunas{{"lote", "L7"}}
            << "^XA^FDL7/L7^FS^FDL7^FS^XZ" << QStringList{"L7/L7", "L7"};
        // The UNICODE prefix in the placeholder makes the value get converted rather than copied:
        // the expected text under ^CI28 is "Ação", not the digits.
        QTest::newRow("unicode") << "^XA^CI28^FD<<UNICODE DESCRICAO>>^FS^XZ"
                                 << Colunas{{"descricao", "4100E700E3006F00"}}
                                 << "^XA^CI28^FDAção^FS^XZ" << QStringList{"Ação"};
        // Substitution is a single pass: the "<<B>>" that comes from column a is printed as it is,
        // while the template's own <<B>> is replaced.
        QTest::newRow("a value holding another placeholder is printed as it is")
            << "^XA^FD<<A>>|<<B>>^FS^XZ" << Colunas{{"a", "<<B>>"}, {"b", "x"}}
            << "^XA^FD<<B>>|x^FS^XZ" << QStringList{"<<B>>|x"};
        // A ^ or ~ in the value would start a command, so ^FH_ is inserted before ^FD and they are
        // written as _5E and _7E, which the simulator decodes back.
        QTest::newRow("^ and ~ in a text field: ^FH inserted")
            << "^XA^FO1,1^FD<<D>>^FS^XZ" << Colunas{{"d", "A^XZ~JA"}}
            << "^XA^FO1,1^FH_^FDA_5EXZ_7EJA^FS^XZ" << QStringList{"A^XZ~JA"};
        QTest::newRow("^ and ~ in a field with its own ^FH")
            << "^XA^FO1,1^FH\\^FD<<D>>^FS^XZ" << Colunas{{"d", "A^B~C"}}
            << "^XA^FO1,1^FH\\^FDA\\5EB\\7EC^FS^XZ" << QStringList{"A^B~C"};
        // Once the field gets ^FH_, the value's own underscore must be escaped as _5F, or the
        // printer would read it as the start of a hex pair.
        QTest::newRow("_ in a value of a field that got ^FH")
            << "^XA^FD<<D>>^FS^XZ" << Colunas{{"d", "A_B^"}} << "^XA^FH_^FDA_5FB_5E^FS^XZ"
            << QStringList{"A_B^"};
        // The field's template text already contains "_", so the renderer picks another indicator,
        // a backslash here, for the inserted ^FH.
        QTest::newRow("indicator not taken by the field's template")
            << "^XA^FO1,1^FDLOTE_<<D>>^FS^XZ" << Colunas{{"d", "^"}}
            << "^XA^FO1,1^FH\\^FDLOTE_\\5E^FS^XZ" << QStringList{"LOTE_^"};
        // With a bare ^FH the indicator is "_", and the value's "_1D" is passed through so the
        // printer reads it as one control character; only the ^ is escaped.
        QTest::newRow("_1D composed for a field with its own ^FH reaches the printer")
            << "^XA^FH^FD<<D>>^FS^XZ" << Colunas{{"d", "X_1DY^"}} << "^XA^FH^FDX_1DY_5E^FS^XZ"
            << QStringList{"X\x1DY^"};
        // In ^BC the value is escaped with the barcode's own codes instead of ^FH: ^ becomes "><",
        // ~ becomes ">=", and the ">" already in the value is left alone.
        QTest::newRow("^ and ~ in ^BC")
            << "^XA^BY2^BCN,100,Y,N,N^FD<<D>>^FS^XZ" << Colunas{{"d", "A^B~C>D"}}
            << "^XA^BY2^BCN,100,Y,N,N^FDA><B>=C>D^FS^XZ" << QStringList{"A^B~C>D"};
        // ^BQ is not ^BC, so its data gets the ^FH_ escape like plain text.
        QTest::newRow("other barcodes follow the text rule")
            << "^XA^BQN,2,5^FD<<D>>^FS^XZ" << Colunas{{"d", "QA,x^y"}}
            << "^XA^BQN,2,5^FH_^FDQA,x_5Ey^FS^XZ" << QStringList{"QA,x^y"};
        // A GS1 value in a mode D ^BC field is not escaped; the simulator turns each parenthesised
        // group and each ">8" into FNC1 followed by the digits.
        QTest::newRow("GS1 composed in SQL passes untouched")
            << "^XA^BCN,160,Y,N,N,D^FD<<GS1>>^FS^XZ"
            << Colunas{{"gs1", "(01)97891234567895(3103)012345(21)00001234>8(10)L1"}}
            << "^XA^BCN,160,Y,N,N,D^FD(01)97891234567895(3103)012345(21)00001234>8(10)L1^FS^XZ"
            << QStringList{gs + "019789123456789531030123452100001234" + gs + "10L1"};
        // Outside field data the value is inserted as command text, so it adds commands to the
        // label; the simulator reads back only the X field.
        QTest::newRow("placeholder outside field data is printer code")
            << "^XA<<GRAFICO>>^FO1,1^FDX^FS^XZ"
            << Colunas{{"grafico", "^FO5,5^XGR:LOGO.GRF,1,1^FS"}}
            << "^XA^FO5,5^XGR:LOGO.GRF,1,1^FS^FO1,1^FDX^FS^XZ" << QStringList{"X"};
        // After ^CC+ the command prefix is "+", so the renderer writes +FH_ and escapes "+" as
        // _2B, while "^" becomes ordinary data.
        QTest::newRow("prefix changed by ^CC")
            << "^XA^CC+\n+FO1,1+FD<<D>>+FS+XZ" << Colunas{{"d", "a^b+c"}}
            << "^XA^CC+\n+FO1,1+FH_+FDa^b_2Bc+FS+XZ" << QStringList{"a^b+c"};
        // The character right after ^CC is the new prefix even when the next command follows it
        // directly.
        QTest::newRow("^CC with the new prefix right after")
            << "^XA^CC++FO1,1+FD<<D>>+FS+XZ" << Colunas{{"d", "+"}}
            << "^XA^CC++FO1,1+FH_+FD_2B+FS+XZ" << QStringList{"+"};
        // Commands are matched in any case: ^fd is still field data, and the inserted ^FH is
        // upper-case.
        QTest::newRow("lower-case commands are ZPL too")
            << "^xa^fo1,1^fd<<D>>^fs^xz" << Colunas{{"d", "^XZ^XA^FDEVIL^FS"}}
            << "^xa^fo1,1^FH_^fd_5EXZ_5EXA_5EFDEVIL_5EFS^fs^xz" << QStringList{"^XZ^XA^FDEVIL^FS"};
        // When ^CC is followed by CR LF, the new prefix is the first character after the line
        // break.
        QTest::newRow("^CC at a line end takes the next line's character")
            << "^XA^CC\r\n+FO1,1+FD<<D>>+FS+XZ" << Colunas{{"d", "a+b"}}
            << "^XA^CC\r\n+FO1,1+FH_+FDa_2Bb+FS+XZ" << QStringList{"a+b"};
        // ^CT at a line end takes "#" from the next line, so "#" in the value is escaped as _23
        // alongside ^.
        QTest::newRow("^CT at a line end")
            << "^XA^CT\r\n#^FO1,1^FD<<D>>^FS^XZ" << Colunas{{"d", "a#b^"}}
            << "^XA^CT\r\n#^FO1,1^FH_^FDa_23b_5E^FS^XZ" << QStringList{"a#b^"};
        // A line break inside a command name does not hide ^FD; ^FH_ is inserted before ^F and the
        // break is kept.
        QTest::newRow("a command name across a line break")
            << "^XA^FO1,1^F\r\nD<<D>>^FS^XZ" << Colunas{{"d", "a^b"}}
            << "^XA^FO1,1^FH_^F\r\nDa_5Eb^FS^XZ" << QStringList{"a^b"};
        // Only the data that needs escaping gets ^FH_, and the simulator reports just the last
        // data of the field, "C".
        QTest::newRow("two ^FD in one field: each data its own ^FH")
            << "^XA^FO1,1^FD<<A>>^FD<<B>>^FS^XZ" << Colunas{{"a", "A^B"}, {"b", "C"}}
            << "^XA^FO1,1^FH_^FDA_5EB^FDC^FS^XZ" << QStringList{"C"};
        // The first ^FH_ also applies to the second data, so its "_" must be escaped, and it gets
        // its own ^FH_.
        QTest::newRow("two ^FD in one field: the second escapes the first's indicator")
            << "^XA^FO1,1^FD<<A>>^FD<<B>>^FS^XZ" << Colunas{{"a", "A^B"}, {"b", "x_y"}}
            << "^XA^FO1,1^FH_^FDA_5EB^FH_^FDx_5Fy^FS^XZ" << QStringList{"x_y"};
        // The first data needs no escape and keeps its underscore as plain text; only the second
        // data gets ^FH_.
        QTest::newRow("two ^FD in one field: only the second needs ^FH")
            << "^XA^FO1,1^FD<<A>>^FD<<B>>^FS^XZ" << Colunas{{"a", "A_B"}, {"b", "C~D"}}
            << "^XA^FO1,1^FDA_B^FH_^FDC_7ED^FS^XZ" << QStringList{"C~D"};
        QTest::newRow("^FV like ^FD") << "^XA^FO1,1^FV<<D>>^FS^XZ" << Colunas{{"d", "1~2"}}
                                      << "^XA^FO1,1^FH_^FV1_7E2^FS^XZ" << QStringList{"1~2"};
        // A template without ZPL commands leaves values unchanged, and the simulator finds no
        // field.
        QTest::newRow("not ZPL: values unchanged")
            << "LOTE <<D>>" << Colunas{{"d", "^XZ~JA"}} << "LOTE ^XZ~JA" << QStringList{};
    }

    // Checks both the exact bytes and what they mean: the rendered text, encoded as UTF-8, must
    // read back in the simulator as the original values.
    void substituicao()
    {
        QFETCH(QString, modelo);
        QFETCH(Colunas, colunas);
        QFETCH(QString, esperado);
        QFETCH(QStringList, impresso);
        const QString texto = renderizar(modelo, colunas);
        QCOMPARE(texto, esperado);
        QCOMPARE(zplsim::textosZpl(texto.toUtf8()), impresso);
    }

    // Values that need no escape leave every byte as plain substitution wrote it, including a
    // field with its own ^FH and a value holding its indicator.
    void semEscapeIgualASubstituicaoSimples_data()
    {
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<Colunas>("colunas");
        // The template combines accented text under ^CI28, an underscore in a field without ^FH, a
        // field with its own ^FH, and a mode D GS1 barcode, and none of these needs an escape.
        const QString caixa = "^XA^CI28^PW799^LL599\n"
                              "^FO20,20^A0N,30,30^FD<<EMPRESA>>^FS\n"
                              "^FO20,100^A0N,40,40^FD<<CODIGO_PRODUTO>> - <<DESCRICAO>>^FS\n"
                              "^FO20,160^FH^FDPESO: <<PESO>> kg^FS\n"
                              "^FO40,300^BY2^BCN,160,Y,N,N,D^FD<<GS1>>^FS\n^XZ";
        QTest::newRow("box label")
            << caixa
            << Colunas{{"empresa", "FRIGORÍFICO DEMONSTRAÇÃO"},
                       {"codigo_produto", "1001"},
                       {"descricao", "PICANHA_BOV (kg)"},
                       {"peso", "12,340"},
                       {"gs1", "(01)97891234567895(3103)012340(21)00001234"}};
        QTest::newRow("own ^FH, a value with _") << "^XA^FO1,1^FH^FD<<A>>^FS^FO1,2^FD<<B>>^FS^XZ"
                                                 << Colunas{{"a", "x_y"}, {"b", "z_w|#"}};
    }

    void semEscapeIgualASubstituicaoSimples()
    {
        QFETCH(QString, modelo);
        QFETCH(Colunas, colunas);
        QCOMPARE(renderizar(modelo, colunas), simples(modelo, colunas));
    }

    // Field data is found on the template as a whole: a field opened in one template piece and
    // closed in another gets its ^FH before the ^FD of the first.
    void campoEntrePedacos()
    {
        using zpl::Pedaco;
        // The model pieces are template text and the value pieces are data; the ^FD opened in the
        // first piece spans both values and the space between them.
        const QList<Pedaco> pedacos{{Pedaco::Modelo, "^XA\r\n^FO1,1^FD"},
                                    {Pedaco::Valor, "A^B"},
                                    {Pedaco::Modelo, " "},
                                    {Pedaco::Valor, "C_D"},
                                    {Pedaco::Modelo, "^FS\r\n^XZ\r\n"}};
        const QString texto = zpl::montarEtiqueta(pedacos);
        // One ^FH_ covers the whole field, so ^ from the first value becomes _5E and _ from the
        // second becomes _5F.
        QCOMPARE(texto, "^XA\r\n^FO1,1^FH_^FDA_5EB C_5FD^FS\r\n^XZ\r\n");
        QCOMPARE(zplsim::textosZpl(texto.toUtf8()), QStringList{"A^B C_D"});
    }

    void semIndicadorLivre()
    {
        // The field text holds every character of zpl::indicadoresFH, so once the ^ in the value
        // needs an escape, rendering is expected to throw Error.
        const QString todos = QString::fromUtf16(zpl::indicadoresFH);
        QVERIFY_THROWS_EXCEPTION(Error, renderizar("^XA^FD" + todos + "<<D>>^FS^XZ", {{"d", "^"}}));
    }

    // The reader itself: what a printer makes of ^BC's codes and ^CI.
    void leitor_data()
    {
        // Each row pairs raw ZPL bytes with the CampoZpl entries the simulator must return, in the
        // order they are read.
        QTest::addColumn<QByteArray>("zpl");
        QTest::addColumn<QList<CampoZpl>>("campos");
        // The start-code and shift sequences inside the data are consumed and do not print,
        // leaving AB123C.
        QTest::newRow("start codes and subset shifts")
            << QByteArray("^XA^BCN,50^FD>:AB>5123>6C^FS^XZ")
            << QList<CampoZpl>{{0, "BC", "N", "AB123C"}};
        // In mode D the simulator drops spaces and parentheses, and both the data start and ">8"
        // become FNC1.
        QTest::newRow("mode D") << QByteArray("^XA^BCN,50,Y,N,N,D^FD(10) A1>8(21)22^FS^XZ")
                                << QList<CampoZpl>{{0, "BC", "D", gs + "10A1" + gs + "2122"}};
        // ^FH decodes _3E into ">" before ^BC reads the data, so that ">" prints as a character
        // and does not act as a code.
        QTest::newRow("^BC with its own ^FH")
            << QByteArray("^XA^FH^BCN,50^FDA_3E0B^FS^XZ") << QList<CampoZpl>{{0, "BC", "N", "A>B"}};
        // ^CI27 makes the bytes read as Windows-1252, the second ^XA starts label 1, and ^FH#
        // decodes #41 into "A".
        QTest::newRow("windows-1252 and two labels")
            << QByteArray("^XA^CI27^FDA\xE7\x80^FS^XZ^XA^FH#^FD#41^FS^XZ")
            << QList<CampoZpl>{{0, "", "", "Aç€"}, {1, "", "", "A"}};
    }

    void leitor()
    {
        QFETCH(QByteArray, zpl);
        QFETCH(QList<CampoZpl>, campos);
        QCOMPARE(zplsim::lerCamposZpl(zpl), campos);
    }
};

ZERAN_TEST_MAIN(TstSubstituicaoZpl)
#include "tst_substituicaozpl.moc"
