/*
 * Tests of loading a station's peripheral settings into TParametrizacaoPeriferico through
 * carregarParametrizacaoPadrao and carregarParametrizacaoPeriferico, and of writing a serial port
 * back with gravarPortaSerialBalanca. init builds a fresh LibraryFixture before every test.
 * estacao() inserts scale model 901 and station row 900 for company 1, "ESTACAO_T", and tests add
 * parametro_balanca_item rows as needed. The cases cover the defaults when no row exists, station
 * columns used when there are no items, choosing an item by PADRAO or by id, fallback from item to
 * station to model, 64-bit item ids, and the demo station.
 */
#include "devices/rotinas.h"
#include "host/core/sqlquery.h"
#include "tests/support/testsupport.h"

#include <QSerialPort>

using namespace zeran;
using zeran::test::LibraryFixture;

namespace {

// Runs a statement with no result, used for the fixture inserts.
void exec(const QSqlDatabase& db, const QString& sql)
{
    Query::execDirect(db, sql);
}

// Station ESTACAO_T (company 1): station columns, a model, and items set per test.
void estacao(const QSqlDatabase& db)
{
    // Model 901 is reached only through an item's id_balanca. Its rotina 'f', forma_envio_peso 1
    // and start position 4 appear only in the item cases.
    exec(
        db,
        "INSERT INTO zeran_pcp.balanca (id_balanca, nome_modelo_balanca, rotina, forma_envio_peso,"
        " posicao_inicio_seq_pesagem, tamanho_seq_pesagem) VALUES (901, 'modelo x', 'f', 1, 4, 5)");
    // Each value is chosen for a conversion checked in estacaoSemItens: lowercase names become
    // uppercase, 'ímpar' with an accent and 'impar' without it map to different parities, and 2.5
    // and 1.6 are rounded.
    exec(db,
         "INSERT INTO zeran_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao,"
         " balanca, porta, sleep, caracter_estab, tamanho_string, numero_decimais, bits_segundos,"
         " bits_dados, bits_parada, paridade, controle_fluxo, variacao_verificacao_peso,"
         " porta_leitor, tipo_leitor, bits_segundos_leitor, bits_parada_leitor, paridade_leitor,"
         " string_inicio_leitor, string_fim_leitor, equip_clas_bits_parada, equip_clas_porta,"
         " utiliza_estabilizacao_balanca, usa_spool_impressao_etiqueta)"
         " VALUES (900, 1, 'ESTACAO_T', 'toledo', 'com2', 150, 'E', 6, 3, 9600, 7, 1.5,"
         " 'ímpar', 'hardware', 2.5, '/dev/ttyUSB0', 'S', 115200, 2, 'impar', '#', '\r', 1.6,"
         " 'com7', 0, 1)");
}

} // namespace

class TestParametrizacao : public QObject
{
    Q_OBJECT

    std::optional<LibraryFixture> t;

private slots:
    void init() { t.emplace(); }
    void cleanup() { t.reset(); }

    void semLinha()
    {
        // With no station row, the result is unparameterised but some fields still carry defaults:
        // stabilisation 1, item id 0, empty port.
        const TParametrizacaoPeriferico p = carregarParametrizacaoPadrao(t->db(), 1, "NAO_EXISTE");
        QVERIFY(!p.Parametrizado);
        QCOMPARE(p.UtilizaEstabilizacaoBalanca, 1);
        QCOMPARE(p.UtilizaEstabilizacaoBalancao, 1);
        QCOMPARE(p.id_parametro_balanca_item, QVariant(0));
        QVERIFY(p.PortaComunicacao.isEmpty());
    }

