/*
 * Drives TBalanca's message parser and the Framer, which cuts port reads into messages, through
 * table-driven Qt Test cases. configure first sets a fixed frame layout and then overrides it from
 * a space-separated key=value string, so every row starts from the same known settings.
 * processarString feeds a row's messages in order to one TBalanca. After each message it renders
 * the weight, the stability and whether the message was used into a short string, so rows also
 * check what survives a rejected message. The framer cases feed byte chunks and collect the packet
 * signal, covering buffering across reads, delimiter handling, dropping null characters, clearing
 * and the bound on endless noise.
 */
#include "devices/framer.h"
#include "devices/tbalanca.h"
#include "tests/support/testsupport.h"

#include <QBuffer>
#include <QSignalSpy>

using namespace zeran;

namespace {

// "pos=3 tam=7 dec=3 ueb=1 estab=2 car=E qtd=0 prt1=0 prot=0 buf=0 forma=0 seq=0"
void configure(TBalanca& b, const QString& config)
{
    // The demo station's frame: STX, stability mark, seven digits with three decimals, ETX.
    b.PosicaoCaracterEstabilizacao = 2;
    b.CaracterPesoEstavel = "E";
    b.PosicaoInicioPeso = 3;
    b.TamanhoPeso = 7;
    b.CasasDecimaisPeso = 3;
    b.UtilizaEstabilizacaoBalanca = 1;
    // SkipEmptyParts lets an empty config or doubled spaces keep the defaults. Each item is split
    // at its first '=', so "car=" gives an empty value.
    const QStringList items = config.split(' ', Qt::SkipEmptyParts);
    for (const QString& item : items) {
        const QString key = item.section('=', 0, 0);
        const QString value = item.section('=', 1);
        // toInt yields 0 for a value that is not a number. The "car" key uses the text value
        // instead of n.
        const int n = value.toInt();
        // Any key not listed below fails the row, so a typo in the data table cannot pass
        // unnoticed as a default.
        if (key == "pos")
            b.PosicaoInicioPeso = n;
        else if (key == "tam")
            b.TamanhoPeso = n;
        else if (key == "dec")
            b.CasasDecimaisPeso = n;
        else if (key == "ueb")
            b.UtilizaEstabilizacaoBalanca = n;
        else if (key == "estab")
            b.PosicaoCaracterEstabilizacao = n;
        else if (key == "car")
            b.CaracterPesoEstavel = value;
        else if (key == "qtd")
            b.QuantidadeVerificacoesPeso = n;
        else if (key == "prt1")
            b.UtilizaProtocoloPrt1 = n == 1;
        else if (key == "prot")
            b.ProtocoloCapturaPeso = n;
        else if (key == "buf")
            b.TamanhoBuffer = n;
        else if (key == "forma")
            b.FormaEnvioPeso = n;
        else if (key == "seq")
            b.PosicaoInicioIndicadorPesagem = n;
        else
            QFAIL(qPrintable("unknown key " + key));
    }
}

// fromLatin1 maps each body byte to one character, so the frame's length equals the byte count
// that the buf= length check works with.
QString frame(const char* body)
{
    return "\x02" + QString::fromLatin1(body) + "\x03";
}

} // namespace

