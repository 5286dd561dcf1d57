// The destination-market check of a carcass piece, against the database: every refusal with its
// text, font and sound, the paths that pass, the two small companions, and the longest refusals
// as the station's screens show them.
//
// Every case starts from one order (demo order 1) whose two items sell to market 10 "EX", and the
// demo carcass 1 (record 1000000000001, lot 1, slaughtered yesterday, age class 0-30) of origin
// 20 "BR", which market 10 accepts. The order's slaughter date is the carcass's. The station
// knows the carcass, as a label read would leave it, in scale mode. Each case then changes what
// it needs.

#include "host/ui/mensagens.h"
#include "production/estacao/mercadodestino.h"
#include "tests/production/estacao/estacaofixture.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSqlField>
#include <QTest>
#include <functional>

using namespace zeran;
using zeran::test::EstacaoFixture;
using zeran::test::OpcoesEstacao;

namespace {

// Slaughter record of demo carcass 1, the carcass that base() sets as the one read. The case data
// below refers to it by this name.
constexpr qlonglong kRegistro = 1000000000001;
// A second slaughter record, used where a row must belong to a carcass other than the one read:
// the lot anomaly of R2 and the newer, cancelled box in carcacaDaCaixaLida.
constexpr qlonglong kOutroRegistro = 1000000000002;

// What a case changes before the check: the database (through the fixture) and the station.
class Cenario
{
public:
    // Holds only a reference to the fixture and owns nothing. A Cenario must not outlive the
    // fixture, which cleanup() resets after every case.
    explicit Cenario(EstacaoFixture& fixture)
        : f(fixture)
    {}

    // Every change goes through the fixture's exec. Named placeholders in s are bound from v, and
    // the map is empty by default.
    void sql(const QString& s, const QVariantMap& v = {}) { f.exec(s, v); }
    // A market column of market 10.
    void mercado(const QString& atribuicoes, qlonglong id = 10)
    {
        // atribuicoes is pasted into the SET clause as it stands, so callers pass a
        // comma-separated list such as "ph = 1, minimo_ph = 5.4". id defaults to 10, the export
        // market that base() creates; dataAbateDestino passes 1 to reach the domestic market.
        sql(QStringLiteral("UPDATE zeran_pec.destino_abate SET %1 WHERE id_destino_abate = %2")
                .arg(atribuicoes)
                .arg(id));
    }
    // Another market of the order (sale order 11 on a new item).
    void segundoMercado(qlonglong id, const QString& atribuicoes)
    {
        // Creates an export market (mercado_interno 0, tipo_destino 'E') with sigla M<id> and
        // description MERCADO <id>. It must exist before mercado() runs, because mercado() only
        // updates rows.
        sql(QStringLiteral("INSERT INTO zeran_pec.destino_abate (id_destino_abate, sigla, "
                           "descricao, mercado_interno, tipo_destino) VALUES (%1, 'M%1', "
                           "'MERCADO %1', 0, 'E')")
                .arg(id));
        mercado(atribuicoes, id);
        // A sale order whose number and second column both equal the market id, just as base()
        // writes (10, 10) for market 10.
        sql(QStringLiteral("INSERT INTO zeran_ven.ordem_venda VALUES (%1, %1)").arg(id));
        // A new item of table 1 with sequencial_produto 2, bound to that sale order. This makes
        // the order sell to this market as well, so its demands are combined with market 10's.
        sql(QStringLiteral("INSERT INTO zeran_pcp.item_tabela_pcp (id_item_tabela_pcp, "
                           "id_tabela_pcp, sequencial_produto, id_ordem_venda) VALUES (%1, 1, 2, "
                           "%1)")
                .arg(id));
    }
    // A chamber the carcass spent horas hours in (closed, then opened).
    void camara(int id, double horas, int maturacao, const QVariant& ph,
                const QString& resultado = QStringLiteral("EX"), qlonglong registro = kRegistro)
    {
        // The chamber's number and name come from id. R13 expects it shown as "2 - CAMARA 2", so
        // the refusal prints number, dash, name. ON CONFLICT lets a case call camara twice with
        // the same chamber id without failing.
        sql(QStringLiteral("INSERT INTO zeran_mat.camara VALUES (:id, :numero, :nome) ON "
                           "CONFLICT DO NOTHING"),
            {{"id", id}, {"numero", id}, {"nome", QStringLiteral("CAMARA %1").arg(id)}});
        // The two timestamps are exactly horas hours apart: 23.5 hours becomes 84600 seconds past
        // 06:00. maturacao marks whether the stay counts as maturation; R12 sets it to 0 and is
        // refused even after 30 hours.
        sql(QStringLiteral("INSERT INTO zeran_pec.historico_abertura_camara VALUES (:id, :id, "
                           "timestamp '2026-01-10 06:00' + make_interval(secs => :s), "
                           "timestamp '2026-01-10 06:00', :m)"),
            {{"id", id}, {"s", horas * 3600}, {"m", maturacao}});
        // Ties this chamber stay to the carcass, with the classification result (EX by default)
        // and the pH. A null QVariant stores a NULL pH, which the R9 "null pH" case expects
        // printed as 0.
        sql(QStringLiteral("INSERT INTO zeran_pec.historico_abertura_camara_item VALUES (:id, "
                           ":r, :c, :ph)"),
            {{"id", id}, {"r", registro}, {"c", resultado}, {"ph", ph}});
    }
    // banda is the side the anomaly was found on. The cases use "A", "B" and "AB", and R14 shows
    // that A and AB count for side 1 while B does not.
    void anomalia(const QString& banda, const QString& motivo, qlonglong registro = kRegistro)
    {
        sql(QStringLiteral("INSERT INTO zeran_pec.historico_anomalia (id_registro_abate, banda, "
                           "motivo_desclassificacao) VALUES (:r, :b, :m)"),
            {{"r", registro}, {"b", banda}, {"m", motivo}});
    }
    // Makes a disqualification reason count against a market (third column fixed at 1). An anomaly
    // with the same reason then refuses: R2 for market 10, R14 for domestic market 1.
    void motivo(qlonglong mercado, const QString& motivo)
    {
        sql(QStringLiteral("INSERT INTO zeran_pec.destino_abate_motivo VALUES (:d, :m, 1)"),
            {{"d", mercado}, {"m", motivo}});
    }
    // The age class id is derived as 50 + inicio, so 24-36 becomes class 74. If a class with that
    // id already exists, ON CONFLICT rewrites its months. The carcass's record is then pointed at
    // that class.
    void idade(qlonglong registro, int inicio, int fim)
    {
        sql(QStringLiteral("INSERT INTO zeran_pec.idade VALUES (:i, :a, :b) ON CONFLICT "
                           "(id_idade) DO UPDATE SET meses_inicio = :a, meses_fim = :b"),
            {{"i", 50 + inicio}, {"a", inicio}, {"b", fim}});
        sql(QStringLiteral("UPDATE zeran_pec.registro_abate SET id_idade = :i "
                           "WHERE id_registro_abate = :r"),
            {{"i", 50 + inicio}, {"r", registro}});
    }
    // A box of number numero in stock; with a quartering row of registro when not 0.
    qlonglong caixa(qlonglong id, const QString& numero, qlonglong registro,
                    const QVariant& itemTabela = {}, int cancelado = 0)
    {
        // The box is in warehouse 10, not shipped, and cancelled only when cancelado is set. An
        // empty itemTabela binds NULL, leaving the box without an order item.
        sql(QStringLiteral("INSERT INTO zeran_pcp.lote_entrada (id_lote_entrada, numero_caixa, "
                           "sequencial_produto, codigo_almoxarifado, cancelado, expedido, "
                           "id_item_tabela_pcp) VALUES (:id, :n, 2, 10, :c, 0, :it)"),
            {{"id", id}, {"n", numero}, {"c", cancelado}, {"it", itemTabela}});
        // When registro is 0 no quartering row is written. The box then has no carcass, which is
        // what the order-item and "R" box cases rely on.
        if (registro != 0)
            sql(QStringLiteral("INSERT INTO zeran_pcp.quarteio (id_lote_entrada, "
                               "id_registro_abate, banda) VALUES (:id, :r, 1)"),
                {{"id", id}, {"r", registro}});
        return id;
    }
    void ordem(const QString& atribuicoes)
    {
        // Only production order 1, the order that base() loads into the station, is changed.
        // atribuicoes is pasted as a SET list.
        sql(QStringLiteral("UPDATE zeran_pcp.ordem_producao SET %1 WHERE id_ordem_producao = 1")
                .arg(atribuicoes));
    }

