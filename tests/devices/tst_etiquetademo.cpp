// The demo box label as a scanner downstream reads it: layout 2 rendered by imprimirEtiquetaZPL
// for every demo box at each resolution, sent once through the channel to the printer simulator,
// and printed by zeran-etiqueta. Its two GS1-128 symbols, read back from the ZPL as the printer
// encodes them, pass the GS1 checker and hold the box's own GTIN, net weight, number, dates and
// lot.

#include "devices/etiquetazpl.h"
#include "host/core/errors.h"
#include "host/core/sqlquery.h"
#include "tests/support/testsupport.h"
#include "tools/printersim/gs1.h"
#include "tools/printersim/printersim.h"
#include "tools/printersim/zplcampos.h"

#include <QDate>
#include <QProcess>
#include <QSqlError>
#include <memory>

using namespace zeran;
using etiquetazpl::TipoDados;
using zeran::sim::PrinterSimulator;
using zeran::sim::PrinterSimulatorThread;

namespace {

// Layout 2 is the box label; it is held as a double and passed as the last argument of
// imprimirEtiquetaZPL in both renderizar and peloCanal.
const double layoutCaixa = 2;

// One demo box as caixasDemo reads it, so that the label's barcodes are judged against data that
// the label's own statement did not produce; the fields follow the SELECT's column order.
struct CaixaDemo
{
    qint64 id = 0;
    QString numero;
    QString gtin;
    // Net weight in whole grams, because the query rounds peso times 1000: a peso of 12.3456
    // becomes 12346, and conferirCodigos compares this with AI 3103's six digits.
    qint64 gramas = 0;
    QDate producao;
    QDate validade;
    // Comes from a LEFT JOIN, so a box with no lot parameter yields a null column here rather than
    // dropping the row.
    QString lote;
};

// The boxes the layout's statement can select (it joins the product, the store and its company),
// read independently of it.
QList<CaixaDemo> caixasDemo(const QSqlDatabase& db)
{
    // The inner joins drop any box whose product, store or company is missing, as the layout's
    // statement would. Ordering by id makes m_caixas.first() the box with the lowest id.
    Query q(db, "SELECT l.id_lote_entrada, l.numero_caixa, p.gtin, round(l.peso * 1000)::bigint,"
                "       l.data_producao, l.data_validade, pl.numero_lote"
                "  FROM zeran_pcp.lote_entrada l"
                "  JOIN zeran_ven.produto p ON p.sequencial_produto = l.sequencial_produto"
                "  JOIN zeran_mat.almoxarifado a ON a.codigo_almoxarifado = l.codigo_almoxarifado"
                "  JOIN zeran_fis.empresa e ON e.codigo_empresa = a.codigo_empresa"
                "  LEFT JOIN zeran_pcp.parametro_lote pl"
                "         ON pl.id_parametro_lote = l.id_parametro_lote"
                " ORDER BY l.id_lote_entrada");
    QList<CaixaDemo> out;
    for (q.exec(); q.next();)
        out.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                    q.value(3).toLongLong(), q.value(4).toDate(), q.value(5).toDate(),
                    q.value(6).toString()});
    return out;
}

// One call of the send callback that renderizar installs in place of a printer.
struct Enviado
{
    QString texto;
    QString porta;
    bool unicode = false;
};

// The box label's list of parameters, as the station binds it.
etiquetazpl::TParametrosEtiquetaList parametrosCaixa(qint64 id)
{
    // Only ID_LOTE_ENTRADA is bound, as a Float holding double(id), so id 3 arrives as 3.0.
    etiquetazpl::TParametrosEtiquetaList lista;
    lista.Add({"ID_LOTE_ENTRADA", double(id), TipoDados::Float});
    return lista;
}

QList<Enviado> renderizar(const QSqlDatabase& db, qint64 id, const QString& resolucao)
{
    QList<Enviado> enviados;
    etiquetazpl::TParametrosEtiquetaList lista = parametrosCaixa(id);
    // The callback captures enviados by reference, so each label that would have been sent lands
    // in the list; it is used only while imprimirEtiquetaZPL runs inside this function.
    lista.setEnviar([&](const QString& texto, const QString& porta, bool unicode) {
        enviados << Enviado{texto, porta, unicode};
    });
    // The port "P" is only carried through to the callback, and rotulo checks that it comes back
    // unchanged.
    lista.imprimirEtiquetaZPL(db, "P", "", resolucao, layoutCaixa);
    return enviados;
}