// Each _data slot fills rows that QTest runs one by one through the slot of the same name.
class TestBalanca : public QObject
{
    Q_OBJECT

private slots:
    // Each row feeds messages in order; after each one the parser must show "<peso> <S|U> <P|->"
    // (weight, stable or not, message used or ignored).
    void processarString_data()
    {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("expected");

        // With the defaults the first frame has 'E' at position 2, so it is stable, and digits 3
        // to 9 "0012345" with three decimals read 12.345. The second frame has 'I', so it is
        // unstable, and its 12.000 prints as "12".
        QTest::newRow("demo frame, stable and moving")
            << "" << QStringList{frame("E0012345"), frame("I0012000")}
            << QStringList{"12.345 S P", "12 U P"};
        // With pos=1 tam=6 the six characters "  1234" read as 1.234. estab=0 gives no mark
        // position, so the reading stays unstable under the default mark setting.
        QTest::newRow("leading blanks")
            << "pos=1 tam=6 estab=0" << QStringList{"  1234"} << QStringList{"1.234 U P"};
        // "01,234" loses its comma, which leaves the digits 01234; with three implied decimals
        // that is 1.234.
        QTest::newRow("comma dropped, decimals implied")
            << "pos=1 tam=6 estab=0" << QStringList{"01,234"} << QStringList{"1.234 U P"};
        QTest::newRow("one point dropped too")
            << "pos=1 tam=7 estab=0" << QStringList{"0,1.234"} << QStringList{"1.234 U P"};
        // "E001000" reads 1 and is stable through the 'E' at position 1. "E-01234" is not used,
        // and both the weight and the stability keep their last values.
        QTest::newRow("sign rejected, previous weight stays")
            << "pos=2 tam=6 estab=1" << QStringList{"E001000", "E-01234"}
            << QStringList{"1 S P", "1 S -"};
        QTest::newRow("second point rejected")
            << "pos=2 tam=6 estab=1" << QStringList{"E001000", "E01.2.3"}
            << QStringList{"1 S P", "1 S -"};
        QTest::newRow("blank between digits, all blanks, letters")
            << "pos=2 tam=6 estab=1"
            << QStringList{"E002000", "E12 345", "E      ", "E00A123", "E0x1234"}
            << QStringList{"2 S P", "2 S -", "2 S -", "2 S -", "2 S -"};
        // No digits are read, so the weight stays at its start value of 0 and the message is not
        // used.
        QTest::newRow("weight position past the end")
            << "pos=20" << QStringList{frame("E0012345")} << QStringList{"0 U -"};
        QTest::newRow("weight position 0 (unconfigured)")
            << "pos=0" << QStringList{frame("E0012345")} << QStringList{"0 U -"};
        // The weight is still taken; only the stability falls back to unstable.
        QTest::newRow("stability position past the end is no mark")
            << "estab=40" << QStringList{frame("E0012345")} << QStringList{"12.345 U P"};
        QTest::newRow("empty stable character never matches")
            << "car=" << QStringList{frame("E0012345")} << QStringList{"12.345 U P"};
        // In "\nE1234" position 2 holds 'E', so it is stable; in "E\n1234" position 2 holds the
        // LF, so it is unstable. Both read 1234, so the weight positions skip CR and LF.
        QTest::newRow("mark counts CR and LF, weight does not")
            << "estab=2 pos=2 tam=4 dec=0" << QStringList{"\nE1234", "E\n1234"}
            << QStringList{"1234 S P", "1234 U P"};
        // With ueb=0 and qtd=3 the three equal readings before it stay unstable. A changed value
        // such as 1.001 is unstable again.
        QTest::newRow("counting: fourth equal reading is the first stable")
            << "ueb=0 qtd=3" << QStringList{frame("I0001000"), frame("I0001000"), frame("I0001000"),
                                            frame("I0001000"), frame("I0001000"), frame("I0001001")}
            << QStringList{"1 U P", "1 U P", "1 U P", "1 S P", "1 S P", "1.001 U P"};
        // The start weight of 0 counts as a reading, so with qtd=1 the very first 0 is already
        // stable.
        QTest::newRow("counting: first reading equal to the start value counts")
            << "ueb=0 qtd=1" << QStringList{frame("I0000000"), frame("I0000000")}
            << QStringList{"0 S P", "0 S P"};
        // Rejected messages in between leave the weight unused and unstable, and the next good
        // 1000 is still unstable.
        QTest::newRow("counting: garbage never makes a weight stable")
            << "ueb=0 qtd=2"
            << QStringList{frame("I0001000"), frame("I00-1000"), frame("I00x1000"),
                           frame("I0  1000"), frame("I0001000")}
            << QStringList{"1 U P", "1 U -", "1 U -", "1 U -", "1 U P"};
        QTest::newRow("counting: no count asked means never stable")
            << "ueb=0 qtd=0" << QStringList{frame("I0001000"), frame("I0001000")}
            << QStringList{"1 U P", "1 U P"};
        // prt1=1 turns a counting setup with qtd=0 stable at once.
        QTest::newRow("counting: polled scale is always stable")
            << "ueb=0 qtd=0 prt1=1" << QStringList{frame("I0001000")} << QStringList{"1 S P"};
        QTest::newRow("mark: another character is unstable whatever the count")
            << "ueb=1 qtd=1" << QStringList{frame("I0001000"), frame("I0001000"), frame("I0001000")}
            << QStringList{"1 U P", "1 U P", "1 U P"};
        QTest::newRow("mark: polled scale is stable")
            << "prt1=1" << QStringList{frame("I0001000")} << QStringList{"1 S P"};
        // Any ueb value other than 0 or 1 reports unstable, even when the mark matches.
        QTest::newRow("other stability setting is unstable")
            << "ueb=2 qtd=0" << QStringList{frame("E0001000")} << QStringList{"1 U P"};
        // An empty frame and text without framing both keep 12.5 together with its stable flag,
        // and later the unstable flag of 12.6.
        QTest::newRow("malformed keeps the last good reading and its stability")
            << "" << QStringList{frame("E0012500"), "\x02\x03", frame("I0012600"), "garbage"}
            << QStringList{"12.5 S P", "12.5 S -", "12.6 U P", "12.6 U -"};
        // buf=10 accepts only messages of exactly ten characters: STX plus "E00123456" plus ETX is
        // 11 and "E000050" framed is 9, so both are rejected, while "E0000500" framed is 10 and
        // reads 0.5.
        QTest::newRow("length check")
            << "buf=10" << QStringList{frame("E00123456"), frame("E000050"), frame("E0000500")}
            << QStringList{"0 U -", "0 U -", "0.5 S P"};
        QTest::newRow("latin-1 bytes in the weight are garbage")
            << ""
            << QStringList{frame("E0001000"), frame("E00\xb9\xb2\xb3"
                                                    "45")}
            << QStringList{"1 S P", "1 S -"};

        // Protocol 2 reads bracketed text. A value is shown only after three equal messages;
        // before that the weight stays at 0 and the messages count as unused.
        QTest::newRow("protocol 2: three equal messages confirm")
            << "prot=2" << QStringList{"[12.5]", "[12.5]", "[12.5]", "[12.5]"}
            << QStringList{"0 U -", "0 U -", "12.5 S P", "12.5 S P"};
        QTest::newRow("protocol 2: moving weight")
            << "prot=2" << QStringList{"[U 12.5]", "[U 12.5]", "[U 12.5]"}
            << QStringList{"0 U -", "0 U -", "12.5 U P"};
        // Equalling the start weight does not shorten the confirmation.
        QTest::newRow("protocol 2: a first 0 needs three messages too")
            << "prot=2" << QStringList{"[0]", "[0]", "[0]"}
            << QStringList{"0 U -", "0 U -", "0 S P"};
        // The third message differs, so the count for 6 starts over and 6 is shown only at its
        // third message.
        QTest::newRow("protocol 2: a different value restarts the confirmation")
            << "prot=2" << QStringList{"[5]", "[5]", "[6]", "[6]", "[6]"}
            << QStringList{"0 U -", "0 U -", "0 U -", "0 U -", "6 S P"};
        // Doubled brackets, a second point, a U inside the digits, a doubled U, a comma and an
        // empty body are each refused once 12.5 is confirmed. Each refusal leaves 12.5 stable.
        QTest::newRow("protocol 2: rejected messages")
            << "prot=2"
            << QStringList{"[12.5]",  "[12.5]",  "[12.5]", "[[12.5]", "[12.5]]", "[1.2.5]",
                           "[1U2.5]", "[UU2.5]", "[12,5]", "[]",      "[U]"}
            << QStringList{"0 U -",    "0 U -",    "12.5 S P", "12.5 S -", "12.5 S -", "12.5 S -",
                           "12.5 S -", "12.5 S -", "12.5 S -", "12.5 S -", "12.5 S -"};
        // While a moving value is being confirmed, the kept weight is shown unstable; once
        // confirmed, the new value carries the moving flag.
        QTest::newRow("protocol 2: a moving scale shows the kept weight as not stable")
            << "prot=2"
            << QStringList{"[12.5]", "[12.5]", "[12.5]", "[U 13.0]", "[U 13.0]", "[U 13.0]"}
            << QStringList{"0 U -", "0 U -", "12.5 S P", "12.5 U -", "12.5 U -", "13 U P"};
        QTest::newRow("protocol 2: another value awaiting confirmation is not stable yet")
            << "prot=2" << QStringList{"[12.5]", "[12.5]", "[12.5]", "[13.0]", "[13.0]", "[13.0]"}
            << QStringList{"0 U -", "0 U -", "12.5 S P", "12.5 U -", "12.5 U -", "13 S P"};
        // A message equal to the kept value makes it stable again without counting as used.
        QTest::newRow("protocol 2: back to the kept value, stable again")
            << "prot=2" << QStringList{"[12.5]", "[12.5]", "[12.5]", "[13.0]", "[12.5]"}
            << QStringList{"0 U -", "0 U -", "12.5 S P", "12.5 U -", "12.5 S -"};
        QTest::newRow("protocol 2: negative, CR LF")
            << "prot=2" << QStringList{"[-0.5]\r\n", "[-0.5]\r\n", "[-0.5]\r\n"}
            << QStringList{"0 U -", "0 U -", "-0.5 S P"};
        // Under counting stability the confirmed 7 starts out unstable and becomes stable from the
        // fourth message.
        QTest::newRow("protocol 2: counting stability")
            << "prot=2 ueb=0 qtd=3" << QStringList{"[7]", "[7]", "[7]", "[7]", "[7]"}
            << QStringList{"0 U -", "0 U -", "7 U P", "7 S P", "7 S P"};

        // With forma=1 the text from seq up to the blank is the weighing number. Each new number
        // gives weight 0, stable and used; a message like "x 001700" is not used, and later
        // messages with the same number read their weight.
        QTest::newRow("sequence: a new number starts at 0, stable")
            << "forma=1 seq=1 tam=6 ueb=1 estab=0"
            << QStringList{"0001 001234", "0001 001234", "0001 001500",
                           "0002 001500", "x 001700",    "0002 001700"}
            << QStringList{"0 S P", "1.234 S P", "1.5 S P", "0 S P", "0 S -", "1.7 S P"};
        // A new number still reports 0 as stable, while its weights stay unstable when neither
        // counting nor a scale mark can confirm them.
        QTest::newRow("sequence: no verifications and no scale stability is never stable")
            << "forma=1 seq=1 tam=6 ueb=0 qtd=0 estab=0"
            << QStringList{"0001 001234", "0001 001234", "0001 001500", "0002 001500"}
            << QStringList{"0 S P", "1.234 U P", "1.5 U P", "0 S P"};
        // "7000200" has no blank after its number, so it is not used.
        QTest::newRow("sequence: a message without its number is not used")
            << "forma=1 seq=1 tam=6 estab=0" << QStringList{"7 000100", "7000200", "7 000300"}
            << QStringList{"0 S P", "0 S -", "0.3 S P"};
    }