    // Gives a case's preparo direct access to the station state, so it can change the read, the
    // entry mode or habilitadoUE.
    Estado& e() { return f.estado; }

private:
    EstacaoFixture& f;
};

using Preparo = std::function<void(Cenario&)>;

} // namespace

// Registers the preparo type so that a std::function can travel through a QTest data column.
Q_DECLARE_METATYPE(Preparo)

class TestMercadoDestino : public QObject
{
    Q_OBJECT

    std::optional<EstacaoFixture> f;

    // Reloads the station context for the default order origin. validar and the other tests call
    // it after writing rows and before building MercadoDestino.
    void recarregar() { f->recarregarContexto(OpcoesEstacao{}.origem); }

    void base()
    {
        Cenario c(*f);
        // Market 10 is the export market of the order. Market 20 is the origin (type 'P') that lot
        // 1 is given below.
        c.sql("INSERT INTO zeran_pec.destino_abate (id_destino_abate, sigla, descricao, "
              "mercado_interno, tipo_destino) VALUES (10, 'EX', 'EXPORTACAO', 0, 'E'), "
              "(20, 'BR', 'BRASIL', 0, 'P')");
        c.sql("INSERT INTO zeran_ven.ordem_venda VALUES (10, 10)");
        // Every item of table 1 now sells through sale order 10, so the order's only market is 10.
        c.sql("UPDATE zeran_pcp.item_tabela_pcp SET id_ordem_venda = 10 WHERE id_tabela_pcp = 1");
        c.sql("UPDATE zeran_pec.lote_abate SET id_destino_abate = 20 WHERE id_lote_abate = 1");
        // Market 10 accepts origin 20. Cases delete this row to get R3, or set permitir to 0 to
        // get R4.
        c.sql("INSERT INTO zeran_pec.destino_abate_procedencia (id_destino_abate, "
              "id_destino_procedencia, permitir) VALUES (10, 20, 1)");
        // The order's slaughter date is copied from the carcass, so a data_abate demand passes
        // unless a case changes this column (R6, R7).
        c.ordem("data_abate = (SELECT data_abate FROM zeran_pec.registro_abate "
                "WHERE id_registro_abate = 1000000000001)");
        Estado& e = f->estado;
        // The station's current order is a one-field record holding only id 1, and atual 0 selects
        // that record.
        QSqlRecord ordem;
        QSqlField id(QStringLiteral("id_ordem_producao"), QMetaType(QMetaType::LongLong));
        id.setValue(1);
        ordem.append(id);
        e.ordem.Q_OrdemProducao = {ordem};
        e.ordem.atual = 0;
        // The carcass is known by record and weighing id, as a label read leaves it. Cases zero
        // these to force a box lookup or R1, or set the weighing id to 999 to lose the slaughter
        // record.
        e.leitura.id_registro_abate = kRegistro;
        e.leitura.id_carcaca_pesagem = 1;
        // Scale entry. The wedge-reader case switches to feLeitor to reach the USB error path.
        e.setFormaEntrada(feBalanca);
        // Off by default. The R3 pair shows the origin checks run only when it is set, while the
        // Chile check (R5) runs without it.
        e.ordem.habilitadoUE = false;
    }

private slots:
    // Each case gets a new fixture. When it cannot be built, the tests below return at once.
    void init()
    {
        f.emplace();
        if (!f->ok())
            return;
        base();
    }
    void cleanup() { f.reset(); }