    // No items: the outer join still returns the station, item columns fall back to it.
    void estacaoSemItens()
    {
        estacao(t->db());
        const TParametrizacaoPeriferico p = carregarParametrizacaoPadrao(t->db(), 1, "ESTACAO_T");
        QVERIFY(p.Parametrizado);
        // Scale and port names are uppercased.
        QCOMPARE(p.Balanca, QString("TOLEDO"));
        // Without an item, model 901 is not joined, so the routine type is "G" instead of the
        // model's "F".
        QCOMPARE(p.TipoRotinaBalanca, QString("G"));
        QCOMPARE(p.PortaComunicacao, QString("COM2"));
        QCOMPARE(p.TempoEspera, 150);
        QCOMPARE(p.CaracterEstab, QString("E"));
        QCOMPARE(p.TamanhoString, 6);
        QCOMPARE(p.BitsParada, 1.5);
        QCOMPARE(p.Paridade, ppImpar);
        QCOMPARE(p.ControleFluxo, cfHardware);
        QCOMPARE(p.VariacaoVerificacaoPeso, 2.0); // read as an integer: 2.5 rounds to even
        QCOMPARE(p.UtilizaEstabilizacaoBalanca, 0);
        QCOMPARE(p.UsaSpoolImpressaoEtiqueta, true);
        QCOMPARE(p.PortaComunicacaoLeitor, QString("/dev/ttyUSB0")); // a path keeps its case
        QCOMPARE(p.BitsSegundosLeitor, 115200);
        QCOMPARE(p.BitsParadaLeitor, 2.0);
        QCOMPARE(p.ParidadeLeitor, ppEspaco); // no accent: not odd
        QCOMPARE(p.StringFimLeitor, QString("\r"));
        // The 1.6 stored here comes back as 2.0, while the station's own bits_parada of 1.5 stays
        // 1.5.
        QCOMPARE(p.EquipClasBitsParada, 2.0);
        QCOMPARE(p.EquipClasPortaComunicacao, QString("COM7"));
        // Neither the station nor a joined model supplies forma_envio_peso, so it is 0.
        QCOMPARE(p.FormaEnvioPeso, 0);
        // Ids come back as double QVariants.
        QCOMPARE(p.id_parametro_balanca, QVariant(900.0));
        QCOMPARE(p.id_parametro_balanca_item.toDouble(), 0.0);
        QVERIFY(p.balancaComunicacao.isEmpty());
    }