    void processarString()
    {
        QFETCH(QString, config);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, expected);
        // Stops a row whose expected list does not match its messages, before the loop indexes
        // both lists.
        QCOMPARE(messages.size(), expected.size());
        TBalanca balanca;
        configure(balanca, config);
        for (qsizetype i = 0; i < messages.size(); ++i) {
            balanca.processarString(messages[i]);
            // The 'g' format with 15 digits drops trailing zeros, so 12.000 prints "12" and 12.345
            // prints "12.345".
            const QString got = QString::number(balanca.Peso(), 'g', 15) + ' ' +
                                (balanca.PesoEstavel() ? 'S' : 'U') + ' ' +
                                (balanca.StringProcessada ? 'P' : '-');
            // Failure text shows the message as hex bytes, so STX, ETX, CR and LF are visible.
            const QString where = QString("message %1 (%2)")
                                      .arg(i + 1)
                                      .arg(QString::fromLatin1(messages[i].toLatin1().toHex(' ')));
            QVERIFY2(got == expected[i],
                     qPrintable(where + ": got " + got + ", expected " + expected[i]));
        }
    }

    // The weight is compared exactly, so the same digits must give the very same double every
    // time, and must equal the literal a caller compares with.
    void exactWeights()
    {
        TBalanca b;
        configure(b, "");
        // "0001234" with three decimals must give 1.234, and "0000100" must give 0.1.
        b.processarString(frame("E0001234"));
        QCOMPARE(b.Peso(), 1.234);
        b.processarString(frame("E0000100"));
        QCOMPARE(b.Peso(), 0.1);
    }

    void sequenceLengthIsRecomputed()
    {
        TBalanca b;
        // The blank falls at position 5 in "#123 0042" and at position 7 in "#12345 0043". The
        // number length becomes 4 and then 6, each time the blank's position minus one, and the
        // weight starts right after the blank.
        configure(b, "forma=1 seq=2 tam=4 dec=0 estab=0");
        b.processarString("#123 0042");
        QCOMPARE(b.TamanhoIndicadorPesagem, 4);
        QCOMPARE(b.PosicaoInicioPeso, 6);
        // The same number again reads the weight 42; the longer number at 234 is new, so its
        // weight reads 0.
        b.processarString("#123 0042");
        QCOMPARE(b.Peso(), 42.0);
        b.processarString("#12345 0043");
        QCOMPARE(b.TamanhoIndicadorPesagem, 6);
        QCOMPARE(b.Peso(), 0.0);
    }

    // Framer: chunks as they come from the port, the packets it must deliver.
    void framer_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<bool>("include");
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QStringList>("packets");

        // STX and ETX bytes as one-character strings for the start and stop texts.
        const QString stx = "\x02", etx = "\x03";
        QTest::newRow("split across reads") << stx << etx << true
                                            << QList<QByteArray>{"\x02"
                                                                 "E00",
                                                                 "123", "45\x03"}
                                            << QStringList{"\x02"
                                                           "E0012345\x03"};
        // The trailing "\x02C" has no stop yet, so it stays buffered and is not delivered.
        QTest::newRow("several in one read") << stx << etx << true
                                             << QList<QByteArray>{"\x02"
                                                                  "A\x03\x02"
                                                                  "B\x03\x02"
                                                                  "C"}
                                             << QStringList{"\x02"
                                                            "A\x03",
                                                            "\x02"
                                                            "B\x03"};
        // Bytes before a start, including a stray stop byte, are discarded.
        QTest::newRow("garbage before the start") << stx << etx << true
                                                  << QList<QByteArray>{"xx\x03yy", "\x02"
                                                                                   "A\x03"}
                                                  << QStringList{"\x02"
                                                                 "A\x03"};
        QTest::newRow("delimiters left out") << stx << etx << false
                                             << QList<QByteArray>{"\x02"
                                                                  "A\x03"}
                                             << QStringList{"A"};
        // A two-character start text split over two reads is still found, and the leading "zz" is
        // dropped.
        QTest::newRow("start text split across reads")
            << "<<"
            << ">>" << true << QList<QByteArray>{"zz<", "<A>", ">"} << QStringList{"<<A>>"};
        // A second start before any stop discards the unfinished "\x02E00" and restarts the frame.
        QTest::newRow("a new start drops the cut frame") << stx << etx << true
                                                         << QList<QByteArray>{"\x02"
                                                                              "E00\x02"
                                                                              "E0012345\x03"}
                                                         << QStringList{"\x02"
                                                                        "E0012345\x03"};
        QTest::newRow("latin-1") << stx << etx << true << QList<QByteArray>{"\x02\xe9\xff\x03"}
                                 << QStringList{QString::fromLatin1("\x02\xe9\xff\x03")};
        // With no start text each stop ends a packet, and the trailing "5" stays pending.
        QTest::newRow("no start text")
            << ""
            << "\r\n"
            << true << QList<QByteArray>{"12\r", "\n34\r\n5"} << QStringList{"12\r\n", "34\r\n"};
        // With no stop text the rest of a read after the start becomes the packet. The "x[" read
        // yields nothing, and "1]" completes "[1]".
        QTest::newRow("no stop text: each read after the start")
            << "["
            << "" << true << QList<QByteArray>{"x[", "1]", "[2]"} << QStringList{"[1]", "[2]"};
        QTest::newRow("no texts at all: each read")
            << ""
            << "" << true << QList<QByteArray>{"ab", "c"} << QStringList{"ab", "c"};
    }

    void framer()
    {
        QFETCH(QString, start);
        QFETCH(QString, stop);
        QFETCH(bool, include);
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QStringList, packets);
        Framer f;
        f.setStartString(start);
        f.setStopString(stop);
        f.setIncludeDelimiters(include);
        QStringList got;
        // Packets are collected synchronously, so got is complete once the last feed returns.
        connect(&f, &Framer::packet, this, [&](const QString& p) { got << p; });
        for (const QByteArray& c : chunks)
            f.feed(c);
        QCOMPARE(got, packets);
    }

    // A paused reader's null characters are dropped only while the switch is on; clearing the
    // buffers forgets the unfinished message and what the device has not delivered yet.
    void framerDiscardNullAndClear()
    {
        Framer f;
        f.setStartString("#");
        f.setStopString("\r");
        QStringList got;
        connect(&f, &Framer::packet, this, [&](const QString& p) { got << p; });
        f.setDiscardNull(true);
        // While discarding is on, the null after "#1" and the two nulls of the next read vanish,
        // so the packet is "#12\r".
        f.feed(QByteArray("#1\0", 3));
        f.feed(QByteArray(2, '\0'));
        f.feed("2\r");
        // With the switch off, the null in "#3\0 4\r" is kept in the packet.
        f.setDiscardNull(false);
        f.feed(QByteArray("#3\0"
                          "4\r",
                          5));
        QCOMPARE(got, (QStringList{"#12\r", QString("#3") + QChar(0) + QString("4\r")}));

        // The buffer stands for a port holding "#5\r" that has not been read yet.
        QBuffer porta;
        porta.setData("#5\r");
        QVERIFY(porta.open(QIODevice::ReadOnly));
        f.setDevice(&porta);
        f.feed("#6");
        // Clearing drops the pending "#6" and reads away the device's unread bytes, so "#5\r" is
        // never delivered.
        f.clearBuffers();
        QCOMPARE(f.pending(), 0);
        QCOMPARE(porta.bytesAvailable(), 0);
        // After the clear, "7\r" has no start and is dropped; only "#8\r" becomes the third
        // packet.
        f.feed("7\r#8\r");
        QCOMPARE(got.size(), 3);
        QCOMPARE(got.last(), QString("#8\r"));
    }

    void framerDropsEndlessNoise()
    {
        Framer f;
        f.setStartString("\x02");
        f.setStopString("\x03");
        f.feed("\x02");
        // Seventy reads of 1 KiB after a start with no stop: pending data must stay within
        // MaxMessage plus one read.
        for (int i = 0; i < 70; ++i)
            f.feed(QByteArray(1024, 'x'));
        QVERIFY(f.pending() <= Framer::MaxMessage + 1024);
        // The spy is created after the noise, so it counts only the frame fed next.
        QSignalSpy spy(&f, &Framer::packet);
        f.feed("\x02"
               "A\x03");
        QCOMPARE(spy.count(), 1);
    }
};

ZERAN_TEST_MAIN(TestBalanca)
#include "tst_balanca.moc"