    void validar_data()
    {
        QTest::addColumn<Preparo>("preparo");
        QTest::addColumn<QString>("lado");
        QTest::addColumn<int>("recusa"); // 0: passes
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<bool>("erroUSB");
        QTest::addColumn<bool>("erroEtqGancheira");

        // Both dates are taken from today, matching base()'s carcass slaughtered yesterday, in the
        // dd/MM/yyyy form the refusal texts use.
        const QString ontem = QDate::currentDate().addDays(-1).toString("dd/MM/yyyy");
        const QString hoje = QDate::currentDate().toString("dd/MM/yyyy");
        auto nada = [](Cenario&) {};

        QTest::newRow("no demand passes")
            << Preparo(nada) << "1" << 0 << QStringList() << false << false;
        // Every demand is met. pH 5.6 after a 24-hour maturated stay lies in the maturated range
        // 5.4 to 5.8, 24 of 24 hours is enough, and the carcass's 0-30 class fits 0 to 30.
        QTest::newRow("every demand met passes") << Preparo([](Cenario& c) {
            c.mercado("data_abate = 1, ph = 1, minimo_ph_maturado = 5.4, limite_ph_maturado = 5.8, "
                      "tempo_maturacao = 1, quantidade_tempo = 24, classificado_abate = 1, "
                      "exigencia_cronologia = 1, mes_minino_cronologia = 0, "
                      "mes_maximo_cronologia = 30");
            c.camara(1, 24, 1, 5.6);
            c.e().ordem.habilitadoUE = true;
        }) << "1" << 0 << QStringList() << false << false;

        // With no record and no box read, the carcass cannot be found, so the slaughter-date
        // demand ends in R1.
        QTest::newRow("R1 carcass unknown") << Preparo([](Cenario& c) {
            c.mercado("data_abate = 1");
            c.e().leitura.id_registro_abate = 0;
        }) << "1" << 1 << QStringList() << false
                                            << false;
        // An L-type reader in reader mode with CheckBox2 checked. Besides R1, this case expects
        // erroUSB to be raised.
        QTest::newRow("R1 wedge reader typing into a manual entry") << Preparo([](Cenario& c) {
            c.mercado("ph = 1");
            c.e().leitura.id_registro_abate = 0;
            c.e().setFormaEntrada(feLeitor);
            c.e().tela.CheckBox2.marcado = true;
            c.e().balancas.parametroPeriferico.TipoLeitor = "L";
        }) << "1" << 1 << QStringList() << true << false;
        // The anomaly is on another carcass, yet market 10 is refused. The R2 text names the
        // market as "EX - EXPORTACAO".
        QTest::newRow("R2 lot disqualified") << Preparo([](Cenario& c) {
            c.motivo(10, "CONTUSÃO");
            c.anomalia("A", "CONTUSÃO", kOutroRegistro);
        }) << "1" << 2 << QStringList{"EX - EXPORTACAO"}
                                             << false << false;
        // No origin rows remain for market 10, so R3 fires. While reading a hook batch it also
        // raises erroEtqGancheira.
        QTest::newRow("R3 no origin for the markets, hook batch") << Preparo([](Cenario& c) {
            c.sql("DELETE FROM zeran_pec.destino_abate_procedencia "
                  "WHERE id_destino_abate = 10");
            c.e().ordem.habilitadoUE = true;
            c.e().leitura.lendo_gancheira = true;
        }) << "1" << 3 << QStringList() << false << true;
        // The same deletion with habilitadoUE off passes, because the origin rows are then not
        // consulted.
        QTest::newRow("R3 needs habilitadoUE") << Preparo([](Cenario& c) {
            c.sql("DELETE FROM zeran_pec.destino_abate_procedencia "
                  "WHERE id_destino_abate = 10");
        }) << "1" << 0 << QStringList() << false
                                               << false;
        // The R4 text names the market by sigla and description, then the origin by sigla and
        // description.
        QTest::newRow("R4 origin not allowed") << Preparo([](Cenario& c) {
            c.sql("UPDATE zeran_pec.destino_abate_procedencia SET permitir = 0 "
                  "WHERE id_destino_abate = 10");
            c.e().ordem.habilitadoUE = true;
        }) << "1" << 4 << QStringList{"EX", "EXPORTACAO", "BR", "BRASIL"}
                                               << false << false;
        // Side "1" reads class A, which is 'U'. That is not in the allowed list 'V;B2', so R5
        // fires with the market description and 'U'.
        QTest::newRow("R5 Chile class of side 1 is A's") << Preparo([](Cenario& c) {
            c.sql("UPDATE zeran_pec.destino_abate_procedencia SET "
                  "exige_classificacao_chile = 1, classificacoes_permitidas = 'V;B2'");
            c.sql("UPDATE zeran_pec.registro_abate SET classificacao_chile_a = 'U', "
                  "classificacao_chile_b = 'V' WHERE id_registro_abate = 1000000000001");
        }) << "1" << 5 << QStringList{"EXPORTACAO", "U"} << false
                                                         << false;
        // Side "2" reads class B, which is 'V' and allowed, so the carcass passes.
        QTest::newRow("Chile class of side 2 is B's") << Preparo([](Cenario& c) {
            c.sql("UPDATE zeran_pec.destino_abate_procedencia SET "
                  "exige_classificacao_chile = 1, classificacoes_permitidas = 'V;B2'");
            c.sql("UPDATE zeran_pec.registro_abate SET classificacao_chile_a = 'U', "
                  "classificacao_chile_b = 'V' WHERE id_registro_abate = 1000000000001");
        }) << "2" << 0 << QStringList() << false << false;
        // A data_abate demand on an order with no date gives R6, with no values.
        QTest::newRow("R6 order without slaughter date") << Preparo([](Cenario& c) {
            c.mercado("data_abate = 1");
            c.ordem("data_abate = NULL");
        }) << "1" << 6 << QStringList() << false << false;
        // The order says today and the carcass says yesterday. The R7 text gives the order's date
        // first, then the carcass's.
        QTest::newRow("R7 other slaughter date") << Preparo([](Cenario& c) {
            c.mercado("data_abate = 1");
            c.ordem("data_abate = current_date");
        }) << "1" << 7 << QStringList{hoje, ontem}
                                                 << false << false;
        // Weighing 999 has no slaughter row. The order's date comes first, and the text expects
        // "30/12/1899" for the missing carcass date.
        QTest::newRow("R7 no slaughter record") << Preparo([](Cenario& c) {
            c.mercado("data_abate = 1");
            c.e().leitura.id_carcaca_pesagem = 999;
        }) << "1" << 7 << QStringList{ontem, "30/12/1899"}
                                                << false << false;
        // A pH demand with no chamber row for the carcass gives R8.
        QTest::newRow("R8 no chamber row") << Preparo([](Cenario& c) { c.mercado("ph = 1"); })
                                           << "1" << 8 << QStringList{ontem, "1"} << false << false;
        // The ranges of every market demanding pH are narrowed together: 5.4-5.8 and 5.5-6.0 give
        // 5.5-5.8. Market 12 does not demand pH, so its 7-7.5 is ignored. 5.45 lies inside market
        // 10's own range but below 5.5, so R9 fires.
        QTest::newRow("R9 pH outside the narrowest range") << Preparo([](Cenario& c) {
            c.mercado("ph = 1, minimo_ph = 5.4, limite_ph = 5.8");
            c.segundoMercado(11, "ph = 1, minimo_ph = 5.5, limite_ph = 6.0");
            c.segundoMercado(12, "ph = 0, minimo_ph = 7, limite_ph = 7.5");
            c.sql("INSERT INTO zeran_pec.destino_abate_procedencia VALUES "
                  "(11, 20, 1, 0, NULL), (12, 20, 1, 0, NULL)");
            c.camara(1, 10, 0, 5.45);
            c.e().ordem.habilitadoUE = true;
        }) << "1" << 9 << QStringList{"5.45", "5.5", "5.8"} << false
                                                           << false;
        // One chamber row has pH 5.6, the other has no pH. The null one is enough to refuse, and
        // it is shown as 0.
        QTest::newRow("R9 any chamber row, null pH") << Preparo([](Cenario& c) {
            c.mercado("ph = 1, minimo_ph = 5.4, limite_ph = 5.8");
            c.camara(1, 10, 0, 5.6);
            c.camara(2, 10, 0, QVariant());
            c.e().ordem.habilitadoUE = true;
        }) << "1" << 9 << QStringList{"0", "5.4", "5.8"}
                                                     << false << false;
        // A maturated stay is checked against the maturated range 5.5-6.2, not the plain one. Its
        // 6.1 would fail 5.4-5.8 but passes here.
        QTest::newRow("maturated range passes") << Preparo([](Cenario& c) {
            c.mercado("ph = 1, minimo_ph = 5.4, limite_ph = 5.8, minimo_ph_maturado = 5.5, "
                      "limite_ph_maturado = 6.2");
            c.camara(1, 30, 1, 6.1);
            c.e().ordem.habilitadoUE = true;
        }) << "1" << 0 << QStringList() << false << false;
        // 6.3 is above the maturated limit of 6.2, so R9 quotes the maturated bounds.
        QTest::newRow("R9 maturated range") << Preparo([](Cenario& c) {
            c.mercado("ph = 1, minimo_ph = 5.4, limite_ph = 5.8, minimo_ph_maturado = 5.5, "
                      "limite_ph_maturado = 6.2");
            c.camara(1, 30, 1, 6.3);
            c.e().ordem.habilitadoUE = true;
        }) << "1" << 9 << QStringList{"6.3", "5.5", "6.2"}
                                            << false << false;
        // Traceability model 'B' refuses a chamber result of NR with R10.
        QTest::newRow("R10 not EX") << Preparo([](Cenario& c) {
            c.mercado("ph = 1, modelo_rastreabilidade = 'B'");
            c.camara(1, 10, 0, 5.6, "NR");
        }) << "1" << 10 << QStringList()
                                    << false << false;
        // Model 'N' with result NE gives R11.
        QTest::newRow("R11 NE") << Preparo([](Cenario& c) {
            c.mercado("ph = 1, modelo_rastreabilidade = 'N'");
            c.camara(1, 10, 0, 5.6, "NE");
        }) << "1" << 11 << QStringList()
                                << false << false;
        // 30 hours in a chamber not marked as maturation do not meet a 24-hour maturation demand,
        // so R12 fires.
        QTest::newRow("R12 not maturated") << Preparo([](Cenario& c) {
            c.mercado("tempo_maturacao = 1, quantidade_tempo = 24");
            c.camara(1, 30, 0, 5.6);
        }) << "1" << 12 << QStringList() << false
                                           << false;
        // Chamber 2 is moved a day earlier, so its 23.5 hours are judged ahead of chamber 1's 40.
        // The text shows the 24 required, "2 - CAMARA 2" and 23 hours.
        QTest::newRow("R13 23 hours of 24, earliest chamber decides") << Preparo([](Cenario& c) {
            c.mercado("tempo_maturacao = 1, quantidade_tempo = 24");
            c.camara(2, 23.5, 1, 5.6);
            c.sql("UPDATE zeran_pec.historico_abertura_camara SET data_fechamento_camara "
                  "= data_fechamento_camara - interval '1 day', data_abertura_camara = "
                  "data_abertura_camara - interval '1 day' WHERE id_camara = 2");
            c.camara(1, 40, 1, 5.6);
        }) << "1" << 13 << QStringList{"24", "2 - CAMARA 2", "23"} << false
                                                                      << false;
        // Exactly 24 hours of 24 is accepted, so the bound is inclusive.
        QTest::newRow("24 hours of 24 pass") << Preparo([](Cenario& c) {
            c.mercado("tempo_maturacao = 1, quantidade_tempo = 24");
            c.camara(1, 24, 1, 5.6);
        }) << "1" << 0 << QStringList() << false
                                             << false;
        // Side 1 counts the AB and A anomalies but not B's abscess. The text names domestic market
        // MI and lists CONTUSÃO before HEMATOMA, joined by " , ".
        QTest::newRow("R14 domestic market motives, side A and both") << Preparo([](Cenario& c) {
            c.motivo(1, "HEMATOMA");
            c.motivo(1, "CONTUSÃO");
            c.motivo(1, "ABSCESSO");
            c.anomalia("AB", "HEMATOMA");
            c.anomalia("A", "CONTUSÃO");
            c.anomalia("B", "ABSCESSO");
            c.e().ordem.habilitadoUE = true;
        }) << "1" << 14 << QStringList{"MI", "CONTUSÃO , HEMATOMA"} << false
                                                                      << false;
        // Side "A" spelled as a letter also ignores an anomaly on side B only.
        QTest::newRow("side B's anomaly does not touch side A") << Preparo([](Cenario& c) {
            c.mercado("classificado_abate = 1");
            c.motivo(1, "ABSCESSO");
            c.anomalia("B", "ABSCESSO");
        }) << "A" << 0 << QStringList() << false << false;
        // Class 24-36 starts inside 0-30 but ends past 30, so it is refused. R15 gives the
        // carcass's months, then the market's.
        QTest::newRow("R15 age 24-36 against 0-30") << Preparo([](Cenario& c) {
            c.mercado("exigencia_cronologia = 1, mes_minino_cronologia = 0, "
                      "mes_maximo_cronologia = 30");
            c.idade(kRegistro, 24, 36);
        }) << "1" << 15 << QStringList{"24", "36", "0", "30"}
                                                    << false << false;
        // A class wholly inside the market's range passes.
        QTest::newRow("age 0-24 against 0-30 passes") << Preparo([](Cenario& c) {
            c.mercado("exigencia_cronologia = 1, mes_minino_cronologia = 0, "
                      "mes_maximo_cronologia = 30");
            c.idade(kRegistro, 0, 24);
        }) << "1" << 0 << QStringList() << false << false;
        // With record and weighing zeroed, the carcass is found through the quartering row of box
        // Q000900, and the 36-48 class comes from that carcass.
        QTest::newRow("R15 carcass found by its box, 36-48") << Preparo([](Cenario& c) {
            c.mercado("exigencia_cronologia = 1, mes_minino_cronologia = 0, "
                      "mes_maximo_cronologia = 30");
            c.idade(kRegistro, 36, 48);
            c.caixa(900, "Q000900", kRegistro);
            c.e().leitura.numeroCaixaLida = "Q000900";
            c.e().leitura.id_registro_abate = 0;
            c.e().leitura.id_carcaca_pesagem = 0;
        }) << "1" << 15 << QStringList{"36", "48", "0", "30"} << false
                                                             << false;
        // A box number starting with 0 that is bound to an order item and has no carcass passes,
        // even with a slaughter-date demand set.
        QTest::newRow("box of an order item is not checked") << Preparo([](Cenario& c) {
            c.mercado("data_abate = 1");
            c.caixa(900, "0000900", 0, 1);
            c.e().leitura.numeroCaixaLida = "0000900";
            c.e().leitura.id_registro_abate = 0;
        }) << "1" << 0 << QStringList() << false << false;
        // The same box numbered with an R prefix is checked. With no carcass behind it, that gives
        // R1.
        QTest::newRow("an R box is always checked") << Preparo([](Cenario& c) {
            c.mercado("data_abate = 1");
            c.caixa(900, "R000900", 0, 1);
            c.e().leitura.numeroCaixaLida = "R000900";
            c.e().leitura.id_registro_abate = 0;
        }) << "1" << 1 << QStringList() << false << false;
        // With table 1's operation set to 'R', an unknown carcass still passes.
        QTest::newRow("reprocessing passes") << Preparo([](Cenario& c) {
            c.mercado("data_abate = 1");
            c.sql("UPDATE zeran_pcp.tabela_pcp SET operacao = 'R' WHERE id_tabela_pcp = 1");
            c.e().leitura.id_registro_abate = 0;
        }) << "1" << 0 << QStringList() << false
                                             << false;
        // Movement form S skips the check too, so an unknown carcass passes.
        QTest::newRow("movement form S passes") << Preparo([](Cenario& c) {
            c.mercado("data_abate = 1");
            c.e().produto.vFormaMovimentacao = "S";
            c.e().leitura.id_registro_abate = 0;
        }) << "1" << 0 << QStringList() << false << false;
        // With no item bound to a sale order, the check uses domestic market 1 (MI). The inserted
        // row forbids lot origin 2 (UE) for it, which gives R4 with both names.
        QTest::newRow("order without sale orders: domestic origins") << Preparo([](Cenario& c) {
            c.sql("UPDATE zeran_pcp.item_tabela_pcp SET id_ordem_venda = NULL");
            c.sql("UPDATE zeran_pec.lote_abate SET id_destino_abate = 2");
            c.sql("UPDATE zeran_pec.destino_abate_procedencia SET permitir = 0 "
                  "WHERE id_destino_abate = 1 AND id_destino_procedencia = 1");
            c.sql("INSERT INTO zeran_pec.destino_abate_procedencia VALUES (1, 2, 0, 0, "
                  "NULL)");
            c.e().ordem.habilitadoUE = true;
        }) << "1" << 4 << QStringList{"MI", "MERCADO INTERNO", "UE", "UNIÃO EUROPEIA"}
                                                                     << false << false;
    }