    // Item 0 with several items: the one whose PADRAO is 1 or empty; a named item whatever its
    // PADRAO. Item columns win over the station's, the model's over nothing.
    void itens_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("achou");
        QTest::addColumn<QString>("porta");
        QTest::addColumn<int>("formaEnvio");
        QTest::newRow("default: PADRAO 1") << 0 << true << "/dev/pts/7" << 1;
        QTest::newRow("named non-default item") << 9002 << true << "COM2" << 3;
        // No item 1 is inserted under station 900, so asking for it finds nothing.
        QTest::newRow("named item of another station") << 1 << false << "" << 0;
    }
    void itens()
    {
        QFETCH(int, item);
        QFETCH(bool, achou);
        QFETCH(QString, porta);
        QFETCH(int, formaEnvio);
        estacao(t->db());
        // 9001 is the default serial item, with its own stop bits and parity. 9002 is a
        // non-default IP item whose NULL port, stop bits and parity fall back to the station's
        // COM2, 1.5 and odd.
        exec(t->db(),
             "INSERT INTO zeran_pcp.parametro_balanca_item (id_parametro_balanca_item,"
             " id_parametro_balanca, id_balanca, padrao, porta, comunicacao, ip, ip_porta,"
             " forma_envio_peso, protocolo_captura_peso, bits_parada, paridade)"
             " VALUES (9001, 900, 901, 1, '/dev/pts/7', 'S', NULL, NULL, NULL, 1, 2, 'PAR'),"
             " (9002, 900, 901, 0, NULL, 'I', '127.0.0.1', 40001, 3, 0, NULL, NULL)");
        const TParametrizacaoPeriferico p =
            carregarParametrizacaoPeriferico(t->db(), 1, "ESTACAO_T", item);
        QCOMPARE(p.Parametrizado, achou);
        QCOMPARE(p.PortaComunicacao, porta);
        // Item 9001's NULL forma_envio_peso falls back to the model's 1, while 9002 sets 3.
        QCOMPARE(p.FormaEnvioPeso, formaEnvio);
        if (item == 0) {
            QCOMPARE(p.id_parametro_balanca_item, QVariant(9001.0));
            QCOMPARE(p.BitsParada, 2.0);
            QCOMPARE(p.Paridade, ppPar);
            // protocolo_captura_peso feeds both protocol fields.
            QCOMPARE(p.protocoloBalancaPrix, qint16(1));
            QCOMPARE(p.protocoloCapturaPeso, qint16(1));
            QCOMPARE(p.Balanca, QString("MODELO X"));
            QCOMPARE(p.TipoRotinaBalanca, QString("F"));
            QCOMPARE(p.PosicaoInicioIndicadorPesagem, 4);
        } else if (achou) {
            QCOMPARE(p.balancaComunicacao, QString("I"));
            QCOMPARE(p.balancaIpPorta, 40001);
            QCOMPARE(p.BitsParada, 1.5);
            QCOMPARE(p.Paridade, ppImpar);
        }
    }

    // Item ids are 64-bit: one past 32 bits is loaded as itself, not as its low half (item 1).
    void itemDe64Bits()
    {
        estacao(t->db());
        exec(t->db(), "INSERT INTO zeran_pcp.parametro_balanca_item (id_parametro_balanca_item,"
                      " id_parametro_balanca, padrao, porta) VALUES (1, 900, 1, 'COM1'),"
                      " (8589934593, 900, 0, 'COM9')");
        // 8589934593 is 2^33 + 1, so its low 32 bits equal 1. Truncation would load item 1 and
        // COM1.
        const qlonglong item = 8589934593LL;
        const TParametrizacaoPeriferico p =
            carregarParametrizacaoPeriferico(t->db(), 1LL, "ESTACAO_T", item);
        QCOMPARE(p.PortaComunicacao, QString("COM9"));
        QCOMPARE(p.id_parametro_balanca_item.toLongLong(), item);
    }

    void semPadraoMasComNulo()
    {
        estacao(t->db());
        exec(t->db(), "INSERT INTO zeran_pcp.parametro_balanca_item (id_parametro_balanca_item,"
                      " id_parametro_balanca, padrao, porta) VALUES (9101, 900, 0, 'COM5'),"
                      " (9102, 900, NULL, 'COM6')");
        // A NULL PADRAO counts as default while 0 does not, so item 9102 and COM6 are chosen.
        QCOMPARE(carregarParametrizacaoPadrao(t->db(), 1, "ESTACAO_T").PortaComunicacao,
                 QString("COM6"));
        exec(t->db(), "UPDATE zeran_pcp.parametro_balanca_item SET padrao = 0");
        // Only non-default items: the station is not parameterised for item 0.
        QVERIFY(!carregarParametrizacaoPadrao(t->db(), 1, "ESTACAO_T").Parametrizado);
    }

    void demoEstacao()
    {
        // ESTACAO01 exists only in a template with the demo plant.
        const TParametrizacaoPeriferico p = carregarParametrizacaoPadrao(t->db(), 1, "ESTACAO01");
        if (!p.Parametrizado)
            QSKIP("the template has no demo plant");
        QCOMPARE(p.balancaComunicacao, QString("I"));
        QCOMPARE(p.balancaIP, QString("127.0.0.1"));
        QCOMPARE(p.balancaIpPorta, 4001);
        QCOMPARE(p.TipoRotinaBalanca, QString("G"));
    }

    void gravarPorta()
    {
        estacao(t->db());
        exec(t->db(), "INSERT INTO zeran_pcp.parametro_balanca_item (id_parametro_balanca_item,"
                      " id_parametro_balanca, padrao, porta) VALUES (9201, 900, 1, 'COM1')");
        TParametrizacaoPeriferico p = carregarParametrizacaoPadrao(t->db(), 1, "ESTACAO_T");
        // The reload must still show COM4 after both writes, so the blank write left the first
        // value in place.
        gravarPortaSerialBalanca(t->db(), p, "COM4");
        gravarPortaSerialBalanca(t->db(), p, "  "); // blank: nothing to record
        QCOMPARE(carregarParametrizacaoPadrao(t->db(), 1, "ESTACAO_T").PortaComunicacao,
                 QString("COM4"));
    }
};

ZERAN_TEST_MAIN(TestParametrizacao)
#include "tst_parametrizacao.moc"