// The label's two GS1-128 symbols, read back as the printer encodes them (mode D: leading FNC1,
// no parentheses), judged alone and together and compared with the box's row.
void conferirCodigos(const QByteArray& zpl, const CaixaDemo& c)
{
    QStringList simbolos;
    // Only ^BC fields count; any other command in the label is skipped.
    for (const zplsim::CampoZpl& campo : zplsim::lerCamposZpl(zpl)) {
        if (campo.comando != "BC")
            continue;
        // Mode D and label 0: each symbol must use the printer's GS1 mode and belong to the first
        // label in the ZPL.
        QCOMPARE(campo.modo, QString("D"));
        QCOMPARE(campo.etiqueta, 0);
        simbolos << campo.texto;
    }
    // Exactly two symbols; a third ^BC or a missing one fails here, before any content is judged.
    QCOMPARE(simbolos.size(), 2);
    for (const QString& s : std::as_const(simbolos)) {
        // Each symbol is checked alone first, so a refusal message names the symbol that failed.
        const gs1::Result r = gs1::checkSymbol(s);
        QVERIFY2(r.ok(), qPrintable(s + ": " + r.refusal));
    }
    // Checks both symbols together as one label, then reads each AI's value back to compare it
    // with the row.
    const gs1::Result r = gs1::checkLabel(simbolos);
    QVERIFY2(r.ok(), qPrintable(r.refusal));
    QCOMPARE(r.value(u"01"), c.gtin);
    // AI 3103 carries exactly six digits, so 12346 g must read 012346; toLongLong drops the zeros
    // for the comparison.
    QCOMPARE(r.value(u"3103").size(), 6);
    QCOMPARE(r.value(u"3103").toLongLong(), c.gramas);
    QCOMPARE(r.value(u"21"), c.numero);
    // GS1 dates are yyMMdd, so 14 January 2027 must read 270114.
    QCOMPARE(r.value(u"11"), c.producao.toString(u"yyMMdd"));
    QCOMPARE(r.value(u"17"), c.validade.toString(u"yyMMdd"));
    QCOMPARE(r.value(u"10"), c.lote);
    // Symbol 1 is the 36-character code without a separator, the box number at 29 to 36, where
    // the box barcode layout of that length finds it.
    QCOMPARE(simbolos[0].size(), 1 + 36);
    // The offset 1 skips the leading FNC1. For example, 01 with its 14 digits (16 characters) and
    // 3103 with six digits (10 characters) leave AI 21 at positions 27–28 and its eight-character
    // number at 29–36.
    QCOMPARE(simbolos[0].mid(1 + 28, 8), c.numero);
    // Three elements: AI 21 ends the symbol, which is why it needs no separator.
    QCOMPARE(gs1::checkSymbol(simbolos[0]).elements.size(), 3);
}

} // namespace

// Owns a test database and, beside it, a session opened as the operator; every label is rendered
// through that session, and the command-line tool is checked against those same renderings.
class TstEtiquetaDemo : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> m_banco;
    // The operator's session; cleanupTestCase clears it before m_banco is reset.
    QSqlDatabase m_operador;
    QList<CaixaDemo> m_caixas;

    // A linear search by box number that returns null when no box matches; rotulo verifies the
    // result, and the lambda in ferramenta turns a miss into a marker string.
    const CaixaDemo* caixa(const QString& numero) const
    {
        for (const CaixaDemo& c : m_caixas) {
            if (c.numero == numero)
                return &c;
        }
        return nullptr;
    }

    // Runs the tool logged in through the libpq environment as the operator.
    void executarFerramenta(const QStringList& argumentos, int retorno, const QString& erro,
                            QByteArray* saida)
    {
        // Starts from the test's own environment and adds the libpq variables, so the tool reaches
        // the test database as operador.
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("PGDATABASE", m_banco->name());
        ambiente.insert("PGUSER", "operador");
        ambiente.insert("PGPASSWORD", test::TestDatabase::loginPassword("operador"));
        // Removed so that the login does not depend on a password file from the surrounding
        // environment.
        ambiente.remove("PGPASSFILE");
        QProcess processo;
        processo.setProcessEnvironment(ambiente);
        processo.start(ZERAN_ETIQUETA_PATH, argumentos);
        // A failing QVERIFY here returns only from this helper, so its callers check
        // QTest::currentTestFailed afterwards.
        QVERIFY2(processo.waitForFinished(60000), qPrintable(processo.errorString()));
        *saida = processo.readAllStandardOutput();
        const QString saidaErro = QString::fromUtf8(processo.readAllStandardError());
        QCOMPARE(processo.exitStatus(), QProcess::NormalExit);
        // On a wrong exit code, the tool's stderr becomes the failure message.
        QVERIFY2(processo.exitCode() == retorno, qPrintable(saidaErro));
        // An empty erro means stderr is not checked at all.
        if (!erro.isEmpty())
            QVERIFY2(saidaErro.contains(erro), qPrintable(saidaErro));
    }