    void validar()
    {
        if (!f->ok())
            return;
        QFETCH(Preparo, preparo);
        QFETCH(QString, lado);
        QFETCH(int, recusa);
        QFETCH(QStringList, valores);
        QFETCH(bool, erroUSB);
        QFETCH(bool, erroEtqGancheira);

        Cenario c(*f);
        // The case's rows and state go in first, then the context is reloaded, so the check sees
        // them.
        preparo(c);
        recarregar();
        // recusa is the refusal number from 1 to 15, and 0 means the check must pass with no
        // dialog.
        const mercadodestino::Recusa* r = recusa ? &mercadodestino::recusa(recusa) : nullptr;
        int somAoAbrir = -1;
        if (r) {
            const QString texto = mercadodestino::textoRecusa(recusa, valores);
            // Answers the message dialog once, with Accepted. The handler checks the text and font
            // and records how many sounds had played when the dialog opened.
            f->prompts().answerDialog("F_Mensagem", QDialog::Accepted, [&, texto](QDialog& d) {
                auto& m = static_cast<TF_Mensagem&>(d);
                // The label shows each carriage return as a line break.
                QCOMPARE(m.lblPnlMsg->text(), QString(texto).replace(u'\r', u'\n'));
                QCOMPARE(m.lblPnlMsg->font().pointSize(), r->fonte);
                somAoAbrir = f->sounds().sounds();
            });
        }
        MercadoDestino m(f->nucleo);
        const bool passou = m.validarMercadoDestino(lado);
        // Fails when the dialog registered above was expected but not answered.
        QVERIFY(f->prompts().verifyDone());
        QCOMPARE(passou, recusa == 0);
        // v_erro is set exactly when a refusal was shown.
        QCOMPARE(f->estado.v_erro, recusa != 0);
        QCOMPARE(f->estado.leitura.erroUSB, erroUSB);
        QCOMPARE(f->estado.leitura.erroEtqGancheira, erroEtqGancheira);
        if (r) {
            using mercadodestino::Som;
            // A sound of type antes has played by the time the dialog opens. Otherwise none has.
            // After the check, one sound has played unless the type is nenhum.
            QCOMPARE(somAoAbrir, r->som == Som::antes ? 1 : 0);
            QCOMPARE(f->sounds().sounds(), r->som == Som::nenhum ? 0 : 1);
        }
        // The order's demands are always left for the labels.
        QVERIFY(!f->estado.ordem.Q_VerificaDestino.isEmpty());
    }

    // Every refusal has its text, a distinct number and a font the floor can read.
    void tabelaDeRecusas()
    {
        // Fifteen refusals, numbered 1 to 15 in table order, so recusa(n) and the table agree.
        // Every font is at least 16 points.
        const auto tabela = mercadodestino::recusas();
        QCOMPARE(tabela.size(), std::size_t(15));
        for (std::size_t i = 0; i < tabela.size(); ++i) {
            QCOMPARE(tabela[i].numero, int(i) + 1);
            QVERIFY(tabela[i].fonte >= 16);
        }
        // A value that looks like a placeholder is printed as it is.
        QCOMPARE(mercadodestino::textoRecusa(5, {"%2", "X"}),
                 QStringLiteral("O Mercado Destino \"%2\" da O.V. não permite a Classificação "
                                "Chile \"X\""));
    }

    // Box numbers repeat: the carcass of the box actually read, not of a newer box of the same
    // number.
    void carcacaDaCaixaLida()
    {
        if (!f->ok())
            return;
        Cenario c(*f);
        c.mercado("data_abate = 1");
        c.caixa(900, "Q000900", kRegistro);
        // Box 901 repeats the number, is newer and points at the other carcass, but it has been
        // cancelled.
        c.caixa(901, "Q000900", kOutroRegistro, {}, 1); // newer, cancelled since
        // Clears data_estorno on every quartering row, so both boxes' rows are live and only the
        // box's own state tells them apart.
        c.sql("UPDATE zeran_pcp.quarteio SET data_estorno = NULL");
        Estado& e = f->estado;
        e.leitura.numeroCaixaLida = "Q000900";
        e.leitura.id_registro_abate = 0;
        e.leitura.id_carcaca_pesagem = 0;
        recarregar();
        MercadoDestino m(f->nucleo);
        // Only the slaughter-date demand is on, and the dates match, so the check passes. Its
        // purpose is the lookup left behind.
        QVERIFY(m.validarMercadoDestino("A"));
        QCOMPARE(e.leitura.Q_LoteEntrada.id_lote_entrada, 900);
        QCOMPARE(e.leitura.id_registro_abate, kRegistro);
        // The weighing id, zeroed above, is refilled from the carcass found through box 900.
        QCOMPARE(e.leitura.id_carcaca_pesagem, 1);
        QVERIFY(e.leitura.Q_RegistroAbate.has_value());
        QCOMPARE(e.leitura.Q_RegistroAbate->value("lote_etiqueta").toString(), " 0001");
        QCOMPARE(e.leitura.Q_RegistroAbate->value("dia").toString(), "1");
    }