private slots:
    void initTestCase()
    {
        m_banco = std::make_unique<test::TestDatabase>();
        // When the test database is not available, the method stops here, leaving m_caixas empty
        // and m_operador unopened.
        if (!m_banco->ok())
            return;
        // to_regclass yields NULL for a missing relation, so every case skips unless
        // zeran.demo_plant exists.
        if (!Query(m_banco->db(), "SELECT to_regclass('zeran.demo_plant') IS NOT NULL")
                 .scalar()
                 .toBool())
            QSKIP("the template has no demo plant");
        // The label's statement runs with the operator's rights, as at the station.
        m_operador = m_banco->openSession("etiquetademo_operador", "operador");
        QVERIFY2(m_operador.isOpen(), qPrintable(m_operador.lastError().text()));
        m_caixas = caixasDemo(m_banco->db());
        QVERIFY(m_caixas.size() >= 3);
        // A layout that prints how its parameters arrived: a date-time parameter the station
        // knows, and one it does not.
        Query(m_banco->db(),
              "INSERT INTO zeran_ven.layout_exp (id_layout_exp, descricao, tipo, sql, ativo,"
              "                                  novo_layout, layout_etiqueta)"
              " VALUES (901, 'TIPOS', 'Z', :sql, 1, 1, '^XA^FD<<D>>|<<X>>^FS^XZ')")
            .bind("sql", "SELECT to_char(CAST(:DATA_VALIDADE AS timestamp), 'YYYY-MM-DD HH24:MI')"
                         " AS d, CAST(:X AS text) AS x")
            .exec();
    }

    void cleanupTestCase()
    {
        // The session is released before m_banco is destroyed.
        m_operador = QSqlDatabase();
        m_banco.reset();
    }

    // Every box at every resolution: one label, the resolution's own template, valid barcodes
    // holding the row.
    void rotulo_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("resolucao");
        QTest::addColumn<QString>("largura"); // the template's ^PW
        // Each resolution code is paired with the ^PW width its template must carry, giving three
        // rows per box.
        const std::pair<const char*, const char*> resolucoes[] = {
            {"1", "799"}, {"2", "1199"}, {"3", "2399"}};
        for (const CaixaDemo& c : std::as_const(m_caixas)) {
            for (const auto& [resolucao, largura] : resolucoes)
                QTest::addRow("caixa %s, resolução %s", qPrintable(c.numero), resolucao)
                    << c.numero << QString(resolucao) << QString(largura);
        }
    }
    void rotulo()
    {
        QFETCH(QString, numero);
        QFETCH(QString, resolucao);
        QFETCH(QString, largura);
        const CaixaDemo* c = caixa(numero);
        QVERIFY(c);
        // The label is rendered through the operator's session, the way the station runs it.
        const QList<Enviado> enviados = renderizar(m_operador, c->id, resolucao);
        // Exactly one send, to the port as given, not flagged unicode, and carrying the width of
        // the chosen resolution.
        QCOMPARE(enviados.size(), 1);
        QCOMPARE(enviados[0].porta, QString("P"));
        QVERIFY(!enviados[0].unicode);
        QVERIFY2(enviados[0].texto.contains("^PW" + largura), qPrintable(enviados[0].texto));
        conferirCodigos(enviados[0].texto.toUtf8(), *c);
    }

    // Through the real channel, the printer receives exactly the rendered label.
    void peloCanal()
    {
        // The box with the lowest id, by the order of caixasDemo.
        const CaixaDemo& c = m_caixas.first();
        const QList<Enviado> renderizado = renderizar(m_operador, c.id, "2");
        QCOMPARE(renderizado.size(), 1);
        const QByteArray esperado = renderizado[0].texto.toUtf8();

        PrinterSimulatorThread impressora;
        quint16 porta = 0;
        // Listening on port 0 lets the system pick a free port, which is then read back on the
        // simulator's own thread.
        impressora.run([&](PrinterSimulator& s) {
            QVERIFY(s.listen(0));
            porta = s.port();
        });
        QVERIFY(porta != 0);
        const etiquetazpl::TParametrosEtiquetaList lista = parametrosCaixa(c.id);
        // This time the real channel delivers the label to the simulator over TCP.
        QVERIFY(lista.imprimirEtiquetaZPL(m_operador, QString("tcp://127.0.0.1:%1").arg(porta), "",
                                          "2", layoutCaixa));
        QList<PrinterSimulator::Job> trabalhos;
        // QTRY_VERIFY reevaluates the lambda until it returns true or times out, copying the job
        // list from the simulator's thread on each try.
        QTRY_VERIFY([&] {
            impressora.run([&](PrinterSimulator& s) { trabalhos = s.jobs(); });
            return trabalhos.size() == 1;
        }());
        // The simulator splits the job into labels, and the only label must equal the rendered
        // text.
        QCOMPARE(trabalhos[0].labels, QList<QByteArray>{esperado});
        // The raw bytes start with that label followed by CRLF.
        QVERIFY(trabalhos[0].bytes.startsWith(QByteArray(esperado + "\r\n")));
        conferirCodigos(trabalhos[0].labels[0], c);
    }

    // --param's types: the station's for a name it knows, a type given, ISO or the station's
    // dates, and a value whose own colon is no type.
    void parametros_data()
    {
        // impresso is the field text expected between ^FD and ^FS on stdout; it is empty where the
        // tool must fail.
        QTest::addColumn<QStringList>("parametros");
        QTest::addColumn<int>("retorno");
        QTest::addColumn<QString>("impresso");
        QTest::addColumn<QString>("erro");
        // The time survives in an ISO value, and "a:b" stays whole because "b" is not a type name.
        QTest::newRow("ISO date-time, a colon in a value")
            << QStringList{"DATA_VALIDADE=2027-01-14T10:30:00", "X=a:b"} << 0
            << "2027-01-14 10:30|a:b"
            << "";
        // A dd/MM/yyyy date becomes midnight.
        QTest::newRow("the station's date format")
            << QStringList{"DATA_VALIDADE=14/01/2027", "X=1"} << 0 << "2027-01-14 00:00|1"
            << "";
        // "7.0:integer" is refused with exit 1, and the error names X together with the code the
        // tool reports for it.
        QTest::newRow("types given")
            << QStringList{"DATA_VALIDADE=2027-01-14:date", "X=7.0:integer"} << 1 << ""
            << "Atenção Problemas no parâmetro X com valor 7.0 e tipo de dados 3";
        // Only the last ":string" is taken as the type, leaving "a:string" as the value.
        QTest::newRow("a value that ends like a type")
            << QStringList{"DATA_VALIDADE=2027-01-14:date", "X=a:string:string"} << 0
            << "2027-01-14 00:00|a:string"
            << "";
        // "amanhã" cannot be read as a date-time, so DATA_VALIDADE fails under the station's type.
        QTest::newRow("not a date-time, the station's type")
            << QStringList{"DATA_VALIDADE=amanhã", "X=1"} << 1 << ""
            << "Atenção Problemas no parâmetro DATA_VALIDADE com valor amanhã e tipo de dados 11";
        // ":int" names no type, so the whole "1:int" stays the value.
        QTest::newRow("bad type name")
            << QStringList{"DATA_VALIDADE=2027-01-14", "X=1:int"} << 0 << "2027-01-14 00:00|1:int"
            << "";
    }
    void parametros()
    {
        QFETCH(QStringList, parametros);
        QFETCH(int, retorno);
        QFETCH(QString, impresso);
        QFETCH(QString, erro);
        // Layout 901 at resolution 1, with each parameter given as its own --param pair.
        QStringList argumentos{"--layout", "901", "--resolucao", "1"};
        for (const QString& p : std::as_const(parametros))
            argumentos << "--param" << p;
        QByteArray saida;
        executarFerramenta(argumentos, retorno, erro, &saida);
        // Stops here when executarFerramenta failed, since its checks leave only that helper.
        if (QTest::currentTestFailed())
            return;
        // stdout must be layout 901's template with <<D>> and <<X>> filled in, followed by CRLF,
        // or nothing at all when the tool failed.
        QCOMPARE(QString::fromUtf8(saida),
                 impresso.isEmpty() ? QString() : "^XA^FD" + impresso + "^FS^XZ\r\n");
    }

    // The tool, as the demo and a plant's IT run it, logged in through the libpq environment as
    // the operator. saida: the box whose label stdout holds, at the row's resolution (empty:
    // nothing); impressora: the same for what the simulator (at {PORTA}) received.
    void ferramenta_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("modo"); // the simulator's
        QTest::addColumn<int>("retorno");
        QTest::addColumn<QString>("saida");
        QTest::addColumn<QString>("impressora");
        QTest::addColumn<QString>("resolucao");
        QTest::addColumn<QString>("erro"); // a fragment of stderr

        // Every row below that starts with l2 renders layout 2.
        const QStringList l2 = {"--layout", "2"};
        QTest::newRow("box number, 203 dpi, stdout")
            << l2 + QStringList{"--caixa", "00000001", "--resolucao", "1", "--stdout"} << "normal"
            << 0 << "00000001"
            << ""
            << "1"
            << "";
        // With neither --stdout nor --porta, the label goes to stdout, and ID_LOTE_ENTRADA=3 takes
        // the station's type.
        QTest::newRow("the station's type for a known parameter, stdout by default")
            << l2 + QStringList{"--param", "ID_LOTE_ENTRADA=3", "--resolucao", "3"} << "normal" << 0
            << "00000003"
            << ""
            << "3"
            << "";
        // A lower-case name and an explicit :integer are accepted.
        QTest::newRow("type given")
            << l2 + QStringList{"--param", "id_lote_entrada=2:integer", "--resolucao", "2"}
            << "normal" << 0 << "00000002"
            << ""
            << "2"
            << "";
        // A leading colon is accepted, and a parameter that the statement never uses does not stop
        // the label.
        QTest::newRow("named as in the statement, a date-time in ISO ignored by the statement")
            << l2 + QStringList{"--param",     ":ID_LOTE_ENTRADA=4",
                                "--param",     "DATA_VALIDADE=2027-01-14T10:30:00",
                                "--resolucao", "1"}
            << "normal" << 0 << "00000004"
            << ""
            << "1"
            << "";
        // Sent to a printer, stdout stays empty while the simulator receives box 00000002's label.
        QTest::newRow("to a printer")
            << l2 + QStringList{"--caixa", "00000002", "--resolucao",
                                "1",       "--porta",  "tcp://127.0.0.1:{PORTA}"}
            << "normal" << 0 << ""
            << "00000002"
            << "1"
            << "";

        // An id with no row exits 0 and only warns on stderr.
        QTest::newRow("no row: nothing printed, not a failure")
            << l2 + QStringList{"--param", "ID_LOTE_ENTRADA=999999", "--resolucao", "1"} << "normal"
            << 0 << ""
            << ""
            << ""
            << "nothing printed";
        // In refuse mode the connection fails, and the expected error carries the port, filled in
        // later.
        QTest::newRow("printer refusing")
            << l2 + QStringList{"--caixa", "00000001", "--resolucao",
                                "1",       "--porta",  "tcp://127.0.0.1:{PORTA}"}
            << "refuse" << 1 << ""
            << ""
            << ""
            << "Problemas ao abrir conexão com a porta tcp://127.0.0.1:{PORTA} da impressora ! "
               "(connecting to 127.0.0.1:{PORTA}: ";
        // A file path given as the port is refused.
        QTest::newRow("port refused")
            << l2 + QStringList{"--caixa", "00000001", "--porta", "/etc/passwd"} << "normal" << 1
            << ""
            << ""
            << ""
            << "Problemas ao abrir conexão com a porta /etc/passwd da impressora ! (";
        QTest::newRow("unknown layout")
            << QStringList{"--layout", "999", "--caixa", "00000001"} << "normal" << 1 << ""
            << ""
            << ""
            << "Layout Etiqueta (999) não localizado. Por favor verifique.";
        QTest::newRow("old layout")
            << QStringList{"--layout", "1", "--param", "ID_ORDEM_PRODUCAO=1"} << "normal" << 1 << ""
            << ""
            << ""
            << "layout 1 is an old";
        QTest::newRow("parameter missing")
            << l2 + QStringList{"--resolucao", "1"} << "normal" << 1 << ""
            << ""
            << ""
            << "Parâmetro (ID_LOTE_ENTRADA) informado no SQL do Layout de Etiqueta (2) não "
               "previsto na Rotina de Impressão";
        QTest::newRow("value not of the station's type")
            << l2 + QStringList{"--param", "ID_LOTE_ENTRADA=abc"} << "normal" << 1 << ""
            << ""
            << ""
            << "Atenção Problemas no parâmetro ID_LOTE_ENTRADA com valor abc e tipo de dados 6";
        // --caixa also sets ID_LOTE_ENTRADA, so repeating it by --param is an error.
        QTest::newRow("parameter given twice")
            << l2 + QStringList{"--caixa", "00000001", "--param", "id_lote_entrada=2"} << "normal"
            << 1 << ""
            << ""
            << ""
            << "parameter ID_LOTE_ENTRADA given twice";
        QTest::newRow("unknown box")
            << l2 + QStringList{"--caixa", "99999999"} << "normal" << 1 << ""
            << ""
            << ""
            << "box 99999999 not found";
        QTest::newRow("unknown resolution")
            << l2 + QStringList{"--caixa", "00000001", "--resolucao", "4"} << "normal" << 1 << ""
            << ""
            << ""
            << "--resolucao takes 1";
        QTest::newRow("port and stdout")
            << l2 + QStringList{"--caixa", "00000001", "--porta", "LPT1", "--stdout"} << "normal"
            << 1 << ""
            << ""
            << ""
            << "exclude each other";
    }
    void ferramenta()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, modo);
        QFETCH(int, retorno);
        QFETCH(QString, saida);
        QFETCH(QString, impressora);
        QFETCH(QString, resolucao);
        QFETCH(QString, erro);

        // Each row gets its own simulator, whose mode comes from the row; a mode that does not
        // parse fails the row.
        PrinterSimulatorThread simulador;
        quint16 porta = 0;
        simulador.run([&](PrinterSimulator& s) {
            QVERIFY(s.listen(0));
            porta = s.port();
            PrinterSimulator::Mode m{};
            QVERIFY(PrinterSimulator::parseMode(modo, m));
            s.setMode(m);
        });
        QVERIFY(porta != 0);
        // The port is known only after listen, so the {PORTA} placeholders in the arguments and in
        // the expected error are filled in here.
        for (QString& a : argumentos)
            a.replace("{PORTA}", QString::number(porta));
        erro.replace("{PORTA}", QString::number(porta));

        QByteArray saidaPadrao;
        executarFerramenta(argumentos, retorno, erro, &saidaPadrao);
        if (QTest::currentTestFailed())
            return;

        // What the library renders for that box, in the bytes the channel carries.
        auto etiqueta = [&](const QString& numero) -> QByteArray {
            // A missing box or an unexpected number of labels yields a marker string, so the
            // comparison fails with a readable difference.
            const CaixaDemo* c = caixa(numero);
            if (!c)
                return "no demo box " + numero.toUtf8();
            const QList<Enviado> r = renderizar(m_operador, c->id, resolucao);
            return r.size() == 1 ? r[0].texto.toUtf8() : QByteArray("no label");
        };
        // Expected stdout is the library's rendering at the row's resolution plus CRLF, or
        // nothing.
        QCOMPARE(saidaPadrao, saida.isEmpty() ? QByteArray() : etiqueta(saida) + "\r\n");
        if (!saida.isEmpty())
            conferirCodigos(saidaPadrao, *caixa(saida));

        QList<PrinterSimulator::Job> trabalhos;
        // Zero or one job; with zero, QTRY_VERIFY passes on its first check.
        const qsizetype esperados = impressora.isEmpty() ? 0 : 1;
        QTRY_VERIFY([&] {
            simulador.run([&](PrinterSimulator& s) { trabalhos = s.jobs(); });
            return trabalhos.size() == esperados;
        }());
        // The printer's single label must equal what the library renders for that box.
        if (!impressora.isEmpty())
            QCOMPARE(trabalhos[0].labels, QList<QByteArray>{etiqueta(impressora)});
    }
};

ZERAN_TEST_MAIN(TstEtiquetaDemo)
#include "tst_etiquetademo.moc"