    // The slaughter record: never looked up before a check, looked up without a row after one
    // for an unknown carcass.
    void registroNuncaLidoOuSemLinha()
    {
        if (!f->ok())
            return;
        Estado& e = f->estado;
        // Nothing has looked the record up yet, so the optional is still empty.
        QVERIFY(!e.leitura.Q_RegistroAbate.has_value());
        e.leitura.id_carcaca_pesagem = 999;
        MercadoDestino m(f->nucleo);
        // No demand is set, so the check passes even though weighing 999 has no slaughter row.
        QVERIFY(m.validarMercadoDestino("A"));
        QVERIFY(e.leitura.Q_RegistroAbate.has_value());
        // After the check the lookup has been made, and it holds an empty record rather than no
        // value.
        QVERIFY(e.leitura.Q_RegistroAbate->isEmpty());
    }

    void desclassificacaoLote()
    {
        if (!f->ok())
            return;
        Cenario c(*f);
        MercadoDestino m(f->nucleo);
        QString texto = "x";
        // With no matching anomaly, texto is cleared, not left as "x".
        m.consultarDesclassificacaoLote(1, 1, texto);
        QCOMPARE(texto, QString());
        c.motivo(10, "CONTUSÃO");
        c.anomalia("AB", "CONTUSÃO");
        // A reason of market 10 found on side AB of carcass 1 fills the market's sigla and
        // description.
        m.consultarDesclassificacaoLote(1, 1, texto);
        QCOMPARE(texto, QStringLiteral("EX - EXPORTACAO"));
    }

    void dataAbateDestino_data()
    {
        QTest::addColumn<int>("parametro");
        QTest::addColumn<bool>("exportacao");
        QTest::addColumn<QVariant>("interno"); // data_abate of the domestic market; null: none
        QTest::addColumn<bool>("exige");
        // With the parameter at 0 the date is always demanded. At 1, an export order does not
        // demand it, and a domestic order follows market 1's data_abate, or demands it when there
        // is no domestic market.
        QTest::newRow("parameter off") << 0 << true << QVariant() << true;
        QTest::newRow("export market without demand") << 1 << true << QVariant(1) << false;
        QTest::newRow("domestic market demands") << 1 << false << QVariant(1) << true;
        QTest::newRow("domestic market does not") << 1 << false << QVariant(0) << false;
        QTest::newRow("no domestic market") << 1 << false << QVariant() << true;
    }
    void dataAbateDestino()
    {
        if (!f->ok())
            return;
        QFETCH(int, parametro);
        QFETCH(bool, exportacao);
        QFETCH(QVariant, interno);
        QFETCH(bool, exige);
        Cenario c(*f);
        // Unbinding every item from its sale order makes the order domestic.
        if (!exportacao)
            c.sql("UPDATE zeran_pcp.item_tabela_pcp SET id_ordem_venda = NULL");
        // Clearing mercado_interno on every market leaves no domestic market. Otherwise market 1's
        // data_abate is set to the case's value.
        if (interno.isNull())
            c.sql("UPDATE zeran_pec.destino_abate SET mercado_interno = 0");
        else
            c.mercado(QStringLiteral("data_abate = %1").arg(interno.toInt()), 1);
        // The station's parameters are replaced by a one-field record holding only this setting.
        f->estado.ordem.Q_Parametros = QSqlRecord();
        QSqlField campo("data_abate_mercado_destino", QMetaType(QMetaType::Int));
        campo.setValue(parametro);
        f->estado.ordem.Q_Parametros.append(campo);
        recarregar();
        MercadoDestino m(f->nucleo);
        QCOMPARE(m.exigeDataAbateDestino(), exige);
        // ordem_exportacao is non-zero exactly when the order's items still sell to a market.
        QCOMPARE(f->estado.ordem.Q_VerificaDestino.value("ordem_exportacao").toInt() != 0,
                 exportacao);
    }

    // The longest refusals as the operator reads them on the station's screens: each wraps inside
    // the dialog at its own font, no line is cut, and the dialog fits the screen with its button.
    void recusasNaTela_data()
    {
        QTest::addColumn<int>("recusa");
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QSize>("tela");
        // The longest values each refusal is expected to meet, including a two-digit chamber with
        // a long name.
        const QList<QPair<int, QStringList>> casos{
            {7, {"14/12/2026", "13/12/2026"}},
            {9, {"6,12", "5,5", "5,8"}},
            {13, {"24", "12 - CÂMARA DE MATURAÇÃO EXPORTAÇÃO 03", "23"}},
            {15, {"36", "48", "0", "30"}},
        };
        // Two screen sizes times four refusals make eight rows.
        for (const QSize tela : {QSize(1280, 1024), QSize(1920, 1080)})
            for (const auto& [n, valores] : casos)
                QTest::addRow("R%d at %dx%d", n, tela.width(), tela.height())
                    << n << valores << tela;
    }
    void recusasNaTela()
    {
        if (!f->ok())
            return;
        QFETCH(int, recusa);
        QFETCH(QStringList, valores);
        QFETCH(QSize, tela);
        f->prompts().answerDialog("F_Mensagem", QDialog::Accepted, [&](QDialog& d) {
            auto& m = static_cast<TF_Mensagem&>(d);
            // The dialog is shown for real, and the test waits until it is exposed, so its
            // geometry and the label's wrap are final.
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            QLabel* l = m.lblPnlMsg;
            QVERIFY(l->wordWrap());
            QCOMPARE(l->font().pointSize(), mercadodestino::recusa(recusa).fonte);
            // A label shorter than its height for the current width would cut off its last lines.
            QVERIFY2(
                l->height() >= l->heightForWidth(l->width()),
                qPrintable(
                    QStringLiteral("%1 < %2").arg(l->height()).arg(l->heightForWidth(l->width()))));
            QVERIFY(d.width() <= tela.width());
            QVERIFY(d.height() <= tela.height() - 80); // a title bar and a task bar
            QVERIFY(m.btnOkMsg->isVisible());
            // The OK button must end inside the lines panel, so it is not clipped.
            QVERIFY(m.btnOkMsg->geometry().bottom() < m.pnlMsgLinhas->height());
            // The dialog where the window manager puts it, over the dark station.
            QPixmap fundo(tela);
            fundo.fill(QColor(0x10, 0x18, 0x20));
            {
                // The grabbed dialog is centred on a screen-sized dark background to picture the
                // station.
                QPainter p(&fundo);
                const QPixmap dialogo = d.grab();
                p.drawPixmap((tela.width() - dialogo.width()) / 2,
                             (tela.height() - dialogo.height()) / 2, dialogo);
            }
            QLabel quadro;
            quadro.setPixmap(fundo);
            quadro.resize(tela);
            // The file name pads the refusal number to two digits and adds the screen width, as in
            // recusa-R07-1280.
            QVERIFY(zeran::test::screenshot(quadro, QStringLiteral("recusa-R%1-%2")
                                                        .arg(recusa, 2, 10, QLatin1Char('0'))
                                                        .arg(tela.width())));
        });
        // The message is shown directly with the refusal's text and font, without running a check.
        MostraMensagemLinhas(mercadodestino::textoRecusa(recusa, valores),
                             mercadodestino::recusa(recusa).fonte);
        QVERIFY(f->prompts().verifyDone());
    }
};

QTEST_MAIN(TestMercadoDestino)
#include "tst_mercadodestino.moc"
